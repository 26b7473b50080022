/*
 * Drives the file size and the dimensions page side by side in one master, because a page's range
 * is checked when it is left for the other. Input goes in through edits, bars and mode buttons and
 * is read back from the controls, from the message boxes in m_boxes, or from the stored record and
 * its bytes. Both makers are registered before the first page is shown. The pages start inactive
 * here, so tests that click or type call Enable first.
 */
#include "SimilarityPageFixture.h"

#include "SelDimensions.h"
#include "SelFileSize.h"
#include "pages/PPSelDimensions.h"
#include "pages/PPSelFileSize.h"

#include <QLineEdit>
#include <QRadioButton>
#include <string>

// The file size and dimensions pages inside the master: defaults, the refused ranges and
// where the focus goes, edits and bars in step, enabling by mode, what asks for the
// originals, and the stored bytes.
class NumberPagesTest : public SimilarityPageTest {
protected:
    static inline const QString Dimensions = QStringLiteral("TQSELDimensions");
    using S = CPPSelFileSize;
    using D = CPPSelDimensions;

    void SetUp() override {
        SimilarityPageTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a half-made fixture.
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(FileSize, &CPPSelFileSize::Make);
        CSelPageTable::SetMaker(Dimensions, &CPPSelDimensions::Make);
        MakeShowing(FileSize);
    }
    CPPSelFileSize& Size() { return PageOf<CPPSelFileSize>(); }
    CPPSelDimensions& Sides() { return PageOf<CPPSelDimensions>(); }
    QLineEdit& Edit(QWidget& page, uint32_t id) { return Control<QLineEdit>(page, id); }
    // The old text is selected so that the keys replace it. They arrive one by one, so the page
    // also handles the partial numbers: 500 passes through 5 and 50.
    static void Type(QLineEdit& edit, const QString& text) {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, text);
    }
    // What a reset shows in the numbers of both pages.
    void ExpectDefaultNumbers(const std::string& what) {
        // A number is shown by an edit, a bar and for some also a spin; all of them are read, as
        // one that was not updated would still show the earlier value.
        EXPECT_EQ(Size().DeviationSpin().GetPos32(), 10) << what;
        EXPECT_EQ(Edit(Size(), S::DeviationEditId).text(), u"10"_qs) << what;
        EXPECT_EQ(Size().Bar(S::DeviationBarId).GetPos(), 10) << what;
        EXPECT_EQ(Edit(Size(), S::MinimumEditId).text(), u"0"_qs) << what;
        EXPECT_EQ(Size().Bar(S::MinimumBarId).GetPos(), 0) << what;
        EXPECT_EQ(Edit(Size(), S::MaximumEditId).text(), u"104857600"_qs) << what;
        EXPECT_EQ(Size().Bar(S::MaximumBarId).GetPos(), 104857600) << what;
        const std::pair<D::ENumber, int32_t> numbers[] = {
            {D::Deviation, 1000}, {D::MinWidth, 0}, {D::MaxWidth, 32767}, {D::MinHeight, 0}, {D::MaxHeight, 32767}};
        for (const auto& [number, value] : numbers) {
            EXPECT_EQ(Sides().Spin(number).GetPos32(), value) << what << " " << number;
            EXPECT_EQ(Sides().Bar(number).GetPos(), value) << what << " " << number;
            EXPECT_EQ(Edit(Sides(), D::Ids[number].edit).text(), QString::number(value)) << what << " " << number;
        }
    }
    // Leaving the shown page for the other one; false when the page refused.
    bool Leave(const QString& from, const QString& to) {
        // A refused change leaves the tree's current item on the page that refused, so its title
        // tells the outcome without looking at a message box.
        Show(to);
        return m_master->Tree().currentItem()->text(0) != TitleOf(from);
    }
};

TEST_F(NumberPagesTest, FreshPagesShowTheirDefaults) {
    EXPECT_TRUE(Control<QRadioButton>(Size(), S::RelativeId).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Sides(), D::RelativeId).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Sides(), D::AnyOrientationId).isChecked());
    EXPECT_EQ(Control<QComboBox>(Sides(), D::AxesId).currentIndex(), 0);
    ExpectDefaultNumbers("fresh");
    EXPECT_EQ(Sides().GetTitle(), u"Dimensions"_qs);
    EXPECT_EQ(Size().GetTitle(), u"File Size"_qs);
}

