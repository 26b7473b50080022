#pragma once

#include <QPixmap>
#include <QSize>
#include <cstdint>
#include <vector>

// The program's own pictures, registered with CTQResources as icons of their ids at the
// first call: 2646 the start-up picture, 753 the About box's picture; the zoom control's
// four buttons (16 x 16) and the variable button's two faces (10 x 9), drawn on a clear
// ground so the button face shows where the pictures had light grey; the strip of the
// database window's tab icons (five of 16 x 15: database, read-only database, categories,
// selections, preview); the caption bar's kind icons (16 x 16: folder, category,
// selection, bookmarks, other), its more-text marker and the pointer over its description.
void RegisterTavora4Pictures();

class QPainter;
// Both strips of a tool bar drawn as the program's bitmaps (type "2") of the ids, PNG
// bytes kept for the process: draw(painter, x, button, hot) paints button at x of a
// strip 15 pixels high, each button width pixels wide.
void RegisterToolBarStrips(uint32_t normalId, uint32_t hotId, int buttons, void (*draw)(QPainter&, int, int, bool),
                           int width = 16);

constexpr uint32_t IdSplashPicture = 2646;
constexpr uint32_t IdAboutPicture = 753;
constexpr QSize AboutPictureSize(450, 130);
constexpr uint32_t IdZoomInPicture = 2531;
constexpr uint32_t IdZoomOutPicture = 2601;
constexpr uint32_t IdZoomFitPicture = 2602;
constexpr uint32_t IdZoomOriginalPicture = 2603;
constexpr uint32_t IdVarButtonPicture = 2570;
constexpr uint32_t IdVarButtonAlternatePicture = 13010;
constexpr uint32_t IdRepoTabStrip = 6470;
constexpr QSize RepoTabIconSize(16, 15);
constexpr uint32_t IdFolderKindPicture = 159;
constexpr uint32_t IdCategoryKindPicture = 158;
constexpr uint32_t IdSelectionKindPicture = 718;
constexpr uint32_t IdBookmarksKindPicture = 719;
constexpr uint32_t IdOtherKindPicture = 720;
constexpr uint32_t IdMoreTextPicture = 2573;
constexpr uint32_t IdDescriptionCursor = 146;

// The folder tree's pictures. The icon strip: ten of 18 x 15 (0 database, 1 and 2 a folder
// closed and open, 3 and 4 red, 5 and 6 green, 7 the database with a padlock, 8 and 9 blue,
// a folder with an off-line cache). The state strip: sixteen of 16 x 16, 0 empty, 1 to 5
// hard disk, removable drive, CD/DVD drive, network drive and globe, 6 to 10 the same
// asleep, 11 to 15 the same with a red flag.
constexpr uint32_t IdRepoTreeIcons = 1724;
constexpr uint32_t IdRepoTreeStates = 156;
constexpr uint32_t IdRepoTreeDatabase = 710;
constexpr uint32_t IdRepoTreeSmallPlaceholder = 709;
constexpr uint32_t IdRepoTreePlaceholder = 2647;
constexpr uint32_t IdRepoTreeDrive = 6405;
constexpr QSize RepoTreeIconSize(18, 15);
std::vector<QPixmap> RepoTreeFolderIcons();
std::vector<QPixmap> RepoTreeStateImages();
QPixmap RepoTreeDatabasePicture();
// The small folder, or the folder with a photograph.
QPixmap RepoTreePlaceholder(bool small);
// The largest of the drive pictures (48, 32, 16) that fits the wanted size; none when
// even the smallest is larger.
QPixmap RepoTreeDriveIcon(int wanted);

// The folder window's tool bar: ten buttons of 16 x 15 in a normal and a hot strip,
// registered as the program's bitmaps of these ids.
constexpr uint32_t IdFolderToolBarNormal = 771;
constexpr uint32_t IdFolderToolBarHot = 772;
constexpr int FolderToolBarButtons = 10;

// The smart rename dialog's pictures: the buttons that move a file up and down (16 x 16
// arrows) and the list's two state icons of 16 x 16 (0 a normal name, 1 a duplicate).
constexpr uint32_t IdRenameUpPicture = 2509;
constexpr uint32_t IdRenameDownPicture = 2510;
constexpr uint32_t IdRenameStates = 2535;
constexpr QSize RenameStateSize(16, 16);
std::vector<QPixmap> RenameStateIcons();

