/*
 * Tests the image view inside the real main frame: initial zoom, zoom commands and zoom box,
 * switching between windows, files changed on disk, clipboard, opening in another program, and
 * printing. Most tests write a JPEG, open it at a chosen initial zoom and then compare three
 * places that must agree: the image window, the frame around it and the main frame's zoom box or
 * status bar. Printing is checked on a QImage, in a PDF file and through the dialogs, which timers
 * answer from inside their own event loops.
 */
#include "ImageViewFixture.h"

#include "TQProfile.h"
#include "foundation/TQPrintProcessor.h"
#include "shell/IdleLock.h"
#include "shell/TQStatusBar.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <random>

namespace {

class TQImageViewTest : public ImageViewFixture {
protected:
    // The setting is written before the file is opened, because the initial zoom is taken from it
    // while opening. In these tests 0 means fit, a positive number is a percentage, and -1 lets
    // the view choose.
    CTQImgDoc* OpenAt(const QString& name, QSize size, int32_t initialZoom) {
        Settings().Data.EditorInitialZoom = initialZoom;
        return Open(Picture(name, size));
    }
    QString ImageInfo() { return frame->GetStatusBar().GetPaneText(CTQStatusBar::ImageInfo); }
    void Activate(CTQImgDoc* document) {
        frame->GetMdiArea()->setActiveSubWindow(FrameOf(document));
        QApplication::processEvents();
    }
    // Points the application's printer at a PDF file of the test's folder; its path.
    QString PrintToPdf(const QString& name) {
        // The application's printer is changed in place, so commands that print through it write
        // to this file.
        QPrinter& printer = *TavoraApp()->GetPrinter();
        const QString pdf = m_files.Folder() + u'/' + name;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return pdf;
    }
    // A frame larger than the area is expected at 0 on that axis, not at a negative position. With
    // 1290 free and a frame of 816, the left edge is 237.
    static bool Centred(const QRect& frameRect, QSize available) {
        return frameRect.topLeft() == QPoint(std::max(0, (available.width() - frameRect.width()) / 2),
                                             std::max(0, (available.height() - frameRect.height()) / 2));
    }
};

struct SInitialZoom {
    QSize image;
    int32_t setting;
    // The image window's zoom; 0 is fit.
    int zoom;
    // The frame takes the whole free area (the image does not fit at that zoom).
    bool fillsArea;
};

// The free area of a 1300 x 950 main window is about 1290 x 860.
TEST_F(TQImageViewTest, TheInitialZoomFollowsTheSettingAndTheFreeArea) {
    // With -1, 4000 x 3000 opens at 25 percent (1000 x 750) and 800 x 600 is not enlarged beyond
    // 100. The last row becomes 60000 x 600: too wide but not too tall, and its frame is still
    // expected centred inside the area instead of filling it.
    const SInitialZoom rows[] = {
        {{4000, 3000}, -1, 25, false},  {{800, 600}, -1, 100, false}, {{20000, 200}, -1, 0, false},
        {{4000, 3000}, 0, 0, false},    {{800, 600}, 0, 0, false},    {{800, 600}, 50, 50, false},
        {{800, 600}, 300, 300, true},   {{4000, 3000}, 50, 50, true}, {{20000, 200}, 300, 300, false},
    };
    // The table holds only for a free area in this range; 1000 x 750, for one, has to fit.
    ASSERT_GT(Available().width(), 1000);
    ASSERT_GT(Available().height(), 750);
    ASSERT_LT(Available().height(), 900);
    int n = 0;
    for (const SInitialZoom& row : rows) {
        SCOPED_TRACE(testing::Message() << row.image.width() << 'x' << row.image.height() << " at " << row.setting);
        CTQImgDoc* document = OpenAt(QStringLiteral("initial%1.jpg").arg(n++), row.image, row.setting);
        ASSERT_NE(document, nullptr);
        CTQImgVovaWnd& window = ViewOf(document)->GetImageWindow();
        EXPECT_EQ(window.GetZoom(), row.zoom);
        EXPECT_EQ(window.IsFitToWindow(), row.zoom == 0);
        // The first entry of the box stands for fit; other zooms are shown with two decimals, such
        // as 50.00%.
        EXPECT_EQ(ZoomBox().currentText(),
                  row.zoom == 0 ? ZoomBox().itemText(0) : QString::asprintf("%0.2f%%", double(row.zoom)));
        const QRect placed = FrameOf(document)->geometry();
        if (row.fillsArea) {
            EXPECT_EQ(placed, QRect(QPoint(0, 0), Available()));
        } else {
            EXPECT_TRUE(Centred(placed, Available())) << placed.x() << ',' << placed.y();
            EXPECT_TRUE(QRect(QPoint(0, 0), Available()).contains(placed));
        }
        const QSize zoomed = row.image * row.zoom / 100;
        // The window must match the zoomed image exactly only where 40 and 60 pixels remain for
        // the frame's borders and title. Fit is left out, since its zoom of 0 gives an empty size.
        if (row.zoom != 0 && zoomed.width() < Available().width() - 40 && zoomed.height() < Available().height() - 60) {
            EXPECT_EQ(window.viewport()->size(), zoomed);
        }
        EXPECT_EQ(ImageInfo().contains(QStringLiteral("%1 x %2").arg(row.image.width()).arg(row.image.height())), true)
            << ImageInfo().toStdString();
        document->OnCloseDocument();
        QApplication::processEvents();
    }
}

TEST_F(TQImageViewTest, ZoomCommandsStepTheListAndFollowTheirStates) {
    CTQImgDoc* document = OpenAt(u"zoom.jpg"_qs, {800, 600}, 100);
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    CTQImgVovaWnd& window = view->GetImageWindow();

    // 4000 is the top of the list, so there is nothing left to step to; from 3500 one step in
    // reaches it.
    frame->SetZoomFactor(4000);
    EXPECT_FALSE(Enabled(view, CTQImageView::IdZoomIn));
    frame->SetZoomFactor(3500);
    EXPECT_TRUE(Enabled(view, CTQImageView::IdZoomIn));
    Command(view, CTQImageView::IdZoomIn);
    EXPECT_EQ(window.GetZoom(), 4000);

    // Selecting an entry from code does not emit activated, so the window's zoom is set
    // separately. Entry 1 is the lowest percentage: stepping out from it must not slide to entry
    // 0, which is fit.
    ZoomBox().setCurrentIndex(1);
    window.SetZoom(10);
    EXPECT_FALSE(Enabled(view, CTQImageView::IdZoomOut));
    Command(view, CTQImageView::IdZoomOut);
    EXPECT_EQ(ZoomBox().currentIndex(), 1);
    EXPECT_EQ(window.GetZoom(), 10);

    EXPECT_TRUE(Enabled(view, CTQImageView::IdOriginalSize));
    EXPECT_TRUE(Enabled(view, CTQImageView::IdFitToWindow));
    // Fit disables its own command but leaves zooming out enabled, although the box stands at its
    // first entry.
    Command(view, CTQImageView::IdFitToWindow);
    EXPECT_TRUE(window.IsFitToWindow());
    EXPECT_EQ(ZoomBox().currentIndex(), 0);
    EXPECT_FALSE(Enabled(view, CTQImageView::IdFitToWindow));
    EXPECT_TRUE(Enabled(view, CTQImageView::IdZoomOut));
    Command(view, CTQImageView::IdOriginalSize);
    EXPECT_EQ(window.GetZoom(), 100);
    EXPECT_FALSE(Enabled(view, CTQImageView::IdOriginalSize));
    // Returning to 100 percent also resizes the frame, so the window shows exactly the image
    // again.
    EXPECT_EQ(window.viewport()->size(), QSize(800, 600));
}

TEST_F(TQImageViewTest, AMaximisedFrameKeepsItsSize) {
    CTQImgDoc* document = OpenAt(u"maximised.jpg"_qs, {800, 600}, 100);
    ASSERT_NE(document, nullptr);
    FrameOf(document)->showMaximized();
    QApplication::processEvents();
    const QRect maximised = FrameOf(document)->geometry();
    // Both commands would resize a normal frame around the image; a maximised one has to keep its
    // geometry while the zoom still changes.
    Command(ViewOf(document), CTQImageView::IdZoomOut);
    Command(ViewOf(document), CTQImageView::IdOriginalSize);
    EXPECT_EQ(FrameOf(document)->geometry(), maximised);
    EXPECT_EQ(ViewOf(document)->GetImageWindow().GetZoom(), 100);
}

TEST_F(TQImageViewTest, SwitchingWindowsShowsEachOnesZoomAndTheWheelStepsOneEntry) {
    CTQImgDoc* first = OpenAt(u"first.jpg"_qs, {800, 600}, 100);
    CTQImgDoc* second = OpenAt(u"second.jpg"_qs, {400, 300}, 50);
    ASSERT_TRUE(first && second);
    // The zoom box and the image pane are shared by all windows, so each activation has to refill
    // both from the newly active view.
    Activate(first);
    EXPECT_EQ(frame->GetZoomFactor(), 100.0);
    EXPECT_TRUE(ImageInfo().contains(u"800 x 600"_qs));
    Activate(second);
    EXPECT_EQ(frame->GetZoomFactor(), 50.0);
    EXPECT_TRUE(ImageInfo().contains(u"400 x 300"_qs));

    CTQImgVovaWnd& window = ViewOf(second)->GetImageWindow();
    // An angle of 120 is one notch of the wheel, and it moves one entry up the list, from 50 to
    // 75.
    QWheelEvent wheel(QPointF(10, 10), window.viewport()->mapToGlobal(QPointF(10, 10)), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.viewport(), &wheel);
    EXPECT_EQ(window.GetZoom(), 75);
    EXPECT_EQ(frame->GetZoomFactor(), 75.0);
    // The wheel changed the second window alone, so the first one still reports 100.
    Activate(first);
    EXPECT_EQ(frame->GetZoomFactor(), 100.0);
}

TEST_F(TQImageViewTest, AZoomChosenOrTypedInTheBoxAppliesToTheActiveWindowOnly) {
    CTQImgDoc* first = OpenAt(u"first.jpg"_qs, {800, 600}, 100);
    CTQImgDoc* second = OpenAt(u"second.jpg"_qs, {800, 600}, 100);
    ASSERT_TRUE(first && second);
    Activate(second);
    const int fifty = ZoomBox().findData(50);
    ZoomBox().setCurrentIndex(fifty);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it.
    emit ZoomBox().activated(fifty);
    EXPECT_EQ(ViewOf(second)->GetImageWindow().GetZoom(), 50);
    EXPECT_EQ(ViewOf(first)->GetImageWindow().GetZoom(), 100);
    EXPECT_EQ(ViewOf(second)->GetImageWindow().viewport()->size(), QSize(400, 300));
    // A wild number is held to the largest listed zoom.
    ZoomBox().lineEdit()->setText(u"99999999"_qs);
    // In the same way setText emits no textEdited, so typing is imitated by hand.
    emit ZoomBox().lineEdit()->textEdited(ZoomBox().lineEdit()->text());
    EXPECT_EQ(ViewOf(second)->GetImageWindow().GetZoom(), 4000);
}

TEST_F(TQImageViewTest, AFileChangedOnDiskIsOfferedOnceOnActivation) {
    CTQImgDoc* first = OpenAt(u"changed.jpg"_qs, {80, 60}, 100);
    CTQImgDoc* second = OpenAt(u"other.jpg"_qs, {80, 60}, 100);
    ASSERT_TRUE(first && second);
    Activate(first);
    Activate(second);
    // Activating windows whose files are unchanged must not ask anything.
    EXPECT_TRUE(boxes.isEmpty());
    QFile file(first->GetPathName());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A time one minute ahead differs from the loaded one even on a file system with coarse time
    // stamps. The file has to be open for setFileTime to work.
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    // After a No the document keeps its image, and the same change must not be offered again when
    // the window is activated a second time below.
    answers = {IDNO};
    Activate(first);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(u"The document has been modified on disk by another application!"_qs));
    // The mask keeps the icon bits of the style, so the buttons of the box do not matter here.
    EXPECT_EQ(styles[0] & 0xF0, MB_ICONWARNING);
    Activate(second);
    Activate(first);
    EXPECT_EQ(boxes.size(), 1);
}

