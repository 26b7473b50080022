#pragma once

#include "WindowPlacementRecord.h"

#include <QString>
#include <optional>

class QWidget;

// A window's placement kept as the "wp." values of a profile section of its own. It is
// put back only while the primary screen's size and the window font's height are those
// of the moment it was saved; otherwise the caller places the window itself. The object
// lives on the stack of the code that restores or saves.
class CWindowPlacement {
public:
    // The normal rectangle is the given one, else the primary screen's work area less
    // 200 pixels on every side, else (100, 100, 400, 300) when there is no screen.
    explicit CWindowPlacement(std::optional<CRect> rect = std::nullopt);

    void LoadValues(const QString& section);
    void SaveValues(const QString& section) const;
    // True when the stored placement was applied. showCmd decides how the window is
    // shown (SW_HIDE only places it); a window saved maximised is maximised over its
    // normal rectangle unless showCmd is SW_HIDE.
    bool Restore(const QString& section, QWidget* window, int showCmd);
    // The window's placement and the conditions of the moment.
    void Save(const QString& section, QWidget* window);

    WINDOWPLACEMENT& Placement() { return m_placement; }
    const WINDOWPLACEMENT& Placement() const { return m_placement; }
    bool IsMaximized() const { return m_bMaximized; }

private:
    void SaveMonitor(const QString& section, const QWidget* window) const;

    WINDOWPLACEMENT m_placement;
    bool m_bMaximized = false;
};
