#pragma once

// How many lines of dark text a rectangle of a grabbed picture shows: runs of pixel rows
// with ink, the border rows and columns left out.

#include <QImage>
#include <QRect>

inline int InkedLines(const QImage& shown, const QRect& cell) {
    int lines = 0;
    bool inLine = false;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
        bool ink = false;
        for (int x = cell.left() + 1; x < cell.right() && !ink; ++x)
            ink = qGray(shown.pixel(x, y)) < 128;
        lines += ink && !inLine;
        inLine = ink;
    }
    return lines;
}
