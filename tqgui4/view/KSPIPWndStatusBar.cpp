/*
 * Paints the strip with state icons, image information, optional rating and bookmark panes, a text
 * and a progress bar, and reports clicks on it to the view. The setters store a value and request
 * a repaint. paintEvent lays the panes out from left to right, each returning where the next
 * begins, and records their rectangles. Clicks and tooltips are tested against those recorded
 * rectangles, so they match what was last painted. The progress bar and the tip window are set up
 * in OnCreate, and the code that may run earlier tests for the bar.
 */
#include "KSPIPWndStatusBar.h"

#include "KSPIPWnd.h"
#include "KSPIPWndGadget.h"
#include "Locale.h"
#include "TQFormat.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQPaintManager.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStateIcons = 12020;
constexpr uint32_t kWorkingIcons = 12021;
constexpr uint32_t kRatingIcons = 12023;
// The working animation runs through frames 0 to 7 and starts over.
constexpr int kWorkingFrames = 8;
constexpr int kTipWidth = 300;
constexpr int kTipTiming = 5000;
// The dim opacity of an icon whose state is off.
constexpr int kDim = 64;

// The tips of the state panes 0 to 3.
const char16_t* const kStateTips[] = {
    u"Active while the window is processing",
    u"Highlighted if a cached image is used",
    u"Active if low-res or preview image data has been loaded",
    u"Active if a file operation is in progress",
};

// Right and bottom edges are outside, so of two panes that share an edge only one matches.
bool Contains(const CRect& r, const QPoint& p) {
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

} // namespace

KSPIPWndStatusBar::KSPIPWndStatusBar(KSPIPWnd* view) : m_view(view) {
    m_stateIcons.LoadResource(QStringLiteral("tqgui4"), kStateIcons, QStringLiteral("10"));
    m_workingIcons.LoadResource(QStringLiteral("tqgui4"), kWorkingIcons, QStringLiteral("10"));
    m_ratingIcons.LoadResource(QStringLiteral("tqgui4"), kRatingIcons, QStringLiteral("10"));
    // paintEvent covers the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could
    // not bring the tip back.
    setMouseTracking(true);
    // The animation runs on the GUI thread, where widgets are painted.
    QObject::connect(&m_tick, &QTimer::timeout, this, &KSPIPWndStatusBar::OnTick);
    m_tick.start(kTickMilliseconds);
}

KSPIPWndStatusBar::~KSPIPWndStatusBar() {
    // No tick may arrive while the rest is being taken down.
    m_tick.stop();
    m_tip.DestroyWindow();
}

int KSPIPWndStatusBar::OnCreate() {
    m_progressBar = std::make_unique<QProgressBar>(this);
    m_progressBar->setProperty("TQCtrlId", kProgressID);
    m_progressBar->setTextVisible(false);
    QPalette palette = m_progressBar->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Window, Qt::black);
    m_progressBar->setPalette(palette);
    m_progressBar->setAutoFillBackground(true);
    // Resets the value to 0, so SetProgress has to come after it.
    ShowProgress(true);
    SetProgress(50);
    m_tip.CreateInstance(kTipWidth, this);
    m_tip.Activate(true, false);
    m_tip.SetTiming(kTipTiming, 0, 0);
    m_tip.SetColors(m_gradientTopColor, m_bkColor, m_textColor, false);
    // Lets eventFilter see the viewport change size, which is when this bar must be placed again.
    if (m_view)
        m_view->viewport()->installEventFilter(this);
    return 0;
}

bool KSPIPWndStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (m_view && watched == m_view->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        m_view->PlaceStatusBar();
    // The event is only observed; the viewport still receives it.
    return false;
}

void KSPIPWndStatusBar::Repaint() {
    update();
}

void KSPIPWndStatusBar::SetWorking(bool working) {
    m_working = working;
    // Each start and stop begins again at the first frame.
    m_workingFrame = 0;
    Repaint();
}

void KSPIPWndStatusBar::SetCached(bool cached) {
    m_cached = cached;
    Repaint();
}

void KSPIPWndStatusBar::SetLowRes(bool lowRes) {
    m_lowRes = lowRes;
    Repaint();
}

void KSPIPWndStatusBar::SetFileOperation(bool running) {
    m_fileOperation = running;
    // Blinking restarts in its dim phase with a full interval ahead.
    m_blink = 0;
    m_blinkTicks = 0;
    Repaint();
}

// Showing or hiding both return the progress to 0.
void KSPIPWndStatusBar::ShowProgress(bool show) {
    m_progressShown = show;
    m_progress = 0;
    if (m_progressBar) {
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(0);
        m_progressBar->setVisible(show);
    }
    Repaint();
}

