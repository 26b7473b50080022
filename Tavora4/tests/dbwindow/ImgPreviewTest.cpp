/*
 * Tests the preview pane from selecting a file to showing or clearing it, with both of its timers
 * fired by hand through OnTimer. Selecting a file or changing an option starts the show timer,
 * whose expiry decodes the file or takes its cache image or thumbnail; removing the file starts
 * the clear timer instead. The outcome is read from the recorded decodes and requests, the bitmap
 * and message of the image window, and grabbed pixels. Settings, profile and document services
 * outlive a single step, so tests set them before the update or timer that reads them.
 */
#include "ByteMutations.h"
#include "ImgColourFixtures.h"
#include "KSWindowMessageEvent.h"
#include "ImgPreviewFixture.h"
#include "TQCmdUI.h"
#include "res/Tavora4Strings.h"
#include "shell/DocHint.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QWheelEvent>

namespace {

using ImgPreviewTest = ImgPreviewFixture;

QString Text(uint32_t id) {
    // Registered on each call, so that no test relies on another one having loaded the table.
    RegisterTavora4Strings();
    return LoadTavora4String(id);
}

// A valid JPEG whose frame header says it is side x side pixels.
QByteArray DeclaringSize(QByteArray jpeg, int side) {
    // FF C0 opens the baseline frame header of a JPEG. After the marker come two bytes of length
    // and one of precision, so the height starts at offset 5 and the width at 7. Without this
    // marker the bytes come back unchanged.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame >= 0) {
        for (const qsizetype at : {frame + 5, frame + 7}) {
            // JPEG stores sizes with the high byte first: 65000 is written as FD E8.
            jpeg[at] = char(side >> 8);
            jpeg[at + 1] = char(side & 0xFF);
        }
    }
    return jpeg;
}

bool Enabled(CImgPreview& preview, uint32_t command) {
    return ImgPreviewFixture::CommandState(preview, command).IsEnabled();
}

TEST_F(ImgPreviewTest, ABurstOfFocusChangesLoadsOnlyTheLastFileOnceAfterTheDelay) {
    std::vector<uint32_t> files;
    // Only the last file is blue, so the colour shown at the end also proves which one was loaded.
    for (int i = 0; i < 20; ++i)
        files.push_back(AddJpeg(u"burst%1.jpg"_qs.arg(i, 2, 10, QChar(u'0')), QSize(80, 60), i == 19 ? Blue : Red));
    for (const uint32_t file : files)
        EXPECT_TRUE(m_preview.SetImage(file, true));
    EXPECT_TRUE(m_preview.loads.empty());
    // GetFile names the selected file at once, although nothing has been decoded yet.
    EXPECT_EQ(m_preview.GetFile(), files.back());
    ASSERT_TRUE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
    m_preview.OnTimer(CImgPreview::ShowTimer);
    ASSERT_EQ(m_preview.loads.size(), 1u);
    EXPECT_TRUE(m_preview.loads[0].path.endsWith(u"burst19.jpg"_qs));
    // The expiry has to stop the timer, or the same file would be decoded again and again.
    EXPECT_FALSE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
    EXPECT_TRUE(m_preview.IsLoaded());
    EXPECT_TRUE(Near(Middle(), Blue));
}

