#include "TQWnd.h"
#include "controls/SpinButtonCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// The number edit with its arrows: ids, digits, range, and the steps of a held arrow,
// timed by a clock the test moves.
class SpinButtonCtrlTest : public testing::Test {
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override {
        m_spin.SetClock([this] { return m_now; });
        m_spin.show();
        m_spin.setFocus();
        QApplication::processEvents();
    }
    void Key(QEvent::Type type, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_Up, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&m_spin, &event);
    }
    void At(double seconds) { m_now = m_start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); }

    CSpinButtonCtrl m_spin{14006, 14008};
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_now = m_start;
};

TEST_F(SpinButtonCtrlTest, TheEditCarriesItsIdDigitsOnlyRightAligned) {
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(&m_spin), 14008u);
    EXPECT_EQ(CTQWnd::GetDlgCtrlID(m_spin.Edit()), 14006u);
    EXPECT_TRUE(m_spin.Edit()->alignment() & Qt::AlignRight);
    m_spin.SetRange32(1, 32000);
    m_spin.SetPos32(5);
    EXPECT_EQ(m_spin.Edit()->text(), u"5"_qs);
    m_spin.Edit()->selectAll();
    QTest::keyClicks(m_spin.Edit(), u"-1a2b"_qs);
    EXPECT_EQ(m_spin.Edit()->text(), u"12"_qs);
    EXPECT_EQ(m_spin.GetPos32(), 12);
    // More digits than the range takes stand for its end, as in a number edit.
    QTest::keyClicks(m_spin.Edit(), u"0000"_qs);
    EXPECT_EQ(m_spin.Edit()->text(), u"120000"_qs);
    EXPECT_EQ(m_spin.GetPos32(), 32000);
    m_spin.SetPos32(40000);
    EXPECT_EQ(m_spin.GetPos32(), 32000);
    m_spin.SetPos32(-3);
    EXPECT_EQ(m_spin.GetPos32(), 1);
}

TEST_F(SpinButtonCtrlTest, AHeldArrowStepsByTheTableEntryOfTheSecondsHeld) {
    m_spin.SetRange32(1, 32000);
    m_spin.SetPos32(1);
    m_spin.SetAccel({{1, 1}, {2, 10}, {3, 100}});
    // The press steps once; while it is held, the box's repeat steps as the clock says.
    At(0);
    Key(QEvent::KeyPress, false);
    EXPECT_EQ(m_spin.GetPos32(), 2);
    const std::pair<double, int32_t> repeats[] = {{0.5, 3}, {1.5, 4}, {2.0, 14}, {2.9, 24}, {3.0, 124}, {9.0, 224}};
    for (const auto& [seconds, value] : repeats) {
        At(seconds);
        m_spin.stepBy(1);
        EXPECT_EQ(m_spin.GetPos32(), value) << seconds;
    }
    Key(QEvent::KeyRelease, false);
    // A new press starts from the first step again.
    At(20);
    Key(QEvent::KeyPress, false);
    EXPECT_EQ(m_spin.GetPos32(), 225);
    Key(QEvent::KeyRelease, false);
    // Steps without a press (the wheel, the program) are single steps.
    At(30);
    m_spin.stepBy(-1);
    EXPECT_EQ(m_spin.GetPos32(), 224);
}

TEST_F(SpinButtonCtrlTest, TheDefaultTableAndTheRangeEnds) {
    using namespace std::chrono_literals;
    const std::pair<Clock::duration, int> defaults[] = {{0s, 1}, {1999ms, 1}, {2s, 5}, {5s, 20}, {60s, 20}};
    for (const auto& [held, step] : defaults)
        EXPECT_EQ(m_spin.Increment(held), step);
    m_spin.SetAccel({});
    EXPECT_EQ(m_spin.Increment(10s), 1);
    // Before the first entry's time the step is 1.
    m_spin.SetAccel({{1, 10}, {2, 100}});
    const std::pair<Clock::duration, int> late[] = {{0s, 1}, {999ms, 1}, {1s, 10}, {2s, 100}};
    for (const auto& [held, step] : late)
        EXPECT_EQ(m_spin.Increment(held), step);
    m_spin.SetAccel({{0, 1000}});
    m_spin.SetRange32(1, 100);
    m_spin.SetPos32(50);
    Key(QEvent::KeyPress, false);
    EXPECT_EQ(m_spin.GetPos32(), 100);
    Key(QEvent::KeyRelease, false);
    m_spin.SetRange32(100, 1);
    EXPECT_EQ(m_spin.minimum(), 1);
    EXPECT_EQ(m_spin.maximum(), 100);
}