void KSPIPWndStatusBar::SetProgress(int percent) {
    // The value is kept even while the bar is hidden, but the next ShowProgress clears it.
    m_progress = std::clamp(percent, 0, 100);
    if (m_progressShown && m_progressBar)
        m_progressBar->setValue(m_progress);
    Repaint();
}

void KSPIPWndStatusBar::ShowLabelPanel(bool show) {
    m_labelPanel = show;
    Repaint();
}

void KSPIPWndStatusBar::SetLabel(int32_t label, COLORREF colour) {
    m_label = label;
    m_labelColor = colour;
    Repaint();
}

void KSPIPWndStatusBar::SetRank(int32_t rank) {
    m_rank = rank;
    Repaint();
}

void KSPIPWndStatusBar::ShowBookmarkPanel(bool show) {
    m_bookmarkPanel = show;
    Repaint();
}

void KSPIPWndStatusBar::SetBookmark(bool bookmarked) {
    m_bookmarked = bookmarked;
    Repaint();
}

// The text appears only while neither a file operation nor work is running; PaintText puts its own
// wording first. The flags are combined there with single line and vertical centring.
void KSPIPWndStatusBar::SetText(const QString& text, uint32_t flags) {
    m_text = text;
    m_textFlags = flags;
    Repaint();
}

CRect KSPIPWndStatusBar::StatePaneRect(int index) const {
    const int w = SliceWidth();
    // Has to agree with the positions in PaintStateIcons. With slices 16 wide the panes start at
    // 4, 24, 44 and 64, which is where the icons are drawn.
    const int left = 4 + index * (w + 4);
    return {left, 0, left + w + 4, height()};
}

void KSPIPWndStatusBar::OnTick() {
    if (m_working) {
        m_workingFrame = (m_workingFrame + 1) % kWorkingFrames;
        // Requests only the pane that changes, as the tick is frequent.
        update(StatePaneRect(0).ToQRect());
    }
    // The phase flips once in kBlinkTicks ticks, and ticks are counted only during a file
    // operation.
    if (m_fileOperation && ++m_blinkTicks >= kBlinkTicks) {
        m_blinkTicks = 0;
        m_blink ^= 1;
        update(StatePaneRect(3).ToQRect());
    }
}

// Empty without an image; otherwise something like 800 x 600 | 50.0% for a scale of 0.5, with the
// crop size in between when there is one.
QString KSPIPWndStatusBar::InfoText() const {
    const KSPIP* image = m_view ? m_view->PIP() : nullptr;
    if (!image || !image->HasImage())
        return {};
    const CLocale locale;
    QString text = TQFormat(u"%s x %s", locale.FormatNumber(uint32_t(image->Width())),
                            locale.FormatNumber(uint32_t(image->Height())));
    CRect crop;
    if (m_view->GetCropRect(crop))
        text += TQFormat(u" | (Crop: %s x %s)", locale.FormatNumber(uint32_t(RectWidth(crop))),
                         locale.FormatNumber(uint32_t(RectHeight(crop))));
    if (m_view->GetFitToWindow())
        text += u" | Fit"_qs;
    else
        text += TQFormat(u" | %0.1f%%", m_view->GetScale() * 100);
    return text;
}

void KSPIPWndStatusBar::PaintBackground(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, QColorOf(m_bkColor));
    // The gradient covers the top 10 pixels of the plain fill and ends in the same colour, so no
    // edge shows. The line at the top goes over both.
    CTQPaintManager::Instance().GradientFill(
        &painter, {area.left(), area.top(), area.left() + area.width(), area.top() + 10},
        m_gradientTopColor, m_bkColor, false);
    painter.fillRect(area.left(), area.top(), area.width(), 1, QColorOf(m_topLineColor));
}

// Two pixels wide, a light line beside a dark one, which is why the panes add 2 after it.
void KSPIPWndStatusBar::PaintSeparator(QPainter& painter, int x) const {
    painter.fillRect(x, 3, 1, height() - 6,
                     QColorOf(CTQPaintManager::LightenColor(m_gradientTopColor, 32)));
    painter.fillRect(x + 1, 3, 1, height() - 6,
                     QColorOf(CTQPaintManager::DarkenColor(m_gradientTopColor, 64)));
}