TEST_F(ImgPreviewTest, TheShownFileSelectedAgainReloadsOnlyWhenAReloadIsForced) {
    const uint32_t file = AddJpeg(u"one.jpg"_qs, QSize(80, 60), Green);
    Show(file);
    ASSERT_EQ(m_preview.loads.size(), 1u);
    // Selected again: no timer, no load.
    EXPECT_TRUE(m_preview.SetImage(file, true));
    EXPECT_FALSE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
    // The second argument makes no difference for a file already shown: no decode follows here
    // either.
    EXPECT_TRUE(m_preview.SetImage(file, false));
    EXPECT_EQ(m_preview.loads.size(), 1u);
    const struct {
        const char* what;
        std::function<void()> force;
    } forced[] = {
        {"zoom", [this] { m_preview.ZoomList().setCurrentIndex(4); }},
        {"options", [this] { m_preview.OnDocumentUpdate(nullptr, 4, nullptr); }},
        {"views refreshed", [this] { m_preview.OnDocumentUpdate(nullptr, 12, nullptr); }},
        {"file changed", [this, file] {
             // The hint carries the id of the shown file, which is what ties the change to this
             // pane.
             CDocHint hint{13, 23, file};
             m_preview.OnDocumentUpdate(nullptr, 3, &hint);
         }},
        {"transform changed", [this, file] {
             CDocHint hint{13, 26, file};
             m_preview.OnDocumentUpdate(nullptr, 3, &hint);
         }},
    };
    size_t expected = 1;
    for (const auto& c : forced) {
        c.force();
        // A forced reload goes through the same delay as a selection, so several changes in a row
        // can end in one decode.
        ASSERT_TRUE(m_preview.IsTimerRunning(CImgPreview::ShowTimer)) << c.what;
        m_preview.OnTimer(CImgPreview::ShowTimer);
        EXPECT_EQ(m_preview.loads.size(), ++expected) << c.what;
    }
}

TEST_F(ImgPreviewTest, FilesAwayShowTheirCacheImageOrThumbnailOrSayWhyNot) {
    // The cache image comes before the thumbnail, and the thumbnail counts only with the fallback
    // switched on. The file is green and its cache image blue, so the colour tells which of them
    // is shown.
    const struct {
        const char* what;
        bool cacheImage;
        bool thumbnailFallback;
        bool loaded;
        QRgb colour;
    } cases[] = {
        {"cache image", true, false, true, Blue},
        {"cache image before the thumbnail", true, true, true, Blue},
        {"thumbnail", false, true, true, Green},
        {"neither", false, false, false, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        const uint32_t file = AddJpeg(u"away%1.jpg"_qs.arg(n++), QSize(120, 90), Green);
        if (c.cacheImage)
            WriteCacheImage(file, Blue);
        Remove(file);
        Settings().Data.CacheUseThumbnail = c.thumbnailFallback;
        Show(file);
        // The recorded list covers decodes of the file itself, and a file that is away must not
        // cause one, whatever is shown in its place.
        EXPECT_TRUE(m_preview.loads.empty()) << c.what;
        EXPECT_EQ(m_preview.IsLoaded(), c.loaded) << c.what;
        if (c.loaded) {
            EXPECT_TRUE(Near(Middle(), c.colour)) << c.what;
            EXPECT_EQ(m_preview.ImageWindow().Message(), QString()) << c.what;
            // No cache mark on a file that is away.
            EXPECT_TRUE(Near(m_preview.ImageWindow().Bitmap().Image().pixel(8, 8), c.colour)) << c.what;
        } else {
            EXPECT_EQ(m_preview.GetShowResult(), 12001u) << c.what;
            EXPECT_EQ(m_preview.ImageWindow().Message(), Text(CImgPreview::NoCacheImageText)) << c.what;
            // The message replaces the picture, so nothing of the case before may stay in the
            // window.
            EXPECT_FALSE(m_preview.ImageWindow().HasImage()) << c.what;
        }
    }
}

TEST_F(ImgPreviewTest, WithTheCachePreviewAnOnlineFileShowsItsCacheImageMarkedAndSharpened) {
    const uint32_t file = AddJpeg(u"cached.jpg"_qs, QSize(120, 90), Green);
    QImage cached(QSize(240, 180), QImage::Format_RGB32);
    cached.fill(Blue);
    // A hard edge that sharpening steepens.
    for (int y = 0; y < 180; ++y)
        for (int x = 120; x < 240; ++x)
            cached.setPixel(x, y, qRgb(200, 200, 200));
    fixtures::SJpegOptions best;
    // Best quality keeps the edge at column 120 hard, so that a change there comes from the
    // sharpening and not from JPEG loss.
    best.quality = 100;
    WriteCache(file, fixtures::MakeJpeg(cached, best));
    Settings().Data.CacheAlwaysUse = true;
    Settings().Data.SlideShow.showOfflineIcon = true;
    Show(file);
    // The file is still on disk, but with the cache preview on it must not be decoded.
    EXPECT_TRUE(m_preview.loads.empty());
    ASSERT_TRUE(m_preview.IsLoaded());
    const QImage plain = m_preview.ImageWindow().Bitmap().Image();
    // The mark covers (4, 4) to (19, 19) and is not the image's blue.
    EXPECT_FALSE(Near(plain.pixel(10, 10), Blue));
    EXPECT_TRUE(Near(plain.pixel(30, 30), Blue));
    // SetUp leaves sharpening at 0, so the picture taken above is the unsharpened one to compare
    // with.
    Settings().Data.DisplaySharpening = 5;
    m_preview.OnDocumentUpdate(nullptr, 4, nullptr);
    m_preview.OnTimer(CImgPreview::ShowTimer);
    const QImage sharpened = m_preview.ImageWindow().Bitmap().Image();
    // Two columns left of the edge at 120. Sharpening changes pixels beside an edge, while a flat
    // area would stay the same and prove nothing.
    EXPECT_NE(sharpened.pixel(118, 90), plain.pixel(118, 90));
}

TEST_F(ImgPreviewTest, FilesTheCoreCannotReadShowTheUnsupportedBitmap) {
    QImage image(QSize(300, 200), QImage::Format_RGB32);
    image.fill(Red);
    const QByteArray jpeg = fixtures::MakeJpeg(image);
    // Three ways to fail: bytes in no image format, a JPEG cut off after 40 bytes, and one whose
    // header claims 65000 x 65000 pixels. The last would need about 17 GB at four bytes a pixel,
    // so it has to be refused and not allocated.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"unknown.jpg", QByteArray("not a picture of any kind").repeated(40)},
        {"truncated.jpg", jpeg.left(40)},
        {"huge.jpg", DeclaringSize(jpeg, 65000)},
    };
    for (const auto& c : cases) {
        // Catalogued while it was readable: the scan adds no file it cannot read.
        const uint32_t file = AddJpeg(QString::fromLatin1(c.name), QSize(80, 60), Red);
        // Overwrites the catalogued file in place: the id stays valid while the content can no
        // longer be read.
        WriteFile(Day() + u'/' + QString::fromLatin1(c.name), c.bytes);
        Show(file);
        // IsLoaded speaks of the file and not of the window, which does hold a bitmap here, the
        // 200 x 200 substitute.
        EXPECT_FALSE(m_preview.IsLoaded()) << c.name;
        const QImage shown = m_preview.ImageWindow().Bitmap().Image();
        EXPECT_EQ(shown.size(), QSize(200, 200)) << c.name;
        // The substitute must not be counted as if it were the picture.
        EXPECT_FALSE(m_preview.Histogram().HasHistogram()) << c.name;
    }
}

