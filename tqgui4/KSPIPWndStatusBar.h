#pragma once

#include "KSPIP.h"
#include "TQGeometry.h"
#include "TQToolTip.h"
#include "TQWinDefs.h"
#include "TQWnd.h"

#include <QString>
#include <QTimer>
#include <cstdint>
#include <memory>

class KSPIPWnd;
class QProgressBar;

// The line along the bottom of the image view: four state icons (working, cached image,
// low-resolution image, file operation), the image's size, crop and zoom, the rating and
// label, the bookmark, a status text and a progress bar. The working and file-operation
// icons are animated every 100 ms; the panes have tool tips, and clicks go to the view's
// host as the view's own messages.
class KSPIPWndStatusBar : public CTQWnd {
public:
    static constexpr uint32_t kID = 200;
    static constexpr uint32_t kProgressID = 100;
    static constexpr int kTickMilliseconds = 100;
    // The blink of the file-operation icon changes every sixth tick.
    static constexpr int kBlinkTicks = 6;
    static constexpr int kRatingWidth = 80;
    static constexpr int kBookmarkWidth = 20;
    static constexpr int kMaxProgressWidth = 200;

    explicit KSPIPWndStatusBar(KSPIPWnd* view);
    ~KSPIPWndStatusBar() override;

    // The view's indicators; each repaints the bar.
    void SetWorking(bool working);
    void SetCached(bool cached);
    void SetLowRes(bool lowRes);
    void SetFileOperation(bool running);
    void ShowProgress(bool show);
    // Held to 0..100.
    void SetProgress(int percent);

    // What the view writes into the bar; each repaints it.
    void ShowLabelPanel(bool show);
    void SetLabel(int32_t label, COLORREF colour);
    void SetRank(int32_t rank);
    void ShowBookmarkPanel(bool show);
    void SetBookmark(bool bookmarked);
    // The text with its DrawText flags.
    void SetText(const QString& text, uint32_t flags);
    const QString& Text() const { return m_text; }
    uint32_t TextFlags() const { return m_textFlags; }

    // One step of the animation: the working frame, and the blink of a file operation.
    void OnTick();
    // The answer to the tool tip's "TQPMTooltipo": the tip of the pane under the cursor.
    intptr_t OnTQToolTipMsg(uintptr_t code, intptr_t record);

    int Progress() const { return m_progress; }
    QProgressBar* ProgressBar() const { return m_progressBar.get(); }
    int WorkingFrame() const { return m_workingFrame; }
    int BlinkState() const { return m_blink; }
    const CRect& InfoRect() const { return m_infoRect; }
    const CRect& RatingRect() const { return m_ratingRect; }
    const CRect& BookmarkRect() const { return m_bookmarkRect; }
    // State pane 0 to 3.
    CRect StatePaneRect(int index) const;
    // The text of the image-information pane for the view's image now.
    QString InfoText() const;
    CTQToolTip& ToolTip() { return m_tip; }
    // The icon strips: 12020 state icons, 12021 working frames, 12023 stars and bookmark.
    const KSPIP& StateIcons() const { return m_stateIcons; }
    const KSPIP& WorkingIcons() const { return m_workingIcons; }
    const KSPIP& RatingIcons() const { return m_ratingIcons; }

    COLORREF m_topLineColor = RGB(97, 106, 118);
    COLORREF m_gradientTopColor = RGB(68, 75, 83);
    COLORREF m_bkColor = RGB(39, 43, 48);
    COLORREF m_textColor = RGB(192, 192, 192);

protected:
    int OnCreate() override;
    // Follows the view's image area when scroll bars come and go.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreTranslateMessage(MSG* msg) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int SliceWidth() const { return m_stateIcons.Height() > 0 ? m_stateIcons.Height() : 16; }
    void Repaint();
    void PaintBackground(QPainter& painter, const QRect& area) const;
    void PaintStateIcons(QPainter& painter, int iconTop);
    // Each pane from x; the x after it.
    int PaintInfoPane(QPainter& painter, int x);
    int PaintRatingPane(QPainter& painter, int x, int iconTop);
    int PaintBookmarkPane(QPainter& painter, int x, int iconTop);
    void PaintText(QPainter& painter, int x);
    void PaintSeparator(QPainter& painter, int x) const;

    KSPIPWnd* m_view;
    KSPIP m_stateIcons;
    KSPIP m_workingIcons;
    KSPIP m_ratingIcons;
    bool m_working = false;
    bool m_cached = false;
    bool m_lowRes = false;
    bool m_fileOperation = false;
    bool m_progressShown = false;
    int32_t m_progress = 0;
    int m_workingFrame = 0;
    int m_blink = 0;
    // Each bar counts its own ticks: bars that blink at once must each blink.
    int m_blinkTicks = 0;
    std::unique_ptr<QProgressBar> m_progressBar;
    CRect m_infoRect;
    CRect m_ratingRect;
    CRect m_bookmarkRect;
    bool m_labelPanel = true;
    int32_t m_rank = 0;
    int32_t m_label = 0;
    COLORREF m_labelColor = RGB(255, 0, 0);
    bool m_bookmarkPanel = true;
    bool m_bookmarked = false;
    QString m_text;
    uint32_t m_textFlags = 0;
    CTQToolTip m_tip;
    int32_t m_progressWidth = kMaxProgressWidth;
    QTimer m_tick;
};
