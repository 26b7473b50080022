/*
 * Checks what the control shows, paints and caches after changes are reported to it. Some tests
 * make a real change in the engine and let the notification come through the relay; others hand
 * OnEngineEvent an event of their own, which leaves the database as it is and allows ids that no
 * file has. The paint counts follow one pattern: let the paints still due run, install a counter,
 * cause the change, settle and compare. That order matters, since a paint still waiting when the
 * counter goes in would be counted as well.
 */
#include "PaintCounter.h"
#include "ThumbControlExFixture.h"

#include "TQFolder.h"
#include "TQGroup.h"
#include "shell/SettingsData.h"

#include <QDir>

class ThumbControlExNotifyTest : public ThumbControlExTest {
protected:
    // The pixels of the file's colour in the item's cell.
    int ColourPixels(const QImage& image, int index, QRgb colour) {
        const QRect cell = m_control.GetItemRect(index).ToQRect();
        int count = 0;
        // QRect's bottom and right are the last row and column inside the cell, hence <=. The cell
        // has to lie within the image, because pixel() has no valid result outside it.
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                count += Near(image.pixel(x, y), colour, 30);
        return count;
    }
    // Events posted during one round of processing wait for the next, so the second call delivers
    // what the first one set off, such as a repaint.
    void Settle() {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    uint32_t AddCategory(uint32_t file) {
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = u"Red"_qs;
        group.Color() = RGB(255, 0, 0);
        group.Flags() = 1;
        group.Images().Set(file);
        // A fatal GoogleTest check cannot stand in a function that returns a value, so a failure
        // is only recorded here and the id is returned all the same.
        EXPECT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
};

// What each change of a shown file does to its item, made through the engine.
TEST_F(ThumbControlExNotifyTest, EveryChangeOfAShownFileReachesItsItem) {
    const QString other = m_pictures.Folder() + u"/other"_qs;
    ASSERT_TRUE(QDir().mkpath(other));
    CTQFolder folder;
    ASSERT_EQ(m_engine.AddFolder(CTQURI(other, true), folder), TQErr::Ok);
    // A file of the other folder with the name the moved one takes there.
    WriteFile(other + u"/apple.jpg"_qs, QByteArray("x"));
    CTQCatFile replaced(0, u"apple.jpg"_qs, folder.Oid());
    const uint32_t replacedOid = AddPicture(replaced, CTQThumb());
    // The list now has 31 files, with this one at index 30.
    m_files.push_back(replacedOid);
    ASSERT_EQ(Show(), TQErr::Ok);

    // Removed: gone.
    ASSERT_EQ(m_engine.RemoveFile(m_files[3]), TQErr::Ok);
    EXPECT_EQ(m_control.FindFileIndex(m_files[3]), -1);
    EXPECT_EQ(m_control.GetItemCount(), 30);
    // m_files keeps the removed id, so from here on m_files[n] with n above 3 stands at index n -
    // 1.
    EXPECT_EQ(m_control.FindFileIndex(m_files[4]), 3);

    // Renamed: the new name in the picture.
    const QImage before = Grab();
    ASSERT_EQ(m_engine.RenameFile(m_files[1], u"Zucchini.jpg"_qs), TQErr::Ok);
    EXPECT_EQ(NameOf(1), u"Zucchini.jpg"_qs);
    const QImage renamed = Grab();
    // The caption rectangle is relative to the item, so it is moved by the cell's origin. The same
    // rectangle is cut from both images, which limits the comparison to the text.
    const QRect caption = m_control.GetIcon(1)->GetCaptionRect().ToQRect().translated(
        m_control.GetItemRect(1).ToQRect().topLeft());
    EXPECT_NE(before.copy(caption), renamed.copy(caption));

    // Changed with a new thumbnail: new pixels at the cell's centre.
    const int index = m_control.FindFileIndex(m_files[6]);
    // Takes the middle column but a fixed row, 42 pixels below the top of the cell. fig is 90 x
    // 106 (48 + 42 by 40 + 66), so the point falls on the picture and not on the caption, as the
    // check before the change confirms.
    const QPoint centre(CellCentre(index).x(), m_control.GetItemRect(index).top + 2 + 40);
    EXPECT_TRUE(Near(Grab().pixel(centre), ColourOf(6), 40));
    const CTQThumb made = WriteJpeg(u"fig.jpg"_qs, SizeOf(6), 0xFFFFFF00);
    // The new pixels are put into a thumbnail constructed with the id of the file, which tells
    // SetThumb whose picture to replace.
    CTQThumb thumb(m_files[6]);
    thumb.Create(made.Width(), made.Height(), made.Format(), made.DataSize(), made.Data());
    ASSERT_EQ(m_engine.SetThumb(thumb), TQErr::Ok);
    CTQCatFile record;
    ASSERT_EQ(m_engine.GetFile(m_files[6], record), TQErr::Ok);
    // The record goes back unchanged, and after the thumbnail, so that the engine already holds
    // the yellow picture when this change is reported.
    ASSERT_EQ(m_engine.SetFile(record), TQErr::Ok);
    EXPECT_TRUE(Near(Grab().pixel(centre), 0xFFFFFF00, 40));

    // Moved over a file of the other folder: both items go.
    ASSERT_EQ(m_engine.MoveFileW(m_files[0], folder.Oid(), u"apple.jpg"_qs, true), TQErr::Ok);
    EXPECT_EQ(m_control.FindFileIndex(m_files[0]), -1);
    EXPECT_EQ(m_control.FindFileIndex(replacedOid), -1);
    // 31 at the start, less the removed file, the moved one and the one it replaced.
    EXPECT_EQ(m_control.GetItemCount(), 28);
}

TEST_F(ThumbControlExNotifyTest, APropertyChangeRepaintsOnlyThatCell) {
    ASSERT_EQ(Show(), TQErr::Ok);
    Grab();
    Settle();
    const int paints = m_control.paints;
    CPaintCounter counter;
    m_control.viewport()->installEventFilter(&counter);
    uint32_t file = m_files[5];
    // The event carries a count and the address of the ids, so file has to live until
    // OnEngineEvent returns.
    const SThumbEngineEvent event{CTQWinEngine::CBPropDBChanged, CTQWinEngine::CBPropRowChanged, 1,
                                  reinterpret_cast<uintptr_t>(&file)};
    m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
    // No item has this id, so the second event must add neither a paint nor a further area.
    uint32_t unknown = 999999;
    const SThumbEngineEvent none{CTQWinEngine::CBPropDBChanged, CTQWinEngine::CBPropRowChanged, 1,
                                 reinterpret_cast<uintptr_t>(&unknown)};
    m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &none);
    // The update region is the one cell.
    struct SRegionSpy : QObject {
        QRegion region;
        // Returning false lets the paint go on to the viewport. The regions are united, so a
        // second paint elsewhere would show in the comparison below.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    m_control.viewport()->installEventFilter(&spy);
    Settle();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(m_control.paints, paints + 1);
    EXPECT_EQ(spy.region, QRegion(m_control.GetItemRect(5).ToQRect()));
    m_control.viewport()->removeEventFilter(&spy);
    m_control.viewport()->removeEventFilter(&counter);
}

TEST_F(ThumbControlExNotifyTest, AThousandRemovalsInABatchAreOnePassAndOnePaint) {
    std::vector<uint32_t> many;
    // The 30 real ids repeat in steps of 100000, which keeps the entries distinct: entry 1050 is
    // m_files[0] + 3500000, while the first 30 entries are the real ids.
    for (int i = 0; i < 1100; ++i)
        many.push_back(m_files[size_t(i) % m_files.size()] + uint32_t(i / 30) * 100000);
    // Real files first, then made-up ones the engine reports as removed.
    m_control.SetFiles(Entries(many), TIF_THUMB, 1.0);
    m_frame.show();
    m_control.SetFocusItem(1050, true);
    Grab();
    Settle();
    const uint32_t focused = many[1050];
    const int ensures = m_control.ensures;
    CPaintCounter counter;
    m_control.viewport()->installEventFilter(&counter);
    m_control.SetRedraw(false);
    m_control.OnEngineEvent(13, nullptr);
    // Reports entries 30 to 1029 as removed, 1000 in all; the 30 before them and the 70 after them
    // stay.
    for (int i = 30; i < 1030; ++i) {
        const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, CTQWinEngine::CBFileRemoved, many[size_t(i)], 0};
        m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
    }
    Settle();
    EXPECT_EQ(counter.paints, 0);
    // Redrawing is switched on before the batch ends, with no turn of the event loop between, so
    // the repaints both may ask for merge into one.
    m_control.SetRedraw(true);
    m_control.OnEngineEvent(CThumbControlEx::HintBatchEnds, nullptr);
    Settle();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(m_control.GetItemCount(), 100);
    // One pass: the grid's own scroll to the new focus mark and the control's to the
    // focused file.
    EXPECT_LE(m_control.ensures - ensures, 3);
    std::vector<uint32_t> left;
    m_control.GetAllFiles(left);
    std::vector<uint32_t> expected(many.begin(), many.begin() + 30);
    expected.insert(expected.end(), many.begin() + 1030, many.end());
    EXPECT_EQ(left, expected);
    // The focus index names the item now at the lowest removed index.
    EXPECT_EQ(m_control.GetFocusIndex(), 30);
    EXPECT_EQ(m_control.GetFocusedFile(), m_control.GetIcon(30)->GetFile());
    // The file that had the focus survives and moves from 1050 to 50, yet the focus mark is at 30
    // and does not follow it.
    EXPECT_EQ(m_control.FindFileIndex(focused), 50);
    m_control.viewport()->removeEventFilter(&counter);
}

TEST_F(ThumbControlExNotifyTest, RemovalsOutsideABatchAreCarriedOutBeforeTheNextQuestion) {
    ASSERT_EQ(Show(), TQErr::Ok);
    // The positions are out of order on purpose of the check: each event names a file by id, so an
    // earlier removal must not shift which item a later one takes.
    for (const int i : {2, 9, 4}) {
        const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, CTQWinEngine::CBFileRemoved, m_files[size_t(i)], 0};
        m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
    }
    EXPECT_EQ(m_control.GetItemCount(), 27);
    EXPECT_EQ(NameOf(2), u"cherry.jpg"_qs);
    EXPECT_EQ(NameOf(3), u"elder.jpg"_qs);
    // Of the ten files before m_files[10], those at 2, 4 and 9 are gone, which leaves it at 7.
    EXPECT_EQ(m_control.FindFileIndex(m_files[10]), 7);
}

