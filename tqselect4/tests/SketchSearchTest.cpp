#include "SimilarityPageFixture.h"

#include "ImgFixtures.h"
#include "SelMatch.h"
#include "TQResultSet.h"
#include "pages/PPSelColor.h"
#include "pages/PPSelMask.h"

#include <QPainter>
#include <QRadioButton>

// Searches composed on the sketch page and on the area-of-interest page, run by the
// document engine over a database of images the test paints.
class SketchSearchTest : public SimilarityPageTest {
protected:
    static inline const QString Color = QStringLiteral("TQSELColor");
    static inline const QString Mask = QStringLiteral("TQSELMask");

    void SetUp() override {
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenWithImages();
        CSelPageTable::SetMaker(Color, &CPPSelColor::Make);
        CSelPageTable::SetMaker(Mask, &CPPSelMask::Make);
    }
    // One colour over another from a line down (the middle by default).
    static QImage Over(const QColor& top, const QColor& bottom, int from = 120) {
        QImage image(320, 240, QImage::Format_RGB888);
        image.fill(top);
        QPainter(&image).fillRect(0, from, 320, 240 - from, bottom);
        return image;
    }
    void Write(const QString& name, const QImage& image) {
        WriteFile(m_photos + u'/' + name, fixtures::MakeJpeg(image));
    }
    // Left clicks with the page's large brush over the rows, every third column.
    static void PaintRows(CColorDisplay& grid, std::initializer_list<int> rows) {
        const QSize cell = grid.Grid().CellSize();
        for (const int row : rows)
            for (const int column : {1, 4, 7, 10, 13, 16, 19})
                QTest::mouseClick(&grid, Qt::LeftButton, {},
                                  QPoint(column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2));
        QApplication::processEvents();
    }
    // Every match's score by file, for the originals given.
    std::map<uint32_t, double> Scores(const std::vector<STQFileDescriptor>& originals, const CTQSelector& selector) {
        CTQResultSet result;
        bool aborted = true;
        EXPECT_EQ(m_engine.RunSelection(originals, selector, result, aborted), TQErr::Ok);
        EXPECT_FALSE(aborted);
        std::map<uint32_t, double> scores;
        for (const auto& entry : result.Properties().Entries)
            for (const auto& match : entry.Matches)
                scores[match.Oid] = match.Score;
        return scores;
    }
};

TEST_F(SketchSearchTest, ASketchOfBlueOverGreenRanksThatImageFirst) {
    Write(u"blue-over-green.jpg"_qs, Over(Qt::blue, Qt::green));
    Write(u"green-over-blue.jpg"_qs, Over(Qt::green, Qt::blue));
    Write(u"grey.jpg"_qs, Over(Qt::gray, Qt::gray));
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);

    MakeShowing(Color);
    Enable();
    auto& page = PageOf<CPPSelColor>();
    ASSERT_TRUE(Control<QRadioButton>(page, CPPSelColor::DistributionId).isChecked());
    page.OnColorPicked(RGB(0, 0, 255));
    PaintRows(page.SegmentGrid(), {1, 4, 7, 8});
    page.OnColorPicked(RGB(0, 255, 0));
    PaintRows(page.SegmentGrid(), {11, 14, 17, 19});
    CTQSelector selector;
    ASSERT_EQ(m_master->StoreSelector(selector), TQErr::Ok);
    EXPECT_FALSE(selector.Properties().NeedsOriginals);

    const std::map<uint32_t, double> scores = Scores({}, selector);
    const uint32_t wanted = FileId(u"blue-over-green.jpg"_qs);
    ASSERT_NE(wanted, 0u);
    ASSERT_TRUE(scores.count(wanted));
    for (const auto& [oid, score] : scores) {
        if (oid != wanted) {
            EXPECT_GT(scores.at(wanted), score) << oid;
        }
    }
}

TEST_F(SketchSearchTest, AnAreaWithoutTheLowerHalfMatchesAnImageThatDiffersOnlyThere) {
    // The other image differs below row 12 of 20, well inside the lower half: the
    // comparison of a segment also looks at its neighbours.
    const QImage original = Over(QColor(200, 40, 40), QColor(40, 40, 200));
    Write(u"original.jpg"_qs, original);
    Write(u"copy.jpg"_qs, original);
    QImage changed = original;
    QPainter(&changed).fillRect(0, 144, 320, 96, QColor(240, 240, 0));
    Write(u"other-lower-half.jpg"_qs, changed);
    ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    const uint32_t originalId = FileId(u"original.jpg"_qs);
    ASSERT_NE(originalId, 0u);
    uint32_t folder = 0;
    ASSERT_EQ(m_engine.GetFileFolder(originalId, folder), TQErr::Ok);
    const std::vector<STQFileDescriptor> originals{{originalId, folder, CTQURI()}};
    const uint32_t copy = FileId(u"copy.jpg"_qs);
    const uint32_t other = FileId(u"other-lower-half.jpg"_qs);

    m_originals << m_photos + u"/original.jpg"_qs;
    MakeShowing(Match);
    Enable();
    CTQSelector whole;
    ASSERT_EQ(m_master->StoreSelector(whole), TQErr::Ok);
    std::map<uint32_t, double> scores = Scores(originals, whole);
    // Over the whole image the lower half counts.
    ASSERT_TRUE(scores.count(copy) && scores.count(other));
    EXPECT_LT(scores[other], scores[copy]);
    const double unmasked = scores[other];

    Show(Mask);
    Enable();
    auto& page = PageOf<CPPSelMask>();
    CSenseDisplay& display = page.Display();
    const QSize cell = display.Grid().CellSize();
    for (const int row : {11, 14, 17, 19})
        for (const int column : {1, 4, 7, 10, 13, 16, 19})
            QTest::mouseClick(&display, Qt::RightButton, {},
                              QPoint(column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2));
    for (int column = 0; column < 20; ++column)
        for (int row = 0; row < 20; ++row)
            ASSERT_EQ(display.IsIncluded(column, row), row < 10) << column << "," << row;
    CTQSelector masked;
    ASSERT_EQ(m_master->StoreSelector(masked), TQErr::Ok);
    EXPECT_TRUE(masked.Properties().NeedsOriginals);
    scores = Scores(originals, masked);
    ASSERT_TRUE(scores.count(copy) && scores.count(other));
    // Without its lower half the other image matches about as well as the copy (within
    // half a point: the comparison is not confined to the included segments alone).
    EXPECT_GE(scores[other], scores[copy] - 0.5);
    EXPECT_GT(scores[other], unmasked + 10.0);
}
