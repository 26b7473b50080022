/*
 * Drives an image-adjustment dialog through its windows, messages, slider and edit field, reset,
 * failure and cancel paths. InvertDialog stands in for a real member of the family: the base class
 * calls its overrides, and its counters show how often a preview was computed or a reset asked
 * for. A typical test builds the dialog on the generated source, shows it, lets events run so that
 * the child windows exist, and then acts on the controls. Slider and text changes only start the
 * preview's update timer, so tests compare the operation count before and after the fixture's
 * Preview call. The failure tests set the window to fail before showing the dialog.
 */
#include "AdjustDialogFixture.h"
#include "QDLLogfile.h"
#include "TempFolder.h"
#include "imageeditor/DlgImgAdjustBase.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// A dialog of the family with one pair (-100..100) that inverts the preview, and a window
// that can be told to fail.
class InvertDialog : public CDlgImgAdjustBase {
public:
    // The source is handed on by reference and must outlive the dialog. In these tests it is a
    // member of the fixture, while the dialogs are locals of the test body.
    InvertDialog(const LBitmap& source, bool histogram)
        : CDlgImgAdjustBase(4711, u"Invert"_qs, source, histogram, nullptr) {
        AddPair(5001, QRect(205, 72, 88, 14), 5002, QRect(296, 72, 27, 12), -100, 100, 10, 10);
    }
    // Empty means that no window fails, because comparing a window with an empty optional always
    // gives unequal. Must be set before the dialog is shown to have an effect.
    std::optional<EWindow> failing;
    // Rises once per ApplyOperation call, so it also counts the preview made on opening. Tests
    // that look at later changes take a baseline after show.
    int operations = 0;
    int resets = 0;
    // Read by InitControls, so a test that wants another starting value sets it before show.
    int initial = 0;

protected:
    bool CreateWindow(EWindow window, const QRect& rect) override {
        // The comparison comes first, so for the failing window the base is not called at all and
        // nothing is left half made.
        return window != failing && CDlgImgAdjustBase::CreateWindow(window, rect);
    }
    void ApplyOperation(LBitmap& bitmap) override {
        ++operations;
        bitmap.Invert();
    }
    void InitControls() override { Slider(0).setValue(initial); }
    void OnReset() override {
        ++resets;
        Slider(0).setValue(0);
    }
};

// Yields the handler's answer. An empty optional differs from any number, so a comparison with 1
// also fails when the message found no handler.
std::optional<intptr_t> Send(QWidget& dialog, uint32_t message, uintptr_t wParam) {
    return KSWindowMessageEvent::Send(&dialog, message, wParam, 0);
}

// Drops the two leading bytes of the file and reads the rest as UTF-16 in the machine's byte
// order, two bytes to a unit. A file that cannot be opened is recorded as a failure and gives an
// empty text.
QString LogText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll().mid(2);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

class DlgImgAdjustBaseTest : public AdjustDialogFixture {
protected:
    // Red climbs from 0 at the left to 255 at x = 319 (160 * 255 / 319 gives 127) and green
    // follows y, so neighbouring areas differ and a change to the pixels would show.
    LBitmap source = Generated([](int x, int y) { return qRgb(x * 255 / 319, y, 90); });
};

} // namespace