TEST_F(ThumbControlExNotifyTest, ARemovalOfAFileNotShownChangesOnlyTheCache) {
    // The file is not added to m_files, so Show leaves it out and only the request to the cache
    // below loads its thumbnail.
    const uint32_t hidden = Catalogue(u"hidden.jpg"_qs, {64, 64}, 0xFF00FFFF);
    ASSERT_EQ(Show(), TQErr::Ok);
    Grab();
    Settle();
    SThumbBitmapRef thumb;
    ASSERT_TRUE(m_control.GetThumbCache().GetThumbBitmap(hidden, thumb));
    // Read after the grab, when the thumbnails in view have been painted, so that the removal is
    // the one change left to the count. It has to fall although thumb is still in scope.
    const size_t cached = m_control.GetThumbCache().GetCount();
    CPaintCounter counter;
    m_control.viewport()->installEventFilter(&counter);
    ASSERT_EQ(m_engine.RemoveFile(hidden), TQErr::Ok);
    Settle();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(m_control.GetThumbCache().GetCount(), cached - 1);
    EXPECT_EQ(m_control.GetItemCount(), 30);
    EXPECT_EQ(m_control.GetFocusIndex(), 0);
    m_control.viewport()->removeEventFilter(&counter);
}

TEST_F(ThumbControlExNotifyTest, CategoryNotificationsRepaintOnlyWithColourCoding) {
    ASSERT_EQ(Show(), TQErr::Ok);
    // The value is both the setting and the number of paints expected: none without colour coding,
    // one with it, although the category is added and then changed, because both changes come
    // before the event loop turns.
    for (const int coding : {0, 1}) {
        Settings().ShowColorCoding = coding;
        Grab();
        Settle();
        CPaintCounter counter;
        m_control.viewport()->installEventFilter(&counter);
        const uint32_t category = AddCategory(m_files[2]);
        CTQGroup group;
        ASSERT_EQ(m_engine.GetGroup(category, group), TQErr::Ok);
        // The category is read back and extended, so the stored one holds both bath and cherry
        // afterwards.
        group.Images().Set(m_files[3]);
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
        Settle();
        EXPECT_EQ(counter.paints, coding) << coding;
        m_control.viewport()->removeEventFilter(&counter);
    }
}

