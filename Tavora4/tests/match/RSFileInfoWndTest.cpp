/*
 * Checks a strip that shows one line of dimensions, file size and write time for an original
 * picture and one for its match, marking the larger value of a pair in blue. The fixture writes
 * JPEG files with chosen properties and wraps each in a descriptor, which the tests hand to
 * SetOriginal or SetMatch. Results are then read in two ways: from Lines(), which gives texts and
 * flags, and from a grabbed image, which gives what was painted. The strip lives through a whole
 * test, so a later call replaces what an earlier one set.
 */
#include "ImgFixtures.h"
#include "PaneTestApp.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "UserLocaleGuard.h"
#include "match/RSFileInfoWnd.h"
#include "shell/RessourceCache.h"

#include <QFile>
#include <QDateTime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

namespace {

// Pictures of the test's own, each with a size and a last-write time it chooses.
class RSFileInfoWndTest : public PaneAppFixture {
protected:
    RSFileInfoWndTest() : m_locale(QLocale(QLocale::English, QLocale::UnitedStates)) {
        // The strip's height is computed from the cache's GUI font, so the cache is loaded before
        // GetHeight() is asked.
        m_app->GetResourceCache().Load();
        m_strip.SetWinEngine(&m_engine);
        m_strip.resize(700, m_strip.GetHeight());
    }

    // A JPEG of the size, padded at its end to at least bytes, last written at seconds.
    STQFileDescriptor Picture(const QString& name, QSize size, int bytes, int64_t seconds) {
        const QString path = m_folder.Folder() + u'/' + name;
        QByteArray data = fixtures::MakeJpeg(Solid(size.width(), size.height(), qRgb(200, 30, 30)));
        // Zeros after the picture's data raise the file size without touching its header, so the
        // dimensions stay readable. A JPEG already that long is left as it is; 0 therefore means
        // no padding.
        if (data.size() < bytes)
            data.append(QByteArray(bytes - data.size(), '\0'));
        WriteFile(path, data);
        // Access and write time are set together, and after the file is written, since writing
        // would set the write time to now.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        return STQFileDescriptor(++m_oid, 1, CTQURI(path, false));
    }
    // The flags of each line in cell order: dimensions, size, time.
    std::vector<std::array<bool, 3>> Blue() const {
        std::vector<std::array<bool, 3>> blue;
        for (const CRSFileInfoWnd::Line& line : m_strip.Lines())
            blue.push_back({line[0].Larger, line[1].Larger, line[2].Larger});
        return blue;
    }
    // Looks for one pixel of exactly the blue colour; blended pixels at the edges of letters don't
    // count.
    bool ShowsBlue() {
        const QImage image = m_strip.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == CRSFileInfoWnd::LargerColour)
                    return true;
        return false;
    }

    // Declared first, so the locale is in force before the strip exists and is restored after it
    // is gone. The engine likewise precedes the strip, which is given its address.
    UserLocaleGuard m_locale;
    TempFolder m_folder;
    CTQWinEngine m_engine;
    CRSFileInfoWnd m_strip;
    uint32_t m_oid = 0;
};