TEST_F(ImgPreviewTest, FitWithLowResAsksForTheWindowTurnedWithTheFileAndReloadsSmallResults) {
    Settings().Data.SlideShow.lowResolution = true;
    const uint32_t rotated = AddJpeg(u"camera.jpg"_qs, QSize(6000, 4000), Blue);
    Rotate(rotated, 90);
    // Taken before the file is shown, as this is the size the pane is expected to ask for.
    const QSize window = m_preview.ImageWindow().viewport()->size();
    Show(rotated);
    ASSERT_EQ(m_preview.loads.size(), 1u);
    EXPECT_EQ(m_preview.loads[0].resolution, CTQImgEngine::UseRequestedSize);
    // The decoder works on the file as stored, before the turn. A view of 400 x 200 would be asked
    // for as 200 x 400, so that the result fits once it has been turned.
    EXPECT_EQ(m_preview.loads[0].size, window.transposed());
    ASSERT_TRUE(m_preview.IsLoaded());
    // The same stored turn stands the landscape decode upright.
    const QSize turned = m_preview.ImageWindow().Bitmap().Image().size();
    EXPECT_GT(turned.height(), turned.width());
    // The reduced decode of a small image is under 200 pixels: loaded again at full size.
    const uint32_t small = AddJpeg(u"small.jpg"_qs, QSize(300, 180), Red);
    m_preview.loads.clear();
    Show(small);
    // The first decode asks for the window's size, and the second, with resolution 0, for the
    // whole image.
    ASSERT_EQ(m_preview.loads.size(), 2u);
    // No turn is stored for this file, so the size is not swapped.
    EXPECT_EQ(m_preview.loads[0].size, window);
    EXPECT_EQ(m_preview.loads[1].resolution, 0);
    EXPECT_EQ(m_preview.ImageWindow().Bitmap().Image().size(), QSize(300, 180));
    // Any other zoom gives no size.
    m_preview.loads.clear();
    // Entry 4 is 100%. Changing the entry starts the show timer by itself.
    m_preview.ZoomList().setCurrentIndex(4);
    m_preview.OnTimer(CImgPreview::ShowTimer);
    ASSERT_FALSE(m_preview.loads.empty());
    EXPECT_EQ(m_preview.loads[0].size, QSize(0, 0));
}

