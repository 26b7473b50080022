/*
 * Checks two searches from end to end: JPEGs are painted and written to a folder, the engine scans
 * them, a selector is composed through real controls, and the engine's matches are compared with
 * the expected file ids. The files must be on disk before ScanFolder, because both FileId and
 * RunSelection work on what the scan put in the database. The first test goes through the modal
 * builder dialog and searches from an original. The second drives a single page and searches
 * without one. Id lists are sorted before they are compared, so the order of the matches plays no
 * part.
 */
#include "SimilarityPageFixture.h"

#include "ImgFixtures.h"
#include "LBitmap.h"
#include "SelMatch.h"
#include "TQImgEngine.h"
#include "TQResultSet.h"
#include "TempFolder.h"
#include "builder/DlgSelBuilder.h"
#include "TQSelectCore.h"
#include "pages/PPSelFileSize.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <random>

// Searches composed in the builder's pages over a database of scanned images and run by
// the document engine: the duplicate search from an original, and an absolute size range.
class SimilaritySearchTest : public SimilarityPageTest {
protected:
    void SetUp() override {
        SimilarityPageTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so a failure there has to
        // be asked for before the database is opened.
        if (HasFatalFailure())
            return;
        OpenWithImages();
    }
    // A scene of its own per seed: a gradient and a few shapes in colours of the seed.
    static QImage Scene(uint32_t seed) {
        // The generator starts from the seed and nothing else, so the same seed paints the same
        // scene within a run.
        std::mt19937 random(seed);
        QImage image(640, 480, QImage::Format_RGB888);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, random() % 640, 480);
        gradient.setColorAt(0, QColor::fromHsv(int(random() % 360), 200, 230));
        gradient.setColorAt(1, QColor::fromHsv(int(random() % 360), 255, 60));
        painter.fillRect(image.rect(), gradient);
        for (int i = 0; i < 5; ++i) {
            // The brightness runs from 80 to 255 (80 + 175), so no shape is painted near black.
            painter.setBrush(QColor::fromHsv(int(random() % 360), 255, int(80 + random() % 176)));
            painter.setPen(Qt::NoPen);
            // A box can reach past the image, for example 559 + 259 = 818 in a width of 640. The
            // painter clips it, so such a shape shows in part.
            const QRect box(int(random() % 560), int(random() % 400), int(60 + random() % 200), int(60 + random() % 160));
            // Shapes 0, 2 and 4 are rectangles, 1 and 3 are ellipses.
            if (i % 2)
                painter.drawEllipse(box);
            else
                painter.drawRect(box);
        }
        return image;
    }
    QString Write(const QString& name, const QImage& image, int quality = 90) {
        const QString path = m_photos + u'/' + name;
        fixtures::SJpegOptions options;
        options.quality = quality;
        WriteFile(path, fixtures::MakeJpeg(image, options));
        return path;
    }
};

