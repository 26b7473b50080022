#pragma once

#include <QPoint>
#include <cstdint>
#include <memory>

class CMainFrame;
class CRSOrgControl;
class CSettings;
class CTQScriptManager;
class QAction;
class QMenu;

// The context menu of the originals list: menu 714 with the folders of the quick copy and
// move histories, the context scripts and the main window's pictures, for the line that
// was clicked. The chosen command goes to the list, else to the main window.
class CRSOrgControlMenu {
public:
    static constexpr uint32_t FirstScriptCommand = 33107;
    // Where the scripts go when the menu has no Edit entry.
    static constexpr int ScriptsPosition = 12;
    static constexpr uint32_t ScriptsText = 806;

    explicit CRSOrgControlMenu(CRSOrgControl& list);

    // The menu of the line at the point of the list's viewport, shown at the screen point;
    // nothing while the program is busy or off the lines.
    void Show(const QPoint& at, const QPoint& screen);

    // The menu with its pop-up "&Image" completed; null when the resource is missing.
    static std::unique_ptr<QMenu> Build(const CSettings* settings, CTQScriptManager* scripts,
                                        const CMainFrame* frame);
    // The menu's first pop-up, null without one.
    static QMenu* ImagePopup(const QMenu& menu);
    // Enables and checks the entries as the list's rules say, the others as the main
    // window's.
    void Update(QMenu& menu);
    // The scripts' pop-up "Conte&xt Scripts" just before the entry of the edit command, else
    // at ScriptsPosition; a manager that loads nothing or offers no menu adds none.
    static void AddScripts(QMenu& popup, CTQScriptManager& scripts, uint32_t editCommand);

private:
    void Dispatch(uint32_t command);

    CRSOrgControl& m_list;
};