TEST_F(TQImageViewTest, CopyNameNeedsAPathAndTheClipboardKeepsItAfterTheWindowClosed) {
    LBitmap bitmap;
    ASSERT_EQ(bitmap.Create(40, 30, 24), LBase::Success);
    // A document made from a bitmap has no file behind it, so copying the name and opening it are
    // disabled while copying the image is not.
    TQImageDocument* untitled = m_template.OpenBitmapDocument(bitmap, QString(), true);
    ASSERT_NE(untitled, nullptr);
    auto* untitledView = dynamic_cast<CTQImageView*>(untitled->GetViews().front());
    EXPECT_FALSE(Enabled(untitledView, CTQImageView::IdCopyName));
    EXPECT_FALSE(Enabled(untitledView, CTQImageView::IdOpen));
    EXPECT_TRUE(Enabled(untitledView, CTQImageView::IdCopy));

    CTQImgDoc* document = OpenAt(u"named file.jpg"_qs, {80, 60}, 100);
    ASSERT_NE(document, nullptr);
    const QString path = document->GetPathName();
    EXPECT_TRUE(Enabled(ViewOf(document), CTQImageView::IdCopyName));
    Command(ViewOf(document), CTQImageView::IdCopyName);
    // The window is closed and its deferred deletion carried out before the clipboard is read,
    // which shows that the text does not depend on the view.
    document->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
}