TEST_F(SimilaritySearchTest, ADuplicateSearchComposedInTheBuilderFindsTheThreeNearCopies) {
    const QImage original = Scene(1);
    Write(u"original.jpg"_qs, original);
    // The near copies, made with the image library: coarser compression, half the size,
    // a little brighter.
    Write(u"copy-compressed.jpg"_qs, original, 55);
    LBitmap half;
    // Loaded from the written file and not taken from the QImage, so this copy starts from the
    // decoded JPEG and is compressed a second time when written.
    ASSERT_EQ(half.Load(m_photos + u"/original.jpg"_qs, 24), int(LBase::Success));
    // Half of 640 by 480 on both sides, so the proportions stay as they were.
    ASSERT_EQ(half.Size(320, 240, LBitmap::SizeResample), int(LBase::Success));
    Write(u"copy-half.jpg"_qs, half.Image());
    LBitmap brighter;
    ASSERT_EQ(brighter.Load(m_photos + u"/original.jpg"_qs, 24), int(LBase::Success));
    ASSERT_EQ(brighter.GammaCorrect(110), int(LBase::Success));
    Write(u"copy-brighter.jpg"_qs, brighter.Image());
    // Eight other scenes with seeds from 15838 to 71271, none of them the original's seed 1. With
    // the original and its three copies the folder holds twelve files, which the count of matches
    // below relies on.
    for (uint32_t seed = 2; seed <= 9; ++seed)
        Write(u"other-"_qs + QString::number(seed) + u".jpg"_qs, Scene(seed * 7919));
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);

    CTQSelector selector;
    QString startPage;
    // RunSelectionBuilder blocks in a modal dialog, so the clicks have to be queued before it is
    // called. The timer fires inside the dialog's own event loop, where activeModalWidget finds
    // it.
    QTimer::singleShot(0, [this] {
        auto* dialog = dynamic_cast<CDlgSelBuilder*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        CSelDefMaster& master = dialog->Master();
        master.Tree().setCurrentItem(Item(master, u"General Matching"_qs));
        // The page belonging to the item is asked for further down, so the change of item is let
        // through the event loop first.
        QApplication::processEvents();
        QTest::mouseClick(&master.Caption().Check(), Qt::LeftButton);
        QApplication::processEvents();
        CPPSelBase* page = CSelDefTree::PageOf(master.Tree().currentItem());
        ASSERT_NE(dynamic_cast<CPPSelMatch*>(page), nullptr);
        auto& finder = Control<QRadioButton>(*page, CPPSelMatch::DuplicateFinderId);
        // A radio button takes clicks on its indicator and text, not on its whole rectangle. The
        // point 6 pixels from the left hits the indicator, where the centre of a wide button could
        // miss.
        QTest::mouseClick(&finder, Qt::LeftButton, {}, QPoint(6, finder.height() / 2));
        QApplication::processEvents();
        // This click ends the modal loop; without it RunSelectionBuilder below would not return.
        QTest::mouseClick(&dialog->Button(0), Qt::LeftButton);
    });
    CTQSelectCore core(&m_engine);
    ASSERT_EQ(core.RunSelectionBuilder(selector, startPage, {}, false), TQErr::Ok);
    EXPECT_EQ(startPage, Match);
    EXPECT_TRUE(selector.Properties().NeedsOriginals);
    CTQMemFile feature;
    ASSERT_TRUE(selector.GetFeature(Match, feature));
    // Load reads from the current position, so the feature is taken back to its start first.
    feature.Seek(0, CTQFile::SeekBegin);
    SSelMatch match;
    match.Load(&feature, true);
    EXPECT_TRUE(match.Active);
    EXPECT_TRUE(match.NeedsOriginals);
    EXPECT_EQ(match.Algorithm, 0);

    const uint32_t originalId = FileId(u"original.jpg"_qs);
    // An id of 0 stands for a file that was not found.
    ASSERT_NE(originalId, 0u);
    uint32_t folder = 0;
    ASSERT_EQ(m_engine.GetFileFolder(originalId, folder), TQErr::Ok);
    CTQResultSet result;
    // Starts as true, so the check below also proves that RunSelection wrote it.
    bool aborted = true;
    ASSERT_EQ(m_engine.RunSelection({{originalId, folder, CTQURI()}}, selector, result, aborted), TQErr::Ok);
    EXPECT_FALSE(aborted);
    // One original was given, so one entry is expected, and front() below needs it to exist.
    ASSERT_EQ(result.Properties().Entries.size(), 1u);
    // Without result limits every file comes back by score: the copies lead, well apart.
    std::vector<STQResultSetEntry::SMatch> matches = result.Properties().Entries.front().Matches;
    // The original is in the scanned folder too and may match itself. It is removed before the
    // ranks are read, so that places 0 to 2 are left for the copies.
    std::erase_if(matches, [&](const STQResultSetEntry::SMatch& m) { return m.Oid == originalId; });
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) { return a.Score > b.Score; });
    // Twelve files less the original. The check also guards the reads of matches[0] to matches[3]
    // below.
    ASSERT_GE(matches.size(), 11u);
    std::vector<uint32_t> found;
    for (size_t i = 0; i < 3; ++i) {
        found.push_back(matches[i].Oid);
        EXPECT_GT(matches[i].Score, 95.0) << i;
    }
    // The gap is measured from the weakest copy: if that scores 97, the best of the other scenes
    // must stay below 92.
    EXPECT_LT(matches[3].Score, matches[2].Score - 5.0);
    // The order among the three copies is left open, so both lists are sorted by id and compared
    // as sets.
    std::sort(found.begin(), found.end());
    std::vector<uint32_t> copies{FileId(u"copy-compressed.jpg"_qs), FileId(u"copy-half.jpg"_qs),
                                 FileId(u"copy-brighter.jpg"_qs)};
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(found, copies);
}

