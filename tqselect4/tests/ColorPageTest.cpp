#include "SimilarityPageFixture.h"

#include "SelColor.h"
#include "TQGUIWinDefs.h"
#include "pages/PPSelColor.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

// The sketch and colour page inside the master: its fresh state, the two colour triples
// following each other, what each mode stores, the stored bytes and damaged features.
class ColorPageTest : public SimilarityPageTest {
protected:
    using P = CPPSelColor;
    static inline const QString Color = QStringLiteral("TQSELColor");

    void SetUp() override {
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(Color, &CPPSelColor::Make);
        MakeShowing(Color);
    }
    CPPSelColor& Page() { return PageOf<CPPSelColor>(); }
    QRadioButton& Radio(uint32_t id) { return Control<QRadioButton>(Page(), id); }
    SSelColor Stored() { return StoredRecord<SSelColor>(Color); }
    // The six numbers' spins and bars.
    std::array<int32_t, 6> Spins() {
        std::array<int32_t, 6> positions{};
        for (int i = 0; i < P::NumberCount; ++i)
            positions[size_t(i)] = Page().Spin(P::ENumber(i)).GetPos32();
        return positions;
    }
    std::array<int32_t, 6> Bars() {
        std::array<int32_t, 6> positions{};
        for (int i = 0; i < P::NumberCount; ++i)
            positions[size_t(i)] = Page().Bar(P::ENumber(i)).GetPos();
        return positions;
    }
    void Type(P::ENumber number, int value) {
        Page().Spin(number).Edit()->setText(QString::number(value));
        QApplication::processEvents();
    }
    // A left click in the middle of a cell of a colour display.
    void PaintCell(CColorDisplay& display, int column, int row) {
        const QSize cell = display.Grid().CellSize();
        QTest::mouseClick(&display, Qt::LeftButton, {},
                          QPoint(column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2));
        QApplication::processEvents();
    }
    // The own part of a "TQSELColor" feature as its layout has it: version 16, "SDC",
    // mode, tolerance, the length 1600 and the 400 entries.
    static QByteArray OwnPart(int32_t mode, int32_t tolerance, const QByteArray& entries) {
        return QByteArray::fromHex("1000") + Text("SDC") + Int(mode) + Int(tolerance) + Int(1600) + entries;
    }
    static QByteArray Entries(const char* hex) {
        QByteArray entries;
        for (int i = 0; i < 400; ++i)
            entries += QByteArray::fromHex(hex);
        return entries;
    }
};

TEST_F(ColorPageTest, AFreshPageShowsAnEmptyDistributionInWhiteWithTheLargeBrush) {
    EXPECT_EQ(Page().GetTitle(), u"Sketch and Color"_qs);
    EXPECT_TRUE(Radio(P::DistributionId).isChecked());
    EXPECT_FALSE(Radio(P::OverallId).isChecked());
    EXPECT_EQ(Control<QSlider>(Page(), P::ToleranceId).value(), 25);
    EXPECT_EQ(Control<QSlider>(Page(), P::ToleranceId).tickInterval(), 5);
    EXPECT_EQ(Page().SegmentGrid().BrushSize(), 1);
    EXPECT_EQ(Page().SegmentGrid().Grid().Columns(), 20);
    EXPECT_EQ(Page().SegmentGrid().Grid().Rows(), 20);
    EXPECT_EQ(Page().PercentageBar().Grid().Rows(), 1);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(&Page().SegmentGrid()), P::GridId);
    EXPECT_EQ(Page().SegmentGrid().windowTitle(), u"Segments"_qs);
    EXPECT_EQ(Page().Swatch().Color(), RGB(255, 255, 255));
    EXPECT_EQ(Page().SegmentGrid().CurrentColor(), RGB(255, 255, 255));
    EXPECT_EQ(Spins(), (std::array<int32_t, 6>{255, 255, 255, 0, 0, 100}));
    EXPECT_EQ(Page().Spin(P::Hue).GetAccel().size(), 2u);
    CColorDisplay::Cells cells{};
    Page().SegmentGrid().GetCells(cells);
    for (size_t entry = 0; entry < 400; ++entry)
        EXPECT_EQ(cells[4 * entry + 3], 0) << entry;
}

