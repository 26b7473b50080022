#pragma once

#include "TQCmdUI.h"

#include <QPointer>
#include <QWidget>

// The command item of a dialog control: enabling, checking and texts reach the control.
class CWidgetCmdUI : public CCmdUI {
public:
    explicit CWidgetCmdUI(QWidget* widget);

    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const QString& text) override;

    // Updates every descendant of dialog that has a control id against target.
    static void UpdateDialogControls(QWidget* dialog, QObject* target, bool disableIfNoHandler);

private:
    QPointer<QWidget> m_widget;
};
