#include "SimilarityPageFixture.h"

#include "SelMatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

// The general matching page inside the master: its defaults, what each method stores,
// the enabling rules and the stored bytes.
class PPSelMatchTest : public SimilarityPageTest {
protected:
    using P = CPPSelMatch;
    void SetUp() override {
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(Match);
    }
    CPPSelMatch& Page() { return PageOf<CPPSelMatch>(); }
    QRadioButton& Radio(uint32_t id) { return Control<QRadioButton>(Page(), id); }
    QCheckBox& Box(uint32_t id) { return Control<QCheckBox>(Page(), id); }
    QSlider& Slider(uint32_t id) { return Control<QSlider>(Page(), id); }
    SSelMatch Stored() { return StoredRecord<SSelMatch>(Match); }
};

TEST_F(PPSelMatchTest, AFreshPageShowsColorAndShapeQuickWithItsWeightsAndBoxesOff) {
    EXPECT_FALSE(Page().IsActive());
    EXPECT_TRUE(Radio(P::ColorAndShapeId).isChecked());
    EXPECT_FALSE(Radio(P::DuplicateFinderId).isChecked());
    EXPECT_FALSE(Radio(P::ColorSimilarityId).isChecked());
    EXPECT_TRUE(Radio(P::QuickMatchId).isChecked());
    EXPECT_FALSE(Radio(P::FuzzyMatchId).isChecked());
    EXPECT_EQ(Slider(P::ShapeSliderId).value(), 30);
    EXPECT_EQ(Slider(P::ColorSliderId).value(), 25);
    EXPECT_EQ(Slider(P::ShapeSliderId).minimum(), 1);
    EXPECT_EQ(Slider(P::ShapeSliderId).maximum(), 100);
    EXPECT_EQ(Slider(P::ColorSliderId).tickInterval(), 5);
    for (const uint32_t id : {P::CenterId, P::MirroredId, P::ShortcutId})
        EXPECT_FALSE(Box(id).isChecked()) << id;
    EXPECT_EQ(Page().GetTitle(), u"General Matching"_qs);
    EXPECT_EQ(Radio(P::DuplicateFinderId).toolTip(), u"Duplicate Finder"_qs);
    EXPECT_EQ(Slider(P::ColorSliderId).toolTip(), u"Importance of color"_qs);
}

TEST_F(PPSelMatchTest, EachMethodStoresItsNumbersAndAlwaysAsksForOriginals) {
    struct Case {
        uint32_t method;
        bool fuzzyAndBoxes;
        int32_t algorithm;
        int32_t shape;
        int32_t color;
    };
    // Methods without weights store the sliders' minimum, not the defaults.
    const Case cases[] = {
        {P::DuplicateFinderId, false, 0, 1, 1},
        {P::ColorSimilarityId, false, 1, 1, 1},
        {P::ColorAndShapeId, false, 2, 40, 60},
        {P::ColorAndShapeId, true, 2, 40, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.fuzzyAndBoxes);
        // A loaded method without weights shows both sliders at their minimum.
        SSelMatch record;
        record.Reset();
        record.Algorithm = c.algorithm;
        LoadRecord(Match, record);
        ASSERT_TRUE(Page().IsActive());
        ASSERT_TRUE(Radio(c.method).isChecked());
        if (c.method == P::ColorAndShapeId) {
            Slider(P::ShapeSliderId).setValue(40);
            Slider(P::ColorSliderId).setValue(60);
        }
        if (c.fuzzyAndBoxes) {
            Click(Radio(P::FuzzyMatchId));
            for (const uint32_t id : {P::CenterId, P::MirroredId, P::ShortcutId})
                Click(Box(id));
        }
        const SSelMatch stored = Stored();
        EXPECT_TRUE(stored.Active);
        EXPECT_TRUE(stored.NeedsOriginals);
        EXPECT_EQ(stored.Algorithm, c.algorithm);
        EXPECT_EQ(stored.IntensityWeight, c.shape);
        EXPECT_EQ(stored.ColorWeight, c.color);
        EXPECT_EQ(stored.ShapeMode, c.fuzzyAndBoxes ? 1 : 0);
        EXPECT_EQ(stored.Weighting, c.fuzzyAndBoxes ? 1 : 0);
        EXPECT_EQ(stored.FindMirrored, c.fuzzyAndBoxes ? 1 : 0);
        EXPECT_EQ(stored.HalfSampling, c.fuzzyAndBoxes ? 1 : 0);
    }
}

