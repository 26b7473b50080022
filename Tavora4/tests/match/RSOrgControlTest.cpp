#include "match/RSOrgControlFixture.h"

#include "res/Tavora4Bitmaps.h"
#include "shell/IdleLock.h"
#include "shell/RessourceCache.h"
#include "shell/Settings.h"

#include <QPainter>
#include <QTest>

namespace {

class RSOrgControlTest : public RSOrgControlFixture {};

QString LastShown(const SPaneLog& log) {
    for (auto it = log.container.rbegin(); it != log.container.rend(); ++it)
        if (it->startsWith(u"show"_qs))
            return *it;
    return {};
}

} // namespace

// What a fill leaves in the list and tells the result window, by the run's selector.
TEST_F(RSOrgControlTest, FillFollowsTheSelectorsOriginalsAndHideFlags) {
    struct Case {
        const char* name;
        bool originals;
        bool hide;
        bool onlyEmpty;
        std::vector<uint32_t> lines;
        bool enabled;
        QString told;
    };
    const Case cases[] = {
        {"no reference images", false, false, false, {}, false, u"show 1 keep"_qs},
        {"none listed", true, true, true, {}, false, u"show 0 clear"_qs},
        {"hide flag off", true, false, false, {1, 2, 3, 4, 5, 6}, true, u"show 1 keep"_qs},
        {"hide flag on", true, true, false, {1, 2, 5, 6}, true, u"show 1 keep"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.Clear();
        CTQResultSet set = SixOriginals();
        if (c.onlyEmpty) {
            auto& entries = set.Properties().Entries;
            entries.erase(entries.begin(), entries.begin() + 2);
            entries.resize(2);
        }
        CResultWnd* window = OpenWith(set, Selector(c.originals, c.hide));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Lines(), c.lines);
        if (!c.originals) {
            EXPECT_TRUE(m_org->isHidden());
        }
        if (!c.lines.empty()) {
            EXPECT_FALSE(m_org->isHidden());
        }
        EXPECT_EQ(m_org->isEnabled(), c.enabled);
        EXPECT_EQ(LastShown(m_log), c.told);
        window->Close();
        QCoreApplication::processEvents();
    }
}

// The box follows the thumbnail settings up to 200 pixels and half the list's width; the
// card is at least six text lines high; resizing keeps both until the next fill.
TEST_F(RSOrgControlTest, BoxAndItemHeightFollowSettingsAndWidth) {
    CResultWnd* window = OpenSix();
    ASSERT_NE(window, nullptr);
    STQThumbInfoNew info = Engine().GetThumbInfo();
    info.MaxWidth = 250;
    info.MaxHeight = 250;
    Engine().SetThumbInfo(info);
    m_org->resize(1000, 600);
    Settle();
    m_org->Init(m_document, window);
    EXPECT_EQ(m_org->GetBoxWidth(), 200);
    EXPECT_EQ(m_org->GetBoxHeight(), 200);
    const int lineFloor = 6 * m_org->GetLineHeight() + 8;
    EXPECT_GE(m_org->GetItemHeight(), std::max(lineFloor, 208));

    m_org->resize(300, 600);
    Settle();
    const int height = m_org->GetItemHeight();
    EXPECT_EQ(m_org->GetBoxWidth(), 200) << "a resize alone keeps the box";
    EXPECT_EQ(m_org->GetItemHeight(), height);
    m_org->Init(m_document, window);
    EXPECT_LE(m_org->GetBoxWidth(), 150);
    EXPECT_EQ(m_org->GetBoxWidth(), std::min(200, m_org->GetListView().viewport()->width() / 2));
    EXPECT_GE(m_org->GetItemHeight(), lineFloor);
}

