#pragma once

#include "TQGUIHTMLRenderer.h"
#include "TQGUIHTMLWnd.h"
#include "TQMSG.h"
#include "TQWinDefs.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class CTQToolTipWindow;
class QWidget;

// An HTML tool tip of one owner window. While active it watches the owner's messages
// (RelayEvent); when the mouse rests, it asks the owner for the tip's HTML with the
// registered message "TQPMTooltipo" (wParam 0, lParam a CTQGUIHTMLWnd::SMsg), sizes itself
// to the text, opens beside the cursor inside the work area of the owner's screen and
// stays while the cursor stays near. A click on a "command:" link in it asks the owner
// (wParam 1) whether to post the command to the main window. The object lives on after
// its window is destroyed.
class CTQToolTip {
public:
    // The window timers: showing after the delay, and watching the cursor while shown.
    static constexpr int kShowTimer = 1000;
    static constexpr int kWatchTimer = 1001;

    // What the tip reads of the world: a millisecond tick count, the cursor in screen
    // pixels, and whether the application is in front with which active window (null
    // for none). Tests give their own; an empty function goes back to the real one.
    struct Environment {
        std::function<uint32_t()> tickCount;
        std::function<QPoint()> cursor;
        std::function<std::pair<bool, QWidget*>()> foreground;
    };
    static void SetEnvironment(Environment environment);

    CTQToolTip();
    ~CTQToolTip();
    CTQToolTip(const CTQToolTip&) = delete;
    CTQToolTip& operator=(const CTQToolTip&) = delete;

    // Makes the hidden tip window for the owner; a maximum width of 0 means 360, and
    // none is below 40.
    bool CreateInstance(int maxWidth, QWidget* owner);
    // Ends the window; the object stays and may create another.
    void DestroyWindow();
    bool HasWindow() const { return bool(m_window); }

    void Activate(bool on, bool immediately);
    void Pop();
    // The owner's messages, as its PreTranslateMessage sees them.
    void RelayEvent(const MSG* msg);

    void SetDelayTime(int ms) { m_showDelay = ms; }
    int GetDelayTime() const { return m_showDelay; }
    // The first value is kept for callers and has no effect.
    void SetTiming(int initial, int quietPeriod, int showDelay);
    void SetMaxWidth(int width);
    int MaxWidth() const { return m_maxWidth; }
    void SetColors(const COLORREF& first, const COLORREF& second, const COLORREF& text,
                   bool innerFrame);

    bool Visible() const { return m_visible; }
    bool Active() const { return m_active; }
    // Keeps a shown tip while another application is in front.
    bool& StealthMode() { return m_stealth; }
    // The tip window, null before CreateInstance and after DestroyWindow.
    QWidget* Window() const;

    // The handler of the two timers; tests call it in place of waiting for them.
    void OnTimer(int id);
    bool IsTimerArmed(int id) const;

    // "<a href=\"command:\" id=\"ID\" title=\"\">CAPTION</a>".
    static QString BuildCommandLink(uint32_t id, const QString& caption);
    // The record of an owner message (lParam of "TQPMTooltipo") with its text emptied,
    // when the tip asks for its text (code 0): then its id is reset too and the owner
    // fills the text. Null for the other codes and for no record.
    static CTQGUIHTMLWnd::SMsg* TextRequest(uintptr_t code, intptr_t record);

private:
    void OnShowTimer();
    void OnWatchTimer();
    bool MayStay() const;
    void SetText(const QString& html);
    void Place();
    void OnLink(const QString& target, const QString& id);
    QWidget* Owner() const { return m_owner.data(); }

    std::unique_ptr<CTQToolTipWindow> m_window;
    CTQGUIHTMLRenderer m_renderer;
    QPointer<QWidget> m_owner;
    QTimer m_showTimer;
    QTimer m_watchTimer;
    QString m_text;
    uint32_t m_tipId = 0;
    bool m_visible = false;
    bool m_active = false;
    bool m_stealth = false;
    QPoint m_anchor;
    int m_initial = 0;
    int m_quietPeriod = 2000;
    int m_showDelay = 200;
    uint32_t m_lastHide = 0;
    int m_maxWidth = 360;
    COLORREF m_first;
    COLORREF m_second;
    COLORREF m_textColor;
    bool m_innerFrame = false;
};