// The conflict dialog's difference markers (11 x 10): the newer file, the larger file,
// the file with more pixels.
constexpr uint32_t IdNewerMarker = 190;
constexpr uint32_t IdLargerMarker = 191;
constexpr uint32_t IdMorePixelsMarker = 204;
constexpr QSize DifferenceMarkerSize(11, 10);
QPixmap DifferenceMarker(uint32_t id);

// The database view's tool bar: twenty-two buttons of 16 x 15, registered the same way.
constexpr uint32_t IdDBViewToolBarNormal = 757;
constexpr uint32_t IdDBViewToolBarHot = 758;
constexpr int DBViewToolBarButtons = 22;

// The preview pane's tool bar: eight buttons of 16 x 15, registered the same way; and the
// mark an off-line cache image carries in the pane, 16 x 16.
constexpr uint32_t IdPreviewToolBarNormal = 764;
constexpr uint32_t IdPreviewToolBarHot = 765;
constexpr int PreviewToolBarButtons = 8;

// The category formula's tool bar: eight buttons of 24 x 15, registered the same way.
constexpr uint32_t IdFormulaToolBarNormal = 183;
constexpr uint32_t IdFormulaToolBarHot = 184;
constexpr int FormulaToolBarButtons = 8;
constexpr int FormulaToolBarButtonWidth = 24;
constexpr uint32_t IdOfflineCacheMark = 13000;

// The category tree's icon strip: thirteen of 16 x 16 (0 a category, 1 with a formula, 2
// assigning exclusively, 3 the same with a formula, 4 all images, 5 without descendants'
// files, 6 exclusive without them, 7 unused, 8 data-driven, 9 data-driven needing a
// refresh, 10 interactive, 11 sealed, 12 unused).
constexpr uint32_t IdGroupTreeIcons = 150;
constexpr QSize GroupTreeIconSize(16, 16);
constexpr int GroupTreeIconCount = 13;
std::vector<QPixmap> GroupTreeIcons();

// The category window's tool bar: ten buttons of 16 x 15 in a normal and a hot strip,
// registered the same way.
constexpr uint32_t IdCategoryToolBarNormal = 762;
constexpr uint32_t IdCategoryToolBarHot = 763;
constexpr int CategoryToolBarButtons = 10;
// The expression builder's caption buttons, 12 x 12 on the transparent RGB(0, 128, 128):
// an arrow down while the builder is expanded, an arrow up while it is minimised; and its
// tool bar, five buttons of 16 x 15 in a normal and a hot strip.
constexpr uint32_t IdBuilderExpandedPicture = 13008;
constexpr uint32_t IdBuilderMinimizedPicture = 13009;
constexpr uint32_t IdGroupBuilderToolBarNormal = 6392;
constexpr uint32_t IdGroupBuilderToolBarHot = 6395;
constexpr int GroupBuilderToolBarButtons = 5;
// The selection tree's icon strip: thirteen of 16 x 16 (0 the bookmarks, 1 the templates,
// 2 the persistent results, 3 a template, 4 unused, 5 a template that needs images, 6 the
// history, 7 a history entry, 8 one with its window open, 9 a persistent result, 10 one
// that needs an update, 11 and 12 the same two with their window open).
constexpr uint32_t IdSelTreeIcons = 703;
constexpr QSize SelTreeIconSize(16, 16);
constexpr int SelTreeIconCount = 13;
std::vector<QPixmap> SelTreeIcons();
// The selection window's tool bar: new template, rename, delete and run.
constexpr uint32_t IdSelToolBarNormal = 769;
constexpr uint32_t IdSelToolBarHot = 770;
constexpr int SelToolBarButtons = 4;
// The result window's dual image view's tool bar: fit, original size, maximise, copy, copy
// name, split mode, preview, previous and next original, previous and next match.
constexpr uint32_t IdDualViewToolBarNormal = 2500;
constexpr uint32_t IdDualViewToolBarHot = 2501;
constexpr int DualViewToolBarButtons = 11;
