#pragma once

#include <QString>
#include <cstdint>

class QToolBar;

// Gives a tool bar its pictures from two bitmap strips (resource type "2" of the module):
// the i-th action that is no separator gets image i of the normal strip as its normal
// pixmap and image i of the hot strip as its active one. Strips are rows of width x
// height images with RGB(0,128,128) as the transparent colour. False, with the tool bar
// unchanged, when a strip is missing or no picture.
bool SetToolBarImages(QToolBar* toolBar, uint32_t hotId, uint32_t normalId, int width, int height,
                      const QString& module = QStringLiteral("Tavora4"));
