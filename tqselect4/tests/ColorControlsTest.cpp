/*
 * Tests the colour grid, the spectrum, the swatch and the brush button as bare widgets in a host
 * window, without a page or a master. Mouse delivers an event directly and then drains the event
 * queue, so repaints are done before a test looks. Pixels renders a widget into an image, and the
 * tests compare its pixels with system colours or with the colours painted before. The grid tests
 * begin with Make, which sets size, layout and a blue current colour.
 */
#include "TQGUIWinDefs.h"
#include "controls/BtnModeSelector.h"
#include "controls/ColorDisplay.h"
#include "controls/ColorPicker.h"
#include "controls/ColorSel.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Sends a mouse event as the window system would, with the buttons held after it.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The button that changed and the buttons held are separate: a press names its button in both,
    // a release holds none, and a move changes none but keeps the held one. Delivery does not
    // depend on the position, so a test can also send points outside the widget.
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(&widget, &event);
    QApplication::processEvents();
}

QImage Pixels(QWidget& widget) {
    // RGB32 makes each pixel opaque, so it compares directly with a qRgb value.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Counting starts here; a test creates the counter after the widget is shown to leave the
    // first paints out.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        // False passes the event on, so the widget still paints.
        return false;
    }
};

// The face colour comes from the system colour table and not from a fixed value, so the
// expectations follow that table.
QRgb Face() {
    return QColorOf(GetSysColor(COLOR_BTNFACE)).rgb();
}

} // namespace

// The colour grid at 20-pixel cells: layout, brushes, erasing, CTRL and the exchanged cells.
class ColorDisplayTest : public testing::Test {
protected:
    // Can be called again within a test to change the size. The host is 20 pixels larger than the
    // grid, which sits at (10, 10) and so fits in completely.
    void Make(QSize size, int columns, int rows) {
        m_host.resize(size + QSize(20, 20));
        m_grid.setParent(&m_host);
        m_grid.setGeometry(QRect(QPoint(10, 10), size));
        ASSERT_TRUE(m_grid.SetGrid(columns, rows));
        m_grid.SetCurrentColor(RGB(0, 0, 255));
        m_host.show();
        QApplication::processEvents();
    }
    // The middle of a cell.
    QPoint At(int column, int row) const {
        const QSize cell = m_grid.Grid().CellSize();
        return {column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2};
    }
    void Click(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Mouse(m_grid, QEvent::MouseButtonPress, At(column, row), button, button, modifiers);
        // The release ends the drag that the press began, so a later move starts from no held
        // button.
        Mouse(m_grid, QEvent::MouseButtonRelease, At(column, row), button, Qt::NoButton, modifiers);
    }
    // Uses the grid's own dimensions, so it would count a bar of one row as well as the full
    // square.
    int PaintedCount() const {
        int painted = 0;
        for (int c = 0; c < m_grid.Grid().Columns(); ++c)
            for (int r = 0; r < m_grid.Grid().Rows(); ++r)
                painted += m_grid.IsPainted(c, r);
        return painted;
    }

    // Declared before the grid and so destroyed after it. The grid has then already left its
    // parent, which would otherwise delete a member it does not own.
    QWidget m_host;
    CColorDisplay m_grid;
};

