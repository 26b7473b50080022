/*
 * Checks the texts, panel colours and sizes of a cell, and which changes it takes up at once, on a
 * reload or at its next paint. Drawn text is found by its dark pixels: Bands turns a grab into one
 * entry for each line, with the place and width of its ink. Changes go into the engine, the
 * settings or the grid's members, after which the test either reloads the shown cell, marks it
 * stale, or shows a new one. Sizes are worked out from the cell's margins of 4 pixels.
 */
#include "TIIconFixture.h"

#include "ImgVarDocument.h"
#include "TQGUIHTMLRenderer.h"
#include "thumbs/ThumbLODSettings.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScopeGuard>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The rows of ink of one text line: first and last row, leftmost and rightmost ink.
struct SBand {
    int top = 0;
    int bottom = 0;
    // Left and right start beyond real columns, so that the first row of ink replaces them through
    // min and max.
    int left = 1 << 30;
    int right = -1;
};

class TIIconTextTest : public TIIconTest {
protected:
    void SetUp() override {
        TIIconTest::SetUp();
        m_file = Catalogue(u"pic.jpg"_qs, {100, 80}, qRgb(0, 0, 220));
        FillSetInfo({m_file});
    }
    // The text lines drawn in black below the bars, from the row given down.
    std::vector<SBand> Bands(const QImage& shown, int from) const {
        std::vector<SBand> bands;
        bool inBand = false;
        const int left = kLeft + 4;
        // Stops before the right margin, so that the cell's edge is not taken for text.
        const int right = kLeft + Cell().GetWidth() - 4;
        for (int y = from; y < kTop + Cell().GetHeight(); ++y) {
            // -1 says that no ink was met in this row yet.
            int first = -1;
            int last = -1;
            for (int x = left; x < right; ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // Dark in all three channels. The fixture's edge colours begin at 120 and its
                // panels have a channel of 180 or more, so neither counts; nor does the white text
                // of a selected cell.
                if (qRed(pixel) < 110 && qGreen(pixel) < 110 && qBlue(pixel) < 110) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            if (first < 0) {
                inBand = false;
                continue;
            }
            // The dots over i and j belong to their line.
            if (!inBand && (bands.empty() || y - bands.back().bottom > 3))
                bands.push_back({y, y});
            // After a gap, ink in row 23 still joins a band that ended at row 20, as 23 - 20 is 3;
            // ink in row 24 begins a new one.
            inBand = true;
            SBand& band = bands.back();
            band.bottom = y;
            band.left = std::min(band.left, first);
            band.right = std::max(band.right, last);
        }
        return bands;
    }

    uint32_t m_file = 0;
};

} // namespace

TEST_F(TIIconTextTest, TheThreeDisplayModesAddTheirLinesInOrder) {
    const SThumbLODSettings modes = LoadThumbLODSettings();
    struct SCase {
        uint32_t flags;
        size_t lines;
    };
    // The lines include the name, so the three modes show one, two and three lines below it.
    const SCase cases[] = {{modes.LOD1, 2}, {modes.LOD2, 3}, {modes.LOD3, 4}};
    for (const SCase& c : cases) {
        Show(m_file, c.flags);
        const QImage shown = Grab();
        const CRect caption = Cell().GetCaptionRect();
        // Begins two rows above the caption, so that a name drawn too high is found and fails the
        // check of its top.
        const std::vector<SBand> bands = Bands(shown, kTop + caption.top - 2);
        ASSERT_EQ(bands.size(), c.lines) << c.flags;
        // The name is the first line, in the caption rectangle, centred.
        EXPECT_GE(bands[0].top, kTop + caption.top) << c.flags;
        EXPECT_LT(bands[0].top, kTop + caption.bottom) << c.flags;
        const int cellMiddle = kLeft + Cell().GetWidth() / 2;
        // The ink of a text is not quite centred in its advance, hence some pixels of tolerance.
        EXPECT_LE(std::abs((bands[0].left + bands[0].right) / 2 - cellMiddle), 6) << c.flags;
        // The other lines start at the left margin.
        for (size_t i = 1; i < bands.size(); ++i)
            EXPECT_LE(bands[i].left, kLeft + 4 + 3) << c.flags << " line " << i;
        EXPECT_EQ(Cell().GetName(), u"pic.jpg"_qs);
        EXPECT_FALSE(Cell().GetEXIFDateText().isEmpty());
    }
    // In the third mode the dimensions ("100 x 80 x 24") come before the shorter size.
    const std::vector<SBand> bands = Bands(Grab(), kTop + Cell().GetCaptionRect().top - 2);
    // The loop's last cell, in the third mode, is still the one shown.
    EXPECT_EQ(Cell().GetDimensionsText(), u"100 x 80 x 24"_qs);
    EXPECT_TRUE(Cell().GetSizeText().endsWith(u" KB"_qs)) << Cell().GetSizeText().toStdString();
    EXPECT_GT(bands[1].right - bands[1].left, bands[2].right - bands[2].left);
}

