// The file list a drag offers other programs is written without a QUrl per local file, yet
// must stay byte for byte what QMimeData writes for the same list of QUrls.
#include "TQURI.h"
#include "document/UriListBuilder.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// What QMimeData makes of the addresses as QUrls: a local file's URL, another address as
// its text.
QByteArray QtList(const std::vector<CTQURI>& addresses) {
    QList<QUrl> urls;
    for (const CTQURI& uri : addresses)
        urls.push_back(uri.Type() == CTQURI::eLocal ? QUrl::fromLocalFile(uri.WindowsPath())
                                                     : QUrl(uri.AsString(), QUrl::TolerantMode));
    QMimeData data;
    data.setUrls(urls);
    return data.data(u"text/uri-list"_qs);
}

QByteArray BuiltList(const std::vector<CTQURI>& addresses) {
    CUriListBuilder list;
    for (const CTQURI& uri : addresses)
        list.Append(uri);
    return list.Take();
}

TEST(UriListBuilderTest, EachAddressIsWrittenAsQtWritesItsUrl) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"plain", u"/photos/1/IMG_0000001.JPG"_qs},
        {"every kept sign", u"/a/!$&'()*+,-.:;=@[]_~/b.jpg"_qs},
        {"spaces", u"/My Photos/a b.jpg"_qs},
        {"percent, hash and question mark", u"/x/100%25 #1?.jpg"_qs},
        {"quotes, braces and bars", u"/x/\"<>^`{|}.jpg"_qs},
        {"a backslash, legal in a POSIX name", u"/x/back\\slash.jpg"_qs},
        {"controls", u"/x/\t\x01\x7F.jpg"_qs},
        {"two-byte UTF-8", u"/x/\u00E9t\u00E9 \u00FF.jpg"_qs},
        {"three-byte UTF-8", u"/x/\u5199\u771F\uFEFF\uFFFD.jpg"_qs},
        {"a surrogate pair", u"/x/\U0001F600.jpg"_qs},
        {"a lone surrogate", QStringLiteral("/x/") + QChar(0xD800) + QStringLiteral(".jpg")},
        {"dot segments kept", u"/a/./b/../c//d.jpg"_qs},
        {"the root", u"/"_qs},
        {"a network path written as a URL", u"file:////server/share/x y.jpg"_qs},
        {"the scheme in capitals", u"FILE:///x/a b.jpg"_qs},
        {"a web address", u"http://example.com/shots/web 1.jpg"_qs},
        {"a Windows path", u"C:\\Photos\\a b.jpg"_qs},
        {"a network path", u"\\\\server\\share\\x.jpg"_qs},
        {"an FTP address", u"ftp://host/a%b.jpg"_qs},
    };
    std::vector<CTQURI> all;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CTQURI> one{CTQURI(c.text, false)};
        EXPECT_EQ(BuiltList(one), QtList(one));
        all.push_back(one.front());
    }
    EXPECT_EQ(BuiltList(all), QtList(all));
    EXPECT_TRUE(CUriListBuilder().IsEmpty());
}

// Names drawn with a fixed seed from ASCII, separators, dots and characters of every UTF-8
// length, lone surrogates among them.
TEST(UriListBuilderTest, DrawnNamesAreWrittenAsQtWritesThem) {
    std::mt19937 random(20261220);
    const char16_t wide[] = {0x80, 0xA0, 0xE9, 0xFF, 0x100, 0x301, 0x7FF, 0x800, 0x4E2D,
                             0xD83D, 0xDE00, 0xE000, 0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF};
    std::vector<CTQURI> drawn;
    for (int n = 0; n < 2000; ++n) {
        QString path = u"/d"_qs;
        const int length = int(random() % 16);
        for (int i = 0; i < length; ++i) {
            const uint32_t kind = random() % 10;
            char16_t c = u'/';
            if (kind < 6)
                c = char16_t(1 + random() % 127);
            else if (kind == 7)
                c = u'.';
            else if (kind > 7)
                c = wide[random() % std::size(wide)];
            path += QChar(c);
        }
        drawn.emplace_back(path, false);
        ASSERT_EQ(BuiltList({drawn.back()}), QtList({drawn.back()})) << path.toStdString();
    }
    EXPECT_EQ(BuiltList(drawn), QtList(drawn));
}

} // namespace
