/*
 * Renders small pages into in-memory images and judges them by counting pixels of a colour, by
 * comparing whole images or by the height reported back. The helpers build the canvas, run the
 * renderer on it and return success, height and image together. Picture tests write their own PNG
 * data to temporary folders or register it as a resource, and take a page with a picture that does
 * not exist as the reference for a refused one. Settings stay on a renderer between calls, so
 * tests that reuse one switch its mode or margins before the next check.
 */
#include "ByteMutations.h"
#include "KSBlob.h"
#include "TQGUIHTMLRenderer.h"
#include "TQHTMLDocument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

// The alpha byte is set because QImage::pixel reports RGB32 pixels as opaque; without it no
// comparison with a white pixel would match.
constexpr QRgb kWhite = 0xFFFFFFFF;

// A new QImage has undefined pixels, so the fill is what makes images comparable.
QImage Canvas(int w, int h, QRgb fill = kWhite) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// What one render call gave back. The defaults stand for failure, so a call that leaves the height
// alone reads as 0.
struct Rendered {
    bool ok = false;
    unsigned height = 0;
    QImage image;
};

// The drawing rectangle is the whole canvas, so a page that fills its rectangle reaches the last
// pixel at (w - 1, h - 1).
Rendered Render(CTQGUIHTMLRenderer& renderer, const QString& text, int w = 200, int h = 60,
                QRgb fill = kWhite) {
    Rendered r;
    r.image = Canvas(w, h, fill);
    QPainter painter(&r.image);
    const CRect rect{0, 0, w, h};
    r.ok = renderer.RenderText(&painter, text, &rect, &r.height);
    return r;
}

// Same as Render, but the page comes from a file and so has a folder against which relative
// picture names can be resolved.
Rendered RenderFile(CTQGUIHTMLRenderer& renderer, const QString& path, int w = 200, int h = 60) {
    Rendered r;
    r.image = Canvas(w, h);
    QPainter painter(&r.image);
    const CRect rect{0, 0, w, h};
    r.ok = renderer.RenderFile(&painter, path, &rect, &r.height);
    return r;
}

// Counts the pixels that pass the test; a default area means the whole image. The area must lie
// inside the image, as pixel() needs valid coordinates.
int CountPixels(const QImage& image, const std::function<bool(QRgb)>& test,
                QRect area = QRect()) {
    if (area.isNull())
        area = image.rect();
    int count = 0;
    // QRect's right and bottom are the last pixels inside it, hence the inclusive loops: QRect(0,
    // 0, 20, 60) covers columns 0 to 19 and rows 0 to 59.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y));
    return count;
}

// Anything not pure white counts, so the pale edge pixels of smoothed text are ink too. It only
// makes sense on a white canvas.
bool Ink(QRgb p) {
    return p != kWhite;
}

// One flat colour in a lossless format, so a picture drawn at its own size gives exactly size x
// size matching pixels: 64 for the default 8.
QByteArray PngOf(QRgb colour, int size = 8) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A failed assertion here returns from this helper only; the calling test is marked as failed but
// runs on. The file is closed, and its data flushed, when the helper ends.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Adds one PNG chunk: length, type, data, checksum. The input must start with the four-letter
// type.
void AppendChunk(QByteArray& png, const QByteArray& typeAndData) {
    char be[4];
    // The length leaves out the type, so the end chunk, which is only a type, gets 0.
    qToBigEndian(uint32_t(typeAndData.size() - 4), be);
    png.append(be, 4);
    png += typeAndData;
    const auto* bytes = reinterpret_cast<const Bytef*>(typeAndData.constData());
    // Unlike the length, the checksum covers the type as well. It has to be right, or a decoder
    // could reject the file for damage and not for its dimensions.
    qToBigEndian(uint32_t(crc32(0, bytes, uInt(typeAndData.size()))), be);
    png.append(be, 4);
}

// A well-formed PNG whose header announces width x height but whose data holds almost
// nothing: only a decoder that believed the header would allocate its pixels.
QByteArray PngAnnouncing(uint32_t width, uint32_t height) {
    QByteArray ihdr("IHDR");
    char be[4];
    qToBigEndian(width, be);
    ihdr.append(be, 4);
    qToBigEndian(height, be);
    ihdr.append(be, 4);
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, ihdr);
    // qCompress puts a four-byte size before the zlib stream; PNG expects the bare stream, so
    // those bytes are cut off.
    AppendChunk(png, QByteArray("IDAT") + qCompress(QByteArray(64, 0)).mid(4));
    AppendChunk(png, QByteArray("IEND"));
    return png;
}