TEST_F(TIIconTextTest, SelectedAndFocusMarkedCellsTakeTheFourPanelColours) {
    struct SCase {
        int32_t state;
        bool keyboardFocus;
        QRgb panel;
    };
    // The focus mark counts only while the grid has the keyboard focus: a selected and focused
    // cell without it takes the plain selected colour.
    const SCase cases[] = {
        {TIS_NORMAL, false, kPanel},
        {TIS_FOCUSED, true, kPanelFocus},
        {TIS_SELECTED, true, kPanelSelected},
        {TIS_SELECTED | TIS_FOCUSED, false, kPanelSelected},
        {TIS_SELECTED | TIS_FOCUSED, true, kPanelSelectedFocus},
    };
    for (const SCase& c : cases) {
        Show(m_file, SThumbLODSettings::DefaultLOD3);
        // Written into the shown item directly; the paint in Grab reads it.
        Cell().GetItemInfo().state = c.state;
        m_grid.keyboardFocus = c.keyboardFocus;
        const QImage shown = Grab();
        // This pixel lies in the margin left of the thumbnail, where only the panel is drawn. The
        // tolerance is 2 because the plain and the focus colour are just 20 apart.
        EXPECT_TRUE(Near(shown.pixel(kLeft + 2, kTop + 60), c.panel, 2))
            << c.state << " " << c.keyboardFocus << std::hex << " " << shown.pixel(kLeft + 2, kTop + 60);
    }
}

TEST_F(TIIconTextTest, RenamedFileShowsItsNewNameWhileOtherTextsStay) {
    Show(m_file, SThumbLODSettings::DefaultLOD3);
    Grab();
    const QString size = Cell().GetSizeText();
    CTQCatFile file;
    ASSERT_EQ(m_engine.GetFile(m_file, file), TQErr::Ok);
    file.Properties().Name = u"renamed.jpg"_qs;
    // Name and size change together in the record, so the test can tell which of them a reload
    // takes over.
    file.Properties().FileSize = 999999;
    ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
    // Takes the new name at once but leaves the size text alone; that follows only after
    // SetDataStale and a paint.
    Cell().ReloadFile();
    EXPECT_EQ(Cell().GetName(), u"renamed.jpg"_qs);
    EXPECT_EQ(Cell().GetSizeText(), size);
    Cell().SetDataStale();
    Grab();
    EXPECT_NE(Cell().GetSizeText(), size);
}

