#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class CActionCmdUI;
class QMenu;
class QWidget;

// The steps the image context menus share: taking entries out, filling the quick copy and
// move pop-ups from the histories, giving each entry its state and activating the window's
// frame before the menu shows.
class CContextMenuEntries {
public:
    // Whether the window's own rules decided the entry's state.
    using OwnUpdate = std::function<bool(CActionCmdUI& ui)>;

    // Every entry of the command anywhere in the menu goes; with `separator` the separator
    // just before it too.
    static void Remove(QMenu& menu, uint32_t id, bool separator = false);
    // The popup's first entry with a pop-up takes the copy history, the entry after it the
    // move history: entry first + k shows folder k of its history unless that is the shown
    // folder; entries without a folder go.
    static void FillQuickFolders(QMenu& popup, const QStringList& copies, const QStringList& moves,
                                 const QString& shown);
    // Each command entry takes its state from `own`, else from the main window's routing;
    // an empty `own` leaves every entry to the main window.
    static void Update(QMenu& menu, const OwnUpdate& own);
    // The sub-window that holds the widget becomes the active one.
    static void ActivateFrame(QWidget& widget);

    static constexpr uint32_t QuickCopyFirst = 32853;
    static constexpr uint32_t QuickMoveFirst = 32833;
    static constexpr uint32_t QuickEntries = 20;
};
