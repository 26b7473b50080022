/*
 * Drives the area-of-interest page with synthesized mouse clicks and checks what follows from them
 * in the segment grid, the rendered pixels and the stored bytes. The page tests start with
 * MakeOver, which builds a master over one original or none and loads an empty selector, and most
 * then call Enable before they click. Press turns a grid position into a click on the display,
 * Excluded counts the outcome, and Stored or StoredBytes read back what the page saves. The last
 * test does without the master and puts a bare display into a host window to watch its size
 * handling.
 */
#include "SimilarityPageFixture.h"

#include "ImgFixtures.h"
#include "SelMask.h"
#include "TQGUIWinDefs.h"
#include "pages/PPSelMask.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <zlib.h>

// The area-of-interest page inside the master, over the first original: its fresh state,
// brushes, the interactive choice, the picture under the segments, the stored bytes and
// damaged features.
class AreaOfInterestPageTest : public SimilarityPageTest {
protected:
    using P = CPPSelMask;
    // The one key for the page: the maker is registered under it, and records are stored, loaded
    // and damaged under it.
    static inline const QString Mask = QStringLiteral("TQSELMask");

    // Registers the real page under its key before a test builds a master, so that PageOf finds a
    // CPPSelMask there.
    void SetUp() override {
        SimilarityPageTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for here before going on.
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(Mask, &CPPSelMask::Make);
    }
    // The master over an original (none when empty), showing the page.
    void MakeOver(const QString& original) {
        // Originals of an earlier call are dropped first, because one test calls this in a loop
        // and expects one original at most each time.
        m_originals.clear();
        if (!original.isEmpty())
            m_originals << original;
        MakeShowing(Mask);
        ASSERT_EQ(Page().OriginalImage(), original);
        // The master resets the pages before it loads them, and the reset shows the original.
        ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
        QApplication::processEvents();
    }
    CPPSelMask& Page() { return PageOf<CPPSelMask>(); }
    CSenseDisplay& Display() { return Page().Display(); }
    SSelMask Stored() { return StoredRecord<SSelMask>(Mask); }
    QString WriteOriginal(const char16_t* name, const QByteArray& bytes) {
        const QString path = m_dir.Path(name);
        WriteFile(path, bytes);
        return path;
    }
    // Half blue on top, half green below.
    static QImage Halves(int width, int height) {
        // The green part takes height - height / 2 rows, so an odd height leaves no unpainted row:
        // of 5 rows, 2 are blue and 3 green.
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(QColor(0, 0, 255));
        QPainter(&image).fillRect(0, height / 2, width, height - height / 2, QColor(0, 255, 0));
        return image;
    }
    // Gives the middle of a segment in display coordinates. With cells of 20 x 20, column 5 and
    // row 3 give (110, 70). The cell size is read at each call, so the display must be laid out by
    // then.
    QPoint At(int column, int row) {
        const QSize cell = Display().Grid().CellSize();
        return {column * cell.width() + cell.width() / 2, row * cell.height() + cell.height() / 2};
    }
    void Press(int column, int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&Display(), button, modifiers, At(column, row));
        QApplication::processEvents();
    }
    // Asks the display for each of the 20 x 20 segments; the negated flag adds 1 for an excluded
    // one and 0 otherwise.
    int Excluded() {
        int excluded = 0;
        for (int c = 0; c < 20; ++c)
            for (int r = 0; r < 20; ++r)
                excluded += !Display().IsIncluded(c, r);
        return excluded;
    }
    // A PNG whose header claims width x height over the pixels of a small one.
    static QByteArray ClaimingPng(uint32_t width, uint32_t height) {
        // Byte 16 of a PNG starts the width and byte 20 the height, both with the high byte first,
        // so 30000 is written as 00 00 75 30.
        QByteArray png = fixtures::MakePng(8, 8, PNG_COLOR_TYPE_RGB, 8);
        const auto put = [&png](qsizetype at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                png[at + i] = char((value >> (24 - 8 * i)) & 0xFF);
        };
        put(16, width);
        put(20, height);
        // The header's checksum covers 17 bytes from byte 12, the chunk type and its 13 data
        // bytes. It is computed after both sizes are in place; with a stale sum a reader could
        // reject the file for that and not for its size.
        put(29, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17)));
        return png;
    }
    // The own part of a "TQSELMask" feature as its layout has it: version 16, "SMA",
    // manual, the count 400 and the segments.
    static QByteArray OwnPart(int32_t manual, const QByteArray& segments) {
        // The hex text yields the bytes 10 and 00, which is 16 with the low byte first.
        return QByteArray::fromHex("1000") + Text("SMA") + Int(manual) + Int(400) + segments;
    }
};

