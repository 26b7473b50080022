#pragma once

#include "TQGeometry.h"
#include "TQInputWatcher.h"
#include "TQMSG.h"

#include <QWidget>
#include <cstdint>

class CCmdUI;

// The base of the library's windows: a widget made in two steps (constructor, then
// Create), with a control id, command routing through OnCmdMsg, registered messages
// through WindowProc, the idle update of command items and a look at every input message
// of the window and its children before they handle it (PreTranslateMessage).
class CTQWnd : public QWidget {
public:
    CTQWnd();
    ~CTQWnd() override;

    // Places the window in parent (a child with WS_CHILD, an owned window otherwise) at
    // rect, gives it the id, and shows it with WS_VISIBLE. False when OnCreate refuses
    // (returns -1): the window is then not shown.
    bool Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id);
    uint32_t GetDlgCtrlID() const { return GetDlgCtrlID(this); }

    // The routing entry of commands. CN_COMMAND carries the command out (with a CCmdUI it
    // only tells whether a handler exists); CN_UPDATE_COMMAND_UI updates the item. True
    // when handled; this base handles nothing.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // WM_IDLEUPDATECMDUI of the shell's idle pass; this base does nothing.
    virtual void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam);

    // The first step of Create for any widget: its place in parent (a child with WS_CHILD,
    // an owned window otherwise), its rectangle and its control id.
    static void Place(QWidget* widget, uint32_t style, const CRect& rect, QWidget* parent,
                      uint32_t id);
    // The control id of any widget ("TQCtrlId"), 0 when it has none.
    static uint32_t GetDlgCtrlID(const QWidget* widget);
    // Gives a widget that is no CTQWnd its control id.
    static void SetDlgCtrlID(QWidget* widget, uint32_t id);
    // The direct child of parent with that id, or null.
    static QWidget* GetDlgItem(const QWidget* parent, uint32_t id);

protected:
    // Called by Create before the window shows; -1 refuses the window.
    virtual int OnCreate();
    // Sees each input message of the window and its children first; true when it was
    // handled here, so the target never receives it.
    virtual bool PreTranslateMessage(MSG* msg);
    // Every other message sent or posted to the window; the result is the sender's reply.
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    bool event(QEvent* event) override;

private:
    CTQInputWatcher m_input{[this](MSG* msg) { return PreTranslateMessage(msg); }};
};