TEST_F(RSFileInfoWndTest, TheLargerOrLaterValueOfEachPairIsBlueAndEqualValuesStayBlack) {
    using Blues = std::vector<std::array<bool, 3>>;
    const STQFileDescriptor big = Picture(u"big.jpg"_qs, {64, 48}, 4000, 1'600'000'000);
    // Fewer pixels than big (32 x 24 against 64 x 48) but more bytes (9000 against 4000), so each
    // line wins one cell.
    const STQFileDescriptor heavy = Picture(u"heavy.jpg"_qs, {32, 24}, 9000, 1'600'000'000);
    const STQFileDescriptor newer = Picture(u"newer.jpg"_qs, {64, 48}, 4000, 1'700'000'000);
    const STQFileDescriptor twin = Picture(u"twin.jpg"_qs, {64, 48}, 4000, 1'600'000'000);
    const struct {
        const char* name;
        STQFileDescriptor original;
        STQFileDescriptor match;
        Blues blue;
    } cases[] = {
        {"dimensions against size", big, heavy, Blues{{true, false, false}, {false, true, false}}},
        {"time", big, newer, Blues{{false, false, false}, {false, false, true}}},
        {"all equal", big, twin, Blues{{false, false, false}, {false, false, false}}},
        {"original alone", big, STQFileDescriptor(), Blues{{false, false, false}}},
        {"match alone", STQFileDescriptor(), heavy, Blues{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_strip.SetOriginal(c.original);
        // An empty descriptor must clear the match left by the case before, or "original alone"
        // would still give two lines.
        m_strip.SetMatch(c.match);
        EXPECT_EQ(Blue(), c.blue);
    }
}

TEST_F(RSFileInfoWndTest, TheLargerImagesDimensionsAreDrawnInBlue) {
    m_strip.SetOriginal(Picture(u"big.jpg"_qs, {64, 48}, 0, 1'600'000'000));
    m_strip.SetMatch(Picture(u"small.jpg"_qs, {32, 24}, 0, 1'600'000'000));
    ASSERT_FALSE(m_strip.Lines().empty());
    EXPECT_EQ(m_strip.Lines()[0][0].Text, u"64 x 48 px"_qs);
    EXPECT_TRUE(ShowsBlue());
    // Same dimensions, colour and time give the same bytes, so no cell is larger and the blue must
    // vanish.
    m_strip.SetMatch(Picture(u"same.jpg"_qs, {64, 48}, 0, 1'600'000'000));
    EXPECT_FALSE(ShowsBlue());
}

TEST_F(RSFileInfoWndTest, OnlyTheMatchSlotFilledLeavesTheStripBlank) {
    m_strip.SetMatch(Picture(u"match.jpg"_qs, {64, 48}, 0, 1'600'000'000));
    EXPECT_TRUE(m_strip.Lines().empty());
    const QImage image = m_strip.grab().toImage();
    // The corner pixel serves as the background; a single pixel that differs from it would mean
    // something was drawn.
    const QRgb face = image.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            other += image.pixel(x, y) != face;
    EXPECT_EQ(other, 0);
}

TEST_F(RSFileInfoWndTest, TheSizeIsInKilobytesOfTheUserLocaleAndTheTimeHasDateAndTime) {
    // 2,097,664 bytes divided by 1024 are 2048.5 KB, which covers both the grouping comma and the
    // two decimals.
    m_strip.SetOriginal(Picture(u"a.jpg"_qs, {16, 16}, 2048 * 1024 + 512, 1'600'000'000));
    ASSERT_EQ(m_strip.Lines().size(), 1u);
    EXPECT_EQ(m_strip.Lines()[0][1].Text, u"  2,048.50 KB"_qs);
    EXPECT_TRUE(m_strip.Lines()[0][2].Text.startsWith(u"  "_qs));
    EXPECT_TRUE(m_strip.Lines()[0][2].Text.contains(u" - "_qs));
}

TEST_F(RSFileInfoWndTest, AnAddressThatIsNoLocalFileShowsNoData) {
    const STQFileDescriptor remote(9, 1, CTQURI(u"http://example.invalid/a.jpg"_qs, false));
    // A local path at which no file was written; like the web address it still yields a line, with
    // empty cells.
    const STQFileDescriptor gone(10, 1, CTQURI(m_folder.Folder() + u"/gone.jpg"_qs, false));
    for (const STQFileDescriptor& file : {remote, gone}) {
        m_strip.SetOriginal(file);
        const std::vector<CRSFileInfoWnd::Line> lines = m_strip.Lines();
        ASSERT_EQ(lines.size(), 1u);
        for (const CRSFileInfoWnd::SCell& cell : lines[0])
            EXPECT_TRUE(cell.Text.isEmpty()) << cell.Text.toStdString();
    }
}

TEST_F(RSFileInfoWndTest, TheStripIsTwoLinesOfTheGuiFontHighAndItsColumnFitsTheUnit) {
    const QFontMetrics metrics(m_app->GetResourceCache().GUIFont);
    // Two text lines, one leading between them and 8 pixels more: a font 15 high with leading 1
    // gives 39.
    EXPECT_EQ(m_strip.GetHeight(), 2 * metrics.height() + metrics.leading() + 8);
    const std::pair<int32_t, int> units[] = {{0, 17}, {1, 16}, {2, 16}, {3, 21}, {7, 16}};
    for (const auto& [unit, length] : units)
        EXPECT_EQ(CRSFileInfoWnd::DimensionColumnLength(unit), length) << unit;
}

// Damaged pictures: flipped bytes, cut files and a wild length in the header still end in
// a strip that paints, with or without dimensions.
TEST_F(RSFileInfoWndTest, DamagedPicturesEndInAStripThatPaints) {
    const QByteArray valid = fixtures::MakeJpeg(Solid(64, 48, qRgb(10, 200, 90)));
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 random(105);
    std::vector<QByteArray> inputs;
    for (int round = 0; round < 24; ++round) {
        QByteArray bytes = valid;
        // One to five bytes are overwritten, depending on the round.
        for (int flip = 0; flip < 1 + round % 5; ++flip)
            bytes[int(random() % uint32_t(bytes.size()))] = char(random());
        inputs.push_back(bytes);
    }
    // The cut at 0 makes an empty file.
    for (const int cut : {0, 2, 4, 11, 20, 100})
        inputs.push_back(valid.left(cut));
    QByteArray wild = valid;
    // Bytes 4 and 5 hold the length of the first segment after the JPEG start marker, high byte
    // first; both at 0xFF claim 65,535 bytes.
    wild[4] = char(0xFF);
    wild[5] = char(0xFF);
    inputs.push_back(wild);
    const QString path = m_folder.Folder() + u"/damaged.jpg"_qs;
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(path, inputs[i]);
        m_strip.SetOriginal(STQFileDescriptor(1, 1, CTQURI(path, false)));
        const std::vector<CRSFileInfoWnd::Line> lines = m_strip.Lines();
        ASSERT_EQ(lines.size(), 1u);
        // The size comes from the file rather than its content, so it is expected even for the
        // empty one.
        EXPECT_FALSE(lines[0][1].Text.isEmpty());
        EXPECT_FALSE(m_strip.grab().isNull());
    }
}

} // namespace