// A clear of the cache measures the set again, so a thumbnail keeps its size at any zoom:
// the set's largest thumbnail is among the files measured but not among those shown.
TEST_F(ThumbControlExNotifyTest, ThumbnailsKeepTheirSizeWhenTheSettingsChangeOrTheDatabaseIsReopened) {
    constexpr QRgb kMid = 0xFFE0A020;
    const uint32_t mid = Catalogue(u"mid.jpg"_qs, {160, 100}, kMid);
    const uint32_t large = Catalogue(u"large.jpg"_qs, {320, 200}, 0xFF2020E0);
    // mid takes the place of Banana at index 1, 18 further files follow, and large ends up at
    // index 20.
    std::vector<uint32_t> list{m_files[0], mid};
    list.insert(list.end(), m_files.begin() + 2, m_files.begin() + 20);
    list.push_back(large);
    ASSERT_EQ(m_control.SetFiles(Entries(list), TIF_THUMB | TIF_NAME, 0.5), TQErr::Ok);
    m_frame.show();
    // The case needs large out of view; were it shown, a measurement of the visible items alone
    // would find it too.
    ASSERT_FALSE(m_control.IsItemVisible(20));
    const int pixels = ColourPixels(Grab(), 1, kMid);
    // Half the largest side: the mid thumbnail at its own size.
    EXPECT_GE(pixels, 160 * 100 * 9 / 10);
    const CSize cell = m_control.GetItemSize();
    // The value 0 stands for the third way to clear the cache, RemoveCachedThumb(0). If the
    // largest width dropped from 320 to that of a smaller file, zoom 0.5 would draw mid below its
    // 160 x 100 and the pixel count would fall.
    for (const intptr_t hint : {CThumbControlEx::HintSettingsChanged, CThumbControlEx::HintReopened,
                                intptr_t(0)}) {
        if (hint)
            m_control.OnEngineEvent(hint, nullptr);
        else
            m_control.RemoveCachedThumb(0);
        EXPECT_EQ(m_control.GetThumbSetInfo().MaxWidth, 320) << hint;
        EXPECT_EQ(ColourPixels(Grab(), 1, kMid), pixels) << hint;
        EXPECT_EQ(m_control.GetItemSize().cx, cell.cx) << hint;
        EXPECT_EQ(m_control.GetItemSize().cy, cell.cy) << hint;
    }
}