// The cell keeps the widths of its texts between paints; a new name and a new font must
// still be centred by their own widths.
TEST_F(TIIconTextTest, TheNameStaysCentredAfterRenamesAndAFontChange) {
    Show(m_file, SThumbLODSettings::DefaultLOD1);
    // Paints on each call and gives the distance between the middle of the name's ink and the
    // middle of the cell.
    const auto nameOffCentre = [&] {
        const std::vector<SBand> bands = Bands(Grab(), kTop + Cell().GetCaptionRect().top - 2);
        EXPECT_FALSE(bands.empty());
        const int cellMiddle = kLeft + Cell().GetWidth() / 2;
        // Without a band the result is huge, so the caller's check fails instead of reading an
        // empty list.
        return bands.empty() ? 1 << 30 : std::abs((bands[0].left + bands[0].right) / 2 - cellMiddle);
    };
    EXPECT_LE(nameOffCentre(), 4);
    // First a longer name, then a much shorter one: a width kept from the name before would shift
    // either of them.
    for (const QString& name : {u"holiday-by-the-sea.jpg"_qs, u"a.jpg"_qs}) {
        CTQCatFile file;
        ASSERT_EQ(m_engine.GetFile(m_file, file), TQErr::Ok);
        file.Properties().Name = name;
        ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
        Cell().ReloadFile();
        EXPECT_LE(nameOffCentre(), 4) << name.toStdString();
    }
    CRessourceCache& colours = m_app->GetResourceCache();
    const QFont before = colours.GUIFont;
    colours.GUIFont.setPixelSize(QFontInfo(before).pixelSize() * 2);
    // Kept in a variable so that the application's font is back before the result is judged.
    const int offCentre = nameOffCentre();
    colours.GUIFont = before;
    EXPECT_LE(offCentre, 6);
}

TEST_F(TIIconTextTest, ACategoryChangeOutOfSightIsReadAtTheNextPaint) {
    Show(m_file, SThumbLODSettings::DefaultLOD1);
    Grab();
    EXPECT_TRUE(Cell().GetColorCodes().empty());
    const uint32_t category = AddCategory(u"Red things"_qs, RGB(200, 0, 0), m_file);
    // The single cell has index 0, so it now counts as out of sight.
    m_grid.hiddenFrom = 0;
    // Out of sight the answer is true, but the codes are not read yet; the next paint does that.
    EXPECT_TRUE(Cell().UpdateColorCoding(0));
    EXPECT_TRUE(Cell().GetColorCodes().empty());
    Grab();
    ASSERT_EQ(Cell().GetColorCodes().size(), 1u);
    EXPECT_EQ(Cell().GetColorCodes()[0].Category, category);
    // A shown cell reads at once; a category it does not carry changes nothing.
    m_grid.hiddenFrom = 1 << 30;
    // False tells the caller that this cell is not touched by the change.
    EXPECT_FALSE(Cell().UpdateColorCoding(category + 1000));
    AddCategory(u"Blue things"_qs, RGB(0, 0, 200), m_file);
    EXPECT_TRUE(Cell().UpdateColorCoding(0));
    EXPECT_EQ(Cell().GetColorCodes().size(), 2u);
}

// The area follows the largest thumbnail of the set and not the one in the cell: 160 x 120 doubled
// is 320 x 240, for the 80 x 60 file too.
TEST_F(TIIconTextTest, AtZoomTwoTheAreaIsTwiceTheLargestStoredSizeAfterEveryPaint) {
    const uint32_t large = Catalogue(u"large.jpg"_qs, {160, 120}, qRgb(200, 0, 0));
    const uint32_t small = Catalogue(u"small.jpg"_qs, {80, 60}, qRgb(0, 0, 200));
    m_grid.zoom = 2.0;
    // The cell's zoom and the scale of the cache are separate values, so both are set before a
    // cell is made.
    m_grid.GetThumbCache().SetScale(2.0);
    FillSetInfo({large, small});
    // Takes the margins off again: 4 on the left and right, 4 above the area and 4 between it and
    // the caption. That works only with both bars off, as they would lie in between.
    const auto area = [this] { return QSize(Cell().GetWidth() - 8, Cell().GetLayout().CaptionRect.top - 8); };
    Settings().ShowColorCoding = 0;
    Settings().ShowXMPRatingLabel = 0;
    // The large file comes again after the small one, to show that the small one did not shrink
    // the area.
    for (const uint32_t file : {large, small, large}) {
        Show(file, TIF_THUMB | TIF_NAME);
        EXPECT_EQ(area(), QSize(320, 240)) << file;
        Grab();
        EXPECT_EQ(area(), QSize(320, 240)) << file;
    }
}