const QString kWide = u"WWWWWWWWWWWWWWWWWWWW"_qs;

TEST(HTMLRender, MarginsKeepTheirColumnsFreeOfInk) {
    CTQGUIHTMLRenderer renderer;
    const Rendered own = Render(renderer, u"<body MARGINLEFT=\"20\">"_qs + kWide + u"</body>"_qs);
    ASSERT_TRUE(own.ok);
    // A left margin of 20 leaves columns 0 to 19 blank. The next check rules out passing merely
    // because nothing was drawn.
    EXPECT_EQ(CountPixels(own.image, Ink, QRect(0, 0, 20, 60)), 0);
    EXPECT_GT(CountPixels(own.image, Ink), 0);

    renderer.SetMargins(CRect{20, 0, 0, 0});
    const Rendered wrapped = Render(renderer, kWide);
    // A margin set on the renderer must give the same picture, pixel for pixel, as one written in
    // the body tag.
    EXPECT_EQ(wrapped.image, own.image);
    // A text with its own body tag gets neither the renderer's margins nor its wrapping;
    // a body tag in capitals is not found, so the text is wrapped again.
    renderer.SetMargins(CRect{0, 50, 0, 0});
    // The 50 is the top margin, so it shows up in full as the height difference between the
    // wrapped text and the one with its own body tag.
    unsigned plain = 0, ownBody = 0, capitals = 0;
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, u"<body>x</body>"_qs, 200, ownBody));
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, u"x"_qs, 200, plain));
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, u"<BODY>x</BODY>"_qs, 200, capitals));
    EXPECT_EQ(plain, ownBody + 50);
    EXPECT_EQ(capitals, plain);
}

TEST(HTMLRender, OpaqueModeFillsTransparentModeKeepsWhatLiesBelow) {
    CTQGUIHTMLRenderer renderer;
    renderer.SetTransparentMode(false);
    renderer.SetBgColor(RGB(0, 0, 255));
    const Rendered opaque = Render(renderer, u"text"_qs, 100, 40);
    ASSERT_TRUE(opaque.ok);
    // In opaque mode the reported height is that of the filled rectangle, 40, not that of the
    // single line of text.
    EXPECT_EQ(opaque.height, 40u);
    EXPECT_EQ(opaque.image.pixel(99, 39), qRgb(0, 0, 255));
    EXPECT_EQ(opaque.image.pixel(0, 0), qRgb(0, 0, 255));

    renderer.SetTransparentMode(true);
    // A green canvas tells an untouched background from one painted white or blue.
    const QRgb green = qRgb(0, 255, 0);
    const Rendered clear =
        Render(renderer, u"<body BGCOLOR=\"#0000ff\">text</body>"_qs, 100, 40, green);
    ASSERT_TRUE(clear.ok);
    EXPECT_GT(clear.height, 0u);
    EXPECT_LT(clear.height, 40u);
    // The page asks for a blue background, which transparent mode must ignore; the last check
    // makes sure the text itself was still drawn.
    EXPECT_EQ(CountPixels(clear.image, [](QRgb p) { return qBlue(p) > 200 && qGreen(p) < 50; }), 0);
    EXPECT_EQ(clear.image.pixel(99, 0), green);
    EXPECT_GT(CountPixels(clear.image, [&](QRgb p) { return p != green; }), 0);
}

TEST(HTMLRender, TextAndLinkColoursAndFontPoints) {
    CTQGUIHTMLRenderer renderer;
    renderer.SetTextColor(RGB(255, 0, 0));
    // The limits are loose because smoothed glyph edges blend with the white canvas; only the
    // solid part of a stroke has to match.
    const auto reddish = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    const auto greenish = [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 80 && qBlue(p) < 80; };
    EXPECT_GT(CountPixels(Render(renderer, kWide).image, reddish), 0);
    const Rendered link =
        Render(renderer, u"<body LINK=\"#00ff00\"><a href=\"x\">WWWW</a></body>"_qs);
    EXPECT_GT(CountPixels(link.image, greenish), 0);
    // The renderer's red text colour is still set, so a link that ignored the page's own colour
    // would show up here.
    EXPECT_EQ(CountPixels(link.image, reddish), 0);
    // The colour value has no leading hash sign and must still be understood.
    const Rendered text = Render(renderer, u"<body textcolor=\"00ff00\">WWWW</body>"_qs);
    EXPECT_GT(CountPixels(text.image, greenish), 0);

    unsigned small = 0, large = 0;
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, u"<font size=\"10pt\">Wq</font>"_qs, 300, small));
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, u"<font size=\"24pt\">Wq</font>"_qs, 300, large));
    EXPECT_GT(large, small + 10);
}

