#include "res/Tavora4Pictures.h"

#include "KSBlob.h"
#include "foundation/TQResources.h"

#include <QBuffer>

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QStringList>
#include <algorithm>
#include <deque>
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

// A folder of the icon strip at x: a tab and a body, its front lowered when open.
void DrawFolder(QPainter& painter, int x, const QColor& colour, bool open) {
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawRect(x + 1, 2, 6, 2);
    painter.drawRect(x + 1, 4, 15, 9);
    if (open) {
        painter.setBrush(colour.lighter(130));
        painter.drawPolygon(QPolygon({QPoint(x + 3, 7), QPoint(x + 17, 7), QPoint(x + 15, 13),
                                      QPoint(x + 1, 13)}));
    }
}

// One drive kind of the state strip at x: 0 hard disk, 1 removable, 2 CD/DVD, 3 network,
// 4 globe.
void DrawDriveKind(QPainter& painter, int x, int kind) {
    painter.setPen(QColor(60, 60, 60));
    switch (kind) {
    case 0:
        painter.setBrush(QColor(170, 170, 170));
        painter.drawRect(x + 1, 6, 13, 6);
        painter.fillRect(x + 11, 9, 2, 1, QColor(0, 200, 0));
        break;
    case 1:
        painter.setBrush(QColor(200, 200, 120));
        painter.drawRect(x + 4, 2, 7, 11);
        painter.fillRect(x + 6, 3, 3, 3, QColor(60, 60, 60));
        break;
    case 2:
        painter.setBrush(QColor(210, 210, 230));
        painter.drawEllipse(x + 2, 2, 11, 11);
        painter.drawEllipse(x + 6, 6, 3, 3);
        break;
    case 3:
        painter.setBrush(QColor(170, 170, 170));
        painter.drawRect(x + 1, 4, 13, 5);
        painter.drawLine(x + 7, 9, x + 7, 13);
        painter.drawLine(x + 3, 13, x + 11, 13);
        break;
    default:
        painter.setBrush(QColor(80, 140, 220));
        painter.drawEllipse(x + 1, 1, 13, 13);
        painter.drawLine(x + 1, 8, x + 14, 8);
        painter.drawLine(x + 8, 1, x + 8, 14);
        break;
    }
}

// A hard disk of the given side, for the drive nodes.
QPixmap DrivePicture(int side) {
    return DrawnPicture(side, side, [side](QPainter& painter) {
        painter.setPen(QColor(60, 60, 60));
        painter.setBrush(QColor(170, 170, 170));
        painter.drawRect(1, side / 3, side - 3, side / 3);
        painter.fillRect(side - side / 4, side / 2, std::max(1, side / 8), 1, QColor(0, 200, 0));
    });
}

QPixmap FolderStrip() {
    const int w = RepoTreeIconSize.width();
    return DrawnPicture(w * 10, RepoTreeIconSize.height(), [w](QPainter& painter) {
        DrawDatabase(painter, 0, false);
        const QColor colours[] = {QColor(240, 200, 80), QColor(200, 50, 50), QColor(60, 170, 70)};
        for (int i = 0; i < 3; ++i) {
            DrawFolder(painter, w * (1 + 2 * i), colours[i], false);
            DrawFolder(painter, w * (2 + 2 * i), colours[i], true);
        }
        DrawDatabase(painter, 7 * w, true);
        DrawFolder(painter, 8 * w, QColor(70, 110, 220), false);
        DrawFolder(painter, 9 * w, QColor(70, 110, 220), true);
    });
}

QPixmap StateStrip() {
    return DrawnPicture(16 * 16, 16, [](QPainter& painter) {
        for (int kind = 0; kind < 5; ++kind) {
            for (int variant = 0; variant < 3; ++variant)
                DrawDriveKind(painter, 16 * (1 + kind + 5 * variant), kind);
            painter.setPen(QColor(0, 0, 160));
            painter.drawText(QRect(16 * (6 + kind) + 8, 0, 8, 8), Qt::AlignCenter, u"z"_qs);
            painter.fillRect(16 * (11 + kind) + 10, 1, 5, 3, QColor(220, 0, 0));
            painter.fillRect(16 * (11 + kind) + 10, 1, 1, 8, QColor(120, 0, 0));
        }
    });
}

