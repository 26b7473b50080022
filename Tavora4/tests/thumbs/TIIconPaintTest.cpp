/*
 * Checks what a cell draws and how often it asks for data, by comparing pixels of a grab with
 * known colours. Loading happens in the paint, so the tests grab first and read the cell's texts
 * afterwards. Where the answers or their number matter, a counting subclass stands in the grid in
 * place of the plain cell; it is added by hand, so that its switches are set before the first
 * paint. The pixel positions rest on the cell's place in the grid and its width of 108.
 */
#include "TIIconFixture.h"

#include "QDLLogfile.h"

#include <QIcon>
#include <stdexcept>

namespace {

// A cell that counts what it asks the engine and the disk, and can be told to fail.
class CCountingIcon : public CTIIcon {
public:
    using CTIIcon::CTIIcon;

    // The counters go up with each call that reaches the override, so they show whether the cell
    // reused an answer it had.
    int onlineQuestions = 0;
    int mutableQuestions = 0;
    int transformReads = 0;
    bool online = true;
    bool writable = true;
    // Reads of the record that throw, or answer this code, before the real ones.
    int throwingReads = 0;
    // 0 means no failure; another value is answered once.
    uint32_t failingCode = 0;

protected:
    uint32_t ReadFile(CTQCatFile& file) override {
        // A throw goes before a failing code, and both use themselves up, so that a later read
        // reaches the real record again.
        if (throwingReads > 0) {
            --throwingReads;
            throw std::runtime_error("record read failed");
        }
        // The exchange gives the code and clears it in one step, so only one read fails.
        if (failingCode != 0)
            return std::exchange(failingCode, 0);
        return CTIIcon::ReadFile(file);
    }
    // The base is not asked: the test decides the answer, whatever the state of the disk.
    // AskMutable does the same.
    bool AskOnline() override {
        ++onlineQuestions;
        return online;
    }
    bool AskMutable() override {
        ++mutableQuestions;
        return writable;
    }
    // Only counted; the result is still the base's own.
    bool ReadTransform() override {
        ++transformReads;
        return CTIIcon::ReadTransform();
    }
};

class TIIconPaintTest : public TIIconTest {
protected:
    void SetUp() override {
        TIIconTest::SetUp();
        // The larger of the two in both directions, so it sets the thumbnail area of 100 x 80 for
        // both, and the 60 x 40 one has room round it.
        m_full = Catalogue(u"full.jpg"_qs, {100, 80}, qRgb(0, 0, 220));
        m_small = Catalogue(u"small.jpg"_qs, {60, 40}, qRgb(220, 0, 0));
        FillSetInfo({m_full, m_small});
    }
    // Pixels of the rectangle that are not the plain panel colour.
    static int Marked(const QImage& image, const QRect& rect, QRgb panel = kPanel) {
        int count = 0;
        // bottom() and right() of a QRect are its last row and column, hence the <=.
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += !Near(image.pixel(x, y), panel, 6);
        return count;
    }

    uint32_t m_full = 0;
    uint32_t m_small = 0;
};

} // namespace

// The thumbnail area of these cells is 100 x 80 at (8, 8) in a cell 108 wide at (4, 4).
TEST_F(TIIconPaintTest, ASmallThumbnailIsCentredAndFramedOneThatFillsTheAreaIsNot) {
    struct SCase {
        const char* what;
        bool small;
        bool frameOption;
        QPoint at;
        QRgb expected;
    };
    // The small thumbnail starts at x 8 + (100 - 60) / 2 = 28 and y 8 + (80 - 40) / 2 = 28. So x
    // 27 is the frame's column just left of it, x 10 lies in the area but outside the picture, and
    // (58, 48) is the middle of both pictures. The full one starts at x 8, so a frame of its own
    // would be at x 7.
    const SCase cases[] = {
        {"the small one's pixels", true, false, {58, 48}, qRgb(220, 0, 0)},
        {"its black frame", true, false, {27, 40}, qRgb(0, 0, 0)},
        {"its frame in the frame colour", true, true, {27, 40}, kThumbFrame},
        {"the area filled round it", true, true, {10, 40}, kThumbFill},
        {"no fill without the option", true, false, {10, 40}, kPanel},
        {"the full one's pixels", false, false, {58, 48}, qRgb(0, 0, 220)},
        {"no frame round the full one", false, false, {7, 40}, kPanel},
        {"nor with the option", false, true, {7, 40}, kPanel},
    };
    for (const SCase& c : cases) {
        // Set before Show, so that the new cell is made and painted under the same option.
        Settings().ShowThumbFrame = c.frameOption;
        Show(c.small ? m_small : m_full, TIF_THUMB);
        // The positions of the cases hold only for this width.
        ASSERT_EQ(QSize(Cell().GetWidth(), Cell().GetHeight()).width(), 108) << c.what;
        const QImage shown = Grab();
        EXPECT_TRUE(Near(shown.pixel(c.at), c.expected)) << c.what << ": " << std::hex << shown.pixel(c.at);
    }
}