// A file that embeds Adobe RGB: shown as stored while the colour settings leave embedded
// profiles out, converted to sRGB (the green less saturated in its red) once they use them.
TEST_F(ImgPreviewTest, TheEmbeddedProfileCountsOnlyWhileTheColourSettingsUseIt) {
    // The conversion moves the red channel of this colour by more than 20 levels and leaves green
    // within 20, so red alone decides whether the profile was used.
    constexpr QRgb Stored = qRgb(40, 180, 60);
    QImage image(QSize(80, 60), QImage::Format_RGB32);
    image.fill(Stored);
    fixtures::SJpegOptions options;
    options.quality = 100;
    options.icc = colourfixtures::AdobeRgb();
    const uint32_t file = AddFile(u"adobe.jpg"_qs, fixtures::MakeJpeg(image, options));
    const struct {
        bool embedded;
        uint32_t flags;
        bool converted;
    } cases[] = {{false, CTQImgEngine::SLoadFileInfo::ColorSpaceChosen2, false}, {true, 0, true}};
    for (const auto& c : cases) {
        CTQProfile::WriteInt(u"ColorManagement"_qs, u"EmbeddedProfileEnabled"_qs, c.embedded ? 1 : 0);
        m_preview.loads.clear();
        // The changed profile value takes effect only once the pane is told of it.
        m_preview.OnDocumentUpdate(nullptr, 4, nullptr);
        // In the first round nothing is shown yet, so the file has to be selected. In the second
        // it is already shown and the update above has started the reload.
        if (m_preview.GetFile() != file)
            m_preview.SetImage(file, true);
        m_preview.OnTimer(CImgPreview::ShowTimer);
        ASSERT_EQ(m_preview.loads.size(), 1u) << c.embedded;
        EXPECT_EQ(m_preview.loads[0].colorSpaceFlags, c.flags) << c.embedded;
        ASSERT_TRUE(m_preview.IsLoaded()) << c.embedded;
        const QRgb shown = m_preview.ImageWindow().Bitmap().Image().pixel(40, 30);
        EXPECT_EQ(std::abs(qRed(shown) - qRed(Stored)) > 20, c.converted) << c.embedded << " " << qRed(shown);
        EXPECT_NEAR(qGreen(shown), qGreen(Stored), 20) << c.embedded;
    }
    // Removed so that the choice does not carry over to later loads.
    CTQProfile::Remove(u"ColorManagement"_qs, u"EmbeddedProfileEnabled"_qs);
}

