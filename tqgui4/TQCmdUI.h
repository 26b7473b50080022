#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

// The codes of OnCmdMsg: carry out a command, or update its user-interface item. With
// CN_COMMAND and a CCmdUI, OnCmdMsg only tells whether it has a handler for the command.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// One user-interface item of a command (menu entry, tool-bar button, status pane) while
// the windows say whether it is enabled, checked and what it reads. Items override the
// setters to apply them and call this class's versions, which record what was said.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(bool on = true) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const QString& text);

    // Asks the target to update the item ("TQUpdateCmdUI", wParam 0, lParam the item).
    // When no handler enabled or disabled it and disableIfNoHandler is set, the item is
    // enabled exactly when the target has a handler for the command (asked with wParam 1).
    // False when there is no target.
    bool DoUpdate(QObject* target, bool disableIfNoHandler);

    bool IsEnabled() const { return m_enabled; }
    int Check() const { return m_check; }
    const QString& Text() const { return m_text; }

    uint32_t m_nID = 0;
    uint32_t m_nIndex = 0;
    // Whether a handler enabled or disabled the item during the last update.
    bool m_bEnableChanged = false;

private:
    bool m_enabled = true;
    int m_check = 0;
    QString m_text;
};
