#include "KSWindowMessageEvent.h"
#include "LBitmapRgn.h"
#include "PaneTestApp.h"
#include "QDLLogfile.h"
#include "TempFolder.h"
#include "foundation/TQResources.h"
#include "imageeditor/TQPreview.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimerEvent>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

// The dialog around a preview: it records what the preview asks and inverts the result
// within its region (or throws, when told to).
class PreviewOwner : public QWidget {
public:
    // One message as it arrived. The value is filled only for progress, the region and bitmap size
    // only for a rebuild; an empty rectangle means that the bitmap had no region.
    struct SRequest {
        uintptr_t wParam;
        intptr_t value;
        QRect region;
        QSize bitmap;
    };
    std::vector<SRequest> requests;
    // Makes the operation throw after its request has been recorded, so failed rebuilds are
    // counted too.
    bool throwing = false;
    // Sent back to the preview as the reply to a progress message.
    intptr_t progressAnswer = 1;

protected:
    bool event(QEvent* event) override {
        if (event->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(event);
        // The cast is valid only after the event type has been checked above.
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() != CTQPreview::PreviewMessage())
            return QWidget::event(event);
        // Has to come before the cast below: for progress, LParam is a percentage, while for a
        // rebuild it is the address of a bitmap.
        if (message->WParam() == CTQPreview::Progress) {
            requests.push_back({message->WParam(), message->LParam(), {}, {}});
            message->SetReply(progressAnswer);
            return true;
        }
        // This is the preview's own bitmap, not a copy, so the change made below is what the
        // result pane shows.
        auto* bitmap = reinterpret_cast<LBitmap*>(message->LParam());
        requests.push_back({message->WParam(), 0, bitmap->HasRgn() ? bitmap->GetRgn().GetRgnBounds() : QRect(),
                            QSize(bitmap->GetWidth(), bitmap->GetHeight())});
        if (throwing)
            throw std::runtime_error("the operation failed");
        bitmap->Invert();
        return true;
    }
};

// White with a black left half, w x h.
LBitmap Source(int width, int height) {
    // With a width of 300, columns 0 to 149 are black. The tests therefore look at pixels near the
    // left edge, which read 0 untouched and 255 once inverted.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    LBitmap bitmap;
    EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
    return bitmap;
}

// Lets a timer expire at once by delivering its event by hand. A stopped timer has no valid id, so
// it must be active; this also proves that the preview had started it.
void Fire(QTimer& timer) {
    ASSERT_TRUE(timer.isActive());
    QTimerEvent tick(timer.timerId());
    QCoreApplication::sendEvent(&timer, &tick);
}

class TQPreviewTest : public PaneAppFixture {
protected:
    // Builds and shows the preview at the given size. Events are processed so that showing and
    // laying out are done before a test reads sizes, and the building may already have sent
    // requests, which is why tests clear the list afterwards.
    void Make(const LBitmap& source, uint32_t layout, QSize size) {
        owner.resize(size + QSize(20, 20));
        preview.SetSource(source);
        preview.SetLayout(layout);
        ASSERT_TRUE(preview.Create(&owner, QRect(QPoint(0, 0), size), 7, u"Preview"_qs));
        owner.show();
        QApplication::processEvents();
    }
    // Counts rebuilds only; progress messages go into the same list.
    size_t Rebuilds() const {
        return size_t(std::count_if(owner.requests.begin(), owner.requests.end(),
                                    [](const PreviewOwner::SRequest& r) { return r.wParam == CTQPreview::FillResult; }));
    }
    // Size of the bitmap actually in the result pane, for comparison with the size the preview
    // claims.
    QSize ResultSize() { return {preview.GetResultPane().Bitmap().GetWidth(), preview.GetResultPane().Bitmap().GetHeight()}; }

    // Declared before the preview and so destroyed after it. In the other order, the parent would
    // delete a child that is itself a member.
    PreviewOwner owner;
    CTQPreview preview;
};

