/*
 * Checks how CResizableDialog moves anchored controls, limits its size, paints its grip and keeps
 * its placement in the profile. AnchoredDialog supplies a fixed layout and registers its anchors
 * in OnInitDialog, so the layout tests show the dialog before they resize it. The persistence test
 * writes in one dialog's lifetime and reads in another's, with the profile file as the only link
 * between them.
 */
#include "ResizableDialog.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A 300 x 200 dialog with four controls anchored as the dialogs of the program do.
class AnchoredDialog : public CResizableDialog {
public:
    AnchoredDialog() {
        resize(300, 200);
        // The dialog is the Qt parent and deletes the buttons, so m_buttons only refers to them.
        for (QPushButton*& button : m_buttons)
            button = new QPushButton(this);
        m_buttons[0]->setGeometry(250, 150, 40, 30);
        m_buttons[1]->setGeometry(10, 10, 100, 50);
        m_buttons[2]->setGeometry(130, 10, 40, 20);
        m_buttons[3]->setGeometry(10, 160, 200, 20);
        // Lets OnInitDialog anchor this button by the number 1001 instead of by pointer.
        m_buttons[3]->setProperty("TQCtrlId", 1001);
    }
    QPushButton* Button(int i) const { return m_buttons[size_t(i)]; }
    int m_initCount = 0;

protected:
    void OnInitDialog() override {
        CResizableDialog::OnInitDialog();
        ++m_initCount;
        // One anchor moves a control without resizing it. With two, the first ties the top left
        // corner and the second the bottom right, so a control grows when they differ.
        AddAnchor(m_buttons[0], ANCHOR_BOTTOM_RIGHT);
        AddAnchor(m_buttons[1], ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
        // Both corners follow the same point, so the width stays. At 300 wide the left edge lies
        // 130 - 150 = -20 from the centre; at 337 that gives 168 - 20 = 148.
        AddAnchor(m_buttons[2], ANCHOR_TOP_CENTER, ANCHOR_TOP_CENTER);
        AddAnchor(1001, ANCHOR_BOTTOM_LEFT, ANCHOR_BOTTOM_RIGHT);
    }

private:
    std::array<QPushButton*, 4> m_buttons{};
};

// Gathers the four rectangles so that one comparison covers the whole layout.
std::array<QRect, 4> Geometries(const AnchoredDialog& dialog) {
    return {dialog.Button(0)->geometry(), dialog.Button(1)->geometry(), dialog.Button(2)->geometry(),
            dialog.Button(3)->geometry()};
}

class ResizableDialogTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }
    TempFolder m_folder;
};

TEST_F(ResizableDialogTest, AnchoredControlsFollowTheGrowthToThePixel) {
    AnchoredDialog dialog;
    dialog.show();
    // A second show must not initialise again, or the anchors would be added twice.
    dialog.show();
    EXPECT_EQ(dialog.m_initCount, 1);
    // Grows by 37 and 23. The odd width makes the centre fall between two pixels, which brings out
    // the rounding.
    dialog.resize(337, 223);
    const std::array<QRect, 4> expected{
        QRect(287, 173, 40, 30),   // keeps its size and its distance from the corner
        QRect(10, 10, 137, 73),    // grows by the growth
        QRect(148, 10, 40, 20),    // centred: 50 % of 337 truncates to 168
        QRect(10, 183, 237, 20),   // follows the bottom, widens with the dialog
    };
    EXPECT_EQ(Geometries(dialog), expected);
}

TEST_F(ResizableDialogTest, TheFirstSizeIsTheSmallestAndMinimisingChangesNothing) {
    AnchoredDialog dialog;
    dialog.show();
    dialog.resize(100, 100);
    // No minimum was set by the test: the size at the first show became the limit, so 100 x 100 is
    // held at 300 x 200.
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    dialog.resize(400, 260);
    const std::array<QRect, 4> before = Geometries(dialog);
    // A minimised window may report another size; the controls must not be laid out for it and
    // come back shifted.
    dialog.showMinimized();
    dialog.showNormal();
    EXPECT_EQ(Geometries(dialog), before);

    dialog.SetMaxTrackSize({500, 300});
    dialog.resize(900, 900);
    EXPECT_EQ(dialog.size(), QSize(500, 300));
    dialog.ResetMinTrackSize();
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.size(), QSize(100, 100));
}

