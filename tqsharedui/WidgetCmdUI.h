#pragma once

#include "TQCmdUI.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The command item of a dialog control: enabling, checking and texts reach the control.
class CWidgetCmdUI : public CCmdUI {
public:
    explicit CWidgetCmdUI(QWidget* widget);
    CWidgetCmdUI(QWidget* widget, uint32_t id);

    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const QString& text) override;

    // Updates every descendant of dialog that has a control id against target.
    static void UpdateDialogControls(QWidget* dialog, QObject* target, bool disableIfNoHandler);
    // The descendants of dialog that have a control id, each with its id, in the order
    // UpdateDialogControls updates them; a dialog that knows when they change keeps them.
    using Controls = std::vector<std::pair<QWidget*, uint32_t>>;
    static Controls IdentifiedControls(const QWidget* dialog);
    // Updates the controls against target, as UpdateDialogControls does.
    static void UpdateControls(const Controls& controls, QObject* target, bool disableIfNoHandler);
    // Answers "TQUpdateCmdUI" sent to a dialog or page with its command handler; false
    // when the event is another one.
    using CmdMsgHandler = std::function<bool(uint32_t id, int code, CCmdUI* ui)>;
    static bool AnswerUpdateCmdUI(QEvent* event, const CmdMsgHandler& onCmdMsg);
    // The keyboard, mouse and wheel events before which a dialog brings its controls'
    // states up to date.
    static bool IsInputEvent(QEvent::Type type);

private:
    QPointer<QWidget> m_widget;
};
