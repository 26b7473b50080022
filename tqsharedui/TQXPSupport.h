#pragma once

#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;

// The system features some windows use when they are there. This desktop has no visual
// styles to switch per window, window animation is the paint manager's, and file names
// are completed from the file system.
class CTQXPSupport {
public:
    // SetAutoComplete's flag for completing file names.
    static constexpr uint32_t AutoCompleteFileSystem = 1;

    bool IsThemingAvailable() const { return false; }
    void DisableTheme(QWidget*) {}
    bool SetTheme(QWidget*, const QString&, const QString&) { return false; }
    // Shows (or hides) the window with the animation flags; false for no window.
    bool AnimateWindow(QWidget* window, uint32_t time, uint32_t flags);
    // With AutoCompleteFileSystem the edit offers the file names that begin with its text.
    void SetAutoComplete(QLineEdit* edit, uint32_t flags);
};