TEST_F(PPSelMatchTest, AStoredDuplicateSearchSwitchedToColorAndShapeShowsBothSlidersAtOne) {
    SSelMatch record;
    record.Reset();
    record.Algorithm = 0;
    LoadRecord(Match, record);
    EXPECT_TRUE(Radio(P::DuplicateFinderId).isChecked());
    const SSelMatch stored = Stored();
    EXPECT_EQ(stored.IntensityWeight, 1);
    EXPECT_EQ(stored.ColorWeight, 1);
    LoadRecord(Match, stored);
    Click(Radio(P::ColorAndShapeId));
    EXPECT_EQ(Slider(P::ShapeSliderId).value(), 1);
    EXPECT_EQ(Slider(P::ColorSliderId).value(), 1);
}

TEST_F(PPSelMatchTest, UnknownMethodsShowTheDuplicateFinderAndStoreZeroAndTheMaskWeightStoresOne) {
    for (const int32_t algorithm : {7, -1, 3}) {
        SCOPED_TRACE(algorithm);
        SSelMatch record;
        record.Reset();
        record.Algorithm = algorithm;
        record.Weighting = 3;
        LoadRecord(Match, record);
        EXPECT_TRUE(Radio(P::DuplicateFinderId).isChecked());
        EXPECT_FALSE(Radio(P::ColorAndShapeId).isChecked());
        EXPECT_TRUE(Box(P::CenterId).isChecked());
        const SSelMatch stored = Stored();
        EXPECT_EQ(stored.Algorithm, 0);
        EXPECT_EQ(stored.Weighting, 1);
    }
}

TEST_F(PPSelMatchTest, ControlsFollowTheMethodAndAnInactivePageDisablesEveryOne) {
    const uint32_t shapeOnly[] = {P::QuickMatchId, P::FuzzyMatchId, P::ShapeSliderId, P::ColorSliderId,
                                  P::ShapeLabelId, P::ColorLabelId, P::CenterId, P::ShortcutId};
    struct Case {
        uint32_t method;
        bool shapeControls;
        bool mirrored;
    };
    const Case cases[] = {{P::DuplicateFinderId, false, true},
                          {P::ColorSimilarityId, false, false},
                          {P::ColorAndShapeId, true, true}};
    Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Click(Radio(c.method));
        for (const uint32_t id : shapeOnly)
            EXPECT_EQ(Control<QWidget>(Page(), id).isEnabled(), c.shapeControls) << id;
        EXPECT_EQ(Box(P::MirroredId).isEnabled(), c.mirrored);
        for (const uint32_t id : {P::DuplicateFinderId, P::ColorSimilarityId, P::ColorAndShapeId})
            EXPECT_TRUE(Radio(id).isEnabled());
    }
    Enable();
    ASSERT_FALSE(Page().IsActive());
    QTest::mouseClick(&Radio(P::ColorAndShapeId), Qt::LeftButton);
    QApplication::processEvents();
    for (QWidget* child : Page().findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled()) << CTQWnd::GetDlgCtrlID(child);
}

namespace {

// A page whose reset fails, to see that nothing is read after it.
class CFailingMatchPage : public CPPSelMatch {
public:
    using CPPSelMatch::CPPSelMatch;
    uint32_t Reset() override { return fail ? 10104u : CPPSelMatch::Reset(); }
    bool fail = false;
};

} // namespace

TEST_F(PPSelMatchTest, AFailingResetMakesLoadThrowBeforeReading) {
    QWidget host;
    CFailingMatchPage page(&host);
    page.fail = true;
    SSelMatch record;
    record.Reset();
    CTQMemFile file(false, 4096, 4096);
    record.Store(&file, true);
    file.Seek(0, CTQFile::SeekBegin);
    try {
        page.Load(file);
        FAIL() << "no exception";
    } catch (const CTQException& e) {
        EXPECT_EQ(e.GetCode(), 10104u);
        EXPECT_EQ(e.GetSourceFile(), u"ppselmatch"_qs);
    }
    int64_t position = -1;
    file.GetFilePosition(position);
    EXPECT_EQ(position, 0);
}

TEST_F(PPSelMatchTest, AFreshPageStoredAfterEnableWritesTheHandWrittenBytes) {
    Enable();
    const QByteArray golden = Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SDMA") + Int(2) +
                              Int(0) + Int(0) + Int(30) + Int(25) + Int(0) + Int(0);
    EXPECT_EQ(StoredBytes(Match).toHex(), golden.toHex());
}
