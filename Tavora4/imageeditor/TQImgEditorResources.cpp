#include "imageeditor/TQImgEditorResources.h"

#include "TQStringTable.h"
#include "foundation/TQResources.h"
#include "imageeditor/TQImgVovaWnd.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kCursorSide = 32;

QPixmap Blank() {
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    return picture;
}

// A hand seen from its back: four fingers over a palm, closed while it holds the image.
QCursor Hand(bool closed) {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    const int fingerTop = closed ? 11 : 4;
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(8 + i * 4, fingerTop, 4, 16 - fingerTop + 8), 2, 2);
    if (!closed)
        painter.drawRoundedRect(QRectF(4, 14, 4, 9), 2, 2);
    painter.drawRoundedRect(QRectF(7, 17, 18, 11), 4, 4);
    return QCursor(picture, 16, 16);
}

QCursor Crosshair() {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
        const int shift = colour == Qt::white ? 1 : 0;
        painter.setPen(colour);
        painter.drawLine(16 + shift, 2, 16 + shift, 12);
        painter.drawLine(16 + shift, 20, 16 + shift, 30);
        painter.drawLine(2, 16 + shift, 12, 16 + shift);
        painter.drawLine(20, 16 + shift, 30, 16 + shift);
    }
    return QCursor(picture, 16, 16);
}

// A magnifying glass with a plus (zoom in) or a minus (zoom out) in its lens.
QCursor Magnifier(bool plus) {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    painter.setPen(QPen(Qt::black, 4));
    painter.drawLine(QPointF(17, 17), QPointF(28, 28));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(7, 11), QPointF(15, 11));
    if (plus)
        painter.drawLine(QPointF(11, 7), QPointF(11, 15));
    return QCursor(picture, 11, 11);
}

} // namespace

void CTQImgEditorResources::Register() {
    static const bool registered = [] {
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorPanDown, Hand(true));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorPan, Hand(false));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorSelect, Crosshair());
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorZoomIn, Magnifier(true));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorZoomOut, Magnifier(false));
        CTQResources::RegisterMenu(ContextMenu, &CTQImgEditorResources::MakeContextMenu);
        CTQResources::RegisterMenu(EditorMenu, &CTQImgEditorResources::MakeEditorMenu);
        CTQResources::RegisterAccelTable(EditorAccelTable, EditorAccelerators());
        RegisterToolBar();
        // The editor's entries of the program's table: prompts and tips of its tool-bar
        // commands ("prompt\ntip") and the document string of its template. Save takes
        // the library's entry.
        TQStringTable::Register(QStringLiteral("Tavora4"), {
            {2600, u"\nTQImg\nTavora Image\nTavora Image Files (*.itqi)\n.tqi\nTavoraImage.Document\n"
                   u"Tavora Image Document"},
            {32987, u"Show the image at its original size\nOriginal Size"},
            {32989, u"Zoom into the image\nZoom In"},
            {32990, u"Zoom out of the image\nZoom Out"},
            {33034, u"Pointer / Pan Tool\nDrag (Press SPACE to pan image at any time)"},
            {33035, u"Select a rectangular area\nRectangle Selection"},
            {33061, u"Select a circular or elliptic area\nCircular Selection"},
            {33062, u"Select a polygonal area, closed by a double click\nPolygonal Selection"},
            {33063, u"Select a freehand area\nFreehand Selection"},
            {33077, u"Delete the current document\nDelete Image (Hold down Ctrl to avoid prompt)"},
            {34172, u"Fit the image into the window\nFit to Window"},
            {34205, u"Move to previous image in current selection\nMove Previous (NumPad 4)"},
            {34206, u"Move to next image in current selection\nMove Next (NumPad 6)"},
            {34207, u"Move to first image in current selection\nMove First (NumPad 8)"},
            {34208, u"Move to last image in current selection\nMove Last (NumPad 2)"},
            {34265, u"Magnifier Glass\nMagnifier Glass"},
            {34304, u"Select rectangular zoom area to zoom in\nZoom into rectangular area (Use Ctrl to zoom out)"},
            {57604, u"Save the image under a new name\nSave As (F12)"},
            {57611, u"Save a copy of the image under a new name\nSave Copy As (Ctrl+F12)"},
        });
        return true;
    }();
    (void)registered;
}
