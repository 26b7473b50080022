/*
 * Keeps three things in step: the main frame's zoom box, the image window's zoom and the child
 * frame's size. A step, a chosen entry or a typed number sets the window's zoom, and
 * FitFrameToImage then sizes the frame from the image, its borders and the free MDI area. In the
 * other direction ShowZoomPercent writes a percentage into the box. The flag m_zoomBusy separates
 * the view's own box changes from the user's.
 */
#include "imageeditor/TQImageView.h"

#include "shell/MainFrame.h"

#include <QComboBox>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace {

// The display window's scroll bars stay off while the frame is sized around the image.
class CScrollBarsOff {
public:
    // The old policies are read in the initialiser list, before the body overwrites them; the
    // destructor puts them back on every way out of the scope.
    explicit CScrollBarsOff(QAbstractScrollArea& area)
        : m_area(area), m_horizontal(area.horizontalScrollBarPolicy()), m_vertical(area.verticalScrollBarPolicy()) {
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    ~CScrollBarsOff() {
        m_area.setHorizontalScrollBarPolicy(m_horizontal);
        m_area.setVerticalScrollBarPolicy(m_vertical);
    }
    CScrollBarsOff(const CScrollBarsOff&) = delete;
    CScrollBarsOff& operator=(const CScrollBarsOff&) = delete;

private:
    QAbstractScrollArea& m_area;
    Qt::ScrollBarPolicy m_horizontal;
    Qt::ScrollBarPolicy m_vertical;
};

// The view takes its new size before the scroll bars may come back, or they would stay
// for a window that no longer needs them.
void LayOut(QMdiSubWindow* frame) {
    if (QLayout* layout = frame->layout())
        layout->activate();
}

} // namespace

// Without a frame or an MDI area the default QSize counts as empty, which makes FitFrameToImage
// stop.
QSize CTQImageView::AvailableSize() const {
    const QMdiSubWindow* frame = ChildFrame();
    const QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    return area ? area->viewport()->size() : QSize();
}

// Needs a child frame, which FitFrameToImage checks first. The layout is activated so that both
// sizes are current. With a frame of 420 x 340, a view of 400 x 300 and a frame width of 1, the
// borders are 22 x 42.
QSize CTQImageView::FrameBorders() const {
    QMdiSubWindow* frame = ChildFrame();
    if (QLayout* layout = frame->layout())
        layout->activate();
    const int edge = 2 * GetImageWindow().frameWidth();
    return frame->size() - size() + QSize(edge, edge);
}

QSize CTQImageView::ImageSizeAtZoom() const {
    const CTQImgVovaWnd& window = GetImageWindow();
    // In fit mode the percentage actually shown counts, not the set zoom. The 64-bit type keeps
    // width times percent from overflowing before the division, which rounds down: 333 pixels at
    // 50 percent give 166.
    const int64_t percent = window.IsFitToWindow() ? window.ShownPercent() : window.GetZoom();
    return {int(window.Bitmap().GetWidth() * percent / 100), int(window.Bitmap().GetHeight() * percent / 100)};
}

int CTQImageView::ScrollBarExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }

// Does nothing for a maximized frame, with auto-fit off or without an image, so callers may call
// it after any zoom change.
void CTQImageView::FitFrameToImage(bool centre) {
    QMdiSubWindow* frame = ChildFrame();
    if (m_panelWidth != 0 || !m_autoFit || !frame || frame->isMaximized() || !GetImageWindow().HasImage())
        return;
    const QSize available = AvailableSize();
    if (available.isEmpty())
        return;
    const CScrollBarsOff scrollBarsOff(GetImageWindow());
    QSize size = ImageSizeAtZoom() + FrameBorders();
    const int bar = ScrollBarExtent();
    // Cuts the width at the area's right edge. A cut image needs a horizontal scroll bar, so
    // addBar makes the frame taller by one bar; endAtBottom does the same with the axes swapped.
    const auto endAtRight = [&](QPoint at, bool addBar) {
        if (at.x() + size.width() <= available.width())
            return;
        size.setWidth(available.width() - at.x());
        if (addBar)
            size.rheight() += bar;
    };
    const auto endAtBottom = [&](QPoint at, bool addBar) {
        if (at.y() + size.height() <= available.height())
            return;
        size.setHeight(available.height() - at.y());
        if (addBar)
            size.rwidth() += bar;
    };
    if (centre) {
        endAtRight({}, true);
        endAtBottom({}, true);
        // Half of what is left goes on each side: a 400 x 300 frame in an 800 x 600 area lands at
        // 200, 150. If a bar made the frame larger than the area, the position is 0 and the tests
        // below cut it again.
        const QPoint at(std::max(0, (available.width() - size.width()) / 2),
                        std::max(0, (available.height() - size.height()) / 2));
        if (at.x() + size.width() > available.width()) {
            endAtRight(at, true);
            endAtBottom(at, false);
        }
        if (at.y() + size.height() > available.height()) {
            endAtBottom(at, true);
            endAtRight(at, false);
        }
        frame->setGeometry(QRect(at, size));
        LayOut(frame);
        return;
    }
    const QPoint at = frame->pos();
    // The first round may add room for bars, and the second cuts that back without adding more. In
    // an 800 x 600 area at 0, 0 with bars of 17, a size of 790 x 900 becomes 807 x 600, then 800 x
    // 600.
    endAtRight(at, true);
    endAtBottom(at, true);
    endAtRight(at, false);
    endAtBottom(at, false);
    frame->resize(size);
    LayOut(frame);
}