TEST_F(TIIconPaintTest, AFileWithoutImageDataShowsItsTypesIconAndNoDimensions) {
    const uint32_t text = CatalogueWithout(u"notes.txt"_qs, CTQCatFile::eFlagNotDecoded);
    Show(text, TIF_THUMB | TIF_DIMENSIONS);
    const QImage shown = Grab();
    // The line was asked for with TIF_DIMENSIONS, but a file that was not decoded has no
    // dimensions to put in it.
    EXPECT_TRUE(Cell().GetDimensionsText().isEmpty());
    // The icon square, centred in the 108-wide cell and the 80-high area.
    const QRect icon(kLeft + (108 - 32) / 2, kTop + 4 + (80 - 32) / 2, 32, 32);
    QIcon expected;
    // Whether the system has an icon for text files depends on the machine, so the engine is asked
    // and ink is expected only if it has one.
    const bool hasIcon = m_engine.FileSys().GetIcon(m_pictures.Folder() + u"/notes.txt"_qs, expected);
    EXPECT_EQ(Marked(shown, icon) > 0, hasIcon);
    // Columns 9 to 38, left of the icon, which starts at 4 + 38 = 42: neither a thumbnail nor a
    // frame may be drawn there.
    EXPECT_EQ(Marked(shown, QRect(kLeft + 5, kTop + 24, 30, 60)), 0);
    // A picture's line is there, and a record of several resolutions says so.
    Show(m_small, TIF_THUMB | TIF_DIMENSIONS);
    Grab();
    EXPECT_EQ(Cell().GetDimensionsText(), u"60 x 40 x 24"_qs);
    // The flag decides the text; the record has no width or height set.
    Show(CatalogueWithout(u"pages.tif"_qs, CTQCatFile::eFlagMultiPage), TIF_THUMB | TIF_DIMENSIONS);
    Grab();
    EXPECT_EQ(Cell().GetDimensionsText(), u"MultiRes"_qs);
}

TEST_F(TIIconPaintTest, ManyCategoriesLeaveBoxesOfSixPixelsInFullNameOrder) {
    // Without the rating bar the colour bar comes straight below the thumbnail area.
    Settings().ShowXMPRatingLabel = 0;
    // Names whose order differs from the order of creation; colours by that order.
    std::vector<QString> names;
    // 7 and 40 have no common factor, so i * 7 % 40 gives each number from 0 to 39 once, in mixed
    // order: C00, C07, C14 and so on, with C02 at i = 6. Red is 10 + 6 times that number, at most
    // 244, so it rises with the name.
    for (int i = 0; i < 40; ++i) {
        const QString name = QString(u"C%1"_qs).arg((i * 7) % 40, 2, 10, QChar(u'0'));
        AddCategory(name, RGB(10 + 6 * ((i * 7) % 40), 50, 200), m_small);
    }
    // Not colour coded, so it must not be among the codes: 40 are expected, not 41.
    AddCategory(u"Uncoded"_qs, RGB(255, 255, 0), m_small, false);
    // Gives a square area of 100 pixels here instead of the set's 100 x 80; barTop counts on that
    // height.
    m_grid.zoom = -100;
    Show(m_small, TIF_THUMB);
    ASSERT_EQ(Cell().GetWidth(), 108);
    const QImage shown = Grab();
    const std::vector<STIColorCode>& codes = Cell().GetColorCodes();
    // An ASSERT, as the boxes are compared one by one with the first 16 names below.
    ASSERT_EQ(codes.size(), 40u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end(),
                               [](const STIColorCode& a, const STIColorCode& b) { return a.FullName < b.FullName; }));
    // The bar: 100 pixels from x 8, below the 100-pixel area; 98 / 16 = 6 pixels a box,
    // the last taking the rest, and the box colours rise with the names.
    const int barTop = kTop + 4 + 100 + 4;
    const int middle = barTop + Cell().GetLayout().ColorBarHeight / 2;
    std::vector<int> reds;
    // The samples sit inside the boxes, clear of their edges: box 0 covers x 9 to 14 and is read
    // at 12, box 15 starts at 99 and is read at 102.
    for (int box = 0; box < 16; ++box)
        reds.push_back(qRed(shown.pixel(kLeft + 4 + 1 + box * 6 + 3, middle)));
    // Box 3 has to show C03 with red 28. Neighbours are 6 apart, so a tolerance of 2 cannot take
    // one for the other.
    for (int box = 0; box < 16; ++box)
        EXPECT_NEAR(reds[size_t(box)], 10 + 6 * box, 2) << box;
}

