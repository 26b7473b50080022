/*
 * Checks how CRessourceCache takes its colours from the profile or from defaults, and how its
 * fonts relate to their metrics. The tests construct a cache, call Load and then read its public
 * members; colours pass through the "Colors" section of CTQProfile as one integer per name. Index,
 * profile name and display name of a colour belong together, so a changed order shows up here. The
 * fixture supplies the profile environment and the GUI application that palettes and fonts depend
 * on.
 */
#include "ShellTestEnvironment.h"

#include "GuiTestApplication.h"
#include "TQGUIWinDefs.h"
#include "shell/RessourceCache.h"

#include <QFontMetrics>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

class RessourceCacheTest : public testing::Test {
protected:
    // Qt needs a GUI application before fonts and their metrics are used, so it is requested
    // before a test body runs. m_env is a member and is already constructed by then.
    RessourceCacheTest() { GuiTestApplication(); }
    ShellTestEnvironment m_env;
};

TEST_F(RessourceCacheTest, WithoutColorsTheDefaultsAreUsedAndSaved) {
    CRessourceCache cache;
    cache.Load();
    EXPECT_EQ(cache.ThCtrlBkColor, RGB(128, 128, 128));
    EXPECT_EQ(cache.ThCtrlPanelBkColor, RGB(236, 233, 216));
    EXPECT_EQ(cache.ThCtrlThumbFrameColor, RGB(128, 0, 0));
    EXPECT_EQ(cache.CaptionFilteredColor, RGB(250, 170, 0));
    EXPECT_EQ(cache.DBTreeFriendlyColor, RGB(0, 0, 255));
    EXPECT_EQ(cache.TreeBkColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(cache.TreeTextColor, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(cache.CaptionColor,
              ColorRefOf(QGuiApplication::palette().color(QPalette::Highlight)));
    EXPECT_EQ(cache.CaptionTextColor,
              ColorRefOf(QGuiApplication::palette().color(QPalette::HighlightedText)));
    EXPECT_EQ(cache.InactiveCaptionColor, ColorRefOf(QGuiApplication::palette().color(
                                              QPalette::Inactive, QPalette::Highlight)));
    EXPECT_EQ(cache.RedColor, RGB(255, 0, 0));
    EXPECT_EQ(cache.WhiteColor, RGB(255, 255, 255));
    // Load leaves the profile untouched; defaults stay in the cache until SaveColors writes them.
    EXPECT_TRUE(CTQProfile::ChildKeys(u"Colors"_qs).isEmpty());

    cache.SaveColors();
    const QStringList saved = CTQProfile::ChildKeys(u"Colors"_qs);
    EXPECT_EQ(saved.size(), 20);
    for (size_t i = 0; i < CRessourceCache::ColorCount; ++i) {
        // RGB values have a zero top byte and are never negative, so the fallback -1 exposes a
        // colour that was not written.
        EXPECT_EQ(CTQProfile::GetInt(u"Colors"_qs, CRessourceCache::ColorValueName(i), -1),
                  int(cache.Color(i)))
            << i;
    }
}

TEST_F(RessourceCacheTest, StoredColorsAreUsedAsStored) {
    CTQProfile::WriteInt(u"Colors"_qs, u"ThCtrlBkColor"_qs, 0x010203);
    CTQProfile::WriteInt(u"Colors"_qs, u"TreeBkColor"_qs, 0x0A0B0C);
    CRessourceCache cache;
    cache.Load();
    // The stored integer is a COLORREF with red in the low byte: 0x010203 is red 3, green 2, blue
    // 1. It must come through without swapping bytes.
    EXPECT_EQ(cache.ThCtrlBkColor, 0x010203u);
    EXPECT_EQ(cache.TreeBkColor, 0x0A0B0Cu);
    // Color(i) gives a reference to the named member itself, so writing through index 19, the last
    // of the 20, changes DBTreeFriendlyColor.
    cache.Color(19) = 0x445566;
    EXPECT_EQ(cache.DBTreeFriendlyColor, 0x445566u);
}

TEST_F(RessourceCacheTest, ColorsAreNamedInTheirOrder) {
    const struct {
        size_t index;
        const char16_t* value;
        const char16_t* shown;
    } names[] = {{0, u"ThCtrlBkColor", u"Thumbnail Viewer Background"},
                 {10, u"ThCtrlShadowColorSelected", u"TV Panel Shadow Color (selected)"},
                 {11, u"ThCtrlThumbFrameColor", u"TV Panel Thumbnail Frame Color"},
                 {12, u"ThCtrlThumbFillColor", u"TV Panel Thumbnail Fill Color"},
                 {13, u"TreeBkColor", u"Tree Control Background Color"},
                 {16, u"CaptionTextColor", u"Caption Bar Text Color"},
                 {17, u"CaptionFilteredColor", u"Filtered Caption Color"},
                 {19, u"DBTreeFriendlyColor", u"Text color for friendly names in database view"}};
    for (const auto& n : names) {
        EXPECT_EQ(CRessourceCache::ColorValueName(n.index), QString::fromUtf16(n.value));
        EXPECT_EQ(CRessourceCache::ColorDisplayName(n.index), QString::fromUtf16(n.shown));
    }
}

TEST_F(RessourceCacheTest, FontsAreArialInThreeSizesAndTheSystemFont) {
    CRessourceCache cache;
    cache.Load();
    // The rows hold references into the cache, so the table must not outlive it.
    const struct {
        const QFont& font;
        const CRessourceCache::STextMetrics& metrics;
        int points;
        int weight;
    } fonts[] = {{cache.NormalFont, cache.NormalMetrics, 9, 400},
                 {cache.LargeBoldFont, cache.LargeBoldMetrics, 12, 600},
                 {cache.BoldFont, cache.BoldMetrics, 10, 600}};
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.family(), u"Arial"_qs);
        EXPECT_EQ(f.font.pointSize(), f.points);
        EXPECT_EQ(f.font.weight(), f.weight);
        EXPECT_FALSE(f.font.italic());
        EXPECT_EQ(f.metrics.Height, QFontMetrics(f.font).height());
        EXPECT_EQ(f.metrics.Weight, f.weight);
    }
    EXPECT_GT(cache.NormalMetrics.Height, 0);
    EXPECT_LT(cache.NormalMetrics.Height, cache.LargeBoldMetrics.Height);
    // The system font differs between machines, so its metrics are compared with the font itself
    // and not with fixed numbers.
    EXPECT_EQ(cache.GUIMetrics.Height, QFontMetrics(cache.GUIFont).height());
    EXPECT_EQ(cache.GUIMetrics.ExternalLeading, QFontMetrics(cache.GUIFont).leading());
}

} // namespace