TEST_F(TQImageViewTest, OpenRunsTheDesktopsProgramUnderAnIdleLockOrSaysItCouldNot) {
    CTQImgDoc* document = OpenAt(u"open.jpg"_qs, {80, 60}, 100);
    ASSERT_NE(document, nullptr);
    std::vector<QUrl> opened;
    bool lockedWhileOpening = false;
    bool result = false;
    // The opener captures the locals by reference, so changing result later changes its answer.
    // For the same reason the previous opener has to be put back before this test returns.
    const CTQImageView::Opener previous = CTQImageView::SetOpener([&](const QUrl& url) {
        opened.push_back(url);
        lockedWhileOpening = TavoraApp()->IsIdleLocked();
        return result;
    });
    Command(ViewOf(document), CTQImageView::IdOpen);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(document->GetPathName()));
    EXPECT_TRUE(lockedWhileOpening);
    // The lock covers just the call to the opener and is released even though opening failed.
    EXPECT_FALSE(TavoraApp()->IsIdleLocked());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], u"Unable to open "_qs + document->GetPathName() +
                            u".\nThe associated application was not found or was unable to start."_qs);
    EXPECT_EQ(styles[0] & 0xF0, MB_ICONWARNING);
    // A successful opening adds no message, so the count stays at the one box from the failure.
    result = true;
    Command(ViewOf(document), CTQImageView::IdOpen);
    EXPECT_EQ(boxes.size(), 1);
    {
        // While any idle lock is held, opening and properties are disabled; the block ends the
        // lock before the opener is restored.
        const CIdleLock lock;
        EXPECT_FALSE(Enabled(ViewOf(document), CTQImageView::IdOpen));
        EXPECT_FALSE(Enabled(ViewOf(document), CTQImageView::IdProperties));
    }
    CTQImageView::SetOpener(previous);
}