TEST_F(NumberPagesTest, AnAbsoluteSizeRangeBelowItsMinimumIsRefusedOnlyInTheAbsoluteMode) {
    Enable();
    Click(Control<QRadioButton>(Size(), S::AbsoluteId));
    Type(Edit(Size(), S::MinimumEditId), u"500"_qs);
    Type(Edit(Size(), S::MaximumEditId), u"100"_qs);
    EXPECT_EQ(Size().Bar(S::MinimumBarId).GetPos(), 500);
    EXPECT_EQ(Size().Bar(S::MaximumBarId).GetPos(), 100);
    // Relative: the range is not looked at.
    Click(Control<QRadioButton>(Size(), S::RelativeId));
    EXPECT_TRUE(Leave(FileSize, Dimensions));
    EXPECT_TRUE(m_boxes.empty());
    Show(FileSize);
    // The edits kept 500 and 100 through the relative mode, so going back to the absolute mode is
    // enough for the refusal.
    Click(Control<QRadioButton>(Size(), S::AbsoluteId));
    EXPECT_FALSE(Leave(FileSize, Dimensions));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].helpId, 14001u);
    EXPECT_EQ(m_boxes[0].text, u"Check your file size settings.\nThe minimum size is larger than the maximum size."_qs);
    EXPECT_EQ(Size().ErrorControl(), &Edit(Size(), S::MinimumEditId));
    EXPECT_EQ(m_host->focusWidget(), &Edit(Size(), S::MinimumEditId));
}

TEST_F(NumberPagesTest, AWidthRangeIsCheckedBeforeTheHeightAndRefusedOnItsFromEdit) {
    Show(Dimensions);
    Enable();
    Click(Control<QRadioButton>(Sides(), D::AbsoluteId));
    Type(Edit(Sides(), D::Ids[D::MinWidth].edit), u"800"_qs);
    Type(Edit(Sides(), D::Ids[D::MaxWidth].edit), u"600"_qs);
    Type(Edit(Sides(), D::Ids[D::MinHeight].edit), u"900"_qs);
    Type(Edit(Sides(), D::Ids[D::MaxHeight].edit), u"100"_qs);
    struct Step {
        D::ENumber from;
        uint32_t boxes;
    };
    // Width 800 to 600 and height 900 to 100 are both reversed, but one attempt reports one range.
    // The first is refused for the width; 900 as its upper end then makes 800 to 900, and the
    // second is refused for the height. The count of boxes runs on, hence 1 and 2.
    for (const Step step : {Step{D::MinWidth, 1}, Step{D::MinHeight, 2}}) {
        SCOPED_TRACE(step.from);
        EXPECT_FALSE(Leave(Dimensions, FileSize));
        ASSERT_EQ(m_boxes.size(), step.boxes);
        EXPECT_EQ(m_boxes.back().helpId, 14000u);
        EXPECT_EQ(m_boxes.back().text, u"The 'From' value must be less than or equal to the 'To' value"_qs);
        EXPECT_EQ(Sides().ErrorControl(), &Edit(Sides(), D::Ids[step.from].edit));
        // The focus is expected on the spin, while ErrorControl names the edit; on the file size
        // page both are the minimum's edit.
        EXPECT_EQ(m_host->focusWidget(), &Sides().Spin(step.from));
        // The width is corrected; then the height is the one refused.
        Type(Edit(Sides(), D::Ids[D::MaxWidth].edit), u"900"_qs);
    }
    Type(Edit(Sides(), D::Ids[D::MaxHeight].edit), u"1200"_qs);
    EXPECT_TRUE(Leave(Dimensions, FileSize));
    EXPECT_EQ(m_boxes.size(), 2u);
}

