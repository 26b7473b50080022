// The editors' progress window: what it shows for each range, and that its Cancel is
// reachable between the caller's work steps while the rest of the program is blocked.
#include "editors/common/DlgWaitModal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using tqeditors::CDlgWaitModal;
using tqeditors::CreateWaitDialog;

namespace {

struct RangeCase {
    int32_t low;
    int32_t high;
    bool cancelAllowed;
    bool barVisible;
    bool cancelVisible;
};

class DlgWaitModalRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DlgWaitModalRange, ShowsTheBarAndCancelOfItsRange) {
    const RangeCase c = GetParam();
    auto dialog = CreateWaitDialog(QStringLiteral("Writing"), c.low, c.high, nullptr, c.cancelAllowed);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->StatusLine()->text(), QStringLiteral("Writing"));
    EXPECT_EQ(dialog->ProgressBar()->isVisible(), c.barVisible);
    EXPECT_EQ(dialog->CancelButton()->isVisible(), c.cancelVisible);
}

INSTANTIATE_TEST_SUITE_P(Ranges, DlgWaitModalRange,
                         ::testing::Values(RangeCase{0, 0, true, false, true},
                                           RangeCase{0, 10, false, true, false},
                                           RangeCase{0, 70000, true, true, true}));

// The share of the bar, along its middle row, that looks different from the empty bar.
double FilledShare(QProgressBar* bar, const QImage& empty) {
    const QImage image = bar->grab().toImage();
    const int y = image.height() / 2;
    int filled = 0;
    for (int x = 0; x < image.width(); ++x)
        filled += image.pixel(x, y) != empty.pixel(x, y);
    return double(filled) / image.width();
}

TEST(DlgWaitModal, PositionsAboveSixteenBitsShowANearlyFullBar) {
    auto dialog = CreateWaitDialog(QStringLiteral("Writing"), 0, 70000, nullptr, true);
    ASSERT_NE(dialog, nullptr);
    const QImage empty = dialog->ProgressBar()->grab().toImage();
    dialog->SetProgress(69999);
    EXPECT_EQ(dialog->Position(), 69999);
    EXPECT_GT(FilledShare(dialog->ProgressBar(), empty), 0.9);
    dialog->SetProgress(35000);
    EXPECT_LT(FilledShare(dialog->ProgressBar(), empty), 0.6);
    EXPECT_GT(FilledShare(dialog->ProgressBar(), empty), 0.4);
}

TEST(DlgWaitModal, TheBarFollowsEveryStepThatMovesItAndShowsTheEnd) {
    auto dialog = CreateWaitDialog(QStringLiteral("Writing"), 0, 100000, nullptr, true);
    ASSERT_NE(dialog, nullptr);
    const QImage empty = dialog->ProgressBar()->grab().toImage();
    const int width = dialog->ProgressBar()->width();
    for (int32_t position = 0; position <= 100000; ++position) {
        dialog->SetProgress(position);
        const int32_t shown = dialog->ProgressBar()->value();
        ASSERT_EQ(int64_t(shown) * width / 100000, int64_t(position) * width / 100000) << position;
    }
    EXPECT_EQ(dialog->ProgressBar()->value(), 100000);
    EXPECT_GT(FilledShare(dialog->ProgressBar(), empty), 0.95);
    dialog->SetProgress(0);
    EXPECT_EQ(dialog->ProgressBar()->value(), 0);
}

TEST(DlgWaitModal, StatusTextIsShownWithoutAReturnToTheEventLoop) {
    auto dialog = CreateWaitDialog(QStringLiteral("Reading"), 0, 0, nullptr, true);
    ASSERT_NE(dialog, nullptr);
    const QImage before = dialog->StatusLine()->grab().toImage();
    dialog->SetStatusText(QStringLiteral("Writing file 12 of 3000 ... a long name"));
    EXPECT_EQ(dialog->StatusLine()->text(), QStringLiteral("Writing file 12 of 3000 ... a long name"));
    EXPECT_NE(dialog->StatusLine()->grab().toImage(), before);
}

enum class CancelWay { Button, Escape, CloseBox };

class DlgWaitModalCancel : public ::testing::TestWithParam<CancelWay> {};

void Cancel(CDlgWaitModal& dialog, CancelWay way) {
    switch (way) {
    case CancelWay::Button:
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        break;
    case CancelWay::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    case CancelWay::CloseBox:
        dialog.close();
        break;
    }
}

TEST_P(DlgWaitModalCancel, GreysCancelAtOnceAndTheLoopSeesItAtTheNextCheck) {
    auto dialog = CreateWaitDialog(QStringLiteral("Writing"), 0, 100, nullptr, true);
    ASSERT_NE(dialog, nullptr);
    int stoppedAt = -1;
    for (int i = 0; i < 100; ++i) {
        if (dialog->IsCancelled()) {
            stoppedAt = i;
            break;
        }
        dialog->SetProgress(i);
        if (i == 40) {
            Cancel(*dialog, GetParam());
            EXPECT_FALSE(dialog->CancelButton()->isEnabled());
        }
    }
    EXPECT_EQ(stoppedAt, 41);
    EXPECT_TRUE(dialog->isVisible());
    // A second cancel changes nothing.
    Cancel(*dialog, GetParam());
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_FALSE(dialog->CancelButton()->isEnabled());
    EXPECT_TRUE(dialog->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Ways, DlgWaitModalCancel,
                         ::testing::Values(CancelWay::Button, CancelWay::Escape, CancelWay::CloseBox));

TEST(DlgWaitModal, WithoutCancelAllowedEscapeCancelsNothing) {
    auto dialog = CreateWaitDialog(QStringLiteral("Writing"), 0, 10, nullptr, false);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->SetProgress(1);
    EXPECT_FALSE(dialog->IsCancelled());
    EXPECT_TRUE(dialog->isVisible());
}

TEST(DlgWaitModal, BlocksTheParentWindowWhileItIsUp) {
    QWidget parent;
    QPushButton button(QStringLiteral("Other"), &parent);
    button.resize(80, 24);
    parent.resize(400, 300);
    parent.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    {
        auto dialog = CreateWaitDialog(QStringLiteral("Writing"), 0, 10, &parent, true);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), dialog.get());
        // Through the window system, where the modality applies.
        QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, button.geometry().center());
        dialog->SetProgress(1);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(dialog->IsCancelled());
    }
    QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {}, button.geometry().center());
    QApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

} // namespace

// Texts given in quick succession: the first shows at once, the newest one at the next
// call after the interval, a progress step included.
TEST(DlgWaitModal, StatusTextsInABurstShowTheNewest) {
    auto dialog = CreateWaitDialog(QStringLiteral("Reading"), 0, 10, nullptr, true);
    ASSERT_NE(dialog, nullptr);
    dialog->SetStatusText(QStringLiteral("Processing a.jpg"));
    EXPECT_EQ(dialog->StatusLine()->text(), QStringLiteral("Processing a.jpg"));
    dialog->SetStatusText(QStringLiteral("Processing b.jpg"));
    dialog->SetStatusText(QStringLiteral("Processing c.jpg"));
    QTest::qWait(int(CDlgWaitModal::StatusInterval.count()) + 20);
    dialog->SetProgress(1);
    EXPECT_EQ(dialog->StatusLine()->text(), QStringLiteral("Processing c.jpg"));
}
