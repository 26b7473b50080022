/*
 * Supplies the image editor's shared resources: its cursors, menus, keyboard table, tool bar and
 * command texts. The cursors are drawn in code on transparent pixmaps by the helpers below, and
 * Register hands everything to the common registries under the ids by which it is later looked up.
 * It has to run before an editor window asks for any of them, and after the application object
 * exists, because Qt cannot create a pixmap without one.
 */
#include "imageeditor/TQImgEditorResources.h"

#include "TQStringTable.h"
#include "foundation/TQResources.h"
#include "imageeditor/TQImgVovaWnd.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The drawing coordinates and hot spots below are absolute numbers laid out for this side. Another
// size would need them all changed, since nothing is scaled.
constexpr int kCursorSide = 32;

QPixmap Blank() {
    QPixmap picture(kCursorSide, kCursorSide);
    // A new pixmap has undefined contents, so it must be filled before anything is drawn;
    // transparent keeps the area around the shape see-through.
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
    // The height works out as 24 minus the top, so the fingers end at 24 in both forms: 4 + 20
    // when open and 11 + 13 when closed. Only the tips move, and the hand does not jump when the
    // button goes down.
    const int fingerTop = closed ? 11 : 4;
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(8 + i * 4, fingerTop, 4, 16 - fingerTop + 8), 2, 2);
    // The thumb is drawn only on the open hand, left of the first finger: it covers 4 to 8 across,
    // and the fingers start at 8.
    if (!closed)
        painter.drawRoundedRect(QRectF(4, 14, 4, 9), 2, 2);
    // The palm comes last because it has to cover the lower ends of the fingers. It starts at 17,
    // above their end at 24, so they seem to grow out of it.
    painter.drawRoundedRect(QRectF(7, 17, 18, 11), 4, 4);
    // Both forms share the hot spot in the middle, so switching between them during a drag does
    // not shift the point that is held.
    return QCursor(picture, 16, 16);
}

