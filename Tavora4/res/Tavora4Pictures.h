#pragma once

#include <QSize>
#include <cstdint>

// The program's own pictures, registered with CTQResources as icons of their ids at the
// first call: 2646 the start-up picture, 753 the About box's picture; the zoom control's
// four buttons (16 x 16) and the variable button's two faces (10 x 9), drawn on a clear
// ground so the button face shows where the pictures had light grey; the strip of the
// database window's tab icons (five of 16 x 15: database, read-only database, categories,
// selections, preview); the caption bar's kind icons (16 x 16: folder, category,
// selection, bookmarks, other), its more-text marker and the pointer over its description.
void RegisterTavora4Pictures();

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