TEST_F(ColorDisplayTest, CellsTakeTheWholeAreaLessTwoAndTheRemainderStaysFace) {
    struct Case {
        QSize window;
        QSize cell;
    };
    // 402 = 20 cells of 20 and the frame; 405 leaves 3 pixels of face at the right and bottom.
    const Case cases[] = {{{402, 402}, {20, 20}}, {{405, 405}, {20, 20}}, {{401, 401}, {19, 19}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        Make(c.window, 20, 20);
        EXPECT_EQ(m_grid.Grid().CellSize(), c.cell);
        m_grid.SetBrushSize(0);
        Click(19, 19, Qt::LeftButton);
        const QImage image = Pixels(m_grid);
        // For the window of 401 pixels a cell has 399 / 20 = 19, so the cells end at 380: pixel
        // 379 is painted, 380 is the frame and 381 to 400 are face.
        const int end = 20 * c.cell.width();
        // The last cell is painted up to the frame, which lies one pixel past it.
        EXPECT_EQ(image.pixel(end - 1, end - 1), qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(end, end / 2), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(end / 2, end), qRgb(255, 255, 255));
        for (int x = end + 1; x < c.window.width(); ++x)
            EXPECT_EQ(image.pixel(x, end / 2), Face()) << x;
        for (int y = end + 1; y < c.window.height(); ++y)
            EXPECT_EQ(image.pixel(end / 2, y), Face()) << y;
        // Empties the cell again, because the grid is used for the next size and its blue pixel
        // should come from that round's own click.
        Click(19, 19, Qt::RightButton);
    }
}

TEST_F(ColorDisplayTest, BrushesPaintTheirCellsInsideTheGrid) {
    struct Case {
        int brush;
        int column;
        int row;
        int painted;
    };
    // Each row holds brush, column, row and the expected count. Brush 1 covers 3 x 3 cut off at
    // the border, giving 4 in a corner, 6 at an edge and 9 inside; brush 0 covers one cell, and
    // brush 2 paints nothing.
    const Case cases[] = {{1, 0, 0, 4}, {1, 19, 19, 4}, {1, 0, 10, 6}, {1, 10, 10, 9}, {0, 10, 10, 1}, {2, 10, 10, 0}};
    Make({402, 402}, 20, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brush << " " << c.column << "," << c.row);
        m_grid.Clear();
        m_grid.SetBrushSize(c.brush);
        Click(c.column, c.row, Qt::LeftButton);
        EXPECT_EQ(PaintedCount(), c.painted);
        if (c.painted > 0) {
            EXPECT_EQ(m_grid.CellColor(c.column, c.row), RGB(0, 0, 255));
        }
    }
    // The painted cell shows its colour, an empty one the hatching over white.
    m_grid.Clear();
    m_grid.SetBrushSize(1);
    Click(0, 0, Qt::LeftButton);
    const QImage image = Pixels(m_grid);
    // The brush at the corner painted columns and rows 0 and 1, and (30, 30) is the middle of cell
    // (1, 1).
    EXPECT_EQ(image.pixel(30, 30), qRgb(0, 0, 255));
    int grey = 0;
    int face = 0;
    for (int y = 1; y < 20; ++y)
        for (int x = 41; x < 60; ++x) {
            grey += image.pixel(x, y) == qRgb(192, 192, 192);
            face += image.pixel(x, y) == Face();
        }
    EXPECT_GT(grey, 20);
    EXPECT_GT(face, 100);
    EXPECT_EQ(image.pixel(0, 200), qRgb(128, 128, 128));
}

TEST_F(ColorDisplayTest, PaintingACellInTheCurrentColourAgainDoesNotRepaint) {
    Make({402, 402}, 20, 20);
    m_grid.SetBrushSize(0);
    PaintCounter paints(m_grid);
    Click(5, 5, Qt::LeftButton);
    const int first = paints.count;
    // One change may be painted in more than one event, so the number is noted here and later
    // compared, not fixed.
    EXPECT_GE(first, 1);
    Click(5, 5, Qt::LeftButton);
    EXPECT_EQ(paints.count, first);
    // Another colour repaints.
    m_grid.SetCurrentColor(RGB(0, 255, 0));
    Click(5, 5, Qt::LeftButton);
    EXPECT_GT(paints.count, first);
}