// One button of the folder window's tool bar at x, in its normal or hot colours: maximise,
// friendly names, hide options, maintenance, one-click rescan, property editor, external
// match, find folder, history back and forward.
void DrawFolderToolButton(QPainter& painter, int x, int button, bool hot) {
    const QColor ink = hot ? QColor(0, 70, 190) : QColor(50, 50, 50);
    const QColor fill = hot ? QColor(250, 215, 90) : QColor(225, 190, 80);
    painter.setPen(ink);
    painter.setBrush(fill);
    switch (button) {
    case 0:
        painter.drawRect(x + 2, 2, 11, 10);
        painter.fillRect(x + 2, 2, 12, 3, ink);
        break;
    case 1:
        painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, u"Aa"_qs);
        break;
    case 2:
        painter.drawPolygon(QPolygon({QPoint(x + 1, 2), QPoint(x + 14, 2), QPoint(x + 9, 8), QPoint(x + 9, 13),
                                      QPoint(x + 6, 11), QPoint(x + 6, 8)}));
        break;
    case 3:
        DrawFolder(painter, x - 1, fill, false);
        painter.drawLine(x + 11, 1, x + 15, 5);
        break;
    case 4:
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(x + 2, 2, 11, 11, 30 * 16, 300 * 16);
        painter.drawLine(x + 12, 2, x + 12, 6);
        painter.drawLine(x + 12, 6, x + 8, 6);
        break;
    case 5:
        painter.drawPolygon(QPolygon({QPoint(x + 2, 13), QPoint(x + 3, 10), QPoint(x + 12, 1), QPoint(x + 14, 3),
                                      QPoint(x + 5, 12)}));
        break;
    case 6:
        painter.drawRect(x + 1, 3, 7, 7);
        painter.setBrush(fill.darker(130));
        painter.drawRect(x + 7, 6, 7, 7);
        break;
    case 7:
        painter.setBrush(Qt::white);
        painter.drawEllipse(x + 2, 2, 8, 8);
        painter.drawLine(x + 9, 9, x + 14, 14);
        break;
    default: {
        const bool back = button == 8;
        const int tip = back ? x + 2 : x + 13;
        const int base = back ? x + 8 : x + 7;
        painter.drawPolygon(QPolygon({QPoint(tip, 7), QPoint(base, 2), QPoint(base, 12)}));
        painter.fillRect(back ? base : x + 2, 6, 6, 3, fill);
        break;
    }
    }
}

// One button of the database view's tool bar at x: a short mark of its command, in the
// order of its buttons.
void DrawViewToolButton(QPainter& painter, int x, int button, bool hot) {
    static const char16_t* const marks[DBViewToolBarButtons] = {
        u"[]", u"::", u"==", u"#", u"<>", u"^v", u"P", u">", u"C", u"S", u"F",
        u"R",  u"M",  u"Cp", u"Mv", u"1", u"X",  u"|>", u"||", u"I", u"E", u"Xm"};
    painter.setPen(hot ? QColor(0, 70, 190) : QColor(50, 50, 50));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, QString::fromUtf16(marks[button]));
}

// One button of the preview pane's tool bar at x, in the order of its buttons.
void DrawPreviewToolButton(QPainter& painter, int x, int button, bool hot) {
    static const char16_t* const marks[PreviewToolBarButtons] = {u"[]", u"P", u"F", u"1", u"H", u"<", u">", u"X"};
    painter.setPen(hot ? QColor(0, 70, 190) : QColor(50, 50, 50));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, QString::fromUtf16(marks[button]));
}

// A small disk in a frame: the image comes from the off-line cache.
QPixmap OfflineCacheMarkPicture() {
    return DrawnPicture(16, 16, [](QPainter& painter) {
        painter.fillRect(0, 0, 16, 16, QColor(255, 200, 0));
        painter.setPen(QColor(60, 40, 0));
        painter.drawRect(0, 0, 15, 15);
        painter.drawEllipse(QPoint(8, 8), 4, 4);
    });
}