TEST_F(TIIconPaintTest, RatingsAndLabelsInTheRatingBar) {
    // Leaves the rating bar as the only bar of the cell.
    Settings().ShowColorCoding = 0;
    m_grid.zoom = -100;
    struct SCase {
        int32_t rating;
        QString label;
        bool stars;
        QRgb bar;
    };
    // A rating of 0 or -1 draws no stars, though GetRating still tells them apart. A label the
    // cell has no colour for makes the bar white; an empty one leaves it in the panel's colour.
    const SCase cases[] = {
        {0, QString(), false, kPanel},
        {-1, QString(), false, kPanel},
        {3, QString(), true, kPanel},
        {2, u"Nonesuch"_qs, true, qRgb(255, 255, 255)},
        {0, u"Red"_qs, false, qRgb(247, 50, 50)},
    };
    for (const SCase& c : cases) {
        SetRating(m_small, c.rating, c.label);
        Show(m_small, TIF_THUMB);
        const QImage shown = Grab();
        CRect bar;
        ASSERT_TRUE(Cell().GetRatingRect(bar));
        // The rectangle is relative to the cell, so the cell's corner is added; one pixel is taken
        // off each side to keep the bar's edge out.
        const QRect inside(kLeft + bar.left + 1, kTop + bar.top + 1, RectWidth(bar) - 2, RectHeight(bar) - 2);
        EXPECT_EQ(Cell().GetRating(), c.rating);
        EXPECT_TRUE(Near(shown.pixel(inside.left() + 1, inside.top() + 1), c.bar))
            << c.rating << " " << c.label.toStdString() << std::hex << " " << shown.pixel(inside.topLeft());
        // Stars are counted against the bar's own colour, taken from a pixel near its corner, so
        // the check works on a white or red bar as well as on the plain panel.
        EXPECT_EQ(Marked(shown, inside, shown.pixel(inside.left() + 1, inside.top() + 1)) > 0, c.stars)
            << c.rating << " " << c.label.toStdString();
    }
}

TEST_F(TIIconPaintTest, AnUnknownFileDateShowsQuestionMarks) {
    CTQCatFile file;
    // The whole record is read and stored back, so that only the date differs.
    ASSERT_EQ(m_engine.GetFile(m_small, file), TQErr::Ok);
    file.Properties().Modified = -5;
    ASSERT_EQ(m_engine.SetFile(file), TQErr::Ok);
    Show(m_small, TIF_THUMB | TIF_DATE);
    Grab();
    EXPECT_EQ(Cell().GetDateText(), u"? ?"_qs);
}

TEST_F(TIIconPaintTest, AnOfflineFileShowsTheOfflineMarkAndNeverTheReadOnlyMark) {
    struct SCase {
        bool online;
        bool writable;
        bool offlineMark;
        bool readOnlyMark;
    };
    const STIStatusBitmaps marks = STIStatusBitmaps::Load();
    // In the first case the file is neither online nor writable, and only the off-line mark may
    // appear.
    const SCase cases[] = {{false, false, true, false}, {true, false, false, true}, {true, true, false, false}};
    for (const SCase& c : cases) {
        m_grid.DeleteAllItems();
        // Not made by Show, as the answers must be in place before a paint asks for them.
        auto item = std::make_unique<CCountingIcon>(m_grid, m_full, 0.0, TIF_THUMB, 2, nullptr);
        item->online = c.online;
        item->writable = c.writable;
        m_grid.AddItem(std::move(item));
        m_grid.RecalcLayout(false);
        m_parent.show();
        const QImage shown = Grab();
        // The two marks share the top-left corner; tell them by a pixel each has alone.
        const auto drawn = [&](const QImage& mark) {
            // Only fully opaque pixels of the mark are compared, since the others mix with the
            // panel behind them. One that differs is enough to say the mark is not there.
            for (int y = 0; y < mark.height(); ++y)
                for (int x = 0; x < mark.width(); ++x)
                    if (qAlpha(mark.pixel(x, y)) == 255 &&
                        !Near(shown.pixel(kLeft + x, kTop + y), mark.pixel(x, y), 2) )
                        return false;
            return true;
        };
        EXPECT_EQ(drawn(marks.Offline), c.offlineMark) << c.online << c.writable;
        EXPECT_EQ(drawn(marks.ReadOnly), c.readOnlyMark) << c.online << c.writable;
    }
}

