// The editor's Framer and Add Frame Border Mask commands over their own dialogs: what the
// image and the undo list hold after OK, and what a mask file that cannot be read leaves.
#include "ImageEditFixture.h"
#include "ModalDialogAnswer.h"
#include "TQWinEngine.h"
#include "foundation/AddImageFrame.h"
#include "foundation/FrameOptions.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgFramer.h"
#include "imageeditor/DlgTQImgMaskFrame.h"
#include "imageeditor/TQImgCommandDialogs.h"
#include "imageeditor/TQImgUndoManager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

namespace {

using C = CTQImgContainer;

// Runs the commands through the container as the editor does, with the dialogs answered from code.
// RunWithDialog returns once the command is finished, so image, undo list and messages can be
// checked right after it.
class FrameCommandsTest : public ImageEditFixture {
protected:
    // The base class has to set up first, then the container gets the object that opens the
    // dialogs.
    void SetUp() override {
        ImageEditFixture::SetUp();
        container.SetCommandDialogs(&dialogs);
    }
    // Runs the command while the answer handles its modal dialog.
    void RunWithDialog(uint32_t id, const std::function<void(QDialog&)>& answer) {
        // The command blocks inside its modal dialog, so the answer must be handed over before the
        // command starts. An ASSERT inside an answer leaves just that function, not the test,
        // while the failure is still recorded.
        EXPECT_TRUE(AnswerModalDialog([&] { Command(id); }, answer)) << id;
    }
    QString UndoText() { return UndoItem().Text(); }

    // A member and not a local of SetUp, because the container is given its address and uses it
    // when a command runs later.
    CTQImgCommandDialogs dialogs;
};

TEST_F(FrameCommandsTest, FramerOnAGreyPictureIsAColourResolutionStepThenTheFrame) {
    // Starts from 8 bits per pixel, which cannot take an arbitrary frame colour. The command
    // therefore raises the picture to 24 bits first, and that counts as an undo step of its own.
    Show(PictureAt(8));
    ASSERT_TRUE(Update(C::CmdFramer).IsEnabled());
    RunWithDialog(C::CmdFramer, [](QDialog& dialog) {
        auto* framer = dynamic_cast<CDlgFramer*>(&dialog);
        ASSERT_NE(framer, nullptr);
        for (const uint32_t side : {CDlgFramer::IdTop, CDlgFramer::IdRight, CDlgFramer::IdBottom, CDlgFramer::IdLeft})
            static_cast<QSpinBox*>(CTQWnd::GetDlgItem(framer, side))->setValue(10);
        // COLORREF has red in the lowest byte, so 0x0000FFFF is red 255, green 255 and blue 0, the
        // yellow expected at the corner pixel below.
        static_cast<CColorButton*>(CTQWnd::GetDlgItem(framer, CDlgFramer::IdColor))->m_clrColor = 0x0000FFFF;
        framer->GetOkButton().click();
    });
    EXPECT_EQ(Vova().Bitmap().GetBitsPerPixel(), 24);
    // 10 pixels on each side turn 800 x 600 into 820 x 620.
    EXPECT_EQ(QSize(Vova().Bitmap().GetWidth(), Vova().Bitmap().GetHeight()), QSize(820, 620));
    EXPECT_EQ(Shown().pixel(0, 0), qRgb(255, 255, 0));
    ASSERT_EQ(container.GetUndoManager().GetCount(), 2);
    EXPECT_EQ(UndoText(), u"&Undo Framer\tCtrl+Z"_qs);
    EXPECT_TRUE(host.modified);
    // The values from the dialog also have to be kept in the container's settings.
    EXPECT_EQ(container.GetSettings().FramerColor, 0x0000FFFF);
    EXPECT_EQ(container.GetSettings().FramerRect.left, 10);
    // One undo takes back the frame alone, so the colour resolution step is the next one offered.
    Command(CTQImgUndoManager::CmdEditUndo);
    EXPECT_EQ(UndoText(), u"&Undo Color Resolution\tCtrl+Z"_qs);
}

TEST_F(FrameCommandsTest, ABorderMaskWhoseMaskIsMissingShowsTheCodesTextAndLeavesTheImage) {
    Show(PictureAt(24));
    ASSERT_TRUE(Update(C::CmdBorderMask).IsEnabled());
    // Only the path is made up here; no file is written to it, so reading the mask fails.
    const QString missing = m_tmp.Path(u"missing-mask.png");
    RunWithDialog(C::CmdBorderMask, [&missing](QDialog& dialog) {
        auto* mask = dynamic_cast<CDlgTQImgMaskFrame*>(&dialog);
        ASSERT_NE(mask, nullptr);
        static_cast<QLineEdit*>(CTQWnd::GetDlgItem(mask, CDlgTQImgMaskFrame::IdMaskPath))->setText(missing);
        static_cast<QPushButton*>(CTQWnd::GetDlgItem(mask, CDlgTQImgMaskFrame::IdOk))->click();
    });
    // The text of the code the blend itself gives for that mask.
    SFrameOptions options;
    options.MaskImagePath = missing;
    // Runs the same blend on a second picture to learn the code, so the expected text is looked up
    // and not written out here.
    LBitmap copy = PictureAt(24);
    const uint32_t code = AddImageFrame(copy, options);
    ASSERT_NE(code, 10001u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CTQWinEngine::GetErrorMessage(code));
    // The style also carries the button bits, so the mask picks out the icon part before the
    // comparison.
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, uint32_t(MB_ICONERROR));
    // The failed command must leave no undo step, no modified mark and no changed pixel.
    EXPECT_EQ(container.GetUndoManager().GetCount(), 0);
    EXPECT_FALSE(host.modified);
    EXPECT_EQ(Shown(), PictureAt(24).Image());
}

TEST_F(FrameCommandsTest, ABorderMaskFramesTheImageInOneStep) {
    // The picture already has 24 bits, so no colour resolution step comes first and the undo list
    // holds a single entry.
    Show(PictureAt(24));
    const QString mask = m_tmp.Path(u"white.png");
    QImage white(20, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(mask, "PNG"));
    RunWithDialog(C::CmdBorderMask, [&mask](QDialog& dialog) {
        auto* frame = dynamic_cast<CDlgTQImgMaskFrame*>(&dialog);
        ASSERT_NE(frame, nullptr);
        static_cast<QLineEdit*>(CTQWnd::GetDlgItem(frame, CDlgTQImgMaskFrame::IdMaskPath))->setText(mask);
        // Adds 6 pixels on the left and on the right: 800 + 2 * 6 = 812. The height stays 600, as
        // the vertical size is left as it was.
        static_cast<QSpinBox*>(CTQWnd::GetDlgItem(frame, CDlgTQImgMaskFrame::IdHorizontal))->setValue(6);
        frame->accept();
    });
    EXPECT_EQ(QSize(Vova().Bitmap().GetWidth(), Vova().Bitmap().GetHeight()), QSize(812, 600));
    // Column 0 at half height lies in the added left strip, which has to show the white of the
    // mask.
    EXPECT_EQ(Shown().pixel(0, 300), qRgb(255, 255, 255));
    EXPECT_EQ(container.GetUndoManager().GetCount(), 1);
    EXPECT_EQ(UndoText(), u"&Undo Frame Border Mask\tCtrl+Z"_qs);
    EXPECT_TRUE(boxes.empty());
}

} // namespace
