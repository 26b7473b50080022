/*
 * Hands the program's shortcut tables to CTQResources, each under its own id. Two are converted by
 * Table from lists kept with the thumbnail code, and three are written out here. The same key can
 * mean different commands in different tables, so which table is loaded decides what a key does.
 */
#include "res/Tavora4Accelerators.h"

#include "foundation/TQResources.h"
#include "thumbs/ThumbControlResources.h"
#include "thumbs/ThumbPropHTMLResources.h"

#include <mutex>

namespace {

// Copies each key and command into the registry's entry type, keeping the order.
CTQResources::AccelTable Table(const std::vector<ThumbPropHTMLResources::SAccel>& keys) {
    CTQResources::AccelTable table;
    for (const ThumbPropHTMLResources::SAccel& key : keys)
        table.push_back({key.key, key.command});
    return table;
}

// The folder tree's keys while it has the focus.
CTQResources::AccelTable FolderTreeTable() {
    // The ids are those of the menu entries, so a key changed here needs its label changed in
    // Tavora4Menus.cpp too: 34315 is Copy with Ctrl+C in both.
    return {
        {Qt::CTRL | Qt::Key_C, 34315},
        {Qt::CTRL | Qt::Key_F, 34167},
        {Qt::SHIFT | Qt::Key_F, 34302},
        {Qt::CTRL | Qt::Key_M, 32828},
        {Qt::CTRL | Qt::Key_N, 32878},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_T, 32827},
        {Qt::CTRL | Qt::Key_V, 34316},
        {QKeyCombination(Qt::Key_F11), 34120},
        {Qt::CTRL | Qt::Key_F12, 32969},
        {Qt::CTRL | Qt::Key_X, 34317},
        {QKeyCombination(Qt::Key_F2), 32877},
        {Qt::CTRL | Qt::Key_F2, 32880},
        {Qt::SHIFT | Qt::Key_F2, 32979},
        {QKeyCombination(Qt::Key_F3), 34331},
        {Qt::SHIFT | Qt::Key_F3, 34332},
        {Qt::CTRL | Qt::Key_F5, 32881},
        {Qt::SHIFT | Qt::Key_F5, 34186},
        {QKeyCombination(Qt::Key_Return), 34313},
        {Qt::CTRL | Qt::Key_Return, 33084},
        {Qt::ALT | Qt::Key_Return, 32876},
    };
}

// The category tree's keys while it has the focus.
CTQResources::AccelTable CategoryTreeTable() {
    // Ctrl+F sends 34318 here but 34167 in the folder tree's table.
    return {
        {Qt::CTRL | Qt::Key_F, 34318},
        {QKeyCombination(Qt::Key_Delete), 32790},
        {QKeyCombination(Qt::Key_F2), 32803},
        {QKeyCombination(Qt::Key_F5), 35379},
        {Qt::CTRL | Qt::Key_F5, 35405},
        {QKeyCombination(Qt::Key_Insert), 32789},
        {Qt::CTRL | Qt::Key_Return, 33094},
        {Qt::ALT | Qt::Key_Return, 32791},
    };
}

// The expression builder's keys while it or its grid has the focus.
CTQResources::AccelTable GroupBuilderTable() {
    // Ctrl+C has no entry in GroupBuilderMenu; the other five keys do.
    return {
        {Qt::CTRL | Qt::Key_C, 57634},
        {Qt::CTRL | Qt::Key_G, 35395},
        {Qt::CTRL | Qt::Key_N, 35397},
        {Qt::CTRL | Qt::Key_S, 35399},
        {QKeyCombination(Qt::Key_Delete), 35391},
        {Qt::CTRL | Qt::Key_Delete, 35392},
    };
}

} // namespace

void RegisterTavora4Accelerators() {
    static std::once_flag once;
    // Concurrent callers wait until the running registration is done, so the tables are complete
    // for each of them on return.
    std::call_once(once, [] {
        CTQResources::RegisterAccelTable(ThumbControlResources::ThumbAccelTable,
                                         Table(ThumbControlResources::ThumbAccelerators()));
        CTQResources::RegisterAccelTable(ThumbPropHTMLResources::EditAccelTable,
                                         Table(ThumbPropHTMLResources::EditAccelerators()));
        CTQResources::RegisterAccelTable(FolderTreeAccelTable, FolderTreeTable());
        CTQResources::RegisterAccelTable(CategoryTreeAccelTable, CategoryTreeTable());
        CTQResources::RegisterAccelTable(GroupBuilderAccelTable, GroupBuilderTable());
    });
}