TEST_F(TIIconPaintTest, RepaintsWithinFiveSecondsAskNothingMore) {
    auto item = std::make_unique<CCountingIcon>(m_grid, m_small, 0.0, TIF_THUMB | TIF_NAME, 2, nullptr);
    CCountingIcon& cell = *item;
    m_grid.AddItem(std::move(item));
    m_grid.RecalcLayout(false);
    m_parent.show();
    // Ten paints at 0, 400 and so on to 3600 ms; the clock then stands at 4000.
    for (int i = 0; i < 10; ++i) {
        Grab();
        m_grid.now += std::chrono::milliseconds(400);
    }
    EXPECT_EQ(cell.onlineQuestions, 1);
    EXPECT_EQ(cell.mutableQuestions, 1);
    // Read once with the texts, never by a paint.
    EXPECT_EQ(cell.transformReads, 1);
    // Now 5000 ms after the first paint: an answer of exactly five seconds is already too old.
    m_grid.now += std::chrono::milliseconds(1000);
    Grab();
    // The second paint at the same time must use the new answers, so the counts stop at 2.
    Grab();
    EXPECT_EQ(cell.onlineQuestions, 2);
    EXPECT_EQ(cell.mutableQuestions, 2);
    EXPECT_EQ(cell.transformReads, 1);
}

TEST_F(TIIconPaintTest, AFailedReadLeavesTheTextsEmptyAndAThrowingOneIsRetried) {
    auto item = std::make_unique<CCountingIcon>(m_grid, m_small, 0.0, TIF_THUMB | TIF_NAME | TIF_SIZE, 2, nullptr);
    CCountingIcon& cell = *item;
    // A read that answers an error counts as done: the data is loaded, with empty texts.
    cell.failingCode = 10020;
    m_grid.AddItem(std::move(item));
    m_grid.RecalcLayout(false);
    m_parent.show();
    QImage shown = Grab();
    EXPECT_TRUE(cell.IsDataLoaded());
    EXPECT_TRUE(cell.GetName().isEmpty());
    // The thumbnail is drawn all the same.
    EXPECT_TRUE(Near(shown.pixel(58, 48), qRgb(220, 0, 0)));

    // Makes the next paint read again; the failing code is used up by now, so this read throws.
    cell.SetDataStale();
    cell.throwingReads = 1;
    shown = Grab();
    // The exception is logged and does not stop the paint, but the data stays unloaded, which
    // makes the next paint try once more.
    EXPECT_FALSE(cell.IsDataLoaded());
    EXPECT_EQ(m_env.CountInLog(u"record read failed"_qs), 1);
    EXPECT_TRUE(Near(shown.pixel(58, 48), qRgb(220, 0, 0)));
    Grab();
    EXPECT_TRUE(cell.IsDataLoaded());
    EXPECT_EQ(cell.GetName(), u"small.jpg"_qs);
}

TEST_F(TIIconPaintTest, AThumbnailRecordOfGarbageLeavesTheAreaEmpty) {
    CTQThumb garbage;
    const unsigned char bytes[] = {0xFF, 0xD8, 0x13, 0x37, 0x00, 0x42, 0xFF, 0xD9};
    // The record gives a proper size of 100 x 80, so it is the data that the paint has to cope
    // with.
    garbage.Create(100, 80, 1, sizeof bytes, bytes);
    CTQCatFile file(0, u"garbage.jpg"_qs, m_folder);
    const uint32_t oid = AddPicture(file, garbage);
    Show(oid, TIF_THUMB | TIF_NAME);
    const QImage shown = Grab();
    // Clear of the off-line mark of a file that is not on the disk.
    EXPECT_EQ(Marked(shown, QRect(kLeft + 24, kTop + 5, 78, 78)), 0);
}

TEST_F(TIIconPaintTest, APaintWithoutAPainterIsLogged) {
    Show(m_small, TIF_THUMB);
    // Called directly, because a paint through the grid brings a painter along.
    Cell().Draw(0, 0, nullptr);
    EXPECT_EQ(m_env.CountInLog(u"Failed to aquire DC"_qs), 1);
}