TEST_F(ThumbControlExNotifyTest, ASettingsChangeTakesTheNewBackground) {
    // A single item leaves the lower right corner free, so the pixel at (637, 477) shows the
    // background.
    ASSERT_EQ(m_control.SetFiles(Entries({m_files[0]}), TIF_THUMB, 1.0), TQErr::Ok);
    m_frame.show();
    EXPECT_TRUE(Near(Grab().pixel(kWidth - 3, kHeight - 3), kBackground, 2));
    m_app->GetResourceCache().ThCtrlBkColor = RGB(250, 240, 10);
    m_control.OnEngineEvent(CThumbControlEx::HintSettingsChanged, nullptr);
    EXPECT_TRUE(Near(Grab().pixel(kWidth - 3, kHeight - 3), qRgb(250, 240, 10), 2));
}

// A focus the program brings into view while removals wait carries them out and leaves the
// paint to the next turn of the event loop, which paints the list once.
TEST_F(ThumbControlExNotifyTest, AFocusBroughtIntoViewLaterPaintsOnceAfterTheWaitingRemovals) {
    ASSERT_EQ(Show(), TQErr::Ok);
    Settle();
    const SThumbEngineEvent event{CTQWinEngine::CBObjectChanged, CTQWinEngine::CBFileRemoved, m_files[2], 0};
    m_control.OnEngineEvent(CThumbControlEx::HintEngineEvent, &event);
    CPaintCounter counter;
    m_control.viewport()->installEventFilter(&counter);
    // The last item once the removal is carried out; nothing asks the control before.
    const int last = int(m_files.size()) - 2;
    // Index 28 is yam while the removal waits and zest once it is carried out, so the checks below
    // show that the index was applied to the shortened list.
    m_control.EnsureVisibleLater(last);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(m_control.FindFileIndex(m_files[2]), -1);
    EXPECT_EQ(m_control.FindFileIndex(m_files.back()), last);
    EXPECT_TRUE(m_control.IsItemVisible(last));
    Settle();
    EXPECT_EQ(counter.paints, 1);
    m_control.viewport()->removeEventFilter(&counter);
}