TEST_F(ImgPreviewTest, TheWheelStepsThroughTheZoomListButNeverDownToFit) {
    QComboBox& zoom = m_preview.ZoomList();
    ASSERT_EQ(zoom.count(), 17);
    EXPECT_EQ(zoom.itemText(0), Text(CImgPreview::FitText));
    EXPECT_EQ(zoom.itemText(16), u"1600%"_qs);
    // One step per call, whatever the size of the delta. From 25% a step down stays at 25% and
    // never reaches Fit, a delta of 0 counts as a step up (5 to 6), the last entry holds, and a
    // list without a selection (-1) goes to entry 0.
    const struct {
        int from;
        int delta;
        int to;
    } cases[] = {{0, 120, 1}, {1, -120, 1}, {0, -120, 0}, {2, -120, 1}, {5, 0, 6}, {16, 120, 16}, {-1, 120, 0}};
    for (const auto& c : cases) {
        zoom.setCurrentIndex(c.from);
        m_preview.StepZoom(c.delta);
        EXPECT_EQ(zoom.currentIndex(), c.to) << c.from << " " << c.delta;
    }
    zoom.setCurrentIndex(0);
    // A delta of 120 is one notch of a usual wheel. Starting at Fit, it has to lead to the first
    // percentage.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_preview.ImageWindow().viewport(), &wheel);
    EXPECT_EQ(zoom.currentText(), u"25%"_qs);
    // Accepted, so that the event does not travel on to the parent and scroll there as well.
    EXPECT_TRUE(wheel.isAccepted());
}

TEST_F(ImgPreviewTest, RemovingOrMovingTheShownFileEmptiesThePaneAfterTheDelay) {
    const uint32_t file = AddJpeg(u"gone.jpg"_qs, QSize(80, 60), Red);
    const uint32_t other = AddJpeg(u"other.jpg"_qs, QSize(80, 60), Red);
    // The moved hint names the other file in its id field and points to this variable for the
    // shown one, so the pane has to look behind the pointer. The variable must live until the
    // update has returned.
    const uint32_t moved = file;
    const struct {
        const char* what;
        CDocHint hint;
        bool clears;
    } cases[] = {
        {"another file removed", {13, 22, other}, false},
        {"removed", {13, 22, file}, true},
        {"moved", {13, 25, other, reinterpret_cast<uintptr_t>(&moved)}, true},
    };
    for (const auto& c : cases) {
        // A case that clears leaves the pane empty, so the file is shown again. Show must not be
        // called while it is still there.
        if (m_preview.GetFile() != file)
            Show(file);
        ASSERT_TRUE(m_preview.ImageWindow().HasImage()) << c.what;
        m_preview.OnDocumentUpdate(nullptr, 3, &c.hint);
        EXPECT_EQ(m_preview.IsTimerRunning(CImgPreview::ClearTimer), c.clears) << c.what;
        // The image stays until the timer expires, whether or not the hint concerns the shown
        // file.
        EXPECT_TRUE(m_preview.ImageWindow().HasImage()) << c.what;
        if (c.clears) {
            m_preview.OnTimer(CImgPreview::ClearTimer);
            EXPECT_FALSE(m_preview.ImageWindow().HasImage()) << c.what;
            EXPECT_EQ(m_preview.GetFile(), 0u) << c.what;
        }
    }
}

TEST_F(ImgPreviewTest, APendingShowKeepsTheDelayedClearFromEmptyingThePane) {
    const uint32_t file = AddJpeg(u"kept.jpg"_qs, QSize(80, 60), Red);
    const uint32_t next = AddJpeg(u"next.jpg"_qs, QSize(80, 60), Blue);
    Show(file);
    // Selecting 0 asks for an empty pane, but only after a delay. A file selected within that
    // delay calls the clearing off, which spares the pane an empty moment between two files.
    m_preview.SetImage(0, true);
    EXPECT_TRUE(m_preview.IsTimerRunning(CImgPreview::ClearTimer));
    m_preview.SetImage(next, true);
    EXPECT_FALSE(m_preview.IsTimerRunning(CImgPreview::ClearTimer));
    // An expiry that was already on its way finds a file pending.
    m_preview.OnTimer(CImgPreview::ClearTimer);
    // This is still the image of the first file: the next one is selected but not decoded yet.
    EXPECT_TRUE(m_preview.ImageWindow().HasImage());
    EXPECT_EQ(m_preview.GetFile(), next);
}