// One button of the category formula's tool bar at x: OR, AND, NOT and the parentheses
// as their words, then a category tag, a folder, a result set and the help's question mark.
void DrawFormulaToolButton(QPainter& painter, int x, int button, bool hot) {
    const QColor ink = hot ? QColor(0, 70, 190) : QColor(40, 40, 40);
    const QColor fill = hot ? QColor(250, 215, 90) : QColor(225, 190, 80);
    const QRect cell(x, 0, FormulaToolBarButtonWidth, 15);
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.setBrush(fill);
    static constexpr const char16_t* Words[] = {u"OR", u"AND", u"NOT", u"( )"};
    if (button < 4) {
        painter.drawText(cell, Qt::AlignCenter, QString::fromUtf16(Words[button]));
        return;
    }
    switch (button) {
    case 4:
        painter.drawPolygon(QPolygon({QPoint(x + 5, 3), QPoint(x + 15, 3), QPoint(x + 19, 7), QPoint(x + 15, 11),
                                      QPoint(x + 5, 11)}));
        break;
    case 5:
        DrawFolder(painter, x + 3, fill, false);
        break;
    case 6:
        painter.drawRect(x + 5, 2, 13, 10);
        painter.drawLine(x + 7, 5, x + 16, 5);
        painter.drawLine(x + 7, 8, x + 16, 8);
        break;
    default:
        painter.drawText(cell, Qt::AlignCenter, u"?"_qs);
        break;
    }
}

QPixmap PlaceholderPicture(bool small) {
    const int side = small ? 16 : 28;
    return DrawnPicture(side, side, [small, side](QPainter& painter) {
        painter.setPen(QColor(150, 120, 40));
        painter.setBrush(QColor(240, 200, 80));
        painter.drawRect(1, side / 4, side - 3, side * 2 / 3);
        if (!small) {
            painter.setBrush(QColor(120, 170, 230));
            painter.drawRect(side / 4, side / 3 + 2, side / 2, side / 3);
        }
    });
}

// A filled arrow of the move buttons, pointing up or down.
QPixmap ArrowPicture(bool up) {
    return DrawnPicture(16, 16, [up](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        const QPolygon arrow = up ? QPolygon({QPoint(8, 3), QPoint(14, 10), QPoint(10, 10), QPoint(10, 13),
                                              QPoint(6, 13), QPoint(6, 10), QPoint(2, 10)})
                                  : QPolygon({QPoint(8, 13), QPoint(14, 6), QPoint(10, 6), QPoint(10, 3),
                                              QPoint(6, 3), QPoint(6, 6), QPoint(2, 6)});
        painter.drawPolygon(arrow);
    });
}

// The state icons: a sheet for a normal name, a red sheet with an exclamation mark for a
// duplicate.
QPixmap RenameStateStrip() {
    return DrawnPicture(32, 16, [](QPainter& painter) {
        for (int i = 0; i < 2; ++i) {
            const int x = 16 * i;
            painter.setPen(i ? QColor(160, 0, 0) : QColor(60, 60, 60));
            painter.setBrush(i ? QColor(255, 90, 90) : QColor(250, 250, 250));
            painter.drawRect(x + 3, 1, 10, 13);
        }
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(24, 4, 24, 9);
        painter.drawPoint(24, 12);
    });
}

std::vector<QPixmap> Cut(const QPixmap& strip, QSize size) {
    std::vector<QPixmap> pictures;
    for (int x = 0; x + size.width() <= strip.width(); x += size.width())
        pictures.push_back(strip.copy(QRect(QPoint(x, 0), size)));
    return pictures;
}

} // namespace