TEST_F(DlgImgAdjustBaseTest, TheWindowsSitOverTheirPlaceholders) {
    InvertDialog dialog(source, true);
    dialog.show();
    QApplication::processEvents();
    ASSERT_NE(dialog.GetHistogram(), nullptr);
    const struct {
        uint32_t place;
        uint32_t id;
        const char* name;
    } rows[] = {{3062, 1001, "Preview"}, {3063, 1002, "ZoomCtrl"}, {3328, 1003, "Histogram"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* place = CTQWnd::GetDlgItem(&dialog, row.place);
        QWidget* window = CTQWnd::GetDlgItem(&dialog, row.id);
        ASSERT_TRUE(place && window);
        // The placeholder only supplies the rectangle: it is hidden, and the window made for it
        // takes over its exact geometry.
        EXPECT_FALSE(place->isVisible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->geometry(), place->geometry());
        EXPECT_EQ(window->objectName(), QString::fromLatin1(row.name));
    }
    EXPECT_TRUE(dialog.GetOkButton().isDefault());
    // Made at the fitting size, the preview asked the dialog once; its histogram shows it.
    EXPECT_EQ(dialog.operations, 1);
    EXPECT_TRUE(dialog.GetHistogram()->HasHistogram());
}

TEST_F(DlgImgAdjustBaseTest, ZoomCodesBeyondThreeChangeNothing) {
    InvertDialog dialog(source, false);
    dialog.show();
    QApplication::processEvents();
    const QSize fitted = dialog.GetPreview().GetPreviewSize();
    // The message is answered with 1 even though code 4 has no zoom step. Size and operation count
    // then show that it caused no work.
    EXPECT_EQ(Send(dialog, CZoomCtrl::ZoomMessage(), 4), 1);
    EXPECT_EQ(dialog.GetPreview().GetPreviewSize(), fitted);
    EXPECT_EQ(dialog.operations, 1);
    EXPECT_EQ(Send(dialog, CZoomCtrl::ZoomMessage(), CTQPreview::ZoomOut), 1);
    EXPECT_LT(dialog.GetPreview().GetPreviewSize().width(), fitted.width());
    EXPECT_EQ(Send(dialog, CTQPreview::PreviewMessage(), CTQPreview::Progress), 1);
}

TEST_F(DlgImgAdjustBaseTest, ABurstOfSliderMovesGivesOnePreview) {
    InvertDialog dialog(source, false);
    dialog.show();
    QApplication::processEvents();
    // Opening has already computed a preview, so the count is measured from here.
    const int before = dialog.operations;
    // The steps run without returning to the event loop, so the update timer cannot fire between
    // them. Twenty single steps from 0 bring the edit field to 20 while the count stands still.
    for (int i = 1; i <= 20; ++i)
        dialog.findChild<QSlider*>()->triggerAction(QSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog.operations, before);
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), u"20"_qs);
    Preview(dialog);
    EXPECT_EQ(dialog.operations, before + 1);
    EXPECT_FALSE(dialog.GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgImgAdjustBaseTest, ATypedValueIsHeldToTheSliderAndKeptAsTyped) {
    InvertDialog dialog(source, false);
    dialog.show();
    QApplication::processEvents();
    auto* edit = dialog.findChild<QLineEdit*>();
    auto* slider = dialog.findChild<QSlider*>();
    const struct {
        const char* typed;
        // The rows build on each other: 250 is held to 100 and -300 to -100, then 42 is taken as
        // it is. "x" and the empty text are no numbers, so the slider stays at the 42 of the row
        // before.
        int slider;
    } rows[] = {{"250", 100}, {"-300", -100}, {"42", 42}, {"x", 42}, {"", 42}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        edit->setText(QString::fromLatin1(row.typed));
        EXPECT_EQ(slider->value(), row.slider);
        // Writing the clamped slider value back would replace the text under the user's cursor, so
        // the edit field must still show 250 while the slider stands at 100.
        EXPECT_EQ(edit->text(), QString::fromLatin1(row.typed));
    }
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgImgAdjustBaseTest, ResetPutsTheDefaultsBackAndAsksForAPreview) {
    InvertDialog dialog(source, false);
    dialog.initial = 30;
    dialog.show();
    QApplication::processEvents();
    auto* edit = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(edit->text(), u"30"_qs);
    // Setting the initial 30 may have left the timer running. Stopping it here makes the last
    // check prove that the reset itself started it again.
    dialog.GetPreview().GetUpdateTimer().stop();
    dialog.GetResetButton().click();
    EXPECT_EQ(dialog.resets, 1);
    EXPECT_EQ(dialog.findChild<QSlider*>()->value(), 0);
    EXPECT_EQ(edit->text(), u"0"_qs);
    EXPECT_TRUE(dialog.GetPreview().GetUpdateTimer().isActive());
}

TEST_F(DlgImgAdjustBaseTest, AWindowThatCannotBeMadeEndsTheDialogAsCancelled) {
    const struct {
        CDlgImgAdjustBase::EWindow window;
        const char* logged;
    } rows[] = {{CDlgImgAdjustBase::EWindow::Histogram, "Failed to create histogram"},
                {CDlgImgAdjustBase::EWindow::Preview, "Failed to create preview"},
                {CDlgImgAdjustBase::EWindow::Zoom, "Failed to create preview"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.logged);
        TempFolder folder;
        CQDLLogfile log;
        ASSERT_TRUE(log.Open(folder.Path(u"adjust.log"), 9));
        // The log file is shared by the whole application and points to a local of this loop. It
        // is taken out again before the log is closed, so nothing writes to it afterwards.
        CTavoraApp::SetLogFile(&log);
        InvertDialog dialog(source, true);
        dialog.failing = row.window;
        dialog.show();
        QApplication::processEvents();
        CTavoraApp::SetLogFile(nullptr);
        // Closed before LogText opens the same path, so that the lines written are in the file.
        log.Close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        const QString written = LogText(folder.Path(u"adjust.log"));
        EXPECT_TRUE(written.contains(QString::fromLatin1(row.logged))) << written.toStdString();
        EXPECT_TRUE(written.contains(u"DlgImgAdjustBase.cpp"_qs));
    }
}

TEST_F(DlgImgAdjustBaseTest, AModalRunWhoseWindowFailsEndsAtOnce) {
    InvertDialog dialog(source, true);
    dialog.failing = CDlgImgAdjustBase::EWindow::Preview;
    bool stuck = false;
    // A loop that missed its end is only left by ending every loop of the thread.
    QTimer::singleShot(3000, &dialog, [&] {
        stuck = true;
        QCoreApplication::exit(42);
    });
    // The window fails while the dialog is opening inside exec, so the loop has to end from there
    // without any input.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(stuck);
}

TEST_F(DlgImgAdjustBaseTest, CancelAfterPreviewsLeavesTheSourceAsItWas) {
    // copy makes a deep copy. A plain QImage assignment would share the pixels and could hide a
    // change made through the raw data.
    const QImage before = source.Image().copy();
    InvertDialog dialog(source, true);
    dialog.show();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        dialog.findChild<QSlider*>()->triggerAction(QSlider::SliderPageStepAdd);
        Preview(dialog);
    }
    Send(dialog, CZoomCtrl::ZoomMessage(), CTQPreview::ZoomIn);
    // One operation on opening and one for each of the three slider moves make four. Zooming in
    // may add another, hence the lower bound.
    EXPECT_GE(dialog.operations, 4);
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(source.Image(), before);
    // Comparing the images looks at pixel values, while the bytes also take in unused bits and the
    // padding of the rows.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(source.Image().constBits()), source.Image().sizeInBytes()),
              QByteArray(reinterpret_cast<const char*>(before.constBits()), before.sizeInBytes()));
}
