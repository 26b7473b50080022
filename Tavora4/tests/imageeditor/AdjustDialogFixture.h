/*
 * Shared ground for the tests of the adjustment dialogs: it makes source images, shows a dialog,
 * fires its delayed preview and reaches its controls and both preview panes.
 */
#pragma once

#include "PaneTestApp.h"
#include "imageeditor/DlgImgAdjustBase.h"
#include "RecordingToneOps.h"

#include <QLineEdit>
#include <QSlider>
#include <QTimerEvent>

// A dialog of the adjustment family shown without its modal loop over a generated 320 x 240 image.
class AdjustDialogFixture : public PaneAppFixture {
protected:
    // Calls the function once for each pixel, so a test can choose the tones its image holds.
    static LBitmap Generated(const std::function<QRgb(int, int)>& colour) {
        QImage image(320, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                image.setPixel(x, y, colour(x, y));
        LBitmap bitmap;
        EXPECT_EQ(bitmap.SetImage(image), LBase::Success);
        return bitmap;
    }
    static void Show(CDlgImgAdjustBase& dialog) {
        dialog.show();
        QApplication::processEvents();
    }
    // The delayed preview, at once.
    static void Preview(CDlgImgAdjustBase& dialog) {
        QTimer& timer = dialog.GetPreview().GetUpdateTimer();
        // Fails if nothing has asked for a preview, so a call also checks that the change before
        // it started the timer.
        ASSERT_TRUE(timer.isActive());
        // The event carries the timer's own id, because a QTimer ignores any other.
        QTimerEvent tick(timer.timerId());
        QCoreApplication::sendEvent(&timer, &tick);
    }
    static QLineEdit& Box(CDlgImgAdjustBase& dialog, uint32_t id) {
        // The id must be that of a line edit in this dialog; the cast does not check it.
        return *static_cast<QLineEdit*>(CTQWnd::GetDlgItem(&dialog, id));
    }
    static QSlider& SliderOf(CDlgImgAdjustBase& dialog, uint32_t id) {
        return *static_cast<QSlider*>(CTQWnd::GetDlgItem(&dialog, id));
    }
    static const QImage& Result(CDlgImgAdjustBase& dialog) {
        return dialog.GetPreview().GetResultPane().Bitmap().Image();
    }
    static const QImage& Unchanged(CDlgImgAdjustBase& dialog) {
        return dialog.GetPreview().GetSourcePane().Bitmap().Image();
    }

    RecordingToneOps operations;
};