// Cells of at least 6 pixels inside a 1-pixel border; the last one takes the remainder.
TEST_F(RSOrgControlTest, StripCellsKeepTheLeastWidth) {
    struct Case {
        int colours;
        int width;
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        {10, 40, {{1, 7}, {7, 13}, {13, 19}, {19, 25}, {25, 31}, {31, 39}}},
        {3, 20, {{1, 7}, {7, 13}, {13, 19}}},
        {1, 7, {}},
        {0, 100, {}},
        {2, 100, {{1, 50}, {50, 99}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " in " << c.width);
        std::vector<QColor> colours;
        for (int i = 0; i < c.colours; ++i)
            colours.push_back(QColor::fromHsv(i * 30, 200, 200));
        std::vector<std::pair<int, int>> got;
        for (const CRSOrgControl::SStripCell& cell : CRSOrgControl::StripCells(colours, c.width)) {
            got.emplace_back(cell.Left, cell.Right);
            EXPECT_EQ(cell.Color, colours[got.size() - 1]);
        }
        EXPECT_EQ(got, c.cells);
    }
}

// Only categories with the colour flag give a colour.
TEST_F(RSOrgControlTest, OnlyFlaggedCategoriesColourTheStrip) {
    ASSERT_NE(OpenSix(), nullptr);
    const uint32_t file = FileId(u"same-1.jpg"_qs);
    for (const auto& [name, flags, colour] : {std::tuple{u"Red"_qs, 1u, RGB(255, 0, 0)},
                                              std::tuple{u"Plain"_qs, 0u, RGB(0, 0, 255)}}) {
        CTQGroup group(Engine().Catalog().GenerateGroupOID());
        group.Name() = name;
        group.Color() = colour;
        group.Flags() = flags;
        group.Images().Set(file);
        ASSERT_EQ(Engine().AddGroup(group), TQErr::Ok);
    }
    EXPECT_EQ(m_org->CategoryColors(file), std::vector<QColor>{QColor(255, 0, 0)});
    EXPECT_TRUE(m_org->CategoryColors(FileId(u"wide.jpg"_qs)).empty());
}

// The Delete key needs a writable database and a file on line, not a writable file;
// typing "." deletes nothing; Tab asks for the other pane.
TEST_F(RSOrgControlTest, DeleteKeyActsOnAReadOnlyOriginal) {
    ASSERT_NE(OpenSix(), nullptr);
    SetReadOnly(Path(u"same-1.jpg"_qs), true);
    Engine().FileSys().ClearCache();
    QTest::keyClick(&m_org->GetListView(), Qt::Key_Period);
    EXPECT_TRUE(m_commands.empty());
    QTest::keyClick(&m_org->GetListView(), Qt::Key_Delete);
    EXPECT_EQ(m_commands, std::vector<uint32_t>{CRSOrgControl::DeleteCommand});
    EXPECT_TRUE(m_org->IsItemReadOnly(m_org->GetItem(0)));
    EXPECT_TRUE(m_org->IsItemOnline(m_org->GetItem(0)));
    SetReadOnly(Path(u"same-1.jpg"_qs), false);
}

// The first card: thumbnail centred in its box, the bookmark marker at its top right, the
// read-only marker at its top left, the name first and the folder's POSIX path last.
TEST_F(RSOrgControlTest, FirstCardShowsThumbnailMarkersAndTexts) {
    const uint32_t first = FileId(u"same-1.jpg"_qs);
    CBitVector bookmarks;
    bookmarks.Set(first);
    ASSERT_EQ(Engine().SetBookmarks(bookmarks), TQErr::Ok);
    SetReadOnly(Path(u"same-1.jpg"_qs), true);
    Engine().FileSys().ClearCache();
    ASSERT_NE(OpenSix(), nullptr);
    Settle();
    QListView& view = m_org->GetListView();
    const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect card = view.visualRect(view.model()->index(0, 0));
    const CRSOrgControl::SOriginalItem* item = m_org->GetItem(0);
    ASSERT_NE(item, nullptr);
    ASSERT_FALSE(item->Thumbnail.isNull());
    const QImage& thumb = item->Thumbnail;
    const QRect box(card.left() + 4, card.top() + 4, m_org->GetBoxWidth(), m_org->GetBoxHeight());
    const QPoint thumbAt(box.left() + (box.width() - thumb.width()) / 2, box.top() + (box.height() - thumb.height()) / 2);
    // The centre of the thumbnail (away from the markers) is the thumbnail's own pixels.
    const QPoint middle(thumb.width() / 2, thumb.height() / 2);
    EXPECT_EQ(shot.pixel(thumbAt + middle), thumb.convertToFormat(QImage::Format_RGB32).pixel(middle));

    const QImage mark = LoadTavora4Bitmap(CRSOrgControl::BookmarkMarker);
    const QPoint markAt(box.right() + 1 - mark.width() - 1, box.top() + 2);
    int same = 0;
    int opaque = 0;
    for (int y = 0; y < mark.height(); ++y)
        for (int x = 0; x < mark.width(); ++x)
            if (qAlpha(mark.pixel(x, y)) == 255) {
                ++opaque;
                same += (shot.pixel(markAt + QPoint(x, y)) & 0xFFFFFF) == (mark.pixel(x, y) & 0xFFFFFF);
            }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(same, opaque);
    const QImage readOnly = LoadTavora4Bitmap(CRSOrgControl::ReadOnlyMarker);
    for (int y = 0; y < readOnly.height(); ++y)
        for (int x = 0; x < readOnly.width(); ++x)
            if (qAlpha(readOnly.pixel(x, y)) == 255) {
                ASSERT_EQ(shot.pixel(box.topLeft() + QPoint(x, y)) & 0xFFFFFF, readOnly.pixel(x, y) & 0xFFFFFF);
            }

    const QStringList texts = m_org->CardTexts(*item);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], u"same-1.jpg"_qs);
    EXPECT_EQ(texts[4], m_photos + u'/');
    // Text pixels lie in the first and in the fifth line of the text column.
    const int left = box.right() + 1 + 4;
    auto inked = [&](int top, int bottom) {
        const QRgb ground = shot.pixel(card.right() - 6, top + 1);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < card.right() - 4; ++x)
                if (shot.pixel(x, y) != ground)
                    return true;
        return false;
    };
    const int line = m_org->GetLineHeight();
    EXPECT_TRUE(inked(card.top() + 4, card.top() + 4 + line));
    EXPECT_TRUE(inked(card.top() + 4 + 4 * line, card.bottom() - 4));
    SetReadOnly(Path(u"same-1.jpg"_qs), false);
}