// Both strips of a tool bar as the program's bitmaps, PNG bytes kept for the process.
void RegisterToolBarStrips(uint32_t normalId, uint32_t hotId, int buttons,
                           void (*draw)(QPainter&, int, int, bool), int width) {
    static std::deque<QByteArray> kept;
    for (const bool hot : {false, true}) {
        const QPixmap strip = DrawnPicture(width * buttons, 15, [hot, buttons, draw, width](QPainter& painter) {
            for (int button = 0; button < buttons; ++button)
                draw(painter, width * button, button, hot);
        });
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        strip.save(&buffer, "PNG");
        kept.push_back(bytes);
        KSBlob::RegisterResource(u"Tavora4"_qs, u"2"_qs, hot ? hotId : normalId,
                                 reinterpret_cast<const unsigned char*>(kept.back().constData()),
                                 uint32_t(kept.back().size()));
    }
}

namespace {

// One category of the category tree's strip at x: a tag in the colour of its kind, with
// a mark that tells formula, exclusive, interactive and sealed categories apart.
void DrawCategoryIcon(QPainter& painter, int x, int kind) {
    static const QColor colours[GroupTreeIconCount] = {
        QColor(240, 200, 80), QColor(120, 170, 230), QColor(220, 120, 60), QColor(150, 100, 200),
        QColor(80, 160, 80),  QColor(200, 200, 200), QColor(230, 160, 120), QColor(128, 128, 128),
        QColor(60, 170, 170), QColor(200, 40, 40),   QColor(250, 130, 200), QColor(90, 90, 90),
        QColor(128, 128, 128)};
    painter.setPen(colours[kind].darker(170));
    painter.setBrush(colours[kind]);
    painter.drawPolygon(QPolygon({QPoint(x + 1, 4), QPoint(x + 10, 4), QPoint(x + 14, 8),
                                  QPoint(x + 10, 12), QPoint(x + 1, 12)}));
    painter.setPen(Qt::black);
    // Each kind its own row of dots, so that no two pictures of the strip are alike.
    for (int bit = 0; bit < 4; ++bit)
        if ((kind + 1) & (1 << bit))
            painter.drawPoint(x + 3 + 2 * bit, 8);
}

QPixmap GroupTreeStrip() {
    const int w = GroupTreeIconSize.width();
    return DrawnPicture(w * GroupTreeIconCount, GroupTreeIconSize.height(), [w](QPainter& painter) {
        for (int kind = 0; kind < GroupTreeIconCount; ++kind)
            DrawCategoryIcon(painter, kind * w, kind);
    });
}

// One button of the category window's tool bar at x, its command's short mark in the
// order of its buttons: maximise, counts, add child, add sibling, properties, rename,
// remove, splashers, back, next.
void DrawCategoryToolButton(QPainter& painter, int x, int button, bool hot) {
    static const QStringList marks = {u"[]"_qs, u"#"_qs, u"+"_qs, u"++"_qs, u"P"_qs,
                                      u"Aa"_qs, u"X"_qs, u"S"_qs, u"<"_qs, u">"_qs};
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(hot ? QColor(0, 70, 190) : QColor(50, 50, 50));
    painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, marks.value(button));
}

// The expression builder's caption button: a black arrow on the transparent teal, down to
// minimise, up to restore.
QPixmap BuilderCaptionPicture(bool up) {
    QPixmap picture(12, 12);
    picture.fill(QColor(0, 128, 128));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    if (up)
        painter.drawPolygon(QPolygon({QPoint(2, 8), QPoint(10, 8), QPoint(6, 3)}));
    else
        painter.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(6, 9)}));
    return picture;
}

