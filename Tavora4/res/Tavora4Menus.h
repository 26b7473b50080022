#pragma once

#include <cstdint>

// The menus of the main program's library, by resource id, with the commands their items
// carry. A static library's registrations may be dropped by the linker, so the windows
// call this before their first menu; later calls do nothing.
namespace Tavora4Menus {
// The image panes' context menu: "&Copy" and "Copy &Name".
constexpr uint32_t ImagePaneMenu = 711;
constexpr uint32_t CopyCommand = 57634;
constexpr uint32_t CopyNameCommand = 32955;

// The HTML property panels' menus: "&Copy" and "C&onfigure" in view mode, the editor's file,
// clipboard and HTML commands in edit mode.
constexpr uint32_t PropPanelViewMenu = 12007;
constexpr uint32_t PropPanelEditMenu = 12005;

// The categories page's menu: "Edit Categories...", then "&Un-assign..." and
// "&Goto Category...".
constexpr uint32_t CategoryListMenu = 6360;

// The database window's menu; here with the result windows' pop-up "&Result Window" and
// their entries of "&Window".
constexpr uint32_t DatabaseMenu = 129;

// The folder window's hide options: off-line folders, CD/DVD drives, network folders and
// empty folders; the folder tree carries them out.
constexpr uint32_t FolderHideMenu = 6391;

// The folder tree's context menus: the folder menu with the folder commands and the file
// manager's two, and the drive node menu with the drive node display and its relocation.
constexpr uint32_t FolderTreeMenu = 701;
constexpr uint32_t DriveNodeMenu = 12006;

// The originals list's menu: the pop-up "&Image" with the commands on one original, its
// pop-ups "&Quick Copy" and "Quic&k Move" of twenty place holders each, "Copy to Clipboard"
// and "S&hell".
constexpr uint32_t OrgListMenu = 714;

// The database view's drop-down menus, each of pop-ups of twenty place holders: the stored
// filters (35352 on), the recent copy targets (32853 on) and move targets (32833 on), the
// category splashers (34129 on).
constexpr uint32_t FilterMenu = 6429;
constexpr uint32_t CopyMoveMenu = 2649;
constexpr uint32_t SplasherMenu = 2650;
constexpr uint32_t FirstFilterItem = 35352;
constexpr uint32_t FirstCopyItem = 32853;
constexpr uint32_t FirstMoveItem = 32833;
constexpr uint32_t FirstSplasherItem = 34129;

// The FolderWatch tray icon's menu: "&Open Tavora...", which brings the windows back.
constexpr uint32_t FolderWatchTrayMenu = 1742;
constexpr uint32_t OpenTavoraCommand = 34111;
// The thumbnail windows' image menu: the pop-up "&Image" with the commands on the focused
// file and the selection, its pop-ups "&Quick Copy" and "Quic&k Move" of twenty place
// holders each, the transforms, ratings and labels, the clipboard and the shell.
constexpr uint32_t ThumbnailMenu = 161;
// The category tree's context menu: adding, finding, running a selection, renaming, the
// commands on the category's files, the sort order, removal and the dynamic refreshes.
constexpr uint32_t CategoryTreeMenu = 152;
// The thumbnails' rating and label menu: one pop-up with the ratings none to 5 and the
// labels none and #1 to #5, whose names the main frame puts in before it opens.
constexpr uint32_t RatingMenu = 6380;
// The expression builder's menu, its grid's context menu: going to @Interactive, the two
// commands that take the formula into a category, then removing a row and clearing the grid.
constexpr uint32_t GroupBuilderMenu = 6392;
// The selection tree's context menus: the templates', the history's, the persistent
// results' and the bookmarks'.
constexpr uint32_t SelTemplateMenu = 712;
constexpr uint32_t SelHistoryMenu = 713;
constexpr uint32_t SelPersistentMenu = 715;
constexpr uint32_t SelBookmarksMenu = 716;

void Register();
} // namespace Tavora4Menus
