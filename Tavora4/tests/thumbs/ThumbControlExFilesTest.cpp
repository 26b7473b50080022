/*
 * Exercises the thumbnail control through what a user would see: SetFiles gets a list of entries
 * and makes their cells, and the tests then check focus, selection, zoom and the pixels of a
 * grabbed image. The engine knows files by their ids while the control's items go by index, and
 * FindFileIndex leads from one to the other. Pixel checks show the window and grab it first. The
 * last test follows files from a folder on disk through the scan into the view, and one of them
 * out again.
 */
#include "ThumbControlExFixture.h"

#include "ImgFixtures.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQMessageBox.h"
#include "shell/FileInfoText.h"

#include <QDir>
#include <stdexcept>

namespace {

// Throws while making the cell of the file.
class CThrowingControl : public CTestThumbControl {
public:
    uint32_t throwAt = 0;
    bool framework = false;

protected:
    std::unique_ptr<CTIIcon> MakeIcon(const SThumbFileEntry& entry, const STIIconLayout& layout) override {
        if (entry.Oid == throwAt) {
            if (framework)
                throw std::bad_alloc();
            TQ_THROW(10106, 1);
        }
        return CTestThumbControl::MakeIcon(entry, layout);
    }
};

} // namespace

TEST_F(ThumbControlExTest, AnEmptyListLeavesNoFocusAndNoSelectionAndFilesSelectAndFocusTheFirst) {
    EXPECT_EQ(m_control.SetFiles({}, TIF_THUMB | TIF_NAME, 1.0), TQErr::Ok);
    EXPECT_EQ(m_control.GetFocusIndex(), -1);
    EXPECT_EQ(m_control.GetFirstSelected(), -1);
    EXPECT_EQ(m_control.GetFocusedFile(), 0u);
    // The 7 shows that the call empties the list even when it returns false.
    std::vector<uint32_t> selected{7};
    EXPECT_FALSE(m_control.GetSelectedFiles(selected));
    EXPECT_TRUE(selected.empty());

    ASSERT_EQ(Show(), TQErr::Ok);
    EXPECT_EQ(m_control.GetFocusIndex(), 0);
    EXPECT_EQ(m_control.GetFocusedFile(), m_files[0]);
    ASSERT_TRUE(m_control.GetSelectedFiles(selected));
    EXPECT_EQ(selected, std::vector<uint32_t>{m_files[0]});
    std::vector<uint32_t> all;
    ASSERT_TRUE(m_control.GetAllFiles(all));
    EXPECT_EQ(all, m_files);
}

TEST_F(ThumbControlExTest, AnAbsoluteZoomIsLimitedToTheSetsLargestSideButNeverBelow200) {
    struct SCase {
        int side;
        double zoom;
        double stored;
    };
    // A negative zoom is the side of a box, limited to the larger of 200 and the set's largest
    // side: -500 becomes -300 for 300 pixels and -200 for 160. A positive zoom such as 0.5 is
    // kept.
    const SCase cases[] = {{300, -500, -300}, {300, -300, -300}, {300, -250, -250},
                           {160, -150, -150}, {160, -500, -200}, {160, 0.5, 0.5}};
    for (const SCase& c : cases) {
        const uint32_t file = Catalogue(u"side"_qs + QString::number(c.side) + u".jpg"_qs,
                                        {c.side, c.side / 2}, 0xFF808080);
        EXPECT_EQ(m_control.SetFiles(Entries({file}), TIF_THUMB, c.zoom), TQErr::Ok);
        EXPECT_EQ(m_control.GetZoom(), c.stored) << c.side << " " << c.zoom;
        // Rows share sides and so file names; the file is removed before the next row catalogues
        // that name again.
        EXPECT_EQ(m_engine.RemoveFile(file), TQErr::Ok);
    }
}