void CTQImageView::StepZoom(bool zoomIn, bool selectOnly) {
    CMainFrame* frame = Frame();
    if (!frame)
        return;
    QComboBox* box = frame->GetZoomCombo();
    if (box->count() < 2)
        return;
    CTQImgVovaWnd& window = GetImageWindow();
    const QPoint scroll = window.GetScrollPosition();
    // A factor of 0 means fit, so the step starts from the percentage on screen.
    double current = frame->GetZoomFactor();
    if (int(current) == 0)
        current = window.ShownPercent();
    // Entry 0 is the fit entry: stepping moves between the listed percentages only.
    int index = -1;
    // Both searches rely on the entries rising with their index. With 50, 75 and 100 listed and 80
    // current, zooming in picks 100 and zooming out 75; past either end the last or first
    // percentage is taken.
    if (zoomIn) {
        for (int i = 1; i < box->count() && index < 0; ++i)
            if (box->itemData(i).toDouble() > current)
                index = i;
        if (index < 0)
            index = box->count() - 1;
    } else {
        for (int i = box->count() - 1; i >= 1 && index < 0; --i)
            if (box->itemData(i).toDouble() < current)
                index = i;
        if (index < 0)
            index = 1;
    }
    m_zoomBusy = true;
    box->setCurrentIndex(index);
    if (!selectOnly) {
        // The factor is read after the box changed, so it is the new entry's; the scroll position
        // goes back last because zoom and resizing may move it.
        window.SetZoom(int(frame->GetZoomFactor()));
        FitFrameToImage(false);
        window.SetScrollPosition(scroll);
    }
    m_zoomBusy = false;
}

void CTQImageView::ShowZoomPercent(int percent) {
    CMainFrame* frame = Frame();
    if (m_zoomBusy || !frame)
        return;
    QComboBox* box = frame->GetZoomCombo();
    m_zoomBusy = true;
    // Deselecting comes first because it also clears the edit text. Percentages below 10 get a
    // leading zero: 7 shows as 07%.
    box->setCurrentIndex(-1);
    box->setEditText(QString::asprintf("%02.f%%", double(percent)));
    m_zoomBusy = false;
}

void CTQImageView::OnZoomSelected() {
    CMainFrame* frame = Frame();
    const QMdiSubWindow* own = ChildFrame();
    // The main frame has one zoom box for its child frames, so only the view in the active one may
    // react.
    if (m_zoomBusy || !frame || !own || !own->mdiArea() || own->mdiArea()->activeSubWindow() != own)
        return;
    const QComboBox* box = frame->GetZoomCombo();
    ApplyZoom(box->currentIndex() >= 0 ? box->currentData().toDouble() : frame->GetZoomFactor());
}

void CTQImageView::OnZoomTyped() {
    CMainFrame* frame = Frame();
    const QMdiSubWindow* own = ChildFrame();
    if (m_zoomBusy || !frame || !own || !own->mdiArea() || own->mdiArea()->activeSubWindow() != own)
        return;
    ApplyZoom(frame->GetZoomFactor());
}

// The fraction is dropped after clamping: 9000 becomes 4000, -5 becomes 0 and 66.7 becomes 66.
void CTQImageView::ApplyZoom(double zoom) {
    // A typed zoom is held to what the box lists: a wild number must not make the window
    // draw a picture of millions of pixels a side.
    GetImageWindow().SetZoom(int(std::clamp(zoom, 0.0, MaxZoom)));
    FitFrameToImage(false);
}
