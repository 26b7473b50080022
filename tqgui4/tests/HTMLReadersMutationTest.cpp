/*
 * Feeds damaged or odd input to three consumers of page text: a page window loading files, a text
 * control given markup, and a tip control loading resources. Valid input is built first and then
 * varied by ByteMutations, so most checks are only that loading returns. One window, control or
 * tip serves a whole test, which also means each load starts from whatever the previous one left
 * behind.
 */
#include "ByteMutations.h"
#include "KSBlob.h"
#include "QhtmWnd.h"
#include "TQFile.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUITipStatic.h"
#include "TQGUIWinDefs.h"
#include "TempFolder.h"

#include <QImage>
#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace {

// Packs several reader paths into one page: character references, attributes with units or
// padding, a file name with a backslash, quotes and a hash sign, and both a command link and an
// anchor link.
const QString kPage = QStringLiteral(
    "<html><body bgcolor=\"#ffffff\" marginleft=\"4\" link=\"#0000ff\">"
    "<table border=\"1\"><tr><td><font face=\"Serif\" size=\"12pt\">Cell &amp; &#150;</font>"
    "</td></tr></table><img src=\"/tmp/a\\b &quot;c&quot;#1.jpg\" width=\"10\">"
    "<a href=\"command:\" id=\" 12 \">Run</a> <a href=\"#end\">Down</a></body></html>");

// Reads the file back as raw bytes, so the mutations start from exactly what the writer puts on
// disk for that encoding.
QByteArray Encoded(const QString& text, CTQFile::EFileEncoding encoding, const TempFolder& folder) {
    const QString path = folder.Path(u"valid.html");
    EXPECT_TRUE(CTQFile::WriteTextFile(path, text, encoding));
    return ReadFile(path);
}

// Damaged pages, in UTF-8 and UTF-16 files, load into the window without a sanitizer
// report or a hang.
TEST(HTMLReadersMutationTest, DamagedPagesLoad) {
    TempFolder folder;
    // Declared before wnd, so it is destroyed after the window that is created with it as parent.
    QWidget host;
    CTQGUIHTMLWnd wnd;
    ASSERT_TRUE(wnd.Create(WS_CHILD | WS_VISIBLE, CRect{0, 0, 300, 200}, &host, 1));
    const QString path = folder.Path(u"page.html");
    for (auto encoding : {CTQFile::eEncodingUTF8, CTQFile::eEncodingUTF16LE}) {
        for (const QByteArray& damaged : ByteMutations(Encoded(kPage, encoding, folder), {}, 7, 60)) {
            WriteFile(path, damaged);
            wnd.LoadFile(path, true);
        }
    }
    // A picture file read as a page.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPG"));
    // Overwrites the last damaged page under the same name, so only the content tells the loader
    // that this is a picture.
    WriteFile(path, jpeg);
    wnd.LoadFile(path, false);
    SUCCEED();
}

// Wild entities and link ids in the markup itself.
TEST(HTMLReadersMutationTest, WildEntitiesAndIds) {
    CQhtmWnd control(nullptr);
    for (const char16_t* source :
         {u"&#xFFFFFFFFFF;", u"&#0;", u"&;", u"&#x110000;", u"&#55296;", u"&", u"&quot",
          u"&#99999999999999999999;", u"&amp;&amp;&lt;"}) {
        // One arg call fills both places marked %1, so each source is tried as a picture name and
        // as a link id.
        control.SetWindowText(QStringLiteral("<img src=\"%1\"><a href=\"command:\" id=\"%1\">x</a>")
                                  .arg(QString::fromUtf16(source)));
        EXPECT_FALSE(control.toPlainText().isNull());
    }
}

// Damaged tip-text resources: any bytes, odd lengths included.
TEST(HTMLReadersMutationTest, DamagedTipTextResources) {
    static const char16_t text[] = u"<b>Help</b> text";
    // The size counts the closing zero unit: 17 units, so 34 bytes.
    const QByteArray valid(reinterpret_cast<const char*>(text), sizeof text);
    // Registered resources are not copied: the damaged forms live to the end.
    static std::vector<QByteArray> kept;
    // Filled once, before the loop, because the registrations below hold pointers into these
    // arrays.
    kept = ByteMutations(valid, {}, 3, 40);
    CTQGUITipStatic tip;
    for (size_t i = 0; i < kept.size(); ++i) {
        KSBlob::RegisterResource(u"mutations"_qs, u"TIPTEXT"_qs, uint32_t(i + 1),
                                 reinterpret_cast<const unsigned char*>(kept[i].constData()),
                                 uint32_t(kept[i].size()));
        tip.LoadResource(u"mutations"_qs, uint32_t(i + 1), u"TIPTEXT"_qs);
        // Two bytes make one character, so a 33-byte form may give at most 16.
        EXPECT_LE(tip.TipText().size(), kept[i].size() / 2);
    }
}

} // namespace