TEST_F(TQPreviewTest, TheZoomCodesSizeTheCopyFromTheFittingSize) {
    Make(Source(300, 200), CTQPreview::LayoutResultOnly, {400, 400});
    EXPECT_EQ(preview.GetPreviewSize(), QSize(300, 200));
    // A zoom step is a factor of 1.3 and the result is cut to whole pixels: 300 * 1.3 = 390, and
    // 300 / 1.3 = 230.8 gives 230. The source is smaller than the pane and is not enlarged to fit,
    // so fitting and own size agree. The unknown code 9 changes nothing.
    const struct {
        int32_t code;
        QSize size;
    } rows[] = {{CTQPreview::ZoomIn, {390, 260}}, {CTQPreview::ZoomOut, {230, 153}},
                {CTQPreview::ZoomFit, {300, 200}}, {CTQPreview::ZoomOwnSize, {300, 200}}, {9, {300, 200}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        // Back to the fitting size, so that a row does not build on the zoom of the row before.
        preview.Zoom(CTQPreview::ZoomFit);
        preview.Zoom(row.code);
        EXPECT_EQ(preview.GetPreviewSize(), row.size);
        EXPECT_EQ(ResultSize(), row.size);
        // The copy itself is scaled; the pane shows it one to one, whatever the preview's zoom.
        EXPECT_EQ(preview.GetResultPane().GetZoom(), 100);
    }
    preview.Zoom(CTQPreview::ZoomFit);
    preview.Zoom(CTQPreview::ZoomIn);
    EXPECT_DOUBLE_EQ(preview.GetScale(), 1.3);
}

TEST_F(TQPreviewTest, ALargeSourceFitsIntoThePaneOfItsLayout) {
    // The source is twice as wide as high. Side by side, each pane gets (404 - 4) / 2 = 200 pixels
    // of width, hence 200 x 100. Stacked, each gets (304 - 4) / 2 = 150 of height, which is the
    // tighter limit and gives 300 x 150.
    const struct {
        uint32_t layout;
        QSize widget;
        QSize fitted;
    } rows[] = {{CTQPreview::LayoutResultOnly, {400, 300}, {400, 200}},
                {CTQPreview::LayoutSideBySide, {404, 300}, {200, 100}},
                {CTQPreview::LayoutStacked, {400, 304}, {300, 150}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        CTQPreview made;
        made.SetSource(Source(2000, 1000));
        made.SetLayout(row.layout);
        ASSERT_TRUE(made.Create(&owner, QRect(QPoint(0, 0), row.widget), 7, u"Preview"_qs));
        EXPECT_EQ(made.GetPreviewSize(), row.fitted);
    }
}

TEST_F(TQPreviewTest, TheLayoutsPlaceThePanesWithAFourPixelGap) {
    // Two panes of 200 and the gap make up the 404, so the second one starts at 204.
    Make(Source(300, 200), CTQPreview::LayoutSideBySide, {404, 300});
    EXPECT_EQ(preview.GetSourcePane().geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(preview.GetResultPane().geometry(), QRect(204, 0, 200, 300));
    const QImage shown = preview.grab().toImage();
    // Column 202 lies inside the gap, where the preview's own background must show.
    EXPECT_EQ(QColor(shown.pixel(202, 150)), preview.palette().button().color());

    // Stacked, the same sum runs over the height: 150 + 4 + 150 = 304.
    preview.resize(400, 304);
    preview.SetLayout(CTQPreview::LayoutStacked);
    EXPECT_EQ(preview.GetSourcePane().geometry(), QRect(0, 0, 400, 150));
    EXPECT_EQ(preview.GetResultPane().geometry(), QRect(0, 154, 400, 150));
    EXPECT_TRUE(preview.GetSourcePane().isVisibleTo(&preview));

    // The unknown layout value 6 is treated like the result-only layout.
    for (const uint32_t resultOnly : {uint32_t(CTQPreview::LayoutResultOnly), 6u}) {
        preview.SetLayout(resultOnly);
        EXPECT_EQ(preview.GetResultPane().geometry(), QRect(0, 0, 400, 304));
        // isVisibleTo asks whether the pane itself was hidden, whatever the state of the windows
        // above it.
        EXPECT_FALSE(preview.GetSourcePane().isVisibleTo(&preview));
        EXPECT_FALSE(preview.GetSourcePane().isEnabled());
    }
}

TEST_F(TQPreviewTest, RequestsBeforeTheTimerFiresGiveOneRebuild) {
    Make(Source(300, 200), CTQPreview::LayoutSideBySide, {404, 300});
    // Found by its object name, so renaming the timer breaks this test.
    QTimer* timer = preview.findChild<QTimer*>(u"PreviewTimer19"_qs);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 500);
    // Drops the requests that came from building the preview.
    owner.requests.clear();
    // The second request falls into the wait started by the first, and the two must end in one
    // rebuild.
    preview.RequestUpdate();
    preview.RequestUpdate();
    EXPECT_EQ(Rebuilds(), 0u);
    Fire(*timer);
    EXPECT_EQ(Rebuilds(), 1u);
    EXPECT_FALSE(timer->isActive());
    // The result shows the operation; the source never changes.
    EXPECT_EQ(qRed(preview.GetResultPane().Bitmap().Image().pixel(10, 10)), 255);
    EXPECT_EQ(qRed(preview.GetSourcePane().Bitmap().Image().pixel(10, 10)), 0);
}

TEST_F(TQPreviewTest, ScrollingTheUnchangedPaneScrollsTheResultAndRebuildsItsVisiblePart) {
    Make(Source(1000, 800), CTQPreview::LayoutSideBySide, {404, 300});
    // At its own size the copy is larger than the panes, so there is something to scroll.
    preview.Zoom(CTQPreview::ZoomOwnSize);
    owner.requests.clear();
    preview.GetSourcePane().SetScrollPosition({300, 200});
    // The result pane follows at once, while the rebuild of the newly visible part waits for the
    // timer.
    EXPECT_EQ(preview.GetResultPane().GetScrollPosition(), QPoint(300, 200));
    EXPECT_EQ(Rebuilds(), 0u);
    Fire(preview.GetUpdateTimer());
    ASSERT_EQ(Rebuilds(), 1u);
    const QSize shown = preview.GetResultPane().viewport()->size();
    // The region starts at the scroll position and reaches two rows further down than the
    // viewport.
    EXPECT_EQ(owner.requests[0].region, QRect(QPoint(300, 200), QSize(shown.width(), shown.height() + 2)));
    EXPECT_EQ(preview.GetResultPane().GetScrollPosition(), QPoint(300, 200));
    // Inverted inside the visible part only.
    const QImage result = preview.GetResultPane().Bitmap().Image();
    // Both pixels are black in the source, whose black half ends at column 499. The first lies in
    // the part visible from (300, 200) and was inverted; the second lies outside and was not.
    EXPECT_EQ(qRed(result.pixel(310, 210)), 255);
    EXPECT_EQ(qRed(result.pixel(10, 10)), 0);
    // The region exists only for the operation and must not remain as a selection in the pane.
    EXPECT_FALSE(preview.GetResultPane().HasRgn());
}

TEST_F(TQPreviewTest, TheOperationSeesTheVisiblePartAsItsRegion) {
    Make(Source(1000, 800), CTQPreview::LayoutResultOnly, {400, 300});
    owner.requests.clear();
    preview.Zoom(CTQPreview::ZoomOwnSize);
    // Nothing fires the timer here: a zoom rebuilds immediately, unlike a scroll or RequestUpdate.
    ASSERT_EQ(Rebuilds(), 1u);
    const QSize shown = preview.GetResultPane().viewport()->size();
    EXPECT_EQ(owner.requests[0].region, QRect(QPoint(0, 0), QSize(shown.width(), shown.height() + 2)));
    // The operation is handed the whole copy; only the region limits it to the visible part.
    EXPECT_EQ(owner.requests[0].bitmap, QSize(1000, 800));
}

TEST_F(TQPreviewTest, ProgressGoesToTheOwnerWhoseAnswerReturns) {
    Make(Source(300, 200), CTQPreview::LayoutSideBySide, {404, 300});
    owner.requests.clear();
    // Differs from the owner's default of 1, so the 0 returned below has come from this answer.
    owner.progressAnswer = 0;
    CTQImgBaseWindow::SDrawNotify progress;
    progress.percent = 40;
    // Called directly on the pane, as a long operation would do, to follow the number through the
    // preview to the owner.
    EXPECT_EQ(preview.GetResultPane().OnVovaCallback(CTQImgBaseWindow::NotifyProgress, progress), 0);
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0].wParam, CTQPreview::Progress);
    EXPECT_EQ(owner.requests[0].value, 40);
    CTQImgBaseWindow::SDrawNotify changed;
    EXPECT_EQ(preview.GetResultPane().OnVovaCallback(CTQImgBaseWindow::NotifyBitmapChanged, changed), 0);
}

