#pragma once

#include "TQCmdUI.h"

class KSRibbon;

// The command-update item of a ribbon: what the target's handlers say about a command is
// stored in the ribbon's first item of that command, repainting once anything changed.
class CRibbonCmdUI : public CCmdUI {
public:
    explicit CRibbonCmdUI(KSRibbon* ribbon) : m_ribbon(ribbon) {}

    void Enable(bool on = true) override;
    // Only check buttons take it.
    void SetCheck(int check = 1) override;
    void SetText(const QString& text) override;

    // Whether any item changed during the pass.
    bool Changed() const { return m_changed; }

private:
    KSRibbon* m_ribbon;
    bool m_changed = false;
};