TEST_F(ThumbControlExTest, TheUserSeesTheFirstRowsWithTheFirstFileSelectedAndItsInformation) {
    QProgressBar& bar = m_mainFrame.GetProgressBar();
    std::vector<int> shown;
    // Connected before Show, so the values of the whole load are recorded: the bar must reach 100
    // and end at 0.
    QObject::connect(&bar, &QProgressBar::valueChanged, [&shown](int value) { shown.push_back(value); });
    ASSERT_EQ(Show(), TQErr::Ok);
    const QImage image = Grab();
    // Item 0 in the selected colours, its neighbour in the plain panel, each with its
    // thumbnail.
    const CRect first = m_control.GetItemRect(0);
    const CRect second = m_control.GetItemRect(1);
    EXPECT_TRUE(Near(image.pixel(first.left + 2, first.bottom - 3), kPanelSelected));
    EXPECT_TRUE(Near(image.pixel(second.left + 2, second.bottom - 3), kPanel));
    for (const int i : {0, 1}) {
        const QRect cell = m_control.GetItemRect(i).ToQRect();
        int pixels = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                pixels += Near(image.pixel(x, y), ColourOf(i), 30);
        EXPECT_GE(pixels, SizeOf(i).width() * SizeOf(i).height() * 9 / 10) << i;
    }
    // With items counted from 0, the index equal to the column count is the first item of the
    // second row.
    EXPECT_TRUE(m_control.IsItemVisible(m_control.GetColumnCount()));
    QString info;
    ASSERT_TRUE(FormatFileInfoText(m_engine, info, m_files[0], false, QString(), true));
    EXPECT_EQ(m_mainFrame.GetStatusText(), info);
    EXPECT_TRUE(info.contains(u"apple.jpg"_qs));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 100);
    EXPECT_EQ(shown.back(), 0);
}

TEST_F(ThumbControlExTest, UnknownFilesShowEmptyCellsAndAThrowingCellKeepsTheItemsMadeSoFar) {
    m_control.SetFiles(Entries({m_files[0], 999999, 999998}), TIF_THUMB | TIF_NAME, 1.0);
    ASSERT_EQ(m_control.GetItemCount(), 3);
    m_frame.show();
    const QImage image = Grab();
    const CRect unknown = m_control.GetItemRect(1);
    EXPECT_FALSE(Near(image.pixel(unknown.ToQRect().center()), ColourOf(0), 40));
    EXPECT_EQ(m_control.FindFileIndex(999998), 2);

    struct SCase {
        bool framework;
        uint32_t code;
    };
    // The caller gets a general code for the kind of exception: the thrown 10106 comes back as
    // Unknown, and std::bad_alloc as Framework.
    for (const SCase c : {SCase{false, TQErr::Unknown}, SCase{true, TQErr::Framework}}) {
        CThrowingControl throwing;
        throwing.AttachEngine(&m_engine);
        throwing.throwAt = m_files[3];
        throwing.framework = c.framework;
        // Answers message boxes with OK while SetFiles runs; the previous handler is put back
        // right after, so later code keeps its own.
        TQMessageBox::Handler previous = TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDOK; });
        EXPECT_EQ(throwing.SetFiles(Entries(m_files), TIF_THUMB, 1.0), c.code);
        TQMessageBox::SetHandler(previous);
        // Item 3 fails, so items 0 to 2 remain and loading stops there; the focus is still set on
        // the first.
        EXPECT_EQ(throwing.GetItemCount(), 3);
        EXPECT_EQ(throwing.GetFocusedFile(), m_files[0]);
        EXPECT_EQ(throwing.FindFileIndex(m_files[2]), 2);
        EXPECT_EQ(throwing.FindFileIndex(m_files[3]), -1);
    }
}

TEST_F(ThumbControlExTest, RefreshAndSelectOfUnknownIndexesAndFilesChangeNothing) {
    ASSERT_EQ(Show(), TQErr::Ok);
    for (const int index : {-1, 30, 1 << 30})
        m_control.RefreshItem(index, true);
    m_control.SelectFiles({999999});
    // Show had selected the first item; a selection of unknown files alone empties that and leaves
    // the focus where it was.
    EXPECT_EQ(m_control.GetFirstSelected(), -1);
    EXPECT_EQ(m_control.GetFocusIndex(), 0);
    m_control.SelectFiles({m_files[7], m_files[4], 999999});
    std::vector<uint32_t> selected;
    ASSERT_TRUE(m_control.GetSelectedFiles(selected));
    // The result follows the order of the items, not of the request, and drops the unknown file;
    // the focus goes to the first selected item.
    EXPECT_EQ(selected, (std::vector<uint32_t>{m_files[4], m_files[7]}));
    EXPECT_EQ(m_control.GetFocusIndex(), 4);
    EXPECT_EQ(m_control.GetFocusedFile(), m_files[4]);
}

TEST_F(ThumbControlExTest, AFileListedTwiceIsFoundAtItsLastItem) {
    m_control.SetFiles(Entries({m_files[0], m_files[1], m_files[0], m_files[2]}), TIF_THUMB, 1.0);
    EXPECT_EQ(m_control.FindFileIndex(m_files[0]), 2);
    EXPECT_EQ(m_control.FindFileIndex(m_files[2]), 3);
    EXPECT_EQ(m_control.FindFileIndex(12345), -1);
    // Without item 2 the earlier listing at 0 is found again, and the file behind it moves from 3
    // to 2.
    ASSERT_TRUE(m_control.DeleteItem(2));
    EXPECT_EQ(m_control.FindFileIndex(m_files[0]), 0);
    EXPECT_EQ(m_control.FindFileIndex(m_files[2]), 2);
}