// One button of the expression builder's tool bar at x: the @Interactive category as a
// tag with a ring, a row taken out of a grid, the grid wiped, a new tag with a plus and a
// tag taking a formula.
void DrawGroupBuilderToolButton(QPainter& painter, int x, int button, bool hot) {
    const QColor ink = hot ? QColor(0, 70, 190) : QColor(40, 40, 40);
    painter.setPen(ink);
    painter.setBrush(hot ? QColor(250, 215, 90) : QColor(225, 190, 80));
    switch (button) {
    case 0:
        painter.drawPolygon(QPolygon({QPoint(x + 1, 3), QPoint(x + 10, 3), QPoint(x + 14, 7), QPoint(x + 10, 11),
                                      QPoint(x + 1, 11)}));
        painter.drawEllipse(QPoint(x + 6, 7), 2, 2);
        break;
    case 1:
    case 2:
        painter.setBrush(Qt::white);
        painter.drawRect(x + 2, 2, 11, 10);
        painter.drawLine(x + 2, 6, x + 13, 6);
        painter.drawLine(x + 7, 2, x + 7, 12);
        painter.setPen(QColor(200, 0, 0));
        if (button == 1)
            painter.drawLine(x + 1, 9, x + 14, 9);
        else
            painter.drawLine(x + 3, 11, x + 12, 3);
        break;
    default:
        painter.drawPolygon(QPolygon({QPoint(x + 1, 4), QPoint(x + 9, 4), QPoint(x + 12, 8), QPoint(x + 9, 12),
                                      QPoint(x + 1, 12)}));
        painter.setPen(button == 3 ? QColor(0, 140, 0) : ink);
        painter.drawLine(x + 11, 1, x + 11, 5);
        painter.drawLine(x + 9, 3, x + 13, 3);
        if (button == 4)
            painter.drawLine(x + 9, 1, x + 13, 1);
        break;
    }
}

// One picture of the selection tree's strip at x: a sheet for the fixed items, a funnel for
// templates, a stack for results, each kind in its own colour and with its own row of dots.
void DrawSelTreeIcon(QPainter& painter, int x, int kind) {
    static const QColor colours[SelTreeIconCount] = {
        QColor(240, 200, 80), QColor(120, 170, 230), QColor(80, 160, 80),   QColor(120, 170, 230),
        QColor(200, 200, 200), QColor(220, 120, 60), QColor(150, 100, 200), QColor(200, 200, 200),
        QColor(250, 130, 200), QColor(80, 160, 80),  QColor(200, 40, 40),   QColor(60, 170, 170),
        QColor(230, 160, 120)};
    painter.setPen(colours[kind].darker(170));
    painter.setBrush(colours[kind]);
    if (kind == 3 || kind == 5)
        painter.drawPolygon(QPolygon({QPoint(x + 1, 2), QPoint(x + 14, 2), QPoint(x + 9, 8), QPoint(x + 9, 14),
                                      QPoint(x + 6, 14), QPoint(x + 6, 8)}));
    else if (kind >= 7)
        for (int sheet = 0; sheet < 2; ++sheet)
            painter.drawRect(x + 1 + 3 * sheet, 2 + 3 * sheet, 10, 9);
    else
        painter.drawRect(x + 2, 1, 11, 13);
    painter.setPen(Qt::black);
    for (int bit = 0; bit < 4; ++bit)
        if ((kind + 1) & (1 << bit))
            painter.drawPoint(x + 4 + 2 * bit, 12);
}

QPixmap SelTreeStrip() {
    const int w = SelTreeIconSize.width();
    return DrawnPicture(w * SelTreeIconCount, SelTreeIconSize.height(), [w](QPainter& painter) {
        for (int kind = 0; kind < SelTreeIconCount; ++kind)
            DrawSelTreeIcon(painter, kind * w, kind);
    });
}

// One button of the selection window's tool bar at x: a plus for a new template, a pen for
// the rename, a cross for the removal and a triangle for the run.
void DrawSelToolButton(QPainter& painter, int x, int button, bool hot) {
    painter.setPen(QPen(hot ? QColor(0, 70, 190) : QColor(50, 50, 50), 2));
    painter.setBrush(hot ? QColor(0, 70, 190) : QColor(50, 50, 50));
    switch (button) {
    case 0:
        painter.drawLine(x + 8, 3, x + 8, 12);
        painter.drawLine(x + 4, 7, x + 12, 7);
        break;
    case 1:
        painter.drawLine(x + 3, 12, x + 12, 3);
        painter.drawLine(x + 3, 13, x + 6, 13);
        break;
    case 2:
        painter.drawLine(x + 4, 3, x + 12, 11);
        painter.drawLine(x + 12, 3, x + 4, 11);
        break;
    default:
        painter.drawPolygon(QPolygon({QPoint(x + 5, 3), QPoint(x + 12, 7), QPoint(x + 5, 11)}));
        break;
    }
}

