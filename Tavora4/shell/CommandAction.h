#pragma once

#include <QAction>
#include <QString>
#include <cstdint>

// The menu entry or tool button of a command: triggering it posts "TQCommand" with the id
// to the main window. The text may name its key after a tab ("Open I&mage...\tCtrl+O"),
// which the menu shows in its key column; the key itself belongs to the window's
// accelerator table, so the entry holds no shortcut and no key has two owners. The string
// with the command's id gives the status-bar prompt and the tool tip ("prompt\ntip").
class CCommandAction : public QAction {
public:
    CCommandAction(uint32_t id, const QString& text, QObject* parent);

    uint32_t GetId() const { return m_id; }

private:
    uint32_t m_id;
};
