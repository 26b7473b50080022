#pragma once

#include "DialogBase.h"

#include <QBasicTimer>

// The base of the drop-down selectors: a popup window run modally that ends with IDCANCEL
// as soon as the user clicks outside it, presses Escape, or its mode is cancelled (it
// loses the activation or a modal window blocks it). Derived classes supply the contents
// and the result.
class CDialogPopup : public CDialogBase {
public:
    static constexpr int IdCancel = 2;
    // The timer that follows the cursor while the popup runs, and its period.
    static constexpr int TimerId = 102;
    static constexpr int TimerPeriodMs = 100;

    CDialogPopup(uint32_t templateId, QWidget* parent);
    ~CDialogPopup() override;

    void OnInitDialog() override;
    // Whether the cursor was last seen outside the popup, so a click belongs to no control
    // of it.
    virtual bool IsCapturing() const { return m_capturing; }
    bool IsTimerActive() const { return m_timer.isActive(); }

    // Every way the popup is dismissed ends it with IDCANCEL.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FollowCursor(const QPoint& global);
    void OnClick(QMouseEvent* event);

    bool m_capturing = false;
    QBasicTimer m_timer;
};
