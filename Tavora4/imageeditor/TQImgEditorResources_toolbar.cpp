// The image tool bar (2600) that the main frame shows while an image window is open: its
// buttons, the pictures of its two strips, and the icon of the image windows.
#include "imageeditor/TQImgEditorResources.h"

#include "TQToolBarResource.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace {

// Zoom in, zoom out, original size, fit | save, save as, save a copy | delete | pointer,
// zoom rectangle, magnifier | rectangle, circle, polygon, freehand | first, previous,
// next, last.
const CTQToolBarResource::Registrar Buttons(u"Tavora4"_qs, CTQImgEditorResources::ImageToolBar, CSize{16, 15},
                                            {32989, 32990, 32987, 34172, 0, 57603, 57604, 57611, 0, 33077, 0, 33034,
                                             34304, 34265, 0, 33035, 33061, 33062, 33063, 0, 34207, 34205, 34206,
                                             34208});

enum EButton : int {
    ZoomIn, ZoomOut, OriginalSize, FitToWindow, Save, SaveAs, SaveCopy, Delete, Pointer, ZoomRect, Magnifier,
    RectSelection, CircleSelection, PolygonSelection, FreehandSelection, First, Previous, Next, Last, ButtonCount
};

struct SInks {
    QColor line;
    QColor fill;
};

SInks InksOf(bool hot) {
    return hot ? SInks{QColor(0, 70, 190), QColor(250, 215, 90)} : SInks{QColor(50, 50, 50), QColor(225, 190, 80)};
}

// A magnifying glass whose lens has its top left at (x, y), with a plus, a minus or
// nothing in it.
void DrawGlass(QPainter& painter, int x, int y, int side, char sign) {
    painter.drawEllipse(x, y, side, side);
    const int middle = side / 2;
    if (sign != 0)
        painter.drawLine(x + 2, y + middle, x + side - 2, y + middle);
    if (sign == '+')
        painter.drawLine(x + middle, y + 2, x + middle, y + side - 2);
    const QPen thin = painter.pen();
    painter.setPen(QPen(thin.color(), 2));
    painter.drawLine(x + side, y + side, x + side + 4, y + side + 4);
    painter.setPen(thin);
}

// A disk: its body, the label at the top and the shutter at the bottom.
void DrawDisk(QPainter& painter, int x, int y, const SInks& inks) {
    painter.setBrush(inks.fill);
    painter.drawRect(x, y, 10, 11);
    painter.setBrush(Qt::white);
    painter.drawRect(x + 2, y, 6, 4);
    painter.fillRect(x + 3, y + 8, 4, 3, inks.line);
}

// The step buttons: a triangle pointing left or right, with a bar before it at the ends.
void DrawStep(QPainter& painter, int x, bool right, bool end, const SInks& inks) {
    painter.setBrush(inks.line);
    const QPolygon triangle = right ? QPolygon({QPoint(x + 5, 3), QPoint(x + 11, 7), QPoint(x + 5, 11)})
                                    : QPolygon({QPoint(x + 10, 3), QPoint(x + 4, 7), QPoint(x + 10, 11)});
    painter.drawPolygon(triangle);
    if (end)
        painter.fillRect(right ? x + 12 : x + 2, 3, 2, 9, inks.line);
}

// The selection tools draw their shape with a dashed line.
void DrawSelection(QPainter& painter, int x, int button) {
    painter.setPen(QPen(painter.pen().color(), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    switch (button) {
    case RectSelection:
        painter.drawRect(x + 2, 2, 11, 10);
        break;
    case CircleSelection:
        painter.drawEllipse(x + 2, 2, 11, 11);
        break;
    case PolygonSelection:
        painter.drawPolygon(QPolygon({QPoint(x + 2, 12), QPoint(x + 4, 2), QPoint(x + 13, 5), QPoint(x + 9, 8),
                                      QPoint(x + 13, 12)}));
        break;
    default: {
        QPainterPath loop(QPointF(x + 3, 8));
        loop.cubicTo(QPointF(x + 1, 1), QPointF(x + 10, 0), QPointF(x + 13, 5));
        loop.cubicTo(QPointF(x + 15, 10), QPointF(x + 8, 9), QPointF(x + 8, 13));
        loop.cubicTo(QPointF(x + 5, 14), QPointF(x + 4, 11), QPointF(x + 3, 8));
        painter.drawPath(loop);
        break;
    }
    }
}

void DrawToolButton(QPainter& painter, int x, int button, bool hot) {
    const SInks inks = InksOf(hot);
    painter.setPen(inks.line);
    painter.setBrush(Qt::NoBrush);
    switch (button) {
    case ZoomIn:
    case ZoomOut:
        DrawGlass(painter, x + 1, 1, 8, button == ZoomIn ? '+' : '-');
        break;
    case OriginalSize: {
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, u"1:1"_qs);
        break;
    }
    case FitToWindow:
        painter.drawRect(x + 1, 2, 13, 11);
        painter.fillRect(x + 5, 5, 6, 6, inks.line);
        break;
    case Save:
        DrawDisk(painter, x + 3, 2, inks);
        break;
    case SaveAs:
        DrawDisk(painter, x + 1, 1, inks);
        for (int dot : {9, 11, 13})
            painter.fillRect(x + dot, 13, 1, 1, inks.line);
        break;
    case SaveCopy:
        DrawDisk(painter, x + 5, 3, inks);
        DrawDisk(painter, x + 1, 0, inks);
        break;
    case Delete:
        painter.setPen(QPen(hot ? QColor(230, 0, 0) : QColor(180, 0, 0), 2));
        painter.drawLine(x + 3, 3, x + 12, 12);
        painter.drawLine(x + 12, 3, x + 3, 12);
        break;
    case Pointer:
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({QPoint(x + 4, 1), QPoint(x + 4, 12), QPoint(x + 7, 9), QPoint(x + 9, 14),
                                      QPoint(x + 11, 13), QPoint(x + 9, 8), QPoint(x + 13, 8)}));
        break;
    case ZoomRect:
        painter.setPen(QPen(inks.line, 1, Qt::DotLine));
        painter.drawRect(x + 1, 1, 13, 12);
        painter.setPen(inks.line);
        DrawGlass(painter, x + 4, 4, 5, '+');
        break;
    case Magnifier:
        painter.setBrush(QColor(170, 210, 250));
        DrawGlass(painter, x + 1, 1, 9, 0);
        break;
    case RectSelection:
    case CircleSelection:
    case PolygonSelection:
    case FreehandSelection:
        DrawSelection(painter, x, button);
        break;
    default:
        DrawStep(painter, x, button == Next || button == Last, button == First || button == Last, inks);
        break;
    }
}

// An image window's icon: a framed landscape, a sun over a green hill under a blue sky.
QPixmap ImagePicture(int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 16.0, side / 16.0);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(120, 180, 240));
    painter.drawRect(QRectF(0.5, 2.5, 15, 11));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(QRectF(10, 4, 3, 3));
    painter.setBrush(QColor(60, 150, 60));
    painter.drawPolygon(QPolygonF({QPointF(1, 13), QPointF(6, 7), QPointF(9, 10), QPointF(11, 8.5), QPointF(15, 13)}));
    return picture;
}

} // namespace

void CTQImgEditorResources::RegisterToolBar() {
    RegisterToolBarStrips(ToolBarNormalStrip, ToolBarHotStrip, ButtonCount, DrawToolButton);
    QIcon icon;
    for (int side : {16, 32})
        icon.addPixmap(ImagePicture(side));
    CTQResources::RegisterIcon(ImageIcon, icon);
}