TEST_F(NumberPagesTest, EditsMoveTheirBarsHeldInRangeAndBarsWriteTheirEdits) {
    Show(Dimensions);
    Enable();
    Click(Control<QRadioButton>(Sides(), D::AbsoluteId));
    QLineEdit& width = Edit(Sides(), D::Ids[D::MaxWidth].edit);
    Type(width, u"50000"_qs);
    EXPECT_EQ(Sides().Bar(D::MaxWidth).GetPos(), 32767);
    EXPECT_EQ(Sides().Spin(D::MaxWidth).GetPos32(), 32767);
    CSliderBtn& bar = Sides().Bar(D::MinHeight);
    // The drag is sent straight to the bar: a press at its left end, then a move to half its width
    // with the button still down. The position depends on the bar's width in pixels, so edit and
    // spin are compared with GetPos, and half of 32767, about 16383, only has to pass 16000.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 2), bar.mapToGlobal(QPointF(0, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(bar.width() / 2, 2), bar.mapToGlobal(QPointF(bar.width() / 2, 2)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_EQ(Edit(Sides(), D::Ids[D::MinHeight].edit).text(), QString::number(bar.GetPos()));
    EXPECT_EQ(Sides().Spin(D::MinHeight).GetPos32(), bar.GetPos());
    EXPECT_GT(bar.GetPos(), 16000);

    Show(FileSize);
    Enable();
    Click(Control<QRadioButton>(Size(), S::AbsoluteId));
    Type(Edit(Size(), S::MaximumEditId), u"abc"_qs);
    // Text without a number puts the maximum at 1, not at the 0 the minimum may have.
    EXPECT_EQ(Size().Bar(S::MaximumBarId).GetPos(), 1);
}

TEST_F(NumberPagesTest, ControlsFollowTheModeAndOnlyTheRelativeModeAsksForOriginals) {
    struct Case {
        bool dimensions;
        bool relative;
        uint32_t orientation;
    };
    for (const Case c : {Case{false, true, 0}, Case{false, false, 0}, Case{true, true, D::AnyOrientationId},
                         Case{true, false, D::SameOrientationId}, Case{true, false, D::PortraitId}}) {
        SCOPED_TRACE(testing::Message() << c.dimensions << c.relative << c.orientation);
        CPPSelBase& page = c.dimensions ? static_cast<CPPSelBase&>(Sides()) : static_cast<CPPSelBase&>(Size());
        Show(c.dimensions ? Dimensions : FileSize);
        if (!page.IsActive())
            Enable();
        Click(Control<QRadioButton>(page, c.dimensions ? (c.relative ? D::RelativeId : D::AbsoluteId)
                                                       : (c.relative ? S::RelativeId : S::AbsoluteId)));
        std::vector<std::pair<uint32_t, bool>> expected;
        if (c.dimensions) {
            Click(Control<QRadioButton>(page, c.orientation));
            expected.push_back({D::AxesId, c.relative});
            // The comparison opens the deviation in the relative mode and the ranges in the
            // absolute one: relative with MinWidth is true == false, so closed; absolute with
            // MinWidth is false == false, so open.
            for (size_t i = 0; i < D::Ids.size(); ++i)
                for (const uint32_t id : {D::Ids[i].edit, D::Ids[i].spin, D::Ids[i].bar})
                    expected.push_back({id, c.relative == (i == D::Deviation)});
            for (const uint32_t id : {D::AnyOrientationId, D::SameOrientationId, D::LandscapeId, D::PortraitId})
                expected.push_back({id, true});
        } else {
            for (const uint32_t id : {S::DeviationEditId, S::DeviationSpinId, S::DeviationBarId})
                expected.push_back({id, c.relative});
            for (const uint32_t id : {S::MinimumEditId, S::MinimumBarId, S::MaximumEditId, S::MaximumBarId})
                expected.push_back({id, !c.relative});
        }
        for (const auto& [id, enabled] : expected)
            EXPECT_EQ(Control<QWidget>(page, id).isEnabled(), enabled) << id;
        if (c.dimensions) {
            const SSelDimensions stored = StoredRecord<SSelDimensions>(Dimensions);
            EXPECT_EQ(stored.NeedsOriginals, c.relative);
            EXPECT_EQ(stored.Mode, c.relative ? 0 : 1);
            // The stored values are 0 for any, 1 for the same and 3 for portrait; 2 is landscape,
            // which the load test below uses.
            EXPECT_EQ(stored.Orientation, c.orientation == D::AnyOrientationId ? 0 : c.orientation == D::SameOrientationId ? 1 : 3);
        } else {
            const SSelFileSize stored = StoredRecord<SSelFileSize>(FileSize);
            EXPECT_EQ(stored.NeedsOriginals, c.relative);
            EXPECT_EQ(stored.Mode, c.relative ? 0 : 1);
        }
    }
}