TEST_F(TIIconTextTest, ALargerThumbnailInTheSetRemeasuresTheCellAtItsNextPaint) {
    Settings().ShowColorCoding = 0;
    Settings().ShowXMPRatingLabel = 0;
    // A reference into the cache, so that the changes below reach the cell's host without a call
    // that would tell the cell.
    CTQEngine::SThumbSetInfo& set = m_grid.GetThumbCache().GetThumbSetInfo();
    // Smaller than the file's own 100 x 80, as if its size were not yet known to the set.
    set.MaxWidth = 50;
    set.MaxHeight = 40;
    Show(m_file, TIF_THUMB);
    // 50 and two margins of 4.
    EXPECT_EQ(Cell().GetWidth(), 58);
    // Another cell's thumbnail widened the set.
    set.MaxWidth = 100;
    set.MaxHeight = 80;
    // The cell was not told of the new sizes; it has to notice them in its own paint.
    Grab();
    EXPECT_EQ(Cell().GetWidth(), 108);
    EXPECT_EQ(Cell().GetHeight(), 8 + 80);
}

TEST_F(TIIconTextTest, ACustomPanelMakesRoomForItsSize) {
    Show(m_file, TIF_THUMB | TIF_NAME);
    const CSize plain{Cell().GetWidth(), Cell().GetHeight()};
    // A template with a height of 40 and a width of 200.
    Settings().ThumbLabels[0] = {u"<b>{Image.Name}</b>"_qs, 40, 200, 0};
    // A new cell, so that it is measured with the panel's settings.
    Show(m_file, TIF_THUMB | TIF_NAME);
    // The panel's 200 pixels and 16 more, wider than the 108 that the thumbnail needs.
    EXPECT_EQ(Cell().GetWidth(), 216);
    // The panel's 40 pixels and a gap of 4, on top of what the cell had without it.
    EXPECT_EQ(Cell().GetHeight(), plain.cy + 44);
    EXPECT_EQ(Cell().GetLayout().PanelWidth, 200);
}

TEST_F(TIIconTextTest, TheCustomPanelShowsItsTemplateExpandedForTheFile) {
    // Has to come before the picture's own variables, whose values the template takes from the
    // document.
    ASSERT_TRUE(m_app->LoadGlobalVariables());
    ImgVarDocument document(&m_engine);
    CTQImgVarTable variables(&document);
    ASSERT_EQ(variables.DefineVariables(), TQErr::Ok);
    CTQGUIHTMLRenderer renderer;
    renderer.SetMargins({0, 0, 0, 0});
    // The host hands out bare pointers, so both objects must outlive the paint below. The grid has
    // neither by default.
    m_grid.renderer = &renderer;
    m_grid.variables = &variables;
    Settings().ThumbLabels[0] = {u"<font color=\"#ff0000\"><b>{Image.Name}</b></font>"_qs, 40, 200, 0};
    Show(m_file, TIF_THUMB | TIF_NAME);
    const QImage shown = Grab();
    EXPECT_TRUE(Cell().GetPanelText().contains(u"pic.jpg"_qs)) << Cell().GetPanelText().toStdString();
    EXPECT_FALSE(Cell().GetPanelText().contains(u"{Image.Name}"_qs));
    // Red text in the panel's place at the bottom of the cell.
    int red = 0;
    // The panel's 40 rows, above the bottom margin of 4. The grey of the panel has too much green
    // and the blue picture too little red to be counted.
    for (int y = kTop + Cell().GetHeight() - 44; y < kTop + Cell().GetHeight() - 4; ++y)
        for (int x = kLeft + 4; x < kLeft + Cell().GetWidth() - 4; ++x)
            red += qRed(shown.pixel(x, y)) > 180 && qGreen(shown.pixel(x, y)) < 90;
    EXPECT_GT(red, 10);
    // The table is the parser's only while the panel is made.
    EXPECT_EQ(m_app->GetVarParser()->GetTable(variables.GetName()), nullptr);
}