// A document with an empty bitmap still gets a view and a frame, so each path that needs pixels
// has to cope without them.
TEST_F(TQImageViewTest, ADocumentWithoutPixelsShowsNothingAndEveryCommandIsHarmless) {
    TQImageDocument* document = m_template.OpenBitmapDocument(LBitmap(), QString(), true);
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CTQImageView*>(document->GetViews().front());
    EXPECT_EQ(view->GetDisplayBitmap(), nullptr);
    EXPECT_TRUE(ImageInfo().trimmed().isEmpty());
    const QRect before = view->GetParentFrame()->geometry();
    for (const uint32_t id : {CTQImageView::IdCopy, CTQImageView::IdCopyName, CTQImageView::IdZoomIn,
                              CTQImageView::IdZoomOut, CTQImageView::IdOriginalSize, CTQImageView::IdFitToWindow,
                              CTQImageView::IdPrintDirect}) {
        SCOPED_TRACE(id);
        // The enabled state of direct printing is not checked, but the command has to be accepted
        // without printing or showing a box.
        if (id != CTQImageView::IdPrintDirect) {
            EXPECT_FALSE(Enabled(view, id));
        }
        Command(view, id);
    }
    // These are the calls that the container makes on its host. Without an image they must not
    // move or resize the frame.
    view->StepZoom(true);
    view->ShowZoomPercent(77);
    view->FitFrameToImage(true);
    EXPECT_EQ(view->GetParentFrame()->geometry(), before);
    EXPECT_FALSE(view->PrintTo(*TavoraApp()->GetPrinter()));
    EXPECT_TRUE(boxes.isEmpty());
}

// The colours expected in the red quarter and in the blue rest. A negative is 255 minus the value,
// so grey 77 becomes 178.
struct SPrintedColours {
    int32_t colorMode;
    bool negative;
    QRgb red;
    QRgb blue;
};

// JPEG compression shifts the colours slightly, so each channel may differ by up to 39. That is
// still less than the distance of 51 between the two greys 128 and 77.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
           std::abs(qBlue(a) - qBlue(b)) < 40;
}