TEST_F(AreaOfInterestPageTest, AFreshPageIncludesEverySegmentWithTheLargeBrushAndAsksForOriginals) {
    MakeOver({});
    EXPECT_EQ(Page().GetTitle(), u"Area of Interest"_qs);
    EXPECT_EQ(Excluded(), 0);
    EXPECT_EQ(Display().BrushRadius(), 1);
    EXPECT_EQ(Control<CBtnModeSelector>(Page(), P::BrushId).GetMode(), 1);
    EXPECT_FALSE(Control<QCheckBox>(Page(), P::InteractiveId).isChecked());
    EXPECT_EQ(Control<QCheckBox>(Page(), P::InteractiveId).toolTip(),
              u"Check to define the area of interest manually for each Original image"_qs);
    EXPECT_EQ(Control<QPushButton>(Page(), P::ResetId).toolTip(), u"Reset all mask segments"_qs);
    EXPECT_EQ(Control<CBtnModeSelector>(Page(), P::BrushId).toolTip(), u"Toggle Tool Size"_qs);
    EXPECT_EQ(Display().windowTitle(), u"Display"_qs);
    // Inactive, active, active again: every store asks for originals.
    ASSERT_TRUE(Page().UpdateData(true));
    EXPECT_TRUE(Page().NeedsOriginals());
    Enable();
    // The second round shows that storing leaves the page in a state that stores the same again.
    for (int i = 0; i < 2; ++i) {
        const SSelMask stored = Stored();
        EXPECT_TRUE(stored.NeedsOriginals);
        EXPECT_EQ(stored.Mode, 0);
    }
}

TEST_F(AreaOfInterestPageTest, BrushesAndControlPaintTheirSegmentsInsideTheGrid) {
    MakeOver({});
    Enable();
    struct Case {
        bool small;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button;
        int column;
        int row;
        int excluded;
    };
    // The last number is the brush area clipped to the grid. The large brush covers 3 x 3: a
    // corner keeps 2 x 2 = 4 and the top edge 3 x 2 = 6. The small one covers a single segment,
    // and CTRL widens it to the same 3 x 3.
    const Case cases[] = {
        {false, {}, Qt::RightButton, 0, 0, 4},
        {false, {}, Qt::RightButton, 19, 19, 4},
        {false, {}, Qt::RightButton, 10, 0, 6},
        {true, {}, Qt::RightButton, 10, 10, 1},
        {true, Qt::ControlModifier, Qt::RightButton, 10, 10, 9},
        {true, Qt::ControlModifier, Qt::RightButton, 0, 19, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.small << " " << c.column << "," << c.row);
        // Each case starts from a full grid, otherwise the exclusions of the cases before would
        // add to its count.
        Click(Control<QPushButton>(Page(), P::ResetId));
        auto& brush = Control<CBtnModeSelector>(Page(), P::BrushId);
        // The button toggles, so it is clicked just when its mode differs from the wanted one;
        // mode 0 is the small brush with radius 0.
        if ((brush.GetMode() == 0) != c.small)
            Click(brush);
        ASSERT_EQ(Display().BrushRadius(), c.small ? 0 : 1);
        Press(c.column, c.row, c.button, c.modifiers);
        EXPECT_EQ(Excluded(), c.excluded);
        EXPECT_FALSE(Display().IsIncluded(c.column, c.row));
    }
    // The left button with CTRL includes 3 x 3 again around an excluded block.
    Press(10, 10, Qt::RightButton, Qt::ControlModifier);
    Press(10, 10, Qt::LeftButton, Qt::ControlModifier);
    // The 4 left are the corner block of the last case at column 0, row 19. The two presses took
    // out 9 and put the same 9 back.
    EXPECT_EQ(Excluded(), 4);
}

