/*
 * Loads real files through the view and its loader and checks which codes the host receives, in
 * which order, and which picture stays. The fixture starts the plug-in host over a temporary
 * folder, and a gate in the test plug-in can stop a load halfway. Loads finish while the event
 * loop runs, so a test clears the host's record, starts a load, lets Settle pump events and then
 * compares the codes and the image. The cases cover overtaken, previewed, faded, cancelled,
 * damaged and refused loads.
 */
#include "KSPILoaderDelegate.h"
#include "KSPlugInManager.h"
#include "ViewTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The plug-in host started over a folder of its own: JPEG through the built-in plug-in,
// ".tst" and ".blk" through the test plug-in, whose ".blk" loads wait at a gate.
class ViewLoadTest : public ::testing::Test {
protected:
    // The order matters: the folder, the linked plug-in and the configuration must exist before
    // Startup is given that folder. The library is then opened once more for its gate functions;
    // dlopen hands out the copy already loaded for the same file, so the gate is the one the
    // host's plug-in waits at.
    ViewLoadTest() {
        const QString plugins = Path(u"plugins/"_qs);
        QDir().mkpath(plugins);
        QFile::link(QStringLiteral(TAVORA_TEST_PLUGINS "/KSPITEST.tqpi"), plugins + u"KSPITEST.tqpi"_qs);
        Write(u"plugins/kspiconfig.xml"_qs,
              "<?xml version=\"1.0\"?>\n<kspiconfig>\n<formats>\n"
              "<format id=\"JPEG\" name=\"JPEG files\"><extensions><ext>.jpg</ext></extensions>"
              "<capabilities><c>read</c></capabilities></format>"
              "<format id=\"TEST\" name=\"TEST files\"><plugin type=\"KSPITEST\"/><extensions>"
              "<ext>.tst</ext><ext>.blk</ext></extensions><capabilities><c>read</c></capabilities>"
              "</format>\n</formats>\n</kspiconfig>\n");
        KSPlugInManager::Instance().Startup(nullptr, plugins);
        m_module = dlopen(TAVORA_TEST_PLUGINS "/KSPITEST.tqpi", RTLD_NOW | RTLD_LOCAL);
    }
    ~ViewLoadTest() override {
        // The gate is opened first, since a load still waiting there could keep Shutdown from
        // finishing. The library is closed last, after the host has stopped using it.
        Hold(false);
        KSPlugInManager::Instance().Shutdown();
        if (m_module)
            dlclose(m_module);
    }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // The file is flushed and closed when the local QFile is destroyed on return, so the caller
    // can load the returned path at once.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(name);
    }
    // A JPEG of a left-to-right ramp, so that a preview differs from the full image.
    QString WriteJpeg(const QString& name, int width, int height) {
        QImage pixels(width, height, QImage::Format_RGB32);
        // Red rises with x: at width 1600, column 800 gets 800 * 255 / 1600 = 127.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                pixels.setPixel(x, y, qRgb(x * 255 / width, 90, 200));
        KSPIP image;
        image.Load(pixels);
        EXPECT_TRUE(image.Save(Path(name), KSPIP::eJPEG, false, 90));
        return Path(name);
    }
    QByteArray Read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Test plug-in loads of ".blk" files wait while the gate is held.
    void Hold(bool held) {
        // Without the library there is no gate, and the call does nothing. This keeps the
        // destructor usable when dlopen failed.
        if (m_module)
            reinterpret_cast<void (*)(bool)>(dlsym(m_module, "KSPITest_SetHold"))(held);
    }
    void WaitForWaiting(int count) {
        reinterpret_cast<void (*)(int)>(dlsym(m_module, "KSPITest_WaitForWaiting"))(count);
    }

    // Runs the event loop until the host has that many of the code, then until the loader
    // has been idle for a while, so that any later messages are handled too.
    static void Settle(ViewFixture& f, uint32_t code, int count) {
        // One deadline of 20 seconds covers both loops. Running out of time is not reported here;
        // the caller's checks on codes and picture then fail.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && Count(f.host, code) < count)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        KSPIPWnd& view = f.view;
        QElapsedTimer quiet;
        quiet.start();
        // The loader must be seen idle for 200 ms on end, and each sight of work starts the count
        // again. A surplus message therefore still arrives before the caller counts, so a count of
        // exactly 1 means something.
        while (!deadline.hasExpired() && quiet.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
            if (view.Loader()->IsProcessing())
                quiet.restart();
        }
    }
    // The codes of loading, 9 to 11, in order: renders may report between them.
    static std::vector<uint32_t> LoadCodes(const ViewHost& host) {
        std::vector<uint32_t> codes = host.Codes();
        // Both ends of the range are kept, so the cancel code between them stays as well: 9, 8, 11
        // becomes 9, 11.
        std::erase_if(codes, [](uint32_t code) {
            return code < KSPIPWnd::MsgLoadStarted || code > KSPIPWnd::MsgImageLoaded;
        });
        return codes;
    }
    static int Count(const ViewHost& host, uint32_t code) {
        const std::vector<uint32_t> codes = host.Codes();
        return int(std::count(codes.begin(), codes.end(), code));
    }

    // Members are destroyed after the destructor's body, so the folder is removed once the host
    // has shut down.
    QTemporaryDir m_dir;
    void* m_module = nullptr;
};