// A triangle pointing left or right at x, from top to bottom, its point at tip.
void DrawStepTriangle(QPainter& painter, int x, int tip, bool right) {
    const int base = right ? tip - 5 : tip + 5;
    painter.drawPolygon(QPolygon({QPoint(x + base, 3), QPoint(x + tip, 7), QPoint(x + base, 11)}));
}

// One button of the dual image view's tool bar at x: a frame filled to its edges for fit,
// "1:1" for the original size, a window with a wide caption for maximise, two sheets for
// copy, a sheet of lines for the name, a split frame, an eye for the preview, one triangle
// to step through the originals and two to step through the matches.
void DrawDualViewToolButton(QPainter& painter, int x, int button, bool hot) {
    const QColor ink = hot ? QColor(0, 70, 190) : QColor(50, 50, 50);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);
    switch (button) {
    case 0:
        painter.drawRect(x + 1, 1, 13, 12);
        painter.fillRect(x + 3, 3, 10, 9, hot ? QColor(120, 170, 230) : QColor(150, 150, 150));
        break;
    case 1: {
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        painter.drawText(QRect(x, 0, 16, 15), Qt::AlignCenter, u"1:1"_qs);
        break;
    }
    case 2:
        painter.drawRect(x + 1, 2, 13, 11);
        painter.fillRect(x + 1, 2, 14, 4, ink);
        break;
    case 3:
        painter.drawRect(x + 1, 1, 8, 9);
        painter.setBrush(Qt::white);
        painter.drawRect(x + 6, 4, 8, 9);
        break;
    case 4:
        painter.drawRect(x + 2, 1, 11, 12);
        for (int y : {4, 7, 10})
            painter.drawLine(x + 4, y, x + 11, y);
        break;
    case 5:
        painter.drawRect(x + 1, 1, 13, 12);
        painter.drawLine(x + 1, 7, x + 14, 7);
        break;
    case 6:
        painter.drawEllipse(x + 1, 3, 13, 8);
        painter.setBrush(ink);
        painter.drawEllipse(QPoint(x + 8, 7), 2, 2);
        break;
    default:
        painter.setBrush(ink);
        const bool right = button % 2 == 0;
        const bool match = button >= 9;
        DrawStepTriangle(painter, x, right ? (match ? 9 : 11) : (match ? 6 : 4), right);
        if (match)
            DrawStepTriangle(painter, x, right ? 14 : 1, right);
        break;
    }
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
        CTQResources::RegisterIcon(IdRepoTreeIcons, QIcon(FolderStrip()));
        CTQResources::RegisterIcon(IdRepoTreeStates, QIcon(StateStrip()));
        CTQResources::RegisterIcon(IdRepoTreeDatabase, QIcon(RepoTreeDatabasePicture()));
        CTQResources::RegisterIcon(IdRepoTreeSmallPlaceholder, QIcon(PlaceholderPicture(true)));
        CTQResources::RegisterIcon(IdRepoTreePlaceholder, QIcon(PlaceholderPicture(false)));
        QIcon drive;
        for (int side : {16, 32, 48})
            drive.addPixmap(DrivePicture(side));
        CTQResources::RegisterIcon(IdRepoTreeDrive, drive);
        RegisterToolBarStrips(IdFolderToolBarNormal, IdFolderToolBarHot, FolderToolBarButtons, DrawFolderToolButton);
        RegisterToolBarStrips(IdDBViewToolBarNormal, IdDBViewToolBarHot, DBViewToolBarButtons, DrawViewToolButton);
        RegisterToolBarStrips(IdPreviewToolBarNormal, IdPreviewToolBarHot, PreviewToolBarButtons, DrawPreviewToolButton);
        RegisterToolBarStrips(IdFormulaToolBarNormal, IdFormulaToolBarHot, FormulaToolBarButtons,
                              DrawFormulaToolButton, FormulaToolBarButtonWidth);
        CTQResources::RegisterIcon(IdOfflineCacheMark, QIcon(OfflineCacheMarkPicture()));
        CTQResources::RegisterIcon(IdRenameUpPicture, QIcon(ArrowPicture(true)));
        CTQResources::RegisterIcon(IdRenameDownPicture, QIcon(ArrowPicture(false)));
        CTQResources::RegisterIcon(IdRenameStates, QIcon(RenameStateStrip()));
        for (uint32_t marker : {IdNewerMarker, IdLargerMarker, IdMorePixelsMarker})
            CTQResources::RegisterIcon(marker, QIcon(DifferenceMarker(marker)));
        CTQResources::RegisterIcon(IdGroupTreeIcons, QIcon(GroupTreeStrip()));
        RegisterToolBarStrips(IdCategoryToolBarNormal, IdCategoryToolBarHot, CategoryToolBarButtons,
                              DrawCategoryToolButton);
        CTQResources::RegisterIcon(IdBuilderExpandedPicture, QIcon(BuilderCaptionPicture(false)));
        CTQResources::RegisterIcon(IdBuilderMinimizedPicture, QIcon(BuilderCaptionPicture(true)));
        RegisterToolBarStrips(IdGroupBuilderToolBarNormal, IdGroupBuilderToolBarHot, GroupBuilderToolBarButtons,
                              DrawGroupBuilderToolButton);
        CTQResources::RegisterIcon(IdSelTreeIcons, QIcon(SelTreeStrip()));
        RegisterToolBarStrips(IdSelToolBarNormal, IdSelToolBarHot, SelToolBarButtons, DrawSelToolButton);
        RegisterToolBarStrips(IdDualViewToolBarNormal, IdDualViewToolBarHot, DualViewToolBarButtons,
                              DrawDualViewToolButton);
    });
}