TEST_F(ImgPreviewTest, TheDisabledStateSavedAndReopenedShowsTheImageWindowHidden) {
    const uint32_t file = AddJpeg(u"off.jpg"_qs, QSize(80, 60), Red);
    Show(file);
    EXPECT_TRUE(Enabled(m_preview, CImgPreview::TogglePreviewCommand));
    RunCommand(m_preview, CImgPreview::TogglePreviewCommand);
    EXPECT_FALSE(m_preview.ImageWindow().isVisible());
    // Changed while the preview is off; the entry has to be saved all the same.
    m_preview.ZoomList().setCurrentIndex(3);
    CTQWorkspace saved;
    m_preview.SaveState(saved);
    EXPECT_EQ(saved.m_bPreviewVisible, 0);
    // The workspace keeps the index in the zoom list and not the percentage: entry 3 is the 75%
    // found again below.
    EXPECT_EQ(saved.m_nPreviewMode, 3);

    WatchedPreview reopened;
    ASSERT_TRUE(reopened.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 330), &m_host, 1203));
    reopened.LoadState(saved, m_document);
    EXPECT_FALSE(reopened.IsPreviewEnabled());
    EXPECT_FALSE(reopened.ImageWindow().isVisible());
    EXPECT_EQ(reopened.ZoomList().currentIndex(), 3);
    EXPECT_EQ(reopened.ImageWindow().GetZoom(), 75);
    reopened.SetImage(file, true);
    reopened.OnTimer(CImgPreview::ShowTimer);
    // The timer may expire in a pane that is switched off, but it must not decode anything.
    EXPECT_TRUE(reopened.loads.empty());
    EXPECT_FALSE(reopened.ImageWindow().isVisible());
    EXPECT_TRUE(reopened.ImageWindow().Message().contains(u"The preview is disabled."_qs));
    // A missing scroll setting is written as 1.
    EXPECT_EQ(CTQProfile::GetInt(u"Settings\\Preview"_qs, u"KeepScrollPos"_qs, 0), 1);
}

TEST_F(ImgPreviewTest, PreviousAndNextAskTheThumbnailsFirstAndStepThem) {
    const struct {
        uint32_t command;
        uintptr_t ask;
        uintptr_t step;
    } cases[] = {{CImgPreview::PreviousCommand, 4, 6}, {CImgPreview::NextCommand, 5, 7},
                 {CImgPreview::DeleteCommand, 8, 9}};
    for (const auto& c : cases) {
        // Emptied for each command, because the whole list is compared below.
        m_preview.requests.clear();
        m_preview.answer = 0;
        EXPECT_FALSE(Enabled(m_preview, c.command)) << c.command;
        m_preview.answer = 1;
        EXPECT_TRUE(Enabled(m_preview, c.command)) << c.command;
        RunCommand(m_preview, c.command);
        // Each of the two state queries asks once, and running the command sends its step without
        // asking again. Previous gives 4, 4, 6.
        const std::vector<std::pair<uintptr_t, intptr_t>> expected{{c.ask, 0}, {c.ask, 0}, {c.step, 0}};
        EXPECT_EQ(m_preview.requests, expected) << c.command;
    }
}

TEST_F(ImgPreviewTest, FitAndOriginalSizeSwitchTheZoomEntryAndReload) {
    const uint32_t file = AddJpeg(u"zoom.jpg"_qs, QSize(80, 60), Red);
    Show(file);
    QComboBox& zoom = m_preview.ZoomList();
    // Each of the two commands is disabled while its own zoom is in force; a new pane starts with
    // Fit.
    EXPECT_FALSE(Enabled(m_preview, CImgPreview::FitCommand));
    EXPECT_TRUE(Enabled(m_preview, CImgPreview::OriginalSizeCommand));
    RunCommand(m_preview, CImgPreview::OriginalSizeCommand);
    EXPECT_EQ(zoom.currentText(), u"100%"_qs);
    EXPECT_FALSE(Enabled(m_preview, CImgPreview::OriginalSizeCommand));
    ASSERT_TRUE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
    m_preview.OnTimer(CImgPreview::ShowTimer);
    // One decode for showing the file and one for the new zoom. Going back to Fit adds the third.
    EXPECT_EQ(m_preview.loads.size(), 2u);
    EXPECT_EQ(m_preview.ImageWindow().GetZoom(), 100);
    RunCommand(m_preview, CImgPreview::FitCommand);
    EXPECT_EQ(zoom.currentIndex(), 0);
    m_preview.OnTimer(CImgPreview::ShowTimer);
    EXPECT_EQ(m_preview.loads.size(), 3u);
    EXPECT_TRUE(m_preview.ImageWindow().IsFitToWindow());
}

