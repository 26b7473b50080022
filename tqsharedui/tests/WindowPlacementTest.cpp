/*
 * Checks how CWindowPlacement writes a window's rectangle and state to a profile section and when
 * it accepts them again. SaveFrom makes a record from a short-lived window; the tests then alter
 * single values and restore onto another window. Restore returns false for an incomplete record,
 * another screen size or another font height, and otherwise applies the rectangle and the
 * requested show command.
 */
#include "TQProfile.h"
#include "TempFolder.h"
#include "WindowPlacement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString Section = u"Settings\\Dialogs\\FolderSel"_qs;

// The offscreen platform has one 800 x 800 screen.
class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf"));
        // The expected numbers below depend on this screen, so a different one stops the test
        // before its body runs.
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    // A placement saved from a window at rect, maximised or not.
    static void SaveFrom(const QRect& rect, bool maximised) {
        QWidget window;
        window.setGeometry(rect);
        if (maximised)
            window.showMaximized();
        CWindowPlacement().Save(Section, &window);
    }
    // The fallback of -7 equals none of the expected values, so a missing key cannot pass for a
    // stored one.
    static int Stored(const char16_t* name) { return CTQProfile::GetInt(Section, QString::fromUtf16(name), -7); }

    TempFolder m_folder;
};

TEST_F(WindowPlacementTest, NothingStoredMeansNothingRestored) {
    SaveFrom(QRect(50, 60, 300, 200), false);
    // The rectangle is still stored, but without this one value the record counts as absent.
    CTQProfile::Remove(Section, u"wp.showCmd"_qs);
    QWidget window;
    window.setGeometry(10, 20, 30, 40);
    EXPECT_FALSE(CWindowPlacement().Restore(Section, &window, 1));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 30, 40));
    // The show command is not carried out either when nothing is restored.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowPlacementTest, AnotherScreenSizeIsIgnoredUntilSavedAgain) {
    SaveFrom(QRect(50, 60, 300, 200), false);
    EXPECT_EQ(Stored(u"wp.hres"), 800);
    // The record now claims a width of 1280 against the real 800.
    CTQProfile::WriteInt(Section, u"wp.hres"_qs, 1280);
    QWidget window;
    window.setGeometry(10, 20, 30, 40);
    EXPECT_FALSE(CWindowPlacement().Restore(Section, &window, 0));
    EXPECT_EQ(window.geometry(), QRect(10, 20, 30, 40));

    // Saving writes the real width of 800 again, which makes the record valid.
    SaveFrom(QRect(50, 60, 300, 200), false);
    EXPECT_TRUE(CWindowPlacement().Restore(Section, &window, 0));
    EXPECT_EQ(window.geometry(), QRect(50, 60, 300, 200));
    // Command 0 is SW_HIDE: the geometry is applied, yet the window stays hidden.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowPlacementTest, AChangedFontHeightIsIgnoredOnceThenReplaced) {
    SaveFrom(QRect(50, 60, 300, 200), false);
    QWidget window;
    EXPECT_EQ(Stored(u"wp.th"), QFontMetrics(window.font()).height());
    QFont larger = window.font();
    // Doubling the size changes the font height, so it no longer matches the stored wp.th.
    larger.setPointSize(larger.pointSize() * 2);
    window.setFont(larger);
    EXPECT_FALSE(CWindowPlacement().Restore(Section, &window, 0));

    window.setGeometry(70, 80, 320, 220);
    // Stores the height of the larger font with the new rectangle, so the next restore finds a
    // match.
    CWindowPlacement().Save(Section, &window);
    // Moves the window away first; otherwise the comparison would hold even if Restore did
    // nothing.
    window.setGeometry(0, 0, 10, 10);
    EXPECT_TRUE(CWindowPlacement().Restore(Section, &window, 0));
    EXPECT_EQ(window.geometry(), QRect(70, 80, 320, 220));
}