TEST_F(ColorPageTest, HSVEntriesSetTheRGBSpinsButNotTheirBarsAndPickedColoursMoveBoth) {
    Enable();
    Type(P::Hue, 120);
    Type(P::Saturation, 100);
    Type(P::Value, 100);
    EXPECT_EQ(Spins(), (std::array<int32_t, 6>{0, 255, 0, 120, 100, 100}));
    const std::array<int32_t, 6> bars = Bars();
    EXPECT_EQ(bars[P::Red], 255);
    EXPECT_EQ(bars[P::Blue], 255);
    EXPECT_EQ(bars[P::Hue], 120);
    EXPECT_EQ(Page().Swatch().Color(), RGB(0, 255, 0));
    EXPECT_EQ(Page().PercentageBar().CurrentColor(), RGB(0, 255, 0));

    // A pick, as the spectrum tells it: the RGB spins and bars, then HSV follow.
    Page().OnColorPicked(RGB(255, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(Spins(), (std::array<int32_t, 6>{255, 0, 0, 0, 100, 100}));
    EXPECT_EQ(Bars()[P::Red], 255);
    EXPECT_EQ(Bars()[P::Green], 0);
    EXPECT_EQ(Page().SegmentGrid().CurrentColor(), RGB(255, 0, 0));
    // A click on the picker itself reaches the page the same way.
    const QImage drawn = Page().Picker().Drawn();
    const QPoint at(drawn.width() / 3, drawn.height() / 2);
    QTest::mouseClick(&Page().Picker(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    const QColor picked(drawn.pixel(at));
    EXPECT_EQ(Spins()[P::Red], picked.red());
    EXPECT_EQ(Spins()[P::Green], picked.green());
    EXPECT_EQ(Bars()[P::Blue], picked.blue());
    EXPECT_EQ(Page().Swatch().Color(), ColorRefOf(picked));
    // A typed red moves its bar and the current colour.
    Type(P::Red, 10);
    EXPECT_EQ(Bars()[P::Red], 10);
    EXPECT_EQ(GetRValue(Page().Swatch().Color()), 10);
}

TEST_F(ColorPageTest, EachModeStoresItsDisplayAndResetEmptiesOnlyTheGrid) {
    Enable();
    Page().OnColorPicked(RGB(0, 0, 255));
    PaintCell(Page().SegmentGrid(), 3, 5);
    SSelColor stored = Stored();
    EXPECT_EQ(stored.Mode, 0);
    EXPECT_EQ(stored.Tolerance, 25);
    // The large brush paints columns 2 to 4 and rows 4 to 6.
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            EXPECT_EQ(stored.Grid[size_t(4 * (c * 20 + r) + 3)], c >= 2 && c <= 4 && r >= 4 && r <= 6 ? 255 : 0);
    EXPECT_EQ(stored.Grid[4 * 65 + 2], 255);
    EXPECT_EQ(stored.Grid[4 * 65], 0);
    EXPECT_FALSE(stored.NeedsOriginals);

    // The bar in overall mode writes entries 0, 20, ... 380; the grid's stay as stored.
    Click(Radio(P::OverallId));
    Page().OnColorPicked(RGB(0, 255, 0));
    PaintCell(Page().PercentageBar(), 7, 0);
    Control<QSlider>(Page(), P::ToleranceId).setValue(60);
    stored = Stored();
    EXPECT_EQ(stored.Mode, 1);
    EXPECT_EQ(stored.Tolerance, 60);
    for (int c = 0; c < 20; ++c) {
        // The bar keeps the small brush it was made with.
        EXPECT_EQ(stored.Grid[size_t(4 * c * 20 + 3)], c == 7 ? 255 : 0) << c;
        EXPECT_EQ(stored.Grid[size_t(4 * (c * 20 + 5) + 3)], c >= 2 && c <= 4 ? 255 : 0) << c;
    }
    EXPECT_EQ(stored.Grid[4 * 140 + 1], 255);

    Click(Radio(P::DistributionId));
    Click(Control<QPushButton>(Page(), P::ResetId));
    CColorDisplay::Cells cells{};
    Page().SegmentGrid().GetCells(cells);
    EXPECT_EQ(cells[4 * 65 + 3], 0);
    EXPECT_TRUE(Page().PercentageBar().IsPainted(7, 0));
}

TEST_F(ColorPageTest, TheInteractiveFlagIsStoredWhetherOrNotThePageIsActive) {
    struct Case {
        bool active;
        bool interactive;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << c.active << c.interactive);
        m_master->LoadSelector(CTQSelector());
        if (c.active)
            Enable();
        Control<QCheckBox>(Page(), P::InteractiveId).setChecked(c.interactive);
        // The master stores active pages alone; the exchange runs on every page.
        ASSERT_TRUE(Page().UpdateData(true));
        CTQSelector out;
        ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
        EXPECT_FALSE(Page().NeedsOriginals());
        EXPECT_EQ(Page().IsInterActive(), c.interactive);
        if (c.active) {
            CTQMemFile file;
            ASSERT_TRUE(out.GetFeature(Color, file));
            file.Seek(0, CTQFile::SeekBegin);
            SSelColor record;
            record.Load(&file, true);
            EXPECT_EQ(record.InterActive, c.interactive);
        }
    }
}

TEST_F(ColorPageTest, TheStoredFeatureIsTheLayoutByteForByte) {
    Enable();
    // The grid writes each of its cells: an empty one in the grid's empty grey.
    EXPECT_EQ(StoredBytes(Color), Common(true, false, 0) + OwnPart(0, 25, Entries("e1e1e100")));
    // One small-brush cell at column 3, row 5 changes entry 65 alone.
    Click(Control<CBtnModeSelector>(Page(), P::BrushId));
    ASSERT_EQ(Page().SegmentGrid().BrushSize(), 0);
    Page().OnColorPicked(RGB(1, 2, 3));
    PaintCell(Page().SegmentGrid(), 3, 5);
    QByteArray entries = Entries("e1e1e100");
    entries.replace(4 * 65, 4, QByteArray::fromHex("010203ff"));
    EXPECT_EQ(StoredBytes(Color), Common(true, false, 0) + OwnPart(0, 25, entries));
    // The stored feature loads back into the same controls.
    LoadRecord(Color, Stored());
    EXPECT_TRUE(Page().SegmentGrid().IsPainted(3, 5));
    EXPECT_EQ(Page().SegmentGrid().CellColor(3, 5), RGB(1, 2, 3));
    EXPECT_FALSE(Page().SegmentGrid().IsPainted(3, 6));
}

TEST_F(ColorPageTest, DamagedFeaturesLoadThroughThePageToAResultCode) {
    SSelColor record;
    record.Reset();
    record.Mode = 1;
    record.Grid[3] = 255;
    LoadDamaged(Color, Valid(record), Match, {CommonSize(), CommonSize() + 12, CommonSize() + 20});
}

TEST_F(ColorPageTest, TheBarStoredInOverallModeKeepsTheRecordsOtherEntries) {
    Enable();
    Click(Radio(P::OverallId));
    QByteArray entries = Entries("ffffff00");
    for (int c = 0; c < 20; ++c)
        entries.replace(4 * 20 * c, 4, QByteArray::fromHex("e1e1e100"));
    EXPECT_EQ(StoredBytes(Color), Common(true, false, 0) + OwnPart(1, 25, entries));
}