TEST_F(AreaOfInterestPageTest, InteractiveStoresManualAndTheFlagAndLoadRestoresBoth) {
    MakeOver({});
    Enable();
    Click(Control<QCheckBox>(Page(), P::InteractiveId));
    SSelMask stored = Stored();
    EXPECT_EQ(stored.Mode, 1);
    EXPECT_TRUE(stored.InterActive);
    LoadRecord(Mask, stored);
    EXPECT_TRUE(Control<QCheckBox>(Page(), P::InteractiveId).isChecked());
    EXPECT_TRUE(Page().IsInterActive());
    // Unchecked after a load of manual 1, the page stores manual 0 with the flag off.
    Click(Control<QCheckBox>(Page(), P::InteractiveId));
    stored = Stored();
    EXPECT_EQ(stored.Mode, 0);
    EXPECT_FALSE(stored.InterActive);
}

TEST_F(AreaOfInterestPageTest, TheOriginalLiesUnderTheSegmentsAndResetKeepsIt) {
    // JPEG is lossy, which is why the colour checks below use thresholds and not exact values.
    const QString original = WriteOriginal(u"original.jpg", fixtures::MakeJpeg(Halves(600, 400)));
    MakeOver(original);
    ASSERT_TRUE(Display().HasImage());
    EXPECT_EQ(Display().Picture().GetWidth(), Display().width());
    EXPECT_EQ(Display().Picture().GetHeight(), Display().height());
    Enable();
    Press(5, 5, Qt::RightButton);
    // The large brush took out columns 4 to 6 and rows 4 to 6; the points looked at below, in
    // column 15, lie outside that block.
    ASSERT_EQ(Excluded(), 9);
    QImage image = Display().grab().toImage();
    // Included segments are clear over the picture: blue at the top, green below.
    const QPoint top = At(15, 2) + QPoint(2, 2);
    const QPoint bottom = At(15, 17) + QPoint(2, 2);
    EXPECT_GT(qBlue(image.pixel(top)), 200);
    EXPECT_LT(qRed(image.pixel(top)), 40);
    EXPECT_GT(qGreen(image.pixel(bottom)), 200);
    // Noted before the reset, so that a decode by either the reset or the load after it would
    // show.
    const int decodes = Page().Decodes();
    EXPECT_EQ(Page().Reset(), TQErr::Ok);
    QApplication::processEvents();
    EXPECT_EQ(Excluded(), 0);
    EXPECT_TRUE(Display().HasImage());
    // A reset and a load of the same original decode it no more.
    SSelMask record;
    record.Reset();
    LoadRecord(Mask, record);
    EXPECT_EQ(Page().Decodes(), decodes);
    EXPECT_TRUE(Display().HasImage());
}

TEST_F(AreaOfInterestPageTest, WithoutAReadablePictureTheSegmentsShowRedAndHatchedOnWhite) {
    const QByteArray jpeg = fixtures::MakeJpeg(Halves(600, 400));
    // No original, a path without a file, a JPEG cut to its first third, and a PNG that claims 900
    // million pixels: each must leave the display without an image.
    const QString cases[] = {
        QString(),
        m_dir.Path(u"missing.jpg"),
        WriteOriginal(u"truncated.jpg", jpeg.left(jpeg.size() / 3)),
        WriteOriginal(u"huge.png", ClaimingPng(30000, 30000)),
    };
    for (const QString& original : cases) {
        SCOPED_TRACE(original.toStdString());
        MakeOver(original);
        Enable();
        EXPECT_FALSE(Display().HasImage());
        Press(0, 0, Qt::RightButton);
        const QImage image = Display().grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(At(10, 10)), qRgb(255, 0, 0));
        int white = 0;
        int grey = 0;
        const QSize cell = Display().Grid().CellSize();
        // The press excluded the first segment, so its pixels must show both colours of the
        // hatching. The scan begins two pixels in, and the exact numbers are left open.
        for (int y = 2; y < cell.height(); ++y)
            for (int x = 2; x < cell.width(); ++x) {
                white += image.pixel(x, y) == qRgb(255, 255, 255);
                grey += image.pixel(x, y) == qRgb(192, 192, 192);
            }
        EXPECT_GT(white, 0);
        EXPECT_GT(grey, 0);
        // Ends this case's master and page before the next round builds its own.
        m_master.reset();
    }
}