TEST_F(ViewLoadTest, OfTwoQuickLoadsOnlyTheSecondIsShown) {
    ViewFixture f;
    const QString first = Write(u"first.tst"_qs, "300x200");
    const QString second = Write(u"second.tst"_qs, "120x80");
    f.host.received.clear();
    EXPECT_TRUE(f.view.LoadImage(first, 0, false));
    // No events are processed between the two calls, so the second request arrives before the
    // first result can be shown.
    EXPECT_TRUE(f.view.LoadImage(second, 0, false));
    Settle(f, KSPIPWnd::MsgImageLoaded, 1);
    EXPECT_EQ(Count(f.host, KSPIPWnd::MsgImageLoaded), 1);
    EXPECT_EQ(f.view.Source()->Width(), 120);
    EXPECT_EQ(f.view.PIP()->Height(), 80);
    const std::vector<uint32_t> codes = LoadCodes(f.host);
    // Guards the index size() - 2 below. Just the last two codes are fixed; what the overtaken
    // load reports before them is left open.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], uint32_t(KSPIPWnd::MsgLoadStarted));
    EXPECT_EQ(codes.back(), uint32_t(KSPIPWnd::MsgImageLoaded));

    // Reload takes the same file again.
    f.host.received.clear();
    EXPECT_TRUE(f.view.Reload(true));
    Settle(f, KSPIPWnd::MsgImageLoaded, 1);
    EXPECT_EQ(LoadCodes(f.host), (std::vector<uint32_t>{KSPIPWnd::MsgLoadStarted, KSPIPWnd::MsgImageLoaded}));
    EXPECT_EQ(f.view.Source()->Width(), 120);
}

TEST_F(ViewLoadTest, PreviewFirstLoadsTwiceOnlyWhenThePreviewIsSmaller) {
    struct SCase {
        int width, height;
        int loaded;
    };
    // The large file gives a reduced preview and then the full image, two codes 11. For 400 x 300
    // the preview would be no smaller, so one load is enough.
    const SCase cases[] = {{1600, 1200, 2}, {400, 300, 1}};
    for (const SCase& c : cases) {
        ViewFixture f;
        KSPIPWnd::SConfig config = f.view.Config();
        config.PreviewFirst = true;
        f.view.SetConfig(config);
        const QString file = WriteJpeg(u"ramp.jpg"_qs, c.width, c.height);
        f.host.received.clear();
        f.view.LoadImage(file, 0, false);
        Settle(f, KSPIPWnd::MsgImageLoaded, c.loaded);
        EXPECT_EQ(Count(f.host, KSPIPWnd::MsgImageLoaded), c.loaded) << c.width;
        EXPECT_EQ(f.view.Source()->Width(), c.width);
        EXPECT_FALSE(f.view.Source()->ImageInfo().reduced) << "the full image came last";
        EXPECT_EQ(LoadCodes(f.host).front(), uint32_t(KSPIPWnd::MsgLoadStarted));
    }
}

TEST_F(ViewLoadTest, OnlyANormalLoadOrAPreviewFades) {
    struct SCase {
        bool previewFirst;
        int transition;
        uint64_t frames;
    };
    // With a preview two pictures arrive, yet the count stays at 7 frames: the full image replaces
    // its preview without a second fade. Transition 0 draws no fade frames.
    const SCase cases[] = {{false, 1, 7}, {true, 1, 7}, {false, 0, 0}};
    for (const SCase& c : cases) {
        ViewFixture f;
        KSPIPWnd::SConfig config = f.view.Config();
        config.PreviewFirst = c.previewFirst;
        config.Transition = c.transition;
        f.view.SetConfig(config);
        f.view.LoadImage(WriteJpeg(u"fade.jpg"_qs, 1600, 1200), 0, false);
        Settle(f, KSPIPWnd::MsgImageLoaded, c.previewFirst ? 2 : 1);
        EXPECT_EQ(f.view.FadeFrames(), c.frames) << c.previewFirst << c.transition;
        EXPECT_EQ(f.view.Source()->Width(), 1600);
    }
}