TEST_F(TQImageViewTest, ThePrintedPageHoldsTheImageAtItsPlaceInColourGreyOrNegative) {
    CTQImgDoc* document = OpenAt(u"print.jpg"_qs, {800, 600}, 100);
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    const QImage before = view->GetImageWindow().Bitmap().Image();
    // 150 dpi on A4 without unprintable strips: 20 mm is 118 dots.
    SPrinterMetrics metrics;
    metrics.Dpi = 150;
    metrics.Page = metrics.Paint = QRect(0, 0, 1240, 1754);
    // In grey the red quarter gives 128 or 127 and cannot tell normal from negative; the blue part
    // can, with 77 against 178.
    const SPrintedColours rows[] = {
        {SPageLayout::Color, false, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {SPageLayout::Grayscale, false, qRgb(128, 128, 128), qRgb(77, 77, 77)},
        {SPageLayout::Color, true, qRgb(0, 255, 255), qRgb(255, 255, 0)},
        {SPageLayout::Grayscale, true, qRgb(127, 127, 127), qRgb(178, 178, 178)},
    };
    QImage page(metrics.Paint.size(), QImage::Format_RGB32);
    for (const SPrintedColours& row : rows) {
        SCOPED_TRACE(testing::Message() << row.colorMode << ' ' << row.negative);
        CTQPrintProcessor processor;
        processor.PageLayout().FitToPage = false;
        processor.PageLayout().Center = false;
        processor.PageLayout().ColorMode = row.colorMode;
        processor.PageLayout().Negative = row.negative;
        // The view reads its layout from the profile, so the settings are written to that section
        // before printing.
        processor.SerializeProfile(true, CTQImageView::PageLayoutSection);
        page.fill(Qt::white);
        QPainter painter(&page);
        view->PrintPage(painter, metrics);
        painter.end();
        // The image starts at (118, 118). Its pixel (100, 100) lies in the red quarter of 400 x
        // 300, and (600, 450) lies in the blue part.
        EXPECT_TRUE(Near(page.pixel(118 + 100, 118 + 100), row.red)) << QColor(page.pixel(218, 218)).name().toStdString();
        EXPECT_TRUE(Near(page.pixel(118 + 600, 118 + 450), row.blue));
        const QRgb red = page.pixel(118 + 100, 118 + 100);
        EXPECT_EQ(row.colorMode == SPageLayout::Grayscale, qRed(red) == qGreen(red) && qGreen(red) == qBlue(red));
        // Points just left of, right of and below the 800 x 600 image must still be white, which
        // pins down both position and size.
        EXPECT_EQ(page.pixel(118 - 3, 118 + 100), qRgb(255, 255, 255));
        EXPECT_EQ(page.pixel(118 + 800 + 2, 118 + 100), qRgb(255, 255, 255));
        EXPECT_EQ(page.pixel(118 + 600, 118 + 600 + 2), qRgb(255, 255, 255));
    }
    // Grey and negative printing must work on a copy, never on the bitmap being shown.
    EXPECT_EQ(view->GetImageWindow().Bitmap().Image(), before);
}

TEST_F(TQImageViewTest, PrintDirectWritesOnePageToTheApplicationsPrinter) {
    CTQImgDoc* document = OpenAt(u"pdf.jpg"_qs, {400, 300}, 100);
    ASSERT_NE(document, nullptr);
    const QString pdf = PrintToPdf(u"printed.pdf"_qs);
    Command(ViewOf(document), CTQImageView::IdPrintDirect);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Latin-1 maps each byte to one character, so binary data can be searched too. The [^s] keeps
    // the /Pages node of the page tree from being counted as a page.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(u"/Type\\s*/Page[^s]"_qs)), 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TQImageViewTest, TheViewHoldsTheContainerAndAHiddenPanelAndFollowsTheDisplayGamma) {
    CTQImgDoc* document = OpenAt(u"parts.jpg"_qs, {80, 60}, 100);
    ASSERT_NE(document, nullptr);
    CTQImageView* view = ViewOf(document);
    EXPECT_EQ(view->GetContainer().objectName(), u"TQImgIContainer"_qs);
    EXPECT_EQ(view->GetContainer().GetDlgCtrlID(), CTQImageView::ContainerId);
    EXPECT_EQ(view->GetContainer().geometry(), view->rect());
    EXPECT_EQ(view->GetPanel().objectName(), u"TQImgICtrlWnd"_qs);
    EXPECT_EQ(view->GetPanel().GetDlgCtrlID(), CTQImageView::PanelId);
    // The panel exists from the start but is neither visible nor enabled until something needs it.
    EXPECT_FALSE(view->GetPanel().isVisible());
    EXPECT_FALSE(view->GetPanel().isEnabled());
    Settings().Data.MonitorGamma = 150;
    // With hint 2 the views take the monitor gamma from the settings again; a null sender means
    // that no view is left out.
    document->UpdateAllViews(nullptr, 2);
    EXPECT_EQ(view->GetImageWindow().Gamma(), 150u);
    Command(view, CTQImageView::IdCopy);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(80, 60));
}