TEST_F(ResizableDialogTest, TheGripIsNotPaintedMaximisedButStillAnswers) {
    AnchoredDialog dialog;
    dialog.show();
    // Only the last 8 x 8 pixels are compared, so a difference between the two grabs comes from
    // the grip.
    const QRect corner(QPoint(dialog.width() - 8, dialog.height() - 8), QSize(8, 8));
    const QImage withGrip = dialog.grab(corner).toImage();
    dialog.ShowSizeGrip(false);
    const QImage withoutGrip = dialog.grab(corner).toImage();
    EXPECT_NE(withGrip, withoutGrip);
    EXPECT_FALSE(dialog.GripHitTest(QPoint(dialog.width() - 2, dialog.height() - 2)));

    dialog.ShowSizeGrip(true);
    dialog.showMaximized();
    ASSERT_TRUE(dialog.isMaximized());
    // Computed again because maximising changed the size, and the old corner would lie inside the
    // dialog.
    const QRect maxCorner(QPoint(dialog.width() - 8, dialog.height() - 8), QSize(8, 8));
    const QImage maximised = dialog.grab(maxCorner).toImage();
    dialog.ShowSizeGrip(false);
    // Equal images with the grip switched on and off show that it is not painted while maximised.
    EXPECT_EQ(maximised, dialog.grab(maxCorner).toImage());
    dialog.ShowSizeGrip(true);
    EXPECT_TRUE(dialog.GripHitTest(QPoint(dialog.width() - 2, dialog.height() - 2)));
    // A point at the opposite corner misses, so the hit test looks at the position and not just at
    // the switch.
    EXPECT_FALSE(dialog.GripHitTest(QPoint(2, 2)));
}

TEST_F(ResizableDialogTest, ThePlacementStringRoundTripsAndBadOnesAreIgnored) {
    {
        AnchoredDialog dialog;
        dialog.show();
        dialog.setGeometry(40, 50, 400, 300);
        dialog.EnablePlacementPersistence(u"Settings\\Dialogs"_qs, u"Assign"_qs);
        // Moved after persistence was enabled, so the stored string must come from the geometry at
        // destruction.
        dialog.setGeometry(60, 70, 380, 290);
    }
    // The rectangle is stored as edges, not as a size: right is 60 + 380 = 440 and bottom is 70 +
    // 290 = 360.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\Dialogs"_qs, u"Assign"_qs), u"60,70,440,360,1,0"_qs);
    {
        AnchoredDialog dialog;
        dialog.EnablePlacementPersistence(u"Settings\\Dialogs"_qs, u"Assign"_qs);
        // The placement is applied by the enabling call itself, without the dialog being shown.
        EXPECT_EQ(dialog.geometry(), QRect(60, 70, 380, 290));
    }
    for (const QString& bad : {u"700,700,1200,1100,1,0"_qs, u"60,70,440"_qs, u"a,70,440,360,1,0"_qs,
                               u"-5,70,440,360,1,0"_qs}) {
        // In turn the strings reach past the 800 x 800 offscreen screen, have too few fields, hold
        // a letter for a number, and start left of the screen.
        CTQProfile::WriteString(u"Settings\\Dialogs"_qs, u"Bad"_qs, bad);
        AnchoredDialog dialog;
        // Set before enabling, so that an ignored string can be seen to leave it unchanged.
        dialog.setGeometry(10, 20, 300, 200);
        dialog.EnablePlacementPersistence(u"Settings\\Dialogs"_qs, u"Bad"_qs);
        EXPECT_EQ(dialog.geometry(), QRect(10, 20, 300, 200)) << bad.toStdString();
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