TEST_F(ImgPreviewTest, TheCopyCommandsPutTheNameAsTextAndTheImage) {
    // With no file shown there is neither a name nor an image to copy.
    EXPECT_FALSE(Enabled(m_preview, CImgPreview::CopyNameCommand));
    EXPECT_FALSE(Enabled(m_preview, CImgPreview::CopyCommand));
    // The umlauts show that the name reaches the clipboard as Unicode text.
    const uint32_t file = AddJpeg(u"Grüße.jpg"_qs, QSize(80, 60), Red);
    Show(file);
    ASSERT_TRUE(Enabled(m_preview, CImgPreview::CopyNameCommand));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Emptied first, so that text left from before cannot satisfy the check.
    clipboard->clear();
    RunCommand(m_preview, CImgPreview::CopyNameCommand);
    EXPECT_EQ(clipboard->text(), Day() + u"/Grüße.jpg"_qs);
    ASSERT_TRUE(Enabled(m_preview, CImgPreview::CopyCommand));
    RunCommand(m_preview, CImgPreview::CopyCommand);
    const QImage copied = clipboard->image();
    // The size is that of the file's image and not of its scaled view.
    EXPECT_EQ(copied.size(), QSize(80, 60));
}

TEST_F(ImgPreviewTest, AFileWithoutAnAddressSaysSoAndSwitchesThePreviewOff) {
    // An id the catalogue does not hold. The selection is still accepted and starts the timer; the
    // failure shows only at the expiry.
    Show(987654);
    EXPECT_FALSE(m_preview.IsPreviewEnabled());
    EXPECT_EQ(m_preview.GetFile(), 0u);
    EXPECT_EQ(m_preview.ImageWindow().Message(), Text(CImgPreview::NotAccessibleText));
}

TEST_F(ImgPreviewTest, AnExceptionInALoadIsLoggedWithThePath) {
    const uint32_t file = AddJpeg(u"throws.jpg"_qs, QSize(80, 60), Red);
    m_preview.throwOnLoad = true;
    m_preview.SetImage(file, true);
    // The exception must be caught inside the expiry, since one that escaped would end the test
    // here.
    m_preview.OnTimer(CImgPreview::ShowTimer);
    EXPECT_FALSE(m_preview.IsLoaded());
    EXPECT_EQ(m_preview.GetShowResult(), 10002u);
    QFile log(CTavoraApp::GetLogFile()->GetFilename());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    // The log is read as UTF-16, two bytes to a unit, hence half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.contains(u"Failed to load file preview "_qs + Day() + u"/throws.jpg"_qs)) << text.toStdString();
}

TEST_F(ImgPreviewTest, DamagedJpegsEndInAnImageOrTheUnsupportedBitmap) {
    QImage image(QSize(64, 48), QImage::Format_RGB32);
    image.fill(Green);
    const uint32_t file = AddJpeg(u"mutated.jpg"_qs, QSize(64, 48), Green);
    CTQURI address;
    ASSERT_EQ(m_document->m_WinEngine.GetFileURI(file, address), 10001u);
    const std::vector<QByteArray> damaged = ByteMutations(fixtures::MakeJpeg(image), {}, 7, 60);
    // Shown intact first, so that the pane holds the file and every later update has something to
    // reload.
    Show(file);
    ASSERT_TRUE(m_preview.IsLoaded());
    for (const QByteArray& bytes : damaged) {
        WriteFile(address.WindowsPath(), bytes);
        // The id never changes, so selecting it again would start no timer. The update forces the
        // reload of the damaged bytes.
        m_preview.OnDocumentUpdate(nullptr, 12, nullptr);
        ASSERT_TRUE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
        m_preview.OnTimer(CImgPreview::ShowTimer);
        const QSize shown = m_preview.ImageWindow().Bitmap().Image().size();
        // Damage may leave the picture readable, so either outcome will do. The source is 64 x 48,
        // so a size of 200 x 200 can only be the substitute.
        EXPECT_TRUE(m_preview.IsLoaded() || shown == QSize(200, 200));
    }
}