// Whatever the profile's print section holds, printing ends with a page and no more.
TEST_F(TQImageViewTest, PrintingWithADamagedLayoutSectionStaysOnThePage) {
    CTQImgDoc* document = OpenAt(u"damaged.jpg"_qs, {64, 48}, 100);
    ASSERT_NE(document, nullptr);
    const QString keys[] = {u"FitToPage"_qs, u"Center"_qs, u"Scale"_qs, u"Units"_qs, u"ColorMode"_qs,
                            u"Negative"_qs, u"MarginL"_qs, u"MarginT"_qs, u"MarginR"_qs, u"MarginB"_qs};
    const QString texts[] = {u""_qs, u"-1"_qs, u"2147483647"_qs, u"-2147483648"_qs, u"1e308"_qs, u"nan"_qs,
                             u"inf"_qs, u"-0.0001"_qs, u"99999999999999999999"_qs, u"12abc"_qs, u"\u00e9\u20ac"_qs};
    // The fixed seed gives the same 60 rounds on each run, so the round number printed on failure
    // is enough to repeat the case.
    std::mt19937 random(1234);
    SPrinterMetrics metrics;
    metrics.Dpi = 72;
    metrics.Page = QRect(0, 0, 595, 842);
    // The printable area is 571 x 814 here, and the page image has that size, as the painter's
    // origin is the area's corner.
    metrics.Paint = metrics.Page.adjusted(10, 12, -14, -16);
    QImage page(metrics.Paint.size(), QImage::Format_RGB32);
    for (int round = 0; round < 60; ++round) {
        for (const QString& key : keys)
            CTQProfile::WriteString(CTQImageView::PageLayoutSection, key, texts[random() % std::size(texts)]);
        page.fill(Qt::white);
        QPainter painter(&page);
        ViewOf(document)->PrintPage(painter, metrics);
        painter.end();
        // Reads the same damaged section back and repeats the placement, because PrintPage does
        // not return its rectangle. The width may be 0 but not more than 9999 percent of 64, which
        // is 6399.
        CTQPrintProcessor processor;
        processor.SerializeProfile(false, CTQImageView::PageLayoutSection);
        const QRect placed = PlaceImageOnPage(metrics, processor.PageLayout(), {64, 48});
        ASSERT_LE(placed.width(), 64 * 9999 / 100) << round;
        ASSERT_GE(placed.width(), 0) << round;
    }
}


// Print asks in the print dialog for one page without a page range and prints only on
// OK; Print preview draws the one page into its preview.
TEST_F(TQImageViewTest, PrintAndPrintPreviewGoThroughTheirDialogs) {
    CTQImgDoc* document = OpenAt(u"dialogs.jpg"_qs, {400, 300}, 100);
    ASSERT_NE(document, nullptr);
    const QString pdf = PrintToPdf(u"dialog.pdf"_qs);
    // Cancelling comes first: once the accepted round has written the file, its absence could no
    // longer be checked.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool asked = false;
        // The timer is started before the command, which blocks in the dialog's event loop; the
        // timer then fires inside that loop. If some other modal window appears it is closed too,
        // so the test fails instead of hanging.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            asked = dialog && dialog->minPage() == 1 && dialog->maxPage() == 1 &&
                    !dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            if (dialog && ok)
                dialog->accept();
            else if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        Command(ViewOf(document), CTQImageView::IdPrint);
        EXPECT_TRUE(asked);
        EXPECT_EQ(QFile::exists(pdf), ok);
    }
    // Stays at -1 if no preview dialog appeared, which differs from a preview with no pages.
    int pages = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (auto* widget = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr)
            pages = widget->pageCount();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    Command(ViewOf(document), CTQImageView::IdPrintPreview);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
