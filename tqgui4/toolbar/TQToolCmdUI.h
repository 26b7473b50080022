#pragma once

#include "TQCmdUI.h"

class QAction;

// The command item of one tool-bar button: enabling and checking reach its action.
class CTQToolCmdUI : public CCmdUI {
public:
    explicit CTQToolCmdUI(QAction& action) : m_action(action) {}

    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;

private:
    QAction& m_action;
};