// A result gone from the history leaves the list empty and offers no command.
TEST_F(RSOrgControlTest, GoneResultLeavesTheListEmpty) {
    ASSERT_NE(OpenSix(), nullptr);
    m_org->ShowResult(987654);
    EXPECT_EQ(m_org->GetCount(), 0);
    EXPECT_EQ(m_org->GetItem(0), nullptr);
    EXPECT_FALSE(m_org->OnCmdMsg(CRSOrgControl::DeleteCommand, 0, nullptr));
    EXPECT_TRUE(m_commands.empty());
}

// An outside original that cannot be decoded is tried once, not at every paint, and its
// card keeps the type icon.
TEST_F(RSOrgControlTest, UnreadableOutsideFileIsDecodedOnce) {
    WriteFile(m_outside, QByteArray("not a picture at all"));
    ASSERT_NE(OpenSix(), nullptr);
    QListView& view = m_org->GetListView();
    view.scrollTo(view.model()->index(5, 0));
    for (int i = 0; i < 5; ++i) {
        view.viewport()->repaint();
        m_org->WaitForThumbnails();
    }
    EXPECT_EQ(m_org->OutsideLoadCount(), 1);
    EXPECT_TRUE(m_org->GetItem(5)->Thumbnail.isNull());
    EXPECT_TRUE(m_org->GetItem(5)->ThumbnailFailed);
}

// A readable outside file gets its thumbnail from the decoder, off the paint.
TEST_F(RSOrgControlTest, OutsideFileThumbnailArrivesAfterThePaint) {
    ASSERT_NE(OpenSix(), nullptr);
    QListView& view = m_org->GetListView();
    view.scrollTo(view.model()->index(5, 0));
    view.viewport()->repaint();
    m_org->WaitForThumbnails();
    EXPECT_FALSE(m_org->GetItem(5)->Thumbnail.isNull());
    EXPECT_EQ(m_org->OutsideLoadCount(), 1);
}

