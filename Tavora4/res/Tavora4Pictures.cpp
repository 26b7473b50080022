#include "res/Tavora4Pictures.h"

#include "foundation/TQResources.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <iterator>
#include <mutex>

namespace {

// The program's name over its line, centred in their rectangles, in the painter's pen.
void DrawTitle(QPainter& painter, const QRect& titleRect, int titlePixels, const QRect& lineRect,
               int linePixels) {
    QFont title = painter.font();
    title.setPixelSize(titlePixels);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(titleRect, Qt::AlignCenter, QStringLiteral("Tavora"));
    QFont line = title;
    line.setPixelSize(linePixels);
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(lineRect, Qt::AlignCenter, QStringLiteral("Image cataloguing"));
}

// A thin rule across the picture at height y, 15 pixels from both sides.
void DrawRule(QPainter& painter, int width, int y) {
    painter.setPen(QColor(70, 100, 150));
    painter.drawLine(15, y, width - 15, y);
}

// The start-up picture, 480 by 300: the title on a deep blue gradient, with a free band
// at the bottom where the version is written (from 268 down).
QPixmap SplashPicture() {
    QPixmap picture(480, 300);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(22, 48, 92));
    gradient.setColorAt(1, QColor(6, 16, 36));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(QColor(230, 236, 245));
    DrawTitle(painter, QRect(0, 70, picture.width(), 90), 56, QRect(0, 160, picture.width(), 30), 16);
    DrawRule(painter, picture.width(), 258);
    return picture;
}

// The About box's picture: the title in deep blue on white, over a thin rule.
QPixmap AboutPicture() {
    QPixmap picture(AboutPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(22, 48, 92));
    DrawTitle(painter, QRect(0, 10, picture.width(), 70), 48, QRect(0, 80, picture.width(), 24), 15);
    DrawRule(painter, picture.width(), picture.height() - 8);
    return picture;
}

// A picture drawn on a clear ground, with a black pen unless draw picks another.
QPixmap DrawnPicture(int width, int height, const std::function<void(QPainter&)>& draw) {
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    draw(painter);
    return picture;
}

// The magnifier of the zoom buttons, with a plus or a minus in its glass.
QPixmap ZoomPicture(bool plus) {
    return DrawnPicture(16, 16, [plus](QPainter& painter) {
        painter.drawEllipse(1, 1, 9, 9);
        painter.drawLine(4, 6, 8, 6);
        if (plus)
            painter.drawLine(6, 4, 6, 8);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(10, 10, 14, 14);
    });
}

// Fit to window: a frame with a smaller picture centred in it.
QPixmap FitPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.drawRect(1, 2, 13, 11);
        painter.fillRect(5, 5, 6, 6, Qt::darkBlue);
    });
}

// Original size: "1:1".
QPixmap OriginalSizePicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        for (int x : {3, 12})
            painter.drawLine(x, 3, x, 12);
        painter.drawPoint(7, 5);
        painter.drawPoint(7, 10);
    });
}

// The variable button: braces, in black, or in blue for its alternate mode.
QPixmap VarButtonPicture(const QColor& color) {
    return DrawnPicture(10, 9, [color](QPainter& painter) {
        painter.setPen(color);
        const QPoint left[] = {{2, 0}, {1, 1}, {1, 3}, {0, 4}, {1, 5}, {1, 7}, {2, 8}};
        painter.drawPolyline(left, int(std::size(left)));
        const QPoint right[] = {{7, 0}, {8, 1}, {8, 3}, {9, 4}, {8, 5}, {8, 7}, {7, 8}};
        painter.drawPolyline(right, int(std::size(right)));
        painter.fillRect(4, 4, 2, 1, color);
    });
}

// The database: a cylinder, blue, or grey with a red bar when it cannot be changed.
void DrawDatabase(QPainter& painter, int x, bool readOnly) {
    const QColor body = readOnly ? QColor(128, 128, 128) : QColor(40, 90, 170);
    painter.setPen(body.darker(140));
    painter.setBrush(body);
    painter.drawRect(x + 3, 3, 9, 9);
    painter.setBrush(body.lighter(150));
    painter.drawEllipse(x + 3, 1, 9, 4);
    painter.drawEllipse(x + 3, 10, 9, 4);
    if (readOnly)
        painter.fillRect(x + 1, 12, 14, 2, QColor(200, 30, 30));
}

// Categories: three tags; selections: a magnifier over a sheet; the preview: a framed
// landscape.
void DrawCategories(QPainter& painter, int x) {
    const QColor colors[] = {QColor(210, 60, 60), QColor(60, 160, 70), QColor(230, 170, 30)};
    for (int i = 0; i < 3; ++i) {
        painter.setPen(colors[i].darker(150));
        painter.setBrush(colors[i]);
        painter.drawRect(x + 2 + i * 2, 2 + i * 4, 10, 3);
    }
}