void KSPIPWndStatusBar::PaintStateIcons(QPainter& painter, int iconTop) {
    const int w = SliceWidth();
    // This strip is cut in fixed slices of 16 pixels, the others by SliceWidth().
    m_workingIcons.AlphaBlendSlice(&painter, m_workingFrame, 16, 4, iconTop,
                                   m_working ? 255 : kDim, true);
    m_stateIcons.AlphaBlendSlice(&painter, 1, w, w + 8, iconTop, m_cached ? 255 : kDim, true);
    m_stateIcons.AlphaBlendSlice(&painter, 2, w, 2 * w + 12, iconTop, m_lowRes ? 255 : kDim, true);
    // The blink phase is 0 or 1: 64 in the first case, and 64 + 192 = 256 limited to 255 in the
    // second.
    m_stateIcons.AlphaBlendSlice(&painter, 3, w, 3 * w + 16, iconTop,
                                 m_fileOperation ? std::min(255, kDim + 192 * m_blink) : kDim,
                                 true);
}

// Returns the left edge for the next pane. Without text the two separators stand 10 pixels apart.
int KSPIPWndStatusBar::PaintInfoPane(QPainter& painter, int x) {
    PaintSeparator(painter, x);
    int end = x + 10;
    const QString text = InfoText();
    if (!text.isEmpty()) {
        const QFontMetrics* metrics =
            CTQPaintManager::Instance().GetFontMetrics(CTQPaintManager::FontNormal);
        const int average = metrics ? metrics->averageCharWidth() : 7;
        // The width is estimated from the average character, not measured: 20 characters at 7
        // pixels give 21 * 7 + 8 = 155 from x.
        const CRect area{x + 6, 0, x + int(text.size() + 1) * average + 8, height()};
        CTQPaintManager::Instance().DrawText(&painter, CTQPaintManager::FontNormal, area, text,
                                             m_textColor, DT_SINGLELINE | DT_VCENTER);
        end = area.right + 4;
    }
    PaintSeparator(painter, end);
    // Recorded for mousePressEvent and the tooltip code.
    m_infoRect = {x, 0, end + 2, height()};
    return end + 2;
}

int KSPIPWndStatusBar::PaintRatingPane(QPainter& painter, int x, int iconTop) {
    // Only a label above 0 gets a coloured ground, and it must be painted before the icons that
    // lie on it.
    if (m_label > 0) {
        const CRect area{x, 2, x + kRatingWidth, height() - 1};
        CTQPaintManager::Instance().GradientFill(&painter, area, m_labelColor, 32, false);
        KSPIPWndGadget::Draw3dRect(painter, area.ToQRect(),
                                   QColorOf(CTQPaintManager::LightenColor(m_labelColor, 64)),
                                   QColorOf(CTQPaintManager::DarkenColor(m_labelColor, 64)));
    }
    const int w = SliceWidth();
    // Always five icons: a rank of 3 draws three full and two faint, a rank of 0 or less draws all
    // faint.
    for (int i = 0; i < 5; ++i) {
        if (i < m_rank)
            m_ratingIcons.AlphaBlendSlice(&painter, 0, w, x + i * w, iconTop, 255, true);
        else
            m_ratingIcons.AlphaBlendSlice(&painter, 2, w, x + i * w, iconTop, 128, true);
    }
    PaintSeparator(painter, x + kRatingWidth);
    // Includes the separator, so its right edge is where the next pane starts.
    m_ratingRect = {x, 0, x + kRatingWidth + 2, height()};
    return m_ratingRect.right;
}

int KSPIPWndStatusBar::PaintBookmarkPane(QPainter& painter, int x, int iconTop) {
    m_ratingIcons.AlphaBlendSlice(&painter, m_bookmarked ? 3 : 4, SliceWidth(), x + 2, iconTop,
                                  255, true);
    PaintSeparator(painter, x + kBookmarkWidth);
    m_bookmarkRect = {x, 0, x + kBookmarkWidth + 2, height()};
    return m_bookmarkRect.right;
}

void KSPIPWndStatusBar::PaintText(QPainter& painter, int x) {
    int right = width();
    // The text ends 8 pixels before a shown progress bar, otherwise at the edge of the widget.
    if (m_progressShown && m_progressBar)
        right = m_progressBar->geometry().left() - 8;
    // A file operation takes precedence over working, and both hide the text that was set.
    const QString text = m_fileOperation ? u"File operation in progress..."_qs
                         : m_working     ? u"Working..."_qs
                                         : m_text;
    CTQPaintManager::Instance().DrawText(&painter, CTQPaintManager::FontNormal,
                                         {x + 4, 0, right, height()}, text, m_textColor,
                                         m_textFlags | DT_SINGLELINE | DT_VCENTER);
}