// The cell draws its lines from laid-out texts kept between paints. After each change the
// shown cell's text rows must be what a cell of the same layout drawn for the first time
// shows, and differ from what it showed before the change.
TEST_F(TIIconTextTest, AfterARenameOrAFontChangeTheCellDrawsWhatAFreshCellDraws) {
    Show(m_file, SThumbLODSettings::DefaultLOD1);
    // Only the part from the caption down is compared, so the thumbnail has no say in the result.
    const auto textRows = [&] {
        const int top = kTop + Cell().GetCaptionRect().top;
        return Grab().copy(kLeft, top, Cell().GetWidth(), kTop + Cell().GetHeight() - top);
    };
    const auto freshRows = [&] {
        // Copied before the cell that owns it is deleted. The fresh cell is given this layout
        // instead of measuring its own, so a difference can come only from the texts.
        const STIIconLayout layout = Cell().GetLayout();
        m_grid.DeleteAllItems();
        // Otherwise the fresh cell could be handed the very lines under test.
        m_grid.texts.Clear();
        m_grid.AddItem(std::make_unique<CTIIcon>(m_grid, m_file, 0.0, layout));
        m_grid.RecalcLayout(false);
        return textRows();
    };
    CRessourceCache& colours = m_app->GetResourceCache();
    const QFont before = colours.GUIFont;
    // A failing ASSERT leaves the test early, and the font belongs to the application's cache, so
    // the guard restores it on each way out.
    const auto restore = qScopeGuard([&colours, before] { colours.GUIFont = before; });
    struct SCase {
        const char16_t* name;
        int fontScale;
    };
    // The same width as the first name; a name too wide for the cell; a font change alone.
    const SCase cases[] = {{u"pix.jpg", 1}, {u"a-name-far-too-long-for-the-cell.jpg", 1}, {u"a.jpg", 1}, {u"a.jpg", 2}};
    QImage shown = textRows();
    for (const SCase& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        CTQCatFile file;
        ASSERT_EQ(m_engine.GetFile(m_file, file), TQErr::Ok);
        // In the last case the name is already right, so nothing is reloaded and the font alone
        // has changed.
        if (file.Properties().Name != name) {
            file.Properties().Name = name;
            ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
            Cell().ReloadFile();
        }
        // Scaled from the saved font and not from the current one, so that 1 gives the original
        // size.
        colours.GUIFont.setPixelSize(QFontInfo(before).pixelSize() * c.fontScale);
        const QImage previous = shown;
        shown = textRows();
        EXPECT_NE(shown, previous) << name.toStdString() << " " << c.fontScale;
        // Compared last, since freshRows replaces the shown cell; the next round starts from that
        // fresh one.
        EXPECT_EQ(shown, freshRows()) << name.toStdString() << " " << c.fontScale;
    }
}

// A file name is text, whatever it looks like: a name with markup shows its brackets.
TEST_F(TIIconTextTest, ANameThatLooksLikeMarkupIsDrawnAsItIs) {
    const QString name = u"<b>x</b>.jpg"_qs;
    CTQCatFile file;
    ASSERT_EQ(m_engine.GetFile(m_file, file), TQErr::Ok);
    file.Properties().Name = name;
    ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
    // Shown only after the rename, so the cell reads the name with the brackets from the start.
    Show(m_file, SThumbLODSettings::DefaultLOD1);
    const std::vector<SBand> bands = Bands(Grab(), kTop + Cell().GetCaptionRect().top - 2);
    ASSERT_FALSE(bands.empty());
    // The advance of the whole name, brackets and all. Taken as markup it would shrink to "x.jpg",
    // far below this width.
    const int advance = QFontMetrics(m_app->GetResourceCache().GUIFont).horizontalAdvance(name);
    // Both columns belong to the ink, hence the + 1; the 4 pixels allow for the blank sides of the
    // first and last letter.
    EXPECT_GE(bands[0].right - bands[0].left + 1, advance - 4);
}