void DrawSelections(QPainter& painter, int x) {
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(x + 1, 1, 9, 12);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.drawEllipse(x + 6, 5, 6, 6);
    painter.setPen(QPen(QColor(30, 30, 30), 2));
    painter.drawLine(x + 11, 10, x + 14, 13);
}

void DrawPreview(QPainter& painter, int x) {
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(150, 200, 240));
    painter.drawRect(x + 1, 2, 13, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 140, 60));
    const QPoint hill[] = {{x + 2, 12}, {x + 6, 6}, {x + 9, 9}, {x + 11, 7}, {x + 14, 12}};
    painter.drawPolygon(hill, int(std::size(hill)));
}

QPixmap RepoTabStrip() {
    const int w = RepoTabIconSize.width();
    return DrawnPicture(w * 5, RepoTabIconSize.height(), [w](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawDatabase(painter, 0, false);
        DrawDatabase(painter, w, true);
        DrawCategories(painter, 2 * w);
        DrawSelections(painter, 3 * w);
        DrawPreview(painter, 4 * w);
    });
}


// The caption bar's kind icons: a folder, categories, a selection, bookmarks and other
// content (a stack of sheets).
QPixmap FolderPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.setPen(QColor(150, 110, 20));
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(1, 3, 6, 2);
        painter.drawRect(1, 5, 13, 8);
    });
}

QPixmap BookmarksPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.setPen(QColor(130, 20, 20));
        painter.setBrush(QColor(210, 40, 40));
        const QPoint ribbon[] = {{4, 1}, {11, 1}, {11, 14}, {7, 10}, {4, 14}};
        painter.drawPolygon(ribbon, int(std::size(ribbon)));
    });
}

QPixmap SheetsPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.setPen(QColor(90, 90, 90));
        painter.setBrush(Qt::white);
        for (int i = 0; i < 3; ++i)
            painter.drawRect(1 + i * 2, 1 + i * 2, 9, 10);
    });
}

QPixmap KindPicture(void (*draw)(QPainter&, int)) {
    return DrawnPicture(16, 16, [draw](QPainter& painter) { draw(painter, 0); });
}

// The caption bar's sign that the description goes on beyond its lines: three dots over
// an arrow pointing down.
QPixmap MoreTextPicture() {
    return DrawnPicture(12, 8, [](QPainter& painter) {
        for (int x : {2, 5, 8})
            painter.fillRect(x, 0, 2, 2, Qt::black);
        const QPoint arrow[] = {{2, 4}, {9, 4}, {5, 7}};
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow, int(std::size(arrow)));
    });
}

// The pointer over a description that a click edits: a pencil writing at the bottom left.
QPixmap DescriptionCursorPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.setPen(QPen(Qt::white, 4));
        painter.drawLine(3, 12, 13, 2);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(3, 12, 13, 2);
        painter.setPen(Qt::black);
        painter.drawLine(1, 14, 3, 12);
    });
}

} // namespace

void RegisterTavora4Pictures() {
    static std::once_flag once;
    std::call_once(once, [] {
        CTQResources::RegisterIcon(IdSplashPicture, QIcon(SplashPicture()));
        CTQResources::RegisterIcon(IdZoomInPicture, QIcon(ZoomPicture(true)));
        CTQResources::RegisterIcon(IdZoomOutPicture, QIcon(ZoomPicture(false)));
        CTQResources::RegisterIcon(IdZoomFitPicture, QIcon(FitPicture()));
        CTQResources::RegisterIcon(IdZoomOriginalPicture, QIcon(OriginalSizePicture()));
        CTQResources::RegisterIcon(IdVarButtonPicture, QIcon(VarButtonPicture(Qt::black)));
        CTQResources::RegisterIcon(IdVarButtonAlternatePicture, QIcon(VarButtonPicture(Qt::blue)));
        CTQResources::RegisterIcon(IdAboutPicture, QIcon(AboutPicture()));
        CTQResources::RegisterIcon(IdRepoTabStrip, QIcon(RepoTabStrip()));
        CTQResources::RegisterIcon(IdFolderKindPicture, QIcon(FolderPicture()));
        CTQResources::RegisterIcon(IdCategoryKindPicture, QIcon(KindPicture(DrawCategories)));
        CTQResources::RegisterIcon(IdSelectionKindPicture, QIcon(KindPicture(DrawSelections)));
        CTQResources::RegisterIcon(IdBookmarksKindPicture, QIcon(BookmarksPicture()));
        CTQResources::RegisterIcon(IdOtherKindPicture, QIcon(SheetsPicture()));
        CTQResources::RegisterIcon(IdMoreTextPicture, QIcon(MoreTextPicture()));
        CTQResources::RegisterIcon(IdDescriptionCursor, QIcon(DescriptionCursorPicture()));
    });
}