// Damaged limits in the run's selector never stop a fill.
TEST_F(RSOrgControlTest, DamagedLimitsFeatureStillFills) {
    CTQSelector good = Selector(true, true);
    SSelLimits limits;
    limits.Reset();
    limits.OnlyWithMatches = 1;
    CTQMemFile stored(false, 0, 4096);
    limits.Store(&stored, true);
    const QByteArray bytes(reinterpret_cast<const char*>(stored.GetBuffer()),
                           qsizetype(stored.GetBufferCurPos() - stored.GetBuffer()));
    ASSERT_FALSE(bytes.isEmpty());
    std::mt19937 random(104);
    std::vector<QByteArray> inputs;
    for (int i = 0; i < 24; ++i) {
        QByteArray flipped = bytes;
        flipped[qsizetype(random() % uint32_t(flipped.size()))] ^= char(1 << (random() % 8));
        inputs.push_back(flipped);
    }
    for (qsizetype cut : {qsizetype(0), qsizetype(1), bytes.size() / 2, bytes.size() - 1})
        inputs.push_back(bytes.left(cut));
    QByteArray wild = bytes;
    wild.replace(0, 4, QByteArray("\xff\xff\xff\x7f", 4));
    inputs.push_back(wild);
    for (const QByteArray& input : inputs) {
        CTQSelector selector = good;
        CTQMemFile stream;
        stream.SetSize(uint32_t(input.size()));
        if (!input.isEmpty())
            std::memcpy(stream.GetBuffer(), input.constData(), size_t(input.size()));
        stream.Rewind();
        selector.SetFeature(QString::fromUtf16(SSelLimits::Key), stream);
        CResultWnd* window = OpenWith(SixOriginals(), selector);
        ASSERT_NE(window, nullptr);
        const size_t lines = Lines().size();
        EXPECT_TRUE(lines == 4 || lines == 6) << lines;
        window->Close();
        QCoreApplication::processEvents();
    }
}

// The strip shows the category cells only when it is at least 8 pixels high; its height
// is two thirds of the list font's.
TEST_F(RSOrgControlTest, LowStripShowsNoCells) {
    const uint32_t file = FileId(u"same-1.jpg"_qs);
    CTQGroup group(Engine().Catalog().GenerateGroupOID());
    group.Name() = u"Red"_qs;
    group.Color() = RGB(255, 0, 0);
    group.Flags() = 1;
    group.Images().Set(file);
    ASSERT_EQ(Engine().AddGroup(group), TQErr::Ok);
    Settings().Data.ShowColorCoding = 1;
    for (const auto& [pixels, cells] : {std::pair{24, true}, std::pair{9, false}}) {
        SCOPED_TRACE(pixels);
        CRessourceCache& resources = m_app->GetResourceCache();
        resources.GUIFont.setPixelSize(pixels);
        const QFontMetrics metrics(resources.GUIFont);
        resources.GUIMetrics.Height = metrics.height();
        resources.GUIMetrics.ExternalLeading = metrics.leading();
        CResultWnd* window = OpenSix();
        ASSERT_NE(window, nullptr);
        Settle();
        EXPECT_EQ(m_org->GetStripHeight() >= 8, cells);
        QListView& view = m_org->GetListView();
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect card = view.visualRect(view.model()->index(0, 0));
        const QRect strip(card.left() + 4, card.top() + 4 + m_org->GetBoxHeight(), m_org->GetBoxWidth(),
                          m_org->GetStripHeight());
        int red = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                red += shot.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red > 0, cells) << red;
        window->Close();
        QCoreApplication::processEvents();
    }
}

// The Delete key does nothing while a long operation holds the program.
TEST_F(RSOrgControlTest, DeleteKeyWaitsForALongOperation) {
    ASSERT_NE(OpenSix(), nullptr);
    {
        CIdleLock busy;
        EXPECT_TRUE(m_org->IsBusy());
        EXPECT_FALSE(m_org->IsDatabaseWritable());
        QTest::keyClick(&m_org->GetListView(), Qt::Key_Delete);
    }
    EXPECT_TRUE(m_commands.empty());
}

// A thumbnail that could not be made is not tried again at each paint, only after the
// catalog tells that the file's thumbnail changed.
TEST_F(RSOrgControlTest, FailedThumbnailWaitsForAThumbnailChange) {
    ASSERT_NE(OpenSix(), nullptr);
    Settle();
    CRSOrgControl::SOriginalItem* item = m_org->GetItem(0);
    ASSERT_NE(item, nullptr);
    item->Thumbnail = QImage();
    item->ThumbnailFailed = true;
    m_org->GetListView().viewport()->repaint();
    EXPECT_TRUE(m_org->GetItem(0)->Thumbnail.isNull());
    Notify(33, item->Oid);
    EXPECT_FALSE(m_org->GetItem(0)->Thumbnail.isNull());
    EXPECT_FALSE(m_org->GetItem(0)->ThumbnailFailed);
}