TEST_F(WindowPlacementTest, AMaximisedWindowComesBackMaximisedOverItsNormalRectangle) {
    SaveFrom(QRect(50, 60, 300, 200), true);
    ASSERT_EQ(Stored(u"wp.iszoomed"), 1);
    // Either command must bring back the maximised state, although SW_SHOWNORMAL by its name asks
    // for a normal window.
    for (const int showCmd : {SW_SHOWNORMAL, SW_SHOW}) {
        QWidget window;
        CWindowPlacement placement;
        ASSERT_TRUE(placement.Restore(Section, &window, showCmd)) << showCmd;
        EXPECT_TRUE(placement.IsMaximized());
        EXPECT_TRUE(window.isMaximized()) << showCmd;
        // The rectangle under the maximised state has to survive, because showNormal returns to
        // it.
        EXPECT_EQ(window.normalGeometry(), QRect(50, 60, 300, 200)) << showCmd;
        window.showNormal();
        EXPECT_EQ(window.geometry(), QRect(50, 60, 300, 200)) << showCmd;
    }
    QWidget window;
    // When hidden, the window gets its normal rectangle only; maximising would have shown it.
    ASSERT_TRUE(CWindowPlacement().Restore(Section, &window, SW_HIDE));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.geometry(), QRect(50, 60, 300, 200));
}

TEST_F(WindowPlacementTest, APlacementOffEveryScreenComesBackOnScreen) {
    SaveFrom(QRect(50, 60, 300, 200), false);
    // All four edges move together, so the size stays 300 x 200 and only the position is off the
    // screen.
    CTQProfile::WriteInt(Section, u"wp.left"_qs, 5000);
    CTQProfile::WriteInt(Section, u"wp.top"_qs, 5000);
    CTQProfile::WriteInt(Section, u"wp.right"_qs, 5300);
    CTQProfile::WriteInt(Section, u"wp.bottom"_qs, 5200);
    QWidget window;
    ASSERT_TRUE(CWindowPlacement().Restore(Section, &window, SW_HIDE));
    // Pushed back just far enough to fit: 800 - 300 = 500 and 800 - 200 = 600.
    EXPECT_EQ(window.geometry(), QRect(500, 600, 300, 200));
}

TEST_F(WindowPlacementTest, ANewRecordAndTheStoredValues) {
    const CWindowPlacement placement;
    EXPECT_EQ(placement.Placement().rcNormalPosition, (CRect{200, 200, 600, 600}));
    EXPECT_EQ(placement.Placement().showCmd, SW_SHOW);
    EXPECT_EQ(placement.Placement().flags, WPF_SETMINPOSITION);
    // The size of the Windows WINDOWPLACEMENT structure: three 4-byte fields, two points of 8
    // bytes and a rectangle of 16.
    EXPECT_EQ(placement.Placement().length, 44);
    EXPECT_EQ(CWindowPlacement(CRect{1, 2, 3, 4}).Placement().rcNormalPosition, (CRect{1, 2, 3, 4}));

    SaveFrom(QRect(50, 60, 300, 200), false);
    struct Value {
        const char16_t* name;
        int value;
    };
    // Right and bottom lie one past the last pixel, 50 + 300 = 350 and 60 + 200 = 260, whereas
    // QRect::right would give 349.
    const Value values[] = {{u"wp.showCmd", SW_SHOWNORMAL}, {u"wp.flags", WPF_SETMINPOSITION},
                            {u"wp.left", 50}, {u"wp.top", 60}, {u"wp.right", 350}, {u"wp.bottom", 260},
                            {u"wp.mm", 1}, {u"wp.mml", 0}, {u"wp.mmt", 0}, {u"wp.mmr", 800},
                            {u"wp.mmb", 800}, {u"wp.hres", 800}, {u"wp.vres", 800}, {u"wp.iszoomed", 0}};
    for (const Value& v : values)
        EXPECT_EQ(Stored(v.name), v.value) << QString::fromUtf16(v.name).toStdString();
}

} // namespace