TEST_F(ViewLoadTest, ALoadInProgressHoldsRendersBackAndACancelKeepsThePicture) {
    ViewFixture f;
    f.Show(300, 200, RGB(1, 2, 3));
    // The gate must be held before the load starts, or the small file could be finished before the
    // checks run.
    Hold(true);
    f.view.LoadImage(Write(u"held.blk"_qs, "50x40"), 0, false);
    // Returns once the load stands at the gate. The events processed next deliver its start code,
    // which is then cleared, so whatever is recorded afterwards comes from the render request.
    WaitForWaiting(1);
    QCoreApplication::processEvents();
    f.host.received.clear();
    f.view.UpdateRenderPipeline(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.host.received.empty()) << "no render and no code 8 while loading";
    // The gate is still held, so the cancel itself has to end the waiting load. The cancel code
    // then stands alone, the start code having been cleared above.
    f.view.Loader()->Cancel();
    Settle(f, KSPIPWnd::MsgLoadCancelled, 1);
    EXPECT_EQ(LoadCodes(f.host), std::vector<uint32_t>{KSPIPWnd::MsgLoadCancelled});
    EXPECT_EQ(f.view.PIP()->Width(), 300);
    COLORREF colour = 0;
    f.view.PIP()->GetPixelColor(QPoint(5, 5), colour);
    EXPECT_EQ(colour, RGB(1, 2, 3));
}

TEST_F(ViewLoadTest, BadFilesEndInAPictureAndCodeEleven) {
    ViewFixture f;
    const COLORREF bk = f.view.GetBkColor();
    const QString text = Write(u"text.jpg"_qs, "this is no picture at all\n");
    f.view.LoadImage(text, 0, false);
    Settle(f, KSPIPWnd::MsgImageLoaded, 1);
    EXPECT_EQ(LoadCodes(f.host).back(), uint32_t(KSPIPWnd::MsgImageLoaded));
    // The file type's icon, centred on the background colour in the client area's size.
    EXPECT_EQ(f.view.PIP()->Width(), 800);
    EXPECT_EQ(f.view.PIP()->Height(), 600);
    const QImage shown = f.Grab();
    EXPECT_EQ(shown.pixel(2, 2), RgbOf(bk));
    EXPECT_EQ(shown.pixel(797, 597), RgbOf(bk));
    bool icon = false;
    // The 32 x 32 square around the centre (400, 300) of the 800 x 600 picture. One pixel unlike
    // the background is enough, as the icon's look depends on the system.
    for (int y = 284; y < 316 && !icon; ++y)
        for (int x = 384; x < 416 && !icon; ++x)
            icon = shown.pixel(x, y) != RgbOf(bk);
    EXPECT_TRUE(icon);

    // A truncated JPEG shows whatever the loader made of it.
    const QByteArray whole = Read(WriteJpeg(u"whole.jpg"_qs, 640, 480));
    f.host.received.clear();
    // Half the bytes keep the header but lose part of the pixel data. The result is not fixed
    // beyond an image being there and code 11 coming last.
    f.view.LoadImage(Write(u"cut.jpg"_qs, whole.left(whole.size() / 2)), 0, false);
    Settle(f, KSPIPWnd::MsgImageLoaded, 1);
    EXPECT_EQ(LoadCodes(f.host).back(), uint32_t(KSPIPWnd::MsgImageLoaded));
    EXPECT_TRUE(f.view.PIP()->HasImage());

    EXPECT_FALSE(KSPIPWnd().Reload(false)) << "no file loaded before";
}

TEST_F(ViewLoadTest, AHeaderBeyondTheCoreLimitEndsInTheFailurePicture) {
    ViewFixture f;
    auto overlay = std::make_unique<RecordingGadget>(&f.view, 102);
    // The view owns the gadget after AddGadget; this pointer is kept to read its draw count and is
    // valid as long as the view keeps the gadget.
    RecordingGadget* text = overlay.get();
    f.view.AddGadget(std::move(overlay));
    f.view.SetShowTextOverlay(true);
    KSPIPWnd::SConfig config = f.view.Config();
    config.PreviewFirst = true;
    f.view.SetConfig(config);
    QByteArray bytes = Read(WriteJpeg(u"small.jpg"_qs, 64, 48));
    // The frame header (SOF0) announces 30000 x 30000 pixels: the core refuses it before
    // any decoding, the preview too.
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    // A JPEG begins with its start marker at offset 0, so a frame header that was found has an
    // offset above 0, and -1 means none.
    ASSERT_GT(sof, 0);
    // After the marker come two bytes of length and one of precision, so the height starts at
    // offset 5 and the width at 7. Both are stored high byte first: 30000 is 0x7530, written as
    // 0x75, 0x30.
    for (const int at : {5, 7}) {
        bytes[sof + at] = char(30000 >> 8);
        bytes[sof + at + 1] = char(30000 & 0xFF);
    }
    f.host.received.clear();
    f.view.LoadImage(Write(u"huge.jpg"_qs, bytes), 0, false);
    Settle(f, KSPIPWnd::MsgImageLoaded, 1);
    // Exactly one start and one picture: the refused preview adds no picture of its own.
    EXPECT_EQ(LoadCodes(f.host), (std::vector<uint32_t>{KSPIPWnd::MsgLoadStarted, KSPIPWnd::MsgImageLoaded}));
    EXPECT_EQ(f.view.PIP()->Width(), 800) << "the failure picture";
    // The failed load ended the preview: the text overlay shows again.
    const int draws = text->draws;
    f.Grab();
    EXPECT_EQ(text->draws, draws + 1);
}

} // namespace
