#include "document/FPUriView.h"

#include "URITestCases.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Addresses of every kind, made and stored, files and folders: POSIX paths with
// backslashes, dots and trailing separators, Windows and network paths, other protocols,
// names without extension or longer than an element may be, and fixed-seed texts of the
// characters that splitting an address looks at.
std::vector<CTQURI> Cases() {
    const QString longName = QString(300, u'n') + u".jpg"_qs;
    const QString texts[] = {
        u"/home/u/a.jpg"_qs, u"/home/u/a.b.JPG"_qs, u"/home/u/noext"_qs, u"/home/u/.hidden"_qs,
        u"/home/u/a b\\c.jpg"_qs, u"/home/u/x\\"_qs, u"/home/u/x/"_qs, u"/a.jpg"_qs, u"/"_qs,
        u"/home/u/"_qs + longName, u"/home/u."_qs + longName.left(280) + u"/b"_qs,
        u"C:\\Photos\\a.jpg"_qs, u"\\\\server\\share\\x.jpg"_qs, u"//server/share/x.jpg"_qs,
        u"ftp://host/dir/a.jpg"_qs, u"http://host/a.jpg"_qs, u"FILE:///home/u/a.jpg"_qs,
        u"file:////x/y.jpg"_qs, u"readme"_qs, u"a.b"_qs, u""_qs, u"file:///"_qs, u"file:///a//b.jpg"_qs,
        u"abc\\"_qs, u"ab/"_qs};
    std::vector<CTQURI> uris;
    for (const QString& text : texts)
        for (const bool folder : {false, true}) {
            uris.emplace_back(text, folder);
            uris.push_back(StoredURI(text, folder));
        }
    AddRandomURIs(uris,
                  {u"file://"_qs, u"/"_qs, u"//"_qs, u"\\"_qs, u"."_qs, u":"_qs, u"C:"_qs, u"a"_qs, u"x.jpg"_qs,
                   u"ftp://"_qs},
                  17, 400);
    return uris;
}

} // namespace

// Each part read in place is the text that the address's own function builds, and a
// POSIX file's folder part, which the processor keys its caches with, is its URIPath()
// and gives the same Path() as every address with that part.
TEST(FPUriViewTest, PartsAreWhatTheAddressBuilds) {
    for (const CTQURI& uri : Cases()) {
        SCOPED_TRACE(uri.AsString().toStdString() + (uri.IsFolder() ? " (folder)" : ""));
        EXPECT_EQ(CFPUriView::FileName(uri), uri.FileName());
        EXPECT_EQ(CFPUriView::NamePart(uri), uri.NamePart());
        EXPECT_EQ(CFPUriView::ExtPart(uri), uri.ExtPart());
        const QStringView folder = CFPUriView::PosixFolder(uri);
        if (folder.isNull())
            continue;
        EXPECT_EQ(folder, uri.URIPath());
        const CTQURI sibling = StoredURI(folder.toString() + u"other.xmp"_qs, false);
        EXPECT_EQ(sibling.Path(), uri.Path());
    }
    // Every file address made from a path has the part; one stored with its protocol in
    // upper case takes the address's own way.
    EXPECT_TRUE(CFPUriView::PosixFolder(StoredURI(u"FILE:///home/u/a.jpg"_qs, false)).isNull());
    EXPECT_EQ(CFPUriView::PosixFolder(CTQURI(u"/home/u/a.jpg"_qs, false)), u"file:///home/u/"_qs);
    EXPECT_EQ(CFPUriView::PosixFolder(CTQURI(u"/a.jpg"_qs, false)), u"file:///"_qs);
}