TEST_F(NumberPagesTest, StoredValuesComeBackAndFreshPagesWriteTheHandWrittenBytes) {
    Enable();
    // Version 16 as two bytes, low byte first, the tag, then the numbers with the maximum first
    // and the deviation of 10 third.
    EXPECT_EQ(StoredBytes(FileSize).toHex(), (Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SFS") +
                                              Int(104857600) + Int(0) + Int(10) + Int(0))
                                                 .toHex());
    Show(Dimensions);
    Enable();
    // The deviation comes first here, then two ranges with the maximum ahead of the minimum; the
    // last three zeros are the mode, the orientation and the sides.
    EXPECT_EQ(StoredBytes(Dimensions).toHex(),
              (Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SDM") + Int(1000) + Int(32767) + Int(0) +
               Int(32767) + Int(0) + Int(0) + Int(0) + Int(0))
                  .toHex());

    SSelDimensions record;
    record.Reset();
    record.Tolerance = 25;
    record.MaxHeight = 480;
    record.MinHeight = 240;
    // Above the limit of 32767, where the page holds it, so this is the one number that comes back
    // changed.
    record.MaxWidth = 40000;
    record.MinWidth = 320;
    record.Mode = 1;
    record.Orientation = 2;
    record.Sides = 2;
    LoadRecord(Dimensions, record);
    EXPECT_TRUE(Control<QRadioButton>(Sides(), D::LandscapeId).isChecked());
    EXPECT_EQ(Control<QComboBox>(Sides(), D::AxesId).currentIndex(), 2);
    const SSelDimensions stored = StoredRecord<SSelDimensions>(Dimensions);
    EXPECT_EQ(stored.Tolerance, 25);
    EXPECT_EQ(stored.MaxHeight, 480);
    EXPECT_EQ(stored.MinHeight, 240);
    EXPECT_EQ(stored.MaxWidth, 32767);
    EXPECT_EQ(stored.MinWidth, 320);
    EXPECT_EQ(stored.Mode, 1);
    EXPECT_EQ(stored.Orientation, 2);
    EXPECT_EQ(stored.Sides, 2);
    EXPECT_FALSE(stored.NeedsOriginals);
}

// A load that stops inside the record after one that showed other numbers: the numbers
// are the defaults a reset shows, nothing of the earlier load.
TEST_F(NumberPagesTest, AStoppedLoadShowsTheDefaultNumbersNotTheEarlierOnes) {
    // The numbers set here differ from their defaults, so a value left over from the earlier load
    // would show.
    SSelFileSize size;
    size.Reset();
    size.Tolerance = 30;
    size.MinSizeKB = 100;
    size.MaxSizeKB = 200;
    SSelDimensions sides;
    sides.Reset();
    sides.Tolerance = 25;
    sides.MinWidth = 320;
    sides.MaxWidth = 640;
    sides.MinHeight = 240;
    sides.MaxHeight = 480;
    // The own tag's length starts at this offset. The first cut ends just ahead of that length,
    // the second after it and one of the three two-byte letters, 4 + 2 = 6.
    const qsizetype own = CommonSize() + 2 + 4;
    const struct {
        QString key;
        QByteArray valid;
    } cases[] = {{FileSize, Valid(size)}, {Dimensions, Valid(sides)}};
    for (const auto& c : cases) {
        for (const qsizetype cut : {own - 1, own + 6}) {
            // The whole feature is loaded anew before each cut one; otherwise the second cut would
            // start from numbers already reset and prove nothing.
            ASSERT_EQ(m_master->LoadSelector(SelectorWith(c.key, c.valid)), TQErr::Ok);
            const std::string what = c.key.toStdString() + " cut " + std::to_string(cut);
            EXPECT_NE(m_master->LoadSelector(SelectorWith(c.key, c.valid.left(cut))), TQErr::Ok) << what;
            ExpectDefaultNumbers(what);
        }
    }
}

TEST_F(NumberPagesTest, DamagedSizeAndDimensionsFeaturesEndWithACode) {
    SSelFileSize size;
    size.Reset();
    size.Mode = 1;
    size.MinSizeKB = 100;
    // The common tag's length, the own tag's length, the maximum.
    LoadDamaged(FileSize, Valid(size), Dimensions, {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 6});
    SSelDimensions sides;
    sides.Reset();
    sides.Mode = 1;
    sides.Orientation = 3;
    // The third offset passes the length and three letters, 4 + 6 bytes, as for the file size, but
    // the number there is the deviation, not the maximum.
    LoadDamaged(Dimensions, Valid(sides), FileSize, {2 + 4, CommonSize() + 2 + 4, CommonSize() + 2 + 4 + 4 + 6});
}
