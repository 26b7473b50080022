#pragma once

#include "TQCmdUI.h"

#include <QPointer>

class QAction;
class QMenu;

// The command item of a menu entry or tool button: enabling, checking and texts reach the
// action.
class CActionCmdUI : public CCmdUI {
public:
    explicit CActionCmdUI(QAction* action);

    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;
    void SetText(const QString& text) override;
    QAction* GetAction() const { return m_action; }

    // Updates every command entry of menu against the main window; menus call it just
    // before they show.
    static void UpdateMenu(QMenu* menu);

private:
    QPointer<QAction> m_action;
};