QCursor Crosshair() {
    QPixmap picture = Blank();
    QPainter painter(&picture);
    // White goes first, one pixel to the right and down, and black is then drawn in the true
    // position. The pair stays visible on dark and light images alike; in the opposite order white
    // would cover black where the lines cross or touch.
    for (const QColor& colour : {QColor(Qt::white), QColor(Qt::black)}) {
        const int shift = colour == Qt::white ? 1 : 0;
        painter.setPen(colour);
        // The arms stop at 12 and start again at 20, so the middle stays open and the pixel under
        // the hot spot at 16, 16 can be seen while a selection is placed.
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
    // The lens spans 3 to 19 both ways, which puts its centre at 11, 11. The plus or minus is
    // centred there and the hot spot lies there too, so a click zooms at the point seen in the
    // middle of the glass.
    painter.drawEllipse(QRectF(3, 3, 16, 16));
    // The thicker pen is for the handle, which starts at 17, 17, just where the rim of the lens
    // ends on the diagonal. The pen must go back to 2 for the sign, which would otherwise be as
    // heavy as the handle.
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
    // The initialiser of a local static runs once, even if several threads arrive together, so
    // every later call does nothing and no resource is registered twice. An exception inside would
    // leave it unset, and the next call would start again from the top.
    static const bool registered = [] {
        // The ids are the window's own constants, so a new cursor there needs a line here as well.
        // Pan and PanDown are the open and the closed form of the same hand.
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorPanDown, Hand(true));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorPan, Hand(false));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorSelect, Crosshair());
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorZoomIn, Magnifier(true));
        CTQResources::RegisterCursor(CTQImgVovaWnd::CursorZoomOut, Magnifier(false));
        // The menus are registered as functions that build them, not as finished menus.
        CTQResources::RegisterMenu(ContextMenu, &CTQImgEditorResources::MakeContextMenu);
        CTQResources::RegisterMenu(EditorMenu, &CTQImgEditorResources::MakeEditorMenu);
        // The keyboard table, unlike the menus, is built right here and handed over as a value.
        // The keys named in the tips below are plain text and bind nothing, so a changed shortcut
        // has to be changed in both places.
        CTQResources::RegisterAccelTable(EditorAccelTable, EditorAccelerators());
        // The texts registered after this are found by command id, and the ids must agree with
        // those the document answers to: 33077 is IdDelete and 34205 is IdPrevious in CTQImgDoc.
        // The entry 2600 equals CTQImgDoc::TemplateId and is no prompt but a row of fields told
        // apart by their position, so its empty first field has to stay.
        RegisterToolBar();
        // The editor's entries of the program's table: prompts and tips of its commands
        // ("prompt\ntip"), the tool bar's first, and the document string of its template.
        // Save takes the library's entry; the framework's commands (close, print, undo,
        // the window arrangements) are worded for every window that shares them.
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
            {57602, u"Close the active document\nClose"},
            {57605, u"Lay out the printed page\nPage Layout"},
            {57607, u"Print the active document\nPrint"},
            {57643, u"Undo the last change\nUndo (Ctrl+Z)"},
            {33074, u"Copy the selected part of the image to the clipboard\nCopy Selection (Ctrl+Shift+C)"},
            {32996, u"Flip the image from top to bottom\nFlip (Ctrl+I)"},
            {32995, u"Mirror the image from left to right\nMirror (Ctrl+M)"},
            {34162, u"Rotate the image a quarter turn to the left\nRotate 90° Left (Ctrl+Left)"},
            {34163, u"Rotate the image a quarter turn to the right\nRotate 90° Right (Ctrl+Right)"},
            {32997, u"Rotate the image by any angle\nRotate (Ctrl+Shift+R)"},
            {32998, u"Shear the image\nShear (Ctrl+Shift+H)"},
            {33060, u"Combine the image with another, pixel by pixel\nArithmetic"},
            {33041, u"Cut the image down to the selection\nCrop (Ctrl+R)"},
            {33042, u"Put a frame round the image\nFramer (Ctrl+F)"},
            {34112, u"Put a border mask round the image\nAdd Frame Border Mask (Shift+Ctrl+F)"},
            {33033, u"Cut plain edges off the image\nAuto Trim Edges (Ctrl+T)"},
            {33011, u"Change the size of the image\nResize (Shift+S)"},
            {33024, u"Sharpen the image\nSharpen"},
            {33025, u"Soften the image\nSoften"},
            {34262, u"Sharpen the image by unsharp masking\nUnsharp Masking (Ctrl+U)"},
            {33026, u"Blur the image\nBlur"},
            {34263, u"Blur the image with a Gaussian filter\nGaussian Blur"},
            {34264, u"Blur the image as if it moved\nMotion Blur"},
            {34280, u"Remove red eyes from the image\nRed Eye Removal"},
            {33031, u"Enhance the edges of the image\nEdge Enhance"},
            {33032, u"Enhance the edges of the image strongly\nEdge Enhance More"},
            {33030, u"Emboss the image\nEmboss"},
            {33028, u"Keep the pixels of the image within a range of brightness\nIntensity Detect"},
            {33016, u"Add noise to the image\nAdd Noise"},
            {33027, u"Remove noise from the image\nRemove Noise"},
            {33022, u"Turn the image into tiles\nMosaic"},
            {33023, u"Make the image look like an oil painting\nOil Painting Effect"},
            {33083, u"Make the image look old\nAging Effect"},
            {33087, u"Set the black point and the white point of the image\nBlack Point and White Point (Shift+W)"},
            {33017, u"Change the brightness, contrast and gamma of the image\nBrightness, Contrast, Gamma (Shift+B)"},
            {33018, u"Change the hue, saturation and lightness of the image\nHue, Saturation, Lightness (Shift+H)"},
            {33047, u"Colour the image in one hue\nColorize (Shift+M)"},
            {32999, u"Turn the image into shades of grey\nGray Scale"},
            {33014, u"Invert the colours of the image\nInvert Image"},
            {33008, u"Count the colours the image uses\nCount Colors Used"},
            {33006, u"Convert the image to true colour with 24 bits a pixel\nTrue Color (24 Bit)"},
            {33013, u"Reduce the image to 2 colours\n2 Colors"},
            {33001, u"Reduce the image to 4 colours\n4 Colors"},
            {33002, u"Reduce the image to 16 colours\n16 Colors"},
            {33003, u"Reduce the image to 256 colours\n256 Colors"},
            {33005, u"Convert the image to high colour with 16 bits a pixel\n64K Colors (High Color)"},
            {33007, u"Convert the image to true colour with 32 bits a pixel\nTrue Color (32 Bit)"},
            {33000, u"Reduce the image to the colours every web browser shows\nOptimized for Web Browsers"},
            {14723, u"Reduce the colours of the image interactively\nInteractive Color Resolution (Ctrl+Shift+W)"},
            {33049, u"Split the image into its red, green and blue channels\nSplit to RGB"},
            {33051, u"Split the image into its hue, saturation and lightness channels\nSplit to HSL"},
            {33050, u"Split the image into its hue, saturation and value channels\nSplit into HSV"},
            {33052, u"Split the image into its cyan, yellow, magenta and black channels\nSplit to CYMK"},
            {33053, u"Combine an image from red, green and blue channels\nCombine from RGB"},
            {33054, u"Combine an image from hue, saturation and lightness channels\nCombine from HSL"},
            {33055, u"Combine an image from hue, saturation and value channels\nCombine from HSV"},
            {33056, u"Combine an image from cyan, yellow, magenta and black channels\nCombine from CYMK"},
            {33009, u"Spread the brightness levels of the image evenly\nEqualize"},
            {33010, u"Stretch the brightness levels of the image over the whole range\nStretch"},
            {33021, u"Reduce the levels of each colour of the image\nPosterize"},
            {33020, u"Solarize the image\nSolarize"},
            {33071, u"Select what is not selected and leave what is\nInvert Selection"},
            {33072, u"Remove the selection\nCancel Selection"},
            {57650, u"Arrange the windows so that they overlap\nCascade"},
            {57651, u"Arrange the windows one above the other\nTile Horizontal"},
            {57652, u"Arrange the windows side by side\nTile Vertical"},
            {57649, u"Arrange the icons of minimised windows\nArrange Icons"},
            {33080, u"Open a copy of the image in a new window\nDuplicate Image"},
            {32986, u"Close every image window\nClose Image Windows"},
        });
        // The value itself carries no meaning; it only gives the static something to hold, and the
        // cast below keeps the compiler from warning that it is unused.
        return true;
    }();
    (void)registered;
}