std::vector<QPixmap> RepoTreeFolderIcons() {
    static const std::vector<QPixmap> icons = Cut(FolderStrip(), RepoTreeIconSize);
    return icons;
}

std::vector<QPixmap> RepoTreeStateImages() {
    static const std::vector<QPixmap> states = Cut(StateStrip(), QSize(16, 16));
    return states;
}

QPixmap RepoTreeDatabasePicture() {
    return DrawnPicture(32, 32, [](QPainter& painter) {
        painter.scale(2.0, 2.0);
        DrawDatabase(painter, 0, false);
    });
}

QPixmap RepoTreePlaceholder(bool small) {
    return PlaceholderPicture(small);
}

QPixmap RepoTreeDriveIcon(int wanted) {
    for (int side : {48, 32, 16})
        if (side <= wanted)
            return DrivePicture(side);
    return QPixmap();
}

std::vector<QPixmap> RenameStateIcons() {
    RegisterTavora4Pictures();
    return Cut(CTQResources::Icon(IdRenameStates).pixmap(QSize(32, 16)), RenameStateSize);
}

QPixmap DifferenceMarker(uint32_t id) {
    return DrawnPicture(DifferenceMarkerSize.width(), DifferenceMarkerSize.height(), [id](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        if (id == IdNewerMarker) {
            // A clock face in green.
            painter.setBrush(QColor(0, 150, 0));
            painter.drawEllipse(0, 0, 10, 10);
            painter.setPen(Qt::white);
            painter.drawLine(5, 2, 5, 5);
            painter.drawLine(5, 5, 8, 5);
        } else if (id == IdLargerMarker) {
            // A plus in red.
            painter.setBrush(QColor(200, 0, 0));
            painter.drawRect(4, 1, 3, 9);
            painter.drawRect(1, 4, 9, 3);
        } else {
            // A framed picture in blue.
            painter.setBrush(QColor(0, 70, 190));
            painter.drawRect(0, 0, 11, 10);
            painter.setBrush(QColor(120, 170, 230));
            painter.drawRect(2, 2, 7, 6);
        }
    });
}

std::vector<QPixmap> GroupTreeIcons() {
    static const std::vector<QPixmap> icons = Cut(GroupTreeStrip(), GroupTreeIconSize);
    return icons;
}

std::vector<QPixmap> SelTreeIcons() {
    static const std::vector<QPixmap> icons = Cut(SelTreeStrip(), SelTreeIconSize);
    return icons;
}