TEST_F(ImgPreviewTest, ImportAndExportRunsForThePreviewImageAndTabSwitchesThePanes) {
    const uint32_t file = AddJpeg(u"export.jpg"_qs, QSize(80, 60), Red);
    Show(file);
    std::vector<SImportExportRequest> runs;
    // Stands in for the real module and notes each request. It writes to the local list through a
    // reference.
    CTavoraDoc::Services().RunImportExportModule = [&runs](CTavoraDoc&, const SImportExportRequest& request) {
        runs.push_back(request);
    };
    ASSERT_TRUE(Enabled(m_preview, CImgPreview::ImportExportCommand));
    RunCommand(m_preview, CImgPreview::ImportExportCommand);
    // Taken out before the list it refers to goes out of scope, and before the next assertion can
    // end the test.
    CTavoraDoc::Services().RunImportExportModule = nullptr;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Kind, SImportExportRequest::Dialog);
    EXPECT_EQ(runs[0].Context1, 40501);
    // The request has to name the file in the preview.
    EXPECT_EQ(runs[0].Context2, int32_t(file));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, u"\t"_qs);
    QCoreApplication::sendEvent(&m_preview, &tab);
    // The list was not cleared before, so this also shows that neither showing the file nor the
    // export sent a request.
    const std::vector<std::pair<uintptr_t, intptr_t>> expected{{3, 0}};
    EXPECT_EQ(m_preview.requests, expected);
}

TEST_F(ImgPreviewTest, TheTipIsTheShownFilesInformationOnlyWhileInfoTipsAreOn) {
    const uint32_t file = AddJpeg(u"tip.jpg"_qs, QSize(80, 60), Red);
    QString tip;
    Settings().Data.ShowInfoTips = 1;
    // With tips on but no file shown there is nothing to tell.
    EXPECT_FALSE(m_preview.ImageWindow().GetTipText(tip));
    Show(file);
    // Only the value 1 gives a tip here; 2 is not 0, yet it gives none either.
    const struct {
        int option;
        bool shown;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        Settings().Data.ShowInfoTips = c.option;
        // Emptied, so that the text of the case before cannot pass for a new tip.
        tip.clear();
        EXPECT_EQ(m_preview.ImageWindow().GetTipText(tip), c.shown) << c.option;
        EXPECT_EQ(tip.contains(u"tip.jpg"_qs), c.shown) << c.option;
    }
}

TEST_F(ImgPreviewTest, ContextHelpOpensThePanesTopic) {
    const QString file = m_env.Home() + u"/tavora.chm"_qs;
    WriteFile(file, "help");
    CTQProfile::WriteString(u"Settings"_qs, u"HelpFileName"_qs, file);
    QStringList opened;
    // Catches the address that would be opened; the return value of true reports it as opened.
    m_app->SetHelpOpener([&](const QString& url) {
        opened << url;
        return true;
    });
    // A message nobody handles gives no value, which becomes 0 and fails the check.
    EXPECT_EQ(KSWindowMessageEvent::Send(&m_preview, CImgPreview::CommandHelpMessage, 0, 0).value_or(0), 1);
    // The topic follows the path of the help file as the fragment of one address, and it is opened
    // exactly once.
    EXPECT_EQ(opened, QStringList{u"file://"_qs + file + u"#166006"_qs});
}

} // namespace