TEST_F(ColorDisplayTest, TheRightButtonEmptiesOneCellAndItsDragTheBrush) {
    Make({402, 402}, 20, 20);
    m_grid.SetBrushSize(1);
    Click(5, 5, Qt::LeftButton);
    Click(8, 8, Qt::LeftButton);
    // The blocks around (5, 5) and (8, 8) cover 4 to 6 and 7 to 9 in both directions, so they do
    // not overlap: 9 + 9 = 18.
    ASSERT_EQ(PaintedCount(), 18);
    Click(5, 5, Qt::RightButton);
    EXPECT_EQ(PaintedCount(), 17);
    EXPECT_FALSE(m_grid.IsPainted(5, 5));
    EXPECT_EQ(m_grid.CellColor(5, 5), CColorDisplay::EmptyColor);
    Mouse(m_grid, QEvent::MouseButtonPress, At(3, 3), Qt::RightButton, Qt::RightButton);
    Mouse(m_grid, QEvent::MouseMove, At(8, 8), Qt::NoButton, Qt::RightButton);
    // The press at (3, 3) empties that one cell, already empty; with the whole brush it would also
    // have taken (4, 4). The move then empties the 9 cells around (8, 8), and 17 - 9 = 8. Cells
    // between the two positions stay as they are.
    EXPECT_EQ(PaintedCount(), 8);
    // Outside the grid the drag empties nothing.
    Mouse(m_grid, QEvent::MouseMove, QPoint(-5, 500), Qt::NoButton, Qt::RightButton);
    Mouse(m_grid, QEvent::MouseButtonRelease, QPoint(-5, 500), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(PaintedCount(), 8);
}

TEST_F(ColorDisplayTest, ControlShowsTheArrowAndPaintsNothing) {
    Make({402, 402}, 20, 20);
    m_grid.SetBrushSize(1);
    Click(5, 5, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(m_grid.cursor().shape(), Qt::ArrowCursor);
    // This press without CTRL paints the 9 cells around (2, 2) and begins the drag for the moves
    // below.
    Mouse(m_grid, QEvent::MouseButtonPress, At(2, 2), Qt::LeftButton, Qt::LeftButton);
    Mouse(m_grid, QEvent::MouseMove, At(9, 9), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(PaintedCount(), 9);
    EXPECT_FALSE(m_grid.IsPainted(9, 9));
    // Letting go of CTRL within the same drag resumes painting without a new press.
    Mouse(m_grid, QEvent::MouseMove, At(9, 9), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(m_grid.cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(m_grid.IsPainted(9, 9));
}

TEST_F(ColorDisplayTest, TheBarExchangesOnlyItsOwnEntriesAndBadSizesAreRefused) {
    Make({402, 22}, 20, 1);
    m_grid.SetBrushSize(0);
    Click(3, 0, Qt::LeftButton);
    CColorDisplay::Cells cells;
    // A recognisable filler shows which bytes GetCells leaves alone.
    cells.fill(0x5a);
    m_grid.GetCells(cells);
    for (size_t entry = 0; entry < 400; ++entry) {
        const unsigned char* e = &cells[4 * entry];
        // Entries are ordered column by column with 20 rows each, so a bar of one row owns the
        // entries 0, 20, 40 and so on. The others must still hold the filler.
        if (entry % 20 != 0) {
            EXPECT_EQ(e[0] + e[1] + e[2] + e[3], 4 * 0x5a) << entry;
            continue;
        }
        // Column 3, row 0 is entry 3 * 20 = 60. Of its four bytes the first is red, the third blue
        // and the last tells whether the cell is painted; an empty cell gives 225 in the two
        // colour bytes checked.
        const bool painted = entry == 60;
        EXPECT_EQ(e[3], painted ? 255 : 0) << entry;
        EXPECT_EQ(e[2], painted ? 255 : 225) << entry;
        EXPECT_EQ(e[0], painted ? 0 : 225) << entry;
    }
    // Reading entries back sets the cells of the bar alone.
    cells.fill(0);
    // Entry 20 is column 1 of the bar, with red 10 and a painted mark of 1, so any value but 0
    // should do. Entry 21 would be row 1, which the bar lacks, and must be ignored.
    cells[4 * 20] = 10;
    cells[4 * 20 + 3] = 1;
    cells[4 * 21 + 3] = 1;
    m_grid.SetCells(cells);
    EXPECT_TRUE(m_grid.IsPainted(1, 0));
    EXPECT_EQ(m_grid.CellColor(1, 0), RGB(10, 0, 0));
    // Its entry was all zero, so reading back also empties cells that were painted.
    EXPECT_FALSE(m_grid.IsPainted(3, 0));
    for (const QSize bad : {QSize(0, 20), QSize(21, 1), QSize(20, 21), QSize(20, 0), QSize(-1, 5)}) {
        EXPECT_FALSE(m_grid.SetGrid(bad.width(), bad.height())) << bad.width() << "x" << bad.height();
        EXPECT_EQ(m_grid.Grid().Columns(), 20);
        EXPECT_EQ(m_grid.Grid().Rows(), 1);
    }
    // After the refusals the bar still takes a click in its last column.
    Click(19, 0, Qt::LeftButton);
    EXPECT_TRUE(m_grid.IsPainted(19, 0));
}

TEST_F(ColorDisplayTest, ADisabledGridShowsOnlyItsFrame) {
    Make({402, 402}, 20, 20);
    Click(5, 5, Qt::LeftButton);
    m_grid.setEnabled(false);
    QApplication::processEvents();
    const QImage image = Pixels(m_grid);
    // The middle of cell (5, 5), painted before the grid was disabled, must no longer show its
    // colour.
    EXPECT_EQ(image.pixel(110, 110), Face());
    EXPECT_EQ(image.pixel(0, 110), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(400, 110), qRgb(255, 255, 255));
}

// The spectrum, the swatch and the brush button.
class ColorPickerTest : public testing::Test {
protected:
    void SetUp() override {
        m_host.resize(300, 200);
        m_picker.setParent(&m_host);
        // A frame of one pixel leaves columns 1 to 194 and rows 1 to 102 for the spectrum.
        m_picker.setGeometry(10, 10, 196, 104);
        // Collects the reported colours in order, so a test can check both the last one and how
        // many came.
        m_picker.ColorPicked = [this](COLORREF color) { m_picked.push_back(color); };
        m_host.show();
        QApplication::processEvents();
    }
    QWidget m_host;
    CColorPicker m_picker;
    std::vector<COLORREF> m_picked;
};

TEST_F(ColorPickerTest, APressInsideTellsThePixelDrawnThereAndTheBorderNothing) {
    const QImage image = Pixels(m_picker);
    // Asked after the grab, which has made the picker paint itself.
    ASSERT_FALSE(m_picker.Drawn().isNull());
    for (const QPoint border : {QPoint(0, 50), QPoint(195, 50), QPoint(80, 0), QPoint(80, 103)})
        Mouse(m_picker, QEvent::MouseButtonPress, border, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_picked.empty());
    // The first and the last point are the outermost corners inside the frame. The expected colour
    // is read from the rendered image, so the test repeats no formula of the spectrum.
    const QPoint points[] = {{1, 1}, {40, 30}, {150, 60}, {100, 100}, {194, 102}};
    for (const QPoint at : points) {
        Mouse(m_picker, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        ASSERT_FALSE(m_picked.empty());
        EXPECT_EQ(m_picked.back(), ColorRefOf(QColor(image.pixel(at)))) << at.x() << "," << at.y();
    }
    // A drag tells the colours on its way; a move without the button tells nothing.
    const size_t before = m_picked.size();
    // The left button counts as held, which makes this a drag and adds one colour; the next move
    // holds nothing and adds none.
    Mouse(m_picker, QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton);
    Mouse(m_picker, QEvent::MouseMove, {61, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(m_picked.size(), before + 1);
    // The spectrum runs from dark at the top to black-to-white at the bottom.
    EXPECT_LT(qGray(image.pixel(2, 102)), 8);
    EXPECT_GT(qGray(image.pixel(193, 102)), 247);
    EXPECT_LT(qGray(image.pixel(100, 2)), qGray(image.pixel(100, 60)));
}

TEST_F(ColorPickerTest, DisabledControlsShowTheFaceInTheirFrames) {
    CColorSel swatch(&m_host);
    swatch.setGeometry(10, 130, 60, 20);
    swatch.SetColor(RGB(0, 128, 0));
    swatch.show();
    QApplication::processEvents();
    const QRgb highlight = QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb();
    const QRgb shadow = QColorOf(GetSysColor(COLOR_BTNSHADOW)).rgb();
    QImage image = Pixels(swatch);
    EXPECT_EQ(image.pixel(30, 10), qRgb(0, 128, 0));
    // Disabling swaps the frame: the left edge goes from highlight to shadow and the right edge,
    // column 59 of 60, from shadow to highlight.
    EXPECT_EQ(image.pixel(0, 10), highlight);
    EXPECT_EQ(image.pixel(59, 10), shadow);
    swatch.setEnabled(false);
    m_picker.setEnabled(false);
    QApplication::processEvents();
    image = Pixels(swatch);
    EXPECT_EQ(image.pixel(30, 10), Face());
    EXPECT_EQ(image.pixel(0, 10), shadow);
    EXPECT_EQ(image.pixel(59, 10), highlight);
    image = Pixels(m_picker);
    EXPECT_EQ(image.pixel(100, 50), Face());
    EXPECT_EQ(image.pixel(0, 50), shadow);
    // Qt does not hand mouse presses to a disabled widget, so no colour may be reported.
    Mouse(m_picker, QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_picked.empty());
}

TEST_F(ColorPickerTest, TheBrushButtonTurnsOnClicksAndIgnoresModesAboveOne) {
    CBtnModeSelector button(&m_host);
    button.setGeometry(10, 130, 30, 24);
    button.show();
    std::vector<int> seen;
    // The mode is read inside the handler, so the list also proves that the button has turned
    // before its listeners hear of the click.
    QObject::connect(&button, &QPushButton::clicked, [&] { seen.push_back(button.GetMode()); });
    QApplication::processEvents();
    EXPECT_EQ(button.GetMode(), 1);
    const QImage large = button.icon().pixmap(16, 15).toImage().convertToFormat(QImage::Format_RGB32);
    // The large square, on the face where the picture was light grey.
    EXPECT_EQ(large.pixel(3, 2), qRgb(0, 0, 0));
    EXPECT_EQ(large.pixel(0, 0), Face());
    button.click();
    button.click();
    button.click();
    // It starts at 1 and three clicks give 0, 1, 0, which leaves the small brush for the checks
    // below.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
    const QImage small = button.icon().pixmap(16, 15).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(small.pixel(3, 2), Face());
    EXPECT_EQ(small.pixel(7, 6), qRgb(0, 0, 0));
    // The key changes when an icon is replaced, so an equal key later means that the ignored mode
    // did not touch the picture.
    const qint64 picture = button.icon().cacheKey();
    button.SetMode(2);
    EXPECT_EQ(button.GetMode(), 0);
    EXPECT_EQ(button.icon().cacheKey(), picture);
    button.SetMode(1);
    EXPECT_EQ(button.GetMode(), 1);
}