TEST_F(TQPreviewTest, AThrowingOperationIsLoggedAndThePreviewStays) {
    TempFolder folder;
    CQDLLogfile log;
    ASSERT_TRUE(log.Open(folder.Path(u"preview.log"), 9));
    // The application keeps a plain pointer to this local log, so it has to be taken back before
    // the log goes out of scope.
    CTavoraApp::SetLogFile(&log);
    Make(Source(300, 200), CTQPreview::LayoutSideBySide, {404, 300});
    // Set only after Make, so the first build succeeds and the failures start with the update
    // below.
    owner.throwing = true;
    preview.RequestUpdate();
    Fire(preview.GetUpdateTimer());
    // A second failing rebuild, this time on the direct path without the timer; with the timer's,
    // that accounts for the two log entries expected at the end.
    preview.Zoom(CTQPreview::ZoomIn);
    CTavoraApp::SetLogFile(nullptr);
    log.Close();
    EXPECT_TRUE(preview.isVisible());
    // The copy was resized although the operation threw: the pane is 200 wide, so the fitting
    // width of 200 becomes 200 * 1.3 = 260.
    EXPECT_EQ(preview.GetResultPane().Bitmap().GetWidth(), 260);
    // The busy mark has to be cleared on the way out of an exception too.
    EXPECT_FALSE(preview.IsBusy());
    QFile text(folder.Path(u"preview.log"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The log is UTF-16 after its byte-order mark.
    const QByteArray bytes = text.readAll().mid(2);
    // Two bytes make one character, hence half the byte count.
    const QString written = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_GE(written.count(u"TQPreview"_qs), 2) << written.toStdString();
}

TEST_F(TQPreviewTest, APreviewWithoutASourceBuildsNothing) {
    // No source is set, so creation reports failure; the calls that follow must still do no harm.
    CTQPreview empty;
    EXPECT_FALSE(empty.Create(&owner, QRect(0, 0, 400, 300), 7, u"Preview"_qs));
    EXPECT_DOUBLE_EQ(empty.GetScale(), 1.0);
    empty.Zoom(CTQPreview::ZoomIn);
    empty.SetLayout(CTQPreview::LayoutResultOnly);
    empty.RequestUpdate();
    // RequestUpdate starts the timer even now, and the owner must not be asked when it fires.
    Fire(empty.GetUpdateTimer());
    EXPECT_TRUE(owner.requests.empty());
    EXPECT_FALSE(empty.GetResultPane().HasImage());
}

TEST_F(TQPreviewTest, ZoomingInAgainAndAgainStopsAtABoundedCopy) {
    Make(Source(300, 200), CTQPreview::LayoutResultOnly, {400, 400});
    // Unlimited, sixteen steps would be a factor of about 66 and give some 265 million pixels.
    for (int i = 0; i < 16; ++i)
        preview.Zoom(CTQPreview::ZoomIn);
    const QSize size = preview.GetPreviewSize();
    // Multiplied in 64 bits, so that a copy far too large could not overflow and seem to pass.
    EXPECT_LE(int64_t(size.width()) * size.height(), 16 * 1024 * 1024);
    // Guards against stopping too early: nine steps give a width of about 3181 and ten about 4135,
    // which is still below the limit on pixels.
    EXPECT_GT(size.width(), 300 * 12);
    EXPECT_EQ(ResultSize(), size);
}

} // namespace

namespace {

// Over the picture a pane shows the open hand, while the button is held the closed one,
// and beside the picture the arrow.
TEST_F(TQPreviewTest, ThePaneCursorFollowsThePictureAndTheButton) {
    // The picture is much smaller than the 200 x 300 pane, which leaves room beside it for the
    // pointer.
    Make(Source(60, 40), CTQPreview::LayoutSideBySide, {404, 300});
    CTQPreviewWnd& pane = preview.GetSourcePane();
    QWidget* port = pane.viewport();
    const QRect picture = pane.GetBitmapVisibleRect();
    ASSERT_FALSE(picture.isEmpty());
    const QPoint over = picture.center();
    const QPoint beside(port->width() - 2, port->height() - 2);
    ASSERT_FALSE(picture.contains(beside));
    // The steps build on one another, since each starts with the pointer and button where the last
    // one left them. A cursor of 0 stands for the plain arrow.
    struct Step {
        const char* name;
        std::function<void()> act;
        uint32_t cursor;
    };
    const Step steps[] = {
        // Also lets go of a button an earlier test of this process may have left held.
        {"released beside", [&] { QTest::mouseRelease(port, Qt::LeftButton, {}, beside); }, 0},
        {"moved over", [&] { QTest::mouseMove(port, over); }, CTQPreviewWnd::CursorPan},
        {"pressed", [&] { QTest::mousePress(port, Qt::LeftButton, {}, over); }, CTQPreviewWnd::CursorPanDown},
        {"released", [&] { QTest::mouseRelease(port, Qt::LeftButton, {}, over); }, CTQPreviewWnd::CursorPan},
        {"moved beside", [&] { QTest::mouseMove(port, beside); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(pane.CursorId(), step.cursor);
        if (step.cursor == 0) {
            EXPECT_EQ(port->cursor().shape(), Qt::ArrowCursor);
            continue;
        }
        const QCursor drawn = CTQResources::Cursor(step.cursor);
        // Fatal, because a cursor without a bitmap has a null pixmap, and two null images would
        // compare equal below.
        ASSERT_EQ(drawn.shape(), Qt::BitmapCursor);
        EXPECT_EQ(port->cursor().pixmap().toImage(), drawn.pixmap().toImage());
    }
    // Were the two hands the same picture, the comparisons above could not tell pressed from
    // released.
    EXPECT_NE(CTQResources::Cursor(CTQPreviewWnd::CursorPan).pixmap().toImage(),
              CTQResources::Cursor(CTQPreviewWnd::CursorPanDown).pixmap().toImage());
}

} // namespace
