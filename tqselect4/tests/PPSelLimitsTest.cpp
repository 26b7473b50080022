#include "SimilarityPageFixture.h"

#include "SelLimits.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

// The result set options page inside the master: defaults, the minimum held under the
// maximum, the checksum switch, edits and bars in step, the order of evaluation and the
// stored bytes.
class PPSelLimitsTest : public SimilarityPageTest {
protected:
    using P = CPPSelLimits;
    void SetUp() override {
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(Limits);
    }
    CPPSelLimits& Page() { return PageOf<CPPSelLimits>(); }
    QRadioButton& Radio(uint32_t id) { return Control<QRadioButton>(Page(), id); }
    QCheckBox& Box(uint32_t id) { return Control<QCheckBox>(Page(), id); }
    QLineEdit& Edit(uint32_t id) { return Control<QLineEdit>(Page(), id); }
    SSelLimits Stored() { return StoredRecord<SSelLimits>(Limits); }
    static void Mouse(QWidget& widget, QEvent::Type type, int x) {
        const QPointF at(x, widget.height() / 2);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
};

TEST_F(PPSelLimitsTest, AFreshPageShowsTheSimilarityAtSeventyFiveAndTheCountsWithBoxesOff) {
    EXPECT_TRUE(Radio(P::SimilarityModeId).isChecked());
    EXPECT_FALSE(Radio(P::MinimumModeId).isChecked());
    const std::tuple<uint32_t, uint32_t, uint32_t, int, int> numbers[] = {
        {P::SimilaritySpinId, P::SimilarityEditId, P::SimilarityBarId, 75, 100},
        {P::MinimumSpinId, P::MinimumEditId, P::MinimumBarId, 50, 32000},
        {P::MaximumSpinId, P::MaximumEditId, P::MaximumBarId, 500, 32000}};
    for (const auto& [spin, edit, bar, value, upper] : numbers) {
        SCOPED_TRACE(spin);
        EXPECT_EQ(Page().Spin(spin).GetPos32(), value);
        EXPECT_EQ(Page().Spin(spin).maximum(), upper);
        EXPECT_EQ(Page().Spin(spin).minimum(), 1);
        EXPECT_EQ(Edit(edit).text(), QString::number(value));
        EXPECT_TRUE(Edit(edit).alignment() & Qt::AlignRight);
        EXPECT_EQ(Page().Bar(bar).GetPos(), value);
        EXPECT_EQ(Page().Bar(bar).Maximum(), upper);
    }
    for (const uint32_t spin : {P::MinimumSpinId, P::MaximumSpinId}) {
        const auto& accel = Page().Spin(spin).GetAccel();
        ASSERT_EQ(accel.size(), 3u);
        EXPECT_EQ(accel[1].nSec, 2u);
        EXPECT_EQ(accel[1].nInc, 10u);
        EXPECT_EQ(accel[2].nInc, 100u);
    }
    for (const uint32_t id : {P::SameChecksumId, P::HideOriginalsId, P::CombineOrId})
        EXPECT_FALSE(Box(id).isChecked()) << id;
    EXPECT_TRUE(Radio(P::BuiltInFirstId).isChecked());
    EXPECT_EQ(Page().GetTitle(), u"Result Set Options"_qs);
    EXPECT_EQ(Box(P::SameChecksumId).toolTip(), u"Only return binary identical images"_qs);
}

TEST_F(PPSelLimitsTest, AMaximumBelowTheMinimumLowersTheMinimumWhenThePageIsLeft) {
    Enable();
    Click(Radio(P::MinimumModeId));
    Page().Spin(P::MinimumSpinId).SetPos32(300);
    Page().Spin(P::MaximumSpinId).SetPos32(120);
    Show(Match);
    EXPECT_EQ(Page().Spin(P::MinimumSpinId).GetPos32(), 120);
    EXPECT_EQ(Edit(P::MinimumEditId).text(), u"120"_qs);
    EXPECT_EQ(Page().Bar(P::MinimumBarId).GetPos(), 120);
    const SSelLimits stored = Stored();
    EXPECT_EQ(stored.MinResults, 120);
    EXPECT_EQ(stored.MaxResults, 120);
    EXPECT_EQ(stored.LimitMode, 0);
}

TEST_F(PPSelLimitsTest, TheModeAndTheChecksumSwitchDecideWhichLimitsCanBeEdited) {
    const uint32_t minimum[] = {P::MinimumEditId, P::MinimumSpinId, P::MinimumBarId};
    const uint32_t similarity[] = {P::SimilarityEditId, P::SimilaritySpinId, P::SimilarityBarId};
    const uint32_t always[] = {P::MinimumModeId, P::SimilarityModeId, P::LimitsGroupId, P::MaximumLabelId,
                               P::MaximumEditId, P::MaximumSpinId, P::MaximumBarId};
    const uint32_t free[] = {P::SameChecksumId, P::HideOriginalsId, P::CombineOrId, P::BuiltInFirstId,
                             P::PlugInsFirstId};
    struct Case {
        uint32_t mode;
        bool sameChecksum;
    };
    Enable();
    for (const Case c : {Case{P::MinimumModeId, false}, Case{P::SimilarityModeId, false},
                         Case{P::MinimumModeId, true}, Case{P::SimilarityModeId, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.sameChecksum);
        if (Box(P::SameChecksumId).isChecked())
            Click(Box(P::SameChecksumId));
        Click(Radio(c.mode));
        if (c.sameChecksum)
            Click(Box(P::SameChecksumId));
        const bool limits = !c.sameChecksum;
        for (const uint32_t id : minimum)
            EXPECT_EQ(Control<QWidget>(Page(), id).isEnabled(), limits && c.mode == P::MinimumModeId) << id;
        for (const uint32_t id : similarity)
            EXPECT_EQ(Control<QWidget>(Page(), id).isEnabled(), limits && c.mode == P::SimilarityModeId) << id;
        for (const uint32_t id : always)
            EXPECT_EQ(Control<QWidget>(Page(), id).isEnabled(), limits) << id;
        for (const uint32_t id : free)
            EXPECT_TRUE(Control<QWidget>(Page(), id).isEnabled()) << id;
        const SSelLimits stored = Stored();
        EXPECT_EQ(stored.IdenticalOnly, c.sameChecksum ? 1 : 0);
        if (c.sameChecksum) {
            EXPECT_TRUE(stored.NeedsOriginals);
        }
    }
    Enable();
    for (QWidget* child : Page().findChildren<QWidget*>())
        EXPECT_FALSE(child->isEnabled()) << CTQWnd::GetDlgCtrlID(child);
}

TEST_F(PPSelLimitsTest, DraggingABarWritesItsEditOnEveryMoveAndTypingMovesTheBar) {
    Enable();
    Click(Radio(P::MinimumModeId));
    CSliderBtn& bar = Page().Bar(P::MinimumBarId);
    QLineEdit& edit = Edit(P::MinimumEditId);
    ASSERT_TRUE(bar.isEnabled());
    Mouse(bar, QEvent::MouseButtonPress, 0);
    for (const int x : {bar.width() / 4, bar.width() / 2, bar.width() * 2, -10}) {
        Mouse(bar, QEvent::MouseMove, x);
        EXPECT_EQ(edit.text(), QString::number(bar.GetPos())) << x;
        EXPECT_EQ(Page().Spin(P::MinimumSpinId).GetPos32(), bar.GetPos()) << x;
    }
    EXPECT_EQ(bar.GetPos(), 1);
    Mouse(bar, QEvent::MouseMove, bar.width() / 2);
    Mouse(bar, QEvent::MouseButtonRelease, bar.width() / 2);
    const int32_t dropped = int32_t(double(bar.width() / 2) / bar.width() * 31999);
    EXPECT_EQ(edit.text(), QString::number(dropped));
    EXPECT_TRUE(edit.hasFocus() || !QApplication::focusWidget());

    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, u"120"_qs);
    EXPECT_EQ(bar.GetPos(), 120);
    EXPECT_EQ(Stored().MinResults, 120);
}

TEST_F(PPSelLimitsTest, PlugInsFirstSurvivesStoreLoadAndReset) {
    Enable();
    Click(Radio(P::PlugInsFirstId));
    const SSelLimits stored = Stored();
    EXPECT_EQ(stored.Option, 1u);
    // The order lives in the common part, which a reset leaves alone.
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    EXPECT_TRUE(Radio(P::PlugInsFirstId).isChecked());
    LoadRecord(Limits, stored);
    EXPECT_TRUE(Radio(P::PlugInsFirstId).isChecked());
    EXPECT_FALSE(Radio(P::BuiltInFirstId).isChecked());
    EXPECT_EQ(Stored().Option, 1u);
}

TEST_F(PPSelLimitsTest, StoredValuesLoadIntoEveryControlAndAMaximumAbove32000LoadsAs32000) {
    SSelLimits record;
    record.Reset();
    record.IdenticalOnly = 0;
    record.LimitMode = 0;
    record.MinScore = 33;
    record.MinResults = 7;
    record.MaxResults = 40000;
    record.OnlyWithMatches = 1;
    record.PropertyMatchAny = 1;
    LoadRecord(Limits, record);
    EXPECT_TRUE(Radio(P::MinimumModeId).isChecked());
    EXPECT_EQ(Page().Spin(P::MaximumSpinId).GetPos32(), 32000);
    EXPECT_EQ(Page().Bar(P::MaximumBarId).GetPos(), 32000);
    EXPECT_EQ(Edit(P::SimilarityEditId).text(), u"33"_qs);
    EXPECT_EQ(Page().Bar(P::MinimumBarId).GetPos(), 7);
    EXPECT_TRUE(Box(P::HideOriginalsId).isChecked());
    EXPECT_TRUE(Box(P::CombineOrId).isChecked());
    const SSelLimits stored = Stored();
    EXPECT_EQ(stored.MaxResults, 32000);
    EXPECT_EQ(stored.MinScore, 33);
    EXPECT_EQ(stored.MinResults, 7);
    EXPECT_EQ(stored.OnlyWithMatches, 1);
    EXPECT_EQ(stored.PropertyMatchAny, 1);

    // A selector without the feature puts every control back to its default.
    record.IdenticalOnly = 1;
    LoadRecord(Limits, record);
    EXPECT_TRUE(Box(P::SameChecksumId).isChecked());
    ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    EXPECT_FALSE(Box(P::SameChecksumId).isChecked());
    EXPECT_FALSE(Box(P::CombineOrId).isChecked());
    EXPECT_EQ(Page().Spin(P::MaximumSpinId).GetPos32(), 500);
}

TEST_F(PPSelLimitsTest, AFreshPageStoredAfterEnableWritesTheHandWrittenBytes) {
    Enable();
    const QByteArray own = QByteArray::fromHex("1000") + Text("SLM") + Int(0) + Int(1) + Int(75) + Int(50) +
                           Int(500) + Int(0) + Int(0);
    EXPECT_EQ(StoredBytes(Limits).toHex(), (Common(true, false, 0) + own).toHex());
    Click(Radio(P::PlugInsFirstId));
    EXPECT_EQ(StoredBytes(Limits).toHex(), (Common(true, false, 1) + own).toHex());
}