// Drawing more cards than the list keeps thumbnails for lets the oldest thumbnails go; a
// card whose thumbnail went shows the same thumbnail again when it is drawn next.
TEST_F(RSOrgControlTest, OnlyTheNewestThumbnailsAreKept) {
    CTQResultSet set;
    const uint32_t count = uint32_t(CRSOrgControl::MaxKeptThumbnails) + 40;
    for (uint32_t number = 1; number <= count; ++number)
        AddRecord(set, number, Original(number % 2 ? u"same-1.jpg"_qs : u"wide.jpg"_qs), {u"same-2.jpg"});
    ASSERT_NE(OpenWith(set, Selector(true, false)), nullptr);
    ASSERT_EQ(m_org->GetCount(), int(count));
    const QRect card(0, 0, 400, m_org->GetItemHeight());
    auto draw = [&](int row) {
        QImage picture(card.size(), QImage::Format_ARGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        m_org->DrawItem(painter, row, card, false);
        return picture;
    };
    const QImage first = draw(0);
    for (int row = 1; row < int(count); ++row)
        draw(row);
    int kept = 0;
    for (int row = 0; row < int(count); ++row)
        kept += m_org->GetItem(row)->Thumbnail.isNull() ? 0 : 1;
    EXPECT_EQ(kept, int(CRSOrgControl::MaxKeptThumbnails));
    EXPECT_TRUE(m_org->GetItem(0)->Thumbnail.isNull());
    EXPECT_FALSE(m_org->GetItem(0)->ThumbnailFailed);
    EXPECT_FALSE(m_org->GetItem(int(count) - 1)->Thumbnail.isNull());
    EXPECT_EQ(draw(0), first);
    EXPECT_FALSE(m_org->GetItem(0)->Thumbnail.isNull());
}

// The first card's thumbnail as the list shows it, in the list as opened and after a fill
// of a list too narrow for the thumbnails' size: fitted into the smallest side of the
// stored thumbnail and the box, centred in the box, and pixel for pixel the picture these
// cards always showed (the drawn pixels inside the box's frame, hashed).
TEST_F(RSOrgControlTest, CardsShowTheirThumbnailsFittedToTheBox) {
    CResultWnd* window = OpenSix();
    ASSERT_NE(window, nullptr);
    struct SCase {
        int listWidth;  // 0: as the result window opened it
        QSize thumbnail;
        uint32_t hash;
    };
    const SCase cases[] = {{0, {200, 150}, 1099692714u}, {190, {87, 65}, 1840185368u}};
    QListView& view = m_org->GetListView();
    for (const SCase& c : cases) {
        if (c.listWidth > 0) {
            m_org->resize(c.listWidth, 600);
            Settle();
            m_org->Init(m_document, window);
            m_org->ShowResult(m_org->GetResultNumber());
        }
        Settle();
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CRSOrgControl::SOriginalItem* item = m_org->GetItem(0);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->Thumbnail.isNull());
        const QImage thumb = item->Thumbnail.convertToFormat(QImage::Format_RGB32);
        const QRect card = view.visualRect(view.model()->index(0, 0));
        const QRect box(card.left() + 4, card.top() + 4, m_org->GetBoxWidth(), m_org->GetBoxHeight());
        const QPoint at(box.left() + (box.width() - thumb.width()) / 2, box.top() + (box.height() - thumb.height()) / 2);
        // Inside the box's frame, which is drawn over a thumbnail larger than the box.
        const QRect inner = QRect(at, thumb.size()) & box.adjusted(1, 1, -1, -1);
        uint32_t hash = 2166136261u;
        int differ = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QRgb drawn = shot.pixel(x, y) & 0xFFFFFF;
                differ += drawn != (thumb.pixel(x - at.x(), y - at.y()) & 0xFFFFFF);
                hash = (hash ^ drawn) * 16777619u;
            }
        EXPECT_EQ(differ, 0) << c.listWidth;
        EXPECT_EQ(thumb.size(), c.thumbnail) << c.listWidth;
        EXPECT_EQ(hash, c.hash) << c.listWidth;
    }
}
