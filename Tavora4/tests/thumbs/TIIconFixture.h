/*
 * Sets up the database, the colours, the settings and one grid for the cell tests, and gives them
 * helpers to change a record and read back pixels. The grid is both the widget that holds the
 * cells and the host they ask for zoom, focus, time and caches, so a test steers a cell by writing
 * the grid's public members between paints. A test catalogues its files and fills the set
 * statistics first, as a cell is measured by them, then calls Show for a new cell and Grab to
 * paint it.
 */
#pragma once

// A database of generated JPEGs shown one file at a time in a grid of database cells, with
// colours of the test's own, so that a pixel of a grab tells what the cell drew there.

#include "Locale.h"
#include "PictureDatabaseFixture.h"
#include "TQGroup.h"
#include "TQGUIWinDefs.h"
#include "TQXMPDB.h"
#include "shell/RessourceCache.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconHost.h"
#include "thumbs/TIIconTextCache.h"
#include "thumbs/TIStatusBitmaps.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbControlWnd.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <chrono>
#include <memory>
#include <vector>

// The grid as the cells' host, with a clock the test moves.
class CTestIconGrid : public CThumbControlWnd, public CTIIconHost {
public:
    explicit CTestIconGrid(CTQWinEngine* engine) : m_engine(engine), m_cache(engine) {}

    CTQWinEngine* GetEngine() const override { return m_engine; }
    CThumbCache& GetThumbCache() override { return m_cache; }
    CTIIconTextCache& GetTextCache() override { return texts; }
    const STIStatusBitmaps& GetStatusBitmaps() const override { return m_bitmaps; }
    const CLocale& GetLocale() const override { return m_locale; }
    double GetZoom() const override { return zoom; }
    CTQGUIHTMLRenderer* GetHTMLRenderer() override { return renderer; }
    CTQImgVarTable* GetImgVarTable() override { return variables; }
    // Index 0 goes with ThumbLabels[0], the entry in which tests put a custom panel.
    int GetDisplaySettingsIndex() override { return 0; }
    bool HasKeyboardFocus() const override { return keyboardFocus; }
    // An item the grid does not hold has a negative index and counts as not shown.
    bool IsItemShown(const CThumbItem* item) const override {
        const int index = FindItem(item);
        return index >= 0 && index < hiddenFrom;
    }
    std::chrono::steady_clock::time_point Now() const override { return now; }

    using CThumbControlWnd::Items;

    double zoom = 1.0;
    CTQGUIHTMLRenderer* renderer = nullptr;
    CTQImgVarTable* variables = nullptr;
    bool keyboardFocus = false;
    // The first index reported as out of sight: 0 hides the single cell of a test, the default
    // hides none.
    int hiddenFrom = 1 << 30;
    // Stands still until a test adds to it, so the age of an answer does not depend on how fast
    // the test runs.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    CTIIconTextCache texts;

private:
    CTQWinEngine* m_engine;
    CThumbCache m_cache;
    STIStatusBitmaps m_bitmaps = STIStatusBitmaps::Load();
    CLocale m_locale;
};

class TIIconTest : public PictureDatabaseFixture {
protected:
    // The plain and the focus panel differ by only 20 in each channel, less than the default
    // tolerance of Near, so a check that tells them apart must pass a smaller one.
    static constexpr QRgb kPanel = 0xFFC8C8C8;
    static constexpr QRgb kPanelFocus = 0xFFB4DCB4;
    static constexpr QRgb kPanelSelected = 0xFF6464DC;
    static constexpr QRgb kPanelSelectedFocus = 0xFFDC6464;
    static constexpr QRgb kThumbFill = 0xFF00FF00;
    static constexpr QRgb kThumbFrame = 0xFFFF00FF;
    // The cell's top-left corner in the grid.
    static constexpr int kLeft = 4;
    static constexpr int kTop = 4;