TEST_F(SimilaritySearchTest, AnAbsoluteSizeRangeFromThePageFindsTheFilesOfThoseSizes) {
    // Images padded after their end to their sizes; the engine divides by 1024 without
    // rounding, so a byte past 200 KB is outside.
    const std::pair<const char*, int> files[] = {{"60", 60 * 1024},       {"100", 100 * 1024},
                                                 {"150", 150 * 1024 + 7}, {"200", 200 * 1024},
                                                 {"200b", 200 * 1024 + 1}, {"300", 300 * 1024}};
    // In KB the sizes come to 60, 100, about 150.007, 200, about 200.001 and 300. Both ends of the
    // range 100 to 200 therefore have a file exactly on them, and one file lies a single byte
    // beyond.
    for (const auto& [name, bytes] : files) {
        // The byte count doubles as the seed, so each file shows a different scene.
        QByteArray jpeg = fixtures::MakeJpeg(Scene(uint32_t(bytes)));
        // The padding can only lengthen a file, so the JPEG must start out shorter than its
        // target; the subtraction below would otherwise go negative.
        ASSERT_LT(jpeg.size(), bytes);
        jpeg.append(QByteArray(bytes - jpeg.size(), '\0'));
        WriteFile(m_photos + u'/' + QString::fromLatin1(name) + u".jpg"_qs, jpeg);
    }
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);

    // The maker has to be in the table before MakeShowing, which brings up the page made from it.
    CSelPageTable::SetMaker(FileSize, &CPPSelFileSize::Make);
    MakeShowing(FileSize);
    Enable();
    auto& page = PageOf<CPPSelFileSize>();
    Click(Control<QRadioButton>(page, CPPSelFileSize::AbsoluteId));
    Control<QLineEdit>(page, CPPSelFileSize::MinimumEditId).setText(u"100"_qs);
    Control<QLineEdit>(page, CPPSelFileSize::MaximumEditId).setText(u"200"_qs);
    CTQSelector selector;
    ASSERT_EQ(m_master->StoreSelector(selector), TQErr::Ok);
    // A size range compares with no other image, which is why RunSelection is given an empty list
    // of originals below.
    EXPECT_FALSE(selector.Properties().NeedsOriginals);

    CTQResultSet result;
    bool aborted = true;
    ASSERT_EQ(m_engine.RunSelection({}, selector, result, aborted), TQErr::Ok);
    std::vector<uint32_t> found;
    // Matches are gathered from every entry, so the test does not depend on how they are grouped
    // when there is no original.
    for (const auto& entry : result.Properties().Entries)
        for (const auto& match : entry.Matches)
            found.push_back(match.Oid);
    std::sort(found.begin(), found.end());
    // 100.jpg and 200.jpg belong here because both ends of the range are inclusive.
    std::vector<uint32_t> expected{FileId(u"100.jpg"_qs), FileId(u"150.jpg"_qs), FileId(u"200.jpg"_qs)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}