void KSPIPWndStatusBar::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0)
        return;
    // The strip is composed off screen and copied in one step, after the painter on it has ended.
    QImage frame(size(), QImage::Format_RGB32);
    {
        QPainter painter(&frame);
        PaintBackground(painter, frame.rect());
        // Centres the icons: a height of 24 with slices of 16 leaves 4 above.
        const int iconTop = (height() - SliceWidth()) / 2;
        PaintStateIcons(painter, iconTop);
        // Starts just after the fourth state pane: with slices of 16 that is 84, where
        // StatePaneRect(3) ends.
        int x = PaintInfoPane(painter, 4 * SliceWidth() + 20);
        // Cleared on each paint, so that a pane no longer shown cannot be clicked or give a tip.
        m_ratingRect = {};
        m_bookmarkRect = {};
        if (m_labelPanel)
            x = PaintRatingPane(painter, x, iconTop);
        if (m_bookmarkPanel)
            x = PaintBookmarkPane(painter, x, iconTop);
        PaintText(painter, x);
    }
    QPainter(this).drawImage(0, 0, frame);
}

void KSPIPWndStatusBar::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    // Can be negative in a narrow window: a width of 80 with slices of 16 gives -8, and the bar is
    // then set to width 0.
    m_progressWidth = std::min(kMaxProgressWidth, width() - 4 * SliceWidth() - 24);
    if (m_progressBar)
        m_progressBar->setGeometry(width() - m_progressWidth - 4, 4, std::max(0, m_progressWidth),
                                   std::max(0, height() - 8));
}

void KSPIPWndStatusBar::mousePressEvent(QMouseEvent* event) {
    CTQWnd::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_view)
        return;
    const QPoint at = event->position().toPoint();
    // Stays in force for a click outside the three panes, such as on the state icons or the text.
    KSPIPWnd::EMsg code = KSPIPWnd::MsgLButtonDown;
    if (Contains(m_infoRect, at))
        code = KSPIPWnd::MsgStatusText;
    else if (Contains(m_ratingRect, at))
        code = KSPIPWnd::MsgStatusRating;
    else if (Contains(m_bookmarkRect, at))
        code = KSPIPWnd::MsgStatusBookmark;
    // The view expects its own coordinates. mapTo() requires the view to be an ancestor of this
    // widget.
    const QPoint inView = mapTo(m_view, at);
    KSPIPWnd::SMsgParams params;
    params.X = inView.x();
    params.Y = inView.y();
    m_view->DoSend(code, params);
}

void KSPIPWndStatusBar::mouseMoveEvent(QMouseEvent* event) {
    CTQWnd::mouseMoveEvent(event);
    // A tip that exists but is not visible is made active again by the next move.
    if (m_tip.HasWindow() && !m_tip.Visible())
        m_tip.Activate(true, true);
}

bool KSPIPWndStatusBar::PreTranslateMessage(MSG* msg) {
    // The tip sees each message, and the false below leaves it to normal handling.
    m_tip.RelayEvent(msg);
    return false;
}

intptr_t KSPIPWndStatusBar::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Tooltip requests are answered here; other messages go on to the base class.
    if (message == CTQGUIMessages::Tooltip())
        return OnTQToolTipMsg(wParam, lParam);
    return CTQWnd::WindowProc(message, wParam, lParam);
}

// Returns 1 when a text was filled in and 0 when there is nothing to show.
intptr_t KSPIPWndStatusBar::OnTQToolTipMsg(uintptr_t code, intptr_t record) {
    auto* msg = reinterpret_cast<CTQGUIHTMLWnd::SMsg*>(record);
    if (!msg)
        return 0;
    // Cleared first, so a text from an earlier request cannot remain and stop the loop below.
    msg->Text.clear();
    // The record gives a global point, while the pane rectangles are relative to this widget.
    const QPoint at = mapFromGlobal(msg->Point.ToQPoint());
    if (code != 0 || Contains(m_infoRect, at))
        return 0;
    if (Contains(m_ratingRect, at))
        msg->Text = u"Rating and Label of the image. Click to modify."_qs;
    else if (Contains(m_bookmarkRect, at))
        msg->Text = u"Click to toggle the Bookmark"_qs;
    // The state panes are searched only if no text was found above, and the loop ends at the first
    // match.
    for (int i = 0; i < 4 && msg->Text.isEmpty(); ++i)
        if (Contains(StatePaneRect(i), at))
            msg->Text = QString::fromUtf16(kStateTips[i]);
    return msg->Text.isEmpty() ? 0 : 1;
}