TEST(HTMLRender, TrademarkReferencesShowTheTrademarkSign) {
    CTQGUIHTMLRenderer renderer;
    // Drawn from the real character, this image is the reference for the named reference, for
    // number 153 and for the encoded control character U+0099, which has the same value, 0x99.
    const QImage sign = Render(renderer, u"A\u2122B"_qs).image;
    EXPECT_EQ(Render(renderer, u"A&trade;B"_qs).image, sign);
    EXPECT_EQ(Render(renderer, u"A&#153;B"_qs).image, sign);
    EXPECT_EQ(Render(renderer, CTQGUIHTMLRenderer::HTMLEncode(u"A\u0099B"_qs)).image, sign);
}

TEST(HTMLRender, PicturesFromNamedResourcesAndFilesBesideThePage) {
    // Static because registration takes a bare pointer to the bytes, and the resource stays
    // registered after this test ends.
    static const QByteArray exchange = PngOf(qRgb(255, 0, 0));
    KSBlob::RegisterResource(u"tqgui4-test"_qs, u"10"_qs, u"EXCHANGE.PNG"_qs,
                             reinterpret_cast<const unsigned char*>(exchange.constData()),
                             uint32_t(exchange.size()));
    CTQGUIHTMLRenderer renderer;
    const auto red = [](QRgb p) { return p == qRgb(255, 0, 0); };
    const auto blue = [](QRgb p) { return p == qRgb(0, 0, 255); };
    // Registered in capitals and asked for in small letters, so the lookup must ignore case. 64 is
    // the whole 8 x 8 picture.
    EXPECT_EQ(CountPixels(Render(renderer, u"<img src=\"res:exchange.png\">"_qs).image, red), 64);
    EXPECT_EQ(CountPixels(Render(renderer, u"<img src=\"res:missing.png\">"_qs).image, red), 0);
    // A page background picture tiles the whole rectangle, except in transparent mode.
    const QString tiled = u"<body background=\"res:EXCHANGE.png\">x</body>"_qs;
    EXPECT_EQ(CountPixels(Render(renderer, tiled).image, red), 0);
    renderer.SetTransparentMode(false);
    // At least 10,800 of the 12,000 pixels must be red; the rest is left to the text drawn over
    // the tiles.
    EXPECT_GT(CountPixels(Render(renderer, tiled).image, red), 200 * 60 * 9 / 10);
    renderer.SetTransparentMode(true);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath(u"a#1.png"_qs), PngOf(qRgb(0, 0, 255)));
    WriteFile(dir.filePath(u"100%.png"_qs), PngOf(qRgb(0, 0, 255)));
    // A hash or percent sign is a literal part of a relative name or plain path, while in a file:
    // address %23 stands for the hash sign. The last case points to the parent folder, where the
    // picture does not exist.
    const struct {
        QString page;
        int blue;
    } cases[] = {
        {u"<img src=\"a#1.png\">"_qs, 64},
        {u"<img src='100%.png'>"_qs, 64},
        {u"<img src=\""_qs + dir.filePath(u"a#1.png"_qs) + u"\">"_qs, 64},
        {u"<img src=\"file:"_qs + dir.filePath(u"a%231.png"_qs) + u"\">"_qs, 64},
        {u"<img src=\"../a#1.png\">"_qs, 0},
    };
    for (const auto& c : cases) {
        // The page lies in the same folder as the pictures, which is what lets the relative names
        // load.
        const QString page = dir.filePath(u"page.html"_qs);
        WriteFile(page, c.page.toUtf8());
        const Rendered r = RenderFile(renderer, page);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(CountPixels(r.image, blue), c.blue) << c.page.toStdString();
    }
    // A page given as text has no folder: a relative name loads nothing.
    EXPECT_EQ(CountPixels(Render(renderer, u"<img src=\"a#1.png\">"_qs).image, blue), 0);
}