    void SetUp() override {
        CreateDatabase();
        CRessourceCache& colours = m_app->GetResourceCache();
        colours.Load();
        // Assigned after Load, so that these are the colours in force when a cell paints.
        colours.ThCtrlPanelBkColor = Ref(kPanel);
        colours.ThCtrlPanelBkColorFocus = Ref(kPanelFocus);
        colours.ThCtrlPanelBkColorSelected = Ref(kPanelSelected);
        colours.ThCtrlPanelBkColorSelectedFocus = Ref(kPanelSelectedFocus);
        colours.ThCtrlThumbFillColor = Ref(kThumbFill);
        colours.ThCtrlThumbFrameColor = Ref(kThumbFrame);
        colours.ThCtrlTextColor = RGB(0, 0, 0);
        colours.ThCtrlTextColorSelected = RGB(255, 255, 255);
        colours.ThCtrlHiliteColor = colours.ThCtrlShadowColor = RGB(120, 120, 160);
        colours.ThCtrlHiliteColorSelected = colours.ThCtrlShadowColorSelected = RGB(120, 160, 120);
        // Without gradients a panel has one flat colour, which a single pixel can be compared
        // with.
        Settings().GradientPanels = false;
        Settings().GradientUI = false;
        m_parent.resize(420, 460);
        m_grid.Create(WS_CHILD | WS_VISIBLE, {0, 0, 420, 460}, &m_parent, 1200);
    }
    void TearDown() override {
        // The grid is a member and outlives TearDown, so its cells are removed by hand while the
        // base fixture's objects are still up.
        m_grid.DeleteAllItems();
        PictureDatabaseFixture::TearDown();
    }

    // QRgb holds red in the high byte of its three colours, COLORREF in the lowest: 0xFFDC6464
    // becomes RGB(220, 100, 100), which is 0x006464DC. The alpha is dropped.
    static COLORREF Ref(QRgb colour) { return RGB(qRed(colour), qGreen(colour), qBlue(colour)); }

    // A JPEG of one colour with a thumbnail of its own size.
    uint32_t Catalogue(const QString& name, QSize size, QRgb colour) {
        const CTQThumb thumb = WriteJpeg(name, size, colour);
        const QString path = m_pictures.Folder() + u'/' + name;
        CTQCatFile file(0, name, m_folder);
        file.Properties().Width = size.width();
        file.Properties().Height = size.height();
        file.Properties().BitsPerPixel = 24;
        // Needs the file on the disk, so WriteJpeg has to come first.
        file.Properties().FileSize = uint32_t(QFileInfo(path).size());
        file.Properties().Modified = 1700000000;
        return AddPicture(file, thumb);
    }
    // A file without image data (shown by its type's icon) or without a thumbnail.
    uint32_t CatalogueWithout(const QString& name, uint16_t flags) {
        WriteFile(m_pictures.Folder() + u'/' + name, QByteArray("some text\n"));
        CTQCatFile file(0, name, m_folder);
        file.Properties().Flags = flags;
        return AddPicture(file, CTQThumb());
    }
    // The set statistics as the grid fills them for a new file list.
    void FillSetInfo(const std::vector<uint32_t>& files) {
        ASSERT_EQ(m_engine.GetThumbSetInfo(files, m_grid.GetThumbCache().GetThumbSetInfo()), TQErr::Ok);
    }
    // Shows the one cell and gives what the grid shows.
    template <class Item = CTIIcon>
    Item& Show(uint32_t file, uint32_t flags) {
        // The previous cell dies here, and with it what an earlier Show returned.
        m_grid.DeleteAllItems();
        auto item = std::make_unique<Item>(m_grid, file, 0.0, flags, 2, nullptr);
        Item& shown = *item;
        m_grid.AddItem(std::move(item));
        m_grid.RecalcLayout(false);
        m_parent.show();
        return shown;
    }
    QImage Grab() {
        // One fixed format with opaque pixels lets two grabs be compared as whole images.
        return m_grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    CTIIcon& Cell() const { return *static_cast<CTIIcon*>(m_grid.GetItem(0)); }
    // Compares channel by channel without the alpha; the tolerance takes up the small colour
    // shifts of JPEG compression.
    static bool Near(QRgb a, QRgb b, int by = 24) {
        return std::abs(qRed(a) - qRed(b)) <= by && std::abs(qGreen(a) - qGreen(b)) <= by &&
               std::abs(qBlue(a) - qBlue(b)) <= by;
    }
    uint32_t AddCategory(const QString& name, COLORREF colour, uint32_t file, bool coded = true) {
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Color() = colour;
        group.Flags() = coded ? 1 : 0;
        group.Images().Set(file);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method gives back
        // the new category.
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    void SetRating(uint32_t file, int32_t rating, const QString& label) {
        SXMPRecord record(file);
        record.rnk = rating;
        record.lbl = label;
        ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
    }

    QWidget m_parent;
    // Declared after m_parent so that it is destroyed first: a Qt parent deletes the children it
    // still has, and this one is a member.
    CTestIconGrid m_grid{&m_engine};
};