TEST_F(ThumbControlExTest, TheDisplayModePicksTheCustomPanelSettings) {
    // Mode and expected index: 0 and 1 give 1 and 2, and the other values tried, the negative one
    // too, fall back to 0.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {-1, 0}};
    for (const auto& [mode, index] : cases) {
        m_control.SetDisplayMode(mode);
        EXPECT_EQ(m_control.GetDisplaySettingsIndex(), index) << mode;
    }
}

TEST_F(ThumbControlExTest, MarkedMatchesShowTheirBadgesOnExactlyTheirCells) {
    ASSERT_EQ(Show(), TQErr::Ok);
    CTQCatFile reference;
    ASSERT_EQ(m_engine.GetFile(m_files[5], reference), TQErr::Ok);
    m_control.MarkMatches({m_files[1], m_files[3]}, reference);
    EXPECT_TRUE(m_control.IsMatchMode());
    Grab();
    for (int i = 0; i < 8; ++i) {
        CTIIcon* icon = m_control.GetIcon(i);
        // Items 1 and 3 get the original badge, the reference at 5 the identical one, and the
        // remaining items neither.
        const bool original = i == 1 || i == 3;
        EXPECT_EQ(icon->IsAlsoOriginal(), original) << i;
        EXPECT_EQ(!IsRectEmpty(icon->GetOriginalBadgeRect()), original) << i;
        EXPECT_EQ(!IsRectEmpty(icon->GetIdenticalBadgeRect()), i == 5) << i;
    }
    // The badge's pixels in its cell differ from the same place of an unmarked neighbour.
    const QImage image = Grab();
    const QRect badge = m_control.GetIcon(1)->GetOriginalBadgeRect().ToQRect();
    // The distance between two neighbouring cells moves the badge's rectangle to the same place in
    // the unmarked item 2.
    const int offset = m_control.GetItemRect(2).left - m_control.GetItemRect(1).left;
    EXPECT_NE(image.copy(badge), image.copy(badge.translated(offset, 0)));
    m_control.ResetContent();
    EXPECT_FALSE(m_control.IsMatchMode());
}

// After a scan the user sees the folder's files, and one the engine then removes leaves the
// view without a reload.
TEST_F(ThumbControlExTest, AScannedFolderShowsItsFilesAndLosesOneTheEngineRemoves) {
    const TempFolder photos;
    const QString folder = photos.Folder();
    const QRgb colours[] = {0xFFE03030, 0xFF30E030, 0xFF3030E0};
    for (int i = 0; i < 3; ++i)
        WriteFile(folder + u"/shot"_qs + QString::number(i) + u".jpg"_qs,
                  fixtures::MakeJpeg(Solid(120, 90, colours[i])));
    CTQFolder scanned;
    ASSERT_EQ(m_engine.AddFolder(CTQURI(folder, true), scanned), TQErr::Ok);
    ASSERT_EQ(m_engine.ScanFolder(folder, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    std::vector<uint32_t> files;
    ASSERT_EQ(m_engine.GetFolderFiles(scanned.Oid(), files, false), TQErr::Ok);
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(m_control.SetFiles(Entries(files), TIF_THUMB | TIF_NAME, 1.0), TQErr::Ok);
    m_frame.show();
    auto shows = [this](int index, QRgb colour) {
        const QImage image = Grab();
        // Clipped to the image, because pixel() accepts only points inside it.
        const QRect cell = m_control.GetItemRect(index).ToQRect() & image.rect();
        int pixels = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                pixels += Near(image.pixel(x, y), colour, 40);
        // A thumbnail has 120 x 90 = 10,800 pixels, so a little over 1000 near ones are enough to
        // tell which colour is shown.
        return pixels > 1000;
    };
    std::vector<QRgb> order;
    for (int i = 0; i < 3; ++i) {
        const QString name = NameOf(i);
        // The engine's file order is not assumed: the digit at position 4 of a name such as
        // shot1.jpg picks its colour.
        order.push_back(colours[name.mid(4, 1).toInt()]);
        EXPECT_TRUE(shows(i, order.back())) << name.toStdString();
    }
    // Only the engine is told; the control drops the item by itself and the others move up, so the
    // old item 1 is now at 0.
    ASSERT_EQ(m_engine.RemoveFile(files[0]), TQErr::Ok);
    EXPECT_EQ(m_control.GetItemCount(), 2);
    EXPECT_TRUE(shows(0, order[1]));
    EXPECT_TRUE(shows(1, order[2]));
}