TEST(HTMLRender, NetworkSourcesAreNeverFetched) {
    // A listener on the local machine stands in for the remote host, so an attempted fetch would
    // show up as a connection.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = u"//127.0.0.1:"_qs + QString::number(server.serverPort()) + u"/x.png"_qs;
    CTQGUIHTMLRenderer renderer;
    for (const QString& scheme : {u"http:"_qs, u"https:"_qs, u"ftp:"_qs}) {
        const Rendered r = Render(renderer, u"<img src=\""_qs + scheme + base + u"\"><body background=\""_qs +
                                                scheme + base + u"\">"_qs);
        EXPECT_TRUE(r.ok);
    }
    // Gives requests that were only queued a chance to start before the listener is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.waitForNewConnection(50));
    EXPECT_FALSE(server.hasPendingConnections());
}

TEST(HTMLRender, HugePicturesAreRefusedBeforeTheirPixels) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath(u"huge.png"_qs);
    // Ten thousand million pixels; at four bytes each they would take 40 GB, so decoding them
    // cannot go unnoticed.
    WriteFile(huge, PngAnnouncing(100000, 100000));
    CTQGUIHTMLRenderer renderer;
    const Rendered r = Render(renderer, u"<img src=\""_qs + huge + u"\">"_qs);
    EXPECT_TRUE(r.ok);
    // Shown as any picture that cannot be loaded.
    EXPECT_EQ(r.image, Render(renderer, u"<img src=\"/no/such/picture.png\">"_qs).image);

}

