/*
 * Paints three sets of small images in code and hands them out as shared vectors. An accessor's
 * first call runs Strip, which calls one of the Paint functions once per index on a fresh
 * transparent image; the result is kept in a function static, so later calls return a reference to
 * the same vector. An image's position in its vector is its meaning, so the count given to Strip
 * and the indices a Paint function handles must change together.
 */
#include "CheckTreeImages.h"

#include <QColor>
#include <QPainter>
#include <array>
#include <functional>

namespace {

using Painter = std::function<void(QPainter&, int)>;

// Images are 16 pixels high whatever the width, and paint sees indices 0 to count - 1.
std::vector<QImage> Strip(int count, int width, const Painter& paint) {
    std::vector<QImage> images;
    images.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        QImage image(width, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter, i);
        images.push_back(image);
    }
    return images;
}

// A 13 × 13 box; checked states carry a tick, the partial state a filled square, and
// the fixed states are grey.
void PaintCheckState(QPainter& p, int index) {
    // Image 0 stays fully transparent, so it can stand for an item without a box.
    if (index == 0)
        return;
    // Images 1 to 3 are the empty, ticked and partial boxes; 4 is the fixed ticked box and 5 the
    // fixed empty one.
    const bool fixed = index >= 4;
    p.fillRect(QRect(1, 1, 13, 13), fixed ? QColor(224, 224, 224) : Qt::white);
    p.setPen(fixed ? QColor(128, 128, 128) : QColor(28, 81, 128));
    p.drawRect(QRect(1, 1, 12, 12));
    if (index == 2 || index == 4) {
        p.setPen(QPen(fixed ? QColor(96, 96, 96) : QColor(33, 161, 33), 2));
        p.drawPolyline(std::array<QPoint, 3>{QPoint(4, 7), QPoint(6, 10), QPoint(11, 4)}.data(), 3);
    } else if (index == 3) {
        p.fillRect(QRect(4, 4, 7, 7), QColor(33, 161, 33));
    }
}

// Tags in colours that tell the kinds of categories apart.
void PaintCategoryIcon(QPainter& p, int index) {
    // One colour per image: CategoryIcons asks for 13, and the index below is not range checked.
    static const std::array<QColor, 13> colours = {
        QColor(230, 190, 60), QColor(80, 150, 230), QColor(220, 90, 60),  QColor(150, 80, 200),
        QColor(140, 140, 140), QColor(90, 180, 90), QColor(230, 130, 40), QColor(60, 60, 60),
        QColor(40, 160, 160), QColor(20, 110, 110), QColor(200, 60, 140), QColor(120, 90, 50),
        QColor(180, 180, 60)};
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colours[size_t(index)].darker(150));
    p.setBrush(colours[size_t(index)]);
    p.drawPolygon(std::array<QPoint, 5>{QPoint(2, 3), QPoint(10, 3), QPoint(14, 8), QPoint(10, 13),
                                        QPoint(2, 13)}.data(), 5);
}

// Folders, the later ones in other colours (open, off line, network and the like).
void PaintFolderIcon(QPainter& p, int index) {
    // Ten steps of 36 degrees go once round the colour circle, so no hue repeats: index 0 gives
    // 45, index 9 gives 369 % 360 = 9.
    const QColor colour = QColor::fromHsv((45 + index * 36) % 360, 160, 230);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRect(QRect(1, 4, 15, 10));
    p.drawRect(QRect(1, 2, 6, 2));
}

} // namespace

const std::vector<QImage>& CCheckTreeImages::CheckStates() {
    static const std::vector<QImage> images = Strip(6, 16, PaintCheckState);
    return images;
}

const std::vector<QImage>& CCheckTreeImages::CategoryIcons() {
    static const std::vector<QImage> images = Strip(13, 16, PaintCategoryIcon);
    return images;
}

const std::vector<QImage>& CCheckTreeImages::FolderIcons() {
    static const std::vector<QImage> images = Strip(10, 18, PaintFolderIcon);
    return images;
}