TEST_F(AreaOfInterestPageTest, TheStoredFeatureIsTheLayoutByteForByte) {
    MakeOver({});
    Enable();
    EXPECT_EQ(StoredBytes(Mask), Common(true, true, 0) + OwnPart(0, QByteArray(400, '\1')));
    // One small-brush segment at row 3, column 5 changes byte 65 alone.
    Click(Control<CBtnModeSelector>(Page(), P::BrushId));
    Press(5, 3, Qt::RightButton);
    QByteArray segments(400, '\1');
    // Segments are stored row by row: 3 * 20 + 5 = 65. Stored by columns it would be byte 5 * 20 +
    // 3 = 103.
    segments[65] = '\0';
    EXPECT_EQ(StoredBytes(Mask), Common(true, true, 0) + OwnPart(0, segments));
    LoadRecord(Mask, Stored());
    EXPECT_FALSE(Display().IsIncluded(5, 3));
    EXPECT_EQ(Excluded(), 1);
}

TEST_F(AreaOfInterestPageTest, DamagedFeaturesLoadThroughThePageToAResultCode) {
    MakeOver({});
    SSelMask record;
    record.Reset();
    record.Mode = 1;
    record.Mask[7] = 0;
    // The offsets point into the own part: its start, the manual value after 2 bytes of version
    // and 14 of tag, and the count 4 bytes later.
    LoadDamaged(Mask, Valid(record), Match, {CommonSize(), CommonSize() + 16, CommonSize() + 20});
}

TEST(SenseDisplayTest, BadSizesAreRefusedAndAPictureWaitsForTheFirstLayout) {
    QWidget host;
    host.resize(500, 500);
    // Declared after its parent, so it is destroyed first and leaves the parent's children; the
    // other way round the host would delete an object on the stack.
    CSenseDisplay display(&host);
    display.setGeometry(0, 0, 0, 0);
    host.show();
    QApplication::processEvents();
    ASSERT_TRUE(display.SetGrid(20, 20));
    // Columns and rows must each lie in 1 to 20. A refused size has to leave the grid of the
    // earlier call as it was.
    for (const QSize bad : {QSize(0, 20), QSize(21, 1), QSize(20, 21), QSize(20, -3)}) {
        EXPECT_FALSE(display.SetGrid(bad.width(), bad.height())) << bad.width() << "x" << bad.height();
        EXPECT_EQ(display.Grid().Columns(), 20);
        EXPECT_EQ(display.Grid().Rows(), 20);
    }
    CTQImgBitmap picture;
    ASSERT_EQ(picture.Create(300, 200, 32), int(LBase::Success));
    display.SetImage(picture);
    // Not resampled to nothing: kept as given until the window has an area.
    EXPECT_TRUE(display.HasImage());
    EXPECT_EQ(display.Picture().GetWidth(), 300);
    EXPECT_EQ(display.Picture().GetBitsPerPixel(), 24);
    // The first real area triggers the resampling to 402 x 402, and the cells come to (402 - 2) /
    // 20 = 20 pixels.
    display.setGeometry(0, 0, 402, 402);
    QApplication::processEvents();
    EXPECT_EQ(display.Picture().GetWidth(), 402);
    EXPECT_EQ(display.Picture().GetHeight(), 402);
    EXPECT_EQ(display.Grid().CellSize(), QSize(20, 20));
}