// A picture named by a caption or a file name may be a FIFO, a device or a huge file: each
// renders as a missing picture, and the FIFO is never opened to wait for a writer. Should
// the loader wait all the same, the guard opens the FIFO's other end so the test ends and
// says so.
TEST(HTMLRender, PicturesThatAreNoRegularFilesAreNeverRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(u"pipe.png"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = dir.filePath(u"large.png"_qs);
    // Starts as a valid blue picture and is then stretched, so its beginning gives no reason to
    // refuse it and a loader that read it could show blue.
    WriteFile(large, PngOf(qRgb(0, 0, 255)));
    // One byte past the loader's cap of 256 MiB; sparse, so it costs no disk.
    ASSERT_TRUE(QFile::resize(large, (int64_t(256) << 20) + 1));
    CTQGUIHTMLRenderer renderer;
    const QImage missing = Render(renderer, u"<img src=\"/no/such/picture.png\">"_qs).image;
    // The device is named both as a plain path and as a file: address, since the two forms must
    // end in the same refusal.
    for (const QString& source : {fifo, u"/dev/zero"_qs, u"file:///dev/zero"_qs, large}) {
        // Shared between this thread and the guard, hence atomic: done tells the guard to stop,
        // released records that it had to step in.
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        std::thread guard([&] {
            // Up to 500 waits of 20 ms, about ten seconds, but the guard leaves within one wait
            // once rendering is done.
            for (int i = 0; i < 500 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (done)
                return;
            released = true;
            // Opening for writing wakes a reader blocked in its own open. O_NONBLOCK keeps the
            // guard from blocking in turn: with no reader the call fails at once and there is
            // nothing to close.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        const Rendered r = Render(renderer, u"<img src=\""_qs + source + u"\">"_qs);
        done = true;
        // The join comes before released is checked, so its value is final; destroying a thread
        // that is still joinable would end the program.
        guard.join();
        EXPECT_FALSE(released) << source.toStdString();
        EXPECT_TRUE(r.ok) << source.toStdString();
        EXPECT_EQ(r.image, missing) << source.toStdString();
    }
}

// Each page opens 10,000 tags and closes none.
void ExpectDeepNestingRenders(std::initializer_list<QString> tags) {
    CTQGUIHTMLRenderer renderer;
    for (const QString& tag : tags) {
        // The outer brackets are added here, so an entry may carry a chain of tags, and the whole
        // chain is then repeated at each level.
        const QString page = (u"<"_qs + tag + u">"_qs).repeated(10000) + u"deep"_qs;
        const Rendered r = Render(renderer, page);
        EXPECT_TRUE(r.ok) << tag.toStdString();
        // Success alone would not show that the page was drawn; some ink must appear in the
        // visible 200 x 60 pixels.
        EXPECT_GT(CountPixels(r.image, Ink), 0) << tag.toStdString();
    }
}

TEST(HTMLRender, DeeplyNestedInlineTagsAreHarmless) {
    ExpectDeepNestingRenders({u"b"_qs, u"font size=\"3pt\""_qs});
}

// Qt lays out nested tables in time that grows fourfold per level: the deep ones are
// left out, their text kept.
TEST(HTMLRender, DeeplyNestedBlocksAndTablesAreHarmless) {
    ExpectDeepNestingRenders({u"div"_qs, u"table><tr><td"_qs, u"table border=1><tbody><tr><th"_qs});
}

TEST(HTMLRender, NothingIsDrawnForAnEmptyRectangleOrAMissingFile) {
    CTQGUIHTMLRenderer renderer;
    // Opaque mode would fill the rectangle, so a call that painted before failing would change the
    // white image.
    renderer.SetTransparentMode(false);
    QImage image = Canvas(50, 50);
    QPainter painter(&image);
    unsigned height = 7;
    // Left equals right, so the rectangle is 30 high but has no width.
    const CRect flat{10, 10, 10, 40};
    EXPECT_FALSE(renderer.RenderText(&painter, u"text"_qs, &flat, &height));
    EXPECT_EQ(height, 0u);
    const CRect rect{0, 0, 50, 50};
    // Set to a non-zero value again, so the 0 checked afterwards must have been written by the
    // failing call.
    height = 7;
    EXPECT_FALSE(renderer.RenderFile(&painter, u"/no/such/page.html"_qs, &rect, &height));
    EXPECT_EQ(height, 0u);
    // With no painter the call fails as well, and here no height is asked for.
    EXPECT_FALSE(renderer.RenderText(nullptr, u"text"_qs, &rect, nullptr));
    // Finishes painting before the image is compared.
    painter.end();
    EXPECT_EQ(image, Canvas(50, 50));
}

TEST(HTMLRender, MeasuringAndThenRenderingParsesOnce) {
    CTQGUIHTMLRenderer renderer;
    const QString tip = u"<b>Name</b> image.jpg<br><b>Size</b> 4000 x 3000"_qs;
    // The counter is shared by all documents and other tests may have raised it, so only the
    // difference counts.
    const uint64_t before = CTQHTMLDocument::Parses();
    unsigned measured = 0;
    ASSERT_TRUE(renderer.CalculateTextHeight(nullptr, tip, 340, measured));
    // Uses the same width as the measurement, since the line breaks and so the height depend on
    // it. The parsed text must be reused for the total to stay at one.
    const Rendered r = Render(renderer, tip, 340, int(measured));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.height, measured);
    EXPECT_EQ(CTQHTMLDocument::Parses() - before, 1u);
    // Comes after the parse count is checked, so a parse made here could not upset it.
    EXPECT_GT(renderer.GetLineHeight(nullptr), 0u);
}

TEST(HTMLRender, DamagedPagesEndInAResult) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the page files a real picture to load wherever the damage leaves its name intact.
    WriteFile(dir.filePath(u"p.png"_qs), PngOf(qRgb(0, 0, 255)));
    // Two pages of markup and one PNG, whose bytes are not text at all.
    const QByteArray pages[] = {
        "<body MARGINLEFT=\"4\" LINK=\"#ff0000\" TEXT=red><a href='x'>a&trade;</a>"
        "<font size=\"12pt\">b&#150;</font><img src=\"p.png\"></body>",
        "<table background=\"p.png\"><tr><td><img src=res:x>&#153;</td></tr></table>",
        PngOf(qRgb(1, 2, 3)),
    };
    CTQGUIHTMLRenderer renderer;
    const QString page = dir.filePath(u"page.html"_qs);
    for (const QByteArray& valid : pages) {
        for (const QByteArray& damaged : ByteMutations(valid, {}, 7, 60)) {
            // Each damaged form is tried as decoded text and then as a raw file, where the
            // renderer has to work out the text itself. Both must still report success, however
            // little of the page is left.
            EXPECT_TRUE(Render(renderer, QString::fromUtf8(damaged), 80, 30).ok);
            WriteFile(page, damaged);
            EXPECT_TRUE(RenderFile(renderer, page, 80, 30).ok);
        }
    }
}

} // namespace
