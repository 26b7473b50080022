/*
 * Compares pictures pixel by pixel to show that the tool bar, the menus, the window and the tray
 * use real icons and not coloured letter tiles. Pixels renders an icon into one fixed format,
 * IsFlatSquare judges the result, and LetterSquare makes the kind of picture that must not appear.
 * The icon theme is state shared by the whole process, so the fixture saves it, selects an
 * installed one before a frame is loaded, and restores it at the end.
 */
#include "MainFrameFixture.h"

#include "CommandIcons.h"
#include "foundation/TrayIcon.h"
#include "res/ProgramIcon.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <map>

namespace {

// Both sides of a comparison are brought to the same format, since images of different formats
// would not compare equal.
QImage Pixels(const QIcon& icon, QSize size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A flat square: opaque pixels that fill their bounding box, most of them of one colour
// (the old tool-bar pictures were tiles of one colour with a letter).
bool IsFlatSquare(const QImage& image) {
    QRect box;
    std::map<QRgb, int> colours;
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                box |= QRect(x, y, 1, 1);
                ++colours[image.pixel(x, y)];
                ++opaque;
            }
    // The opaque pixels fill their bounding box just when their count equals its area; a single
    // transparent hole or rounded corner is enough to fail. The test for zero keeps an empty
    // picture from passing as a square.
    if (opaque == 0 || opaque != box.width() * box.height())
        return false;
    int most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    // Sixty per cent in whole numbers. The 14 by 13 tile has 182 opaque pixels, so one colour
    // needs at least 110 of them, which leaves up to 72 for the letter and its smoothed edges.
    return most * 10 >= opaque * 6;
}

// The picture a button had before: a coloured tile with a white letter.
QIcon LetterSquare(const QString& letter) {
    QPixmap tile(16, 15);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.fillRect(QRect(1, 1, 14, 13), QColor(0x2e7d32));
    painter.setPen(Qt::white);
    painter.drawText(QRect(1, 1, 14, 13), Qt::AlignCenter, letter);
    painter.end();
    return QIcon(tile);
}

class MainFrameIconsTest : public MainFrameFixture {
protected:
    // The member initialisers below run before this body, so the old theme name and search paths
    // are already saved when the name is cleared.
    MainFrameIconsTest() {
        QIcon::setThemeName(QString());
        CCommandIcons::UseInstalledThemeWhenNone();
    }
    ~MainFrameIconsTest() override {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }

    QString m_theme = QIcon::themeName();
    QStringList m_paths = QIcon::themeSearchPaths();
};

TEST_F(MainFrameIconsTest, TheToolBarShowsTheThemesIconsAndNoFlatSquare) {
    // Proves that the detector recognises a letter tile; without this, the negative checks further
    // down could pass for nothing.
    ASSERT_TRUE(IsFlatSquare(Pixels(LetterSquare(u"N"_qs), QSize(16, 15))));
    CMainFrame& frame = Frame();
    frame.show();
    CTQToolBar& bar = frame.GetToolBar();
    const QImage shown = bar.grab().toImage();
    std::vector<QIcon> themed;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const uint32_t command = bar.GetItemID(i);
        QAction* action = bar.actions()[i];
        // Stored for separators too, so that the index in this list stays equal to the button's
        // index in the bar.
        themed.push_back(action->icon());
        // A command of 0 marks a separator, which has no icon to check.
        if (command == 0)
            continue;
        EXPECT_EQ(action->icon().name(), CCommandIcons::ThemeName(command)) << command;
        EXPECT_FALSE(IsFlatSquare(Pixels(action->icon(), bar.iconSize()))) << command;
        action->setIcon(LetterSquare(u"N"_qs));
    }
    // What the bar showed differs, button by button, from the bar of letter squares.
    const QImage letters = bar.grab().toImage();
    // The second picture was taken with every command button replaced, so an equal region would
    // mean that the bar had been drawing something other than the action's icon. The themed icons
    // go back as the loop moves on.
    for (int i = 0; i < bar.GetCount(); ++i) {
        if (bar.GetItemID(i) == 0)
            continue;
        CRect rect;
        bar.GetItemRect(i, &rect);
        const QRect button = rect.ToQRect();
        EXPECT_NE(shown.copy(button), letters.copy(button)) << bar.GetItemID(i);
        bar.actions()[i]->setIcon(themed[size_t(i)]);
    }
    // A disabled command shows the theme icon's disabled mode as Qt draws it.
    QAction* stop = bar.actions()[bar.CommandToIndex(33104)];
    // Enabled explicitly first, because the command's state at this point depends on the frame;
    // otherwise both grabs could show the same disabled button.
    stop->setEnabled(true);
    const QImage enabled = bar.ButtonWidget(bar.CommandToIndex(33104))->grab().toImage();
    stop->setEnabled(false);
    const QImage disabled = bar.ButtonWidget(bar.CommandToIndex(33104))->grab().toImage();
    EXPECT_NE(enabled, disabled);
    EXPECT_NE(Pixels(stop->icon(), QSize(16, 16), QIcon::Disabled), Pixels(stop->icon(), QSize(16, 16)));
}

TEST_F(MainFrameIconsTest, MenuEntriesOfToolBarCommandsShowTheSameThemeIcons) {
    CMainFrame& frame = Frame();
    const QMenu* file = frame.menuBar()->actions()[0]->menu();
    EXPECT_EQ(file->actions()[0]->icon().name(), u"document-new"_qs);
    EXPECT_EQ(file->actions()[2]->icon().name(), u"image-x-generic"_qs);
}

TEST_F(MainFrameIconsTest, TheProgramsIconIsTheWindowIconAndTheTrayIconsDefault) {
    const QIcon program = CProgramIcon::Icon();
    for (const int size : {16, 32, 256}) {
        const QImage image = Pixels(program, QSize(size, size));
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_FALSE(IsFlatSquare(image)) << size;
    }
    CMainFrame& frame = Frame();
    EXPECT_EQ(Pixels(frame.windowIcon(), QSize(32, 32)), Pixels(program, QSize(32, 32)));
    // An id without a picture of its own, so the tray has to fall back to the program's icon.
    constexpr uint32_t NoIconResource = 4711;
    EXPECT_EQ(Pixels(CTrayIcon::IconOf(NoIconResource), QSize(32, 32)), Pixels(program, QSize(32, 32)));
}

} // namespace
