#pragma once

#include <QImage>
#include <vector>

// The three picture strips of a check tree, drawn once per process: the check states
// (6 images of 16 pixels: none, unchecked, checked, partly checked, fixed, fixed
// unchecked), the category icons (13 of 16 pixels) and the folder icons (10 of 18 pixels,
// 16 high).
class CCheckTreeImages {
public:
    static const std::vector<QImage>& CheckStates();
    static const std::vector<QImage>& CategoryIcons();
    static const std::vector<QImage>& FolderIcons();
};
