// The image on and from the clipboard.
#include "KSPIP.h"

#include "ImgLimits.h"
#include "KSPIPLog.h"
#include "PolyImagePro.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The clipboard exists only with a GUI application.
QClipboard* Clipboard() {
    // The cast yields null both without an application object and with a plain QCoreApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool KSPIP::CopyToClipboard(bool) {
    if (!NeedsImage())
        return false;
    return Guarded(__LINE__, [&] {
        QClipboard* clipboard = Clipboard();
        QImage argb;
        if (!clipboard || cGetBitmap(m_session, &argb) != 1 || argb.isNull())
            return false;
        KSBlob mask;
        // The mask is used only if it has one byte per pixel, 480000 for 800 x 600; otherwise the
        // bitmap is copied with the alpha it came with.
        if (GetAlphaMask(mask) && mask.Size() == uint32_t(argb.width()) * uint32_t(argb.height())) {
            for (int y = 0; y < argb.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
                // Mask rows follow each other without padding. The byte replaces the top eight
                // bits of the pixel: 0xFF102030 with alpha 0x80 becomes 0x80102030.
                const uint8_t* alpha = mask.Buffer() + qsizetype(y) * argb.width();
                for (int x = 0; x < argb.width(); ++x)
                    row[x] = (row[x] & 0x00FFFFFFu) | uint32_t(alpha[x]) << 24;
            }
        }
        clipboard->setImage(argb);
        return true;
    });
}

bool KSPIP::PasteFromClipboard(bool, bool) {
    return Guarded(__LINE__, [&] {
        QClipboard* clipboard = Clipboard();
        if (!clipboard)
            return false;
        const QImage image = clipboard->image();
        const SImgLimits limits;
        // Widened to 64 bits before multiplying, so a huge picture cannot overflow past the
        // limits. The byte estimate is generous: 32-bit pixels count as 5 bytes each.
        const int64_t pixels = int64_t(image.width()) * image.height();
        if (image.isNull() || pixels > limits.maxPixels ||
            pixels * (image.depth() / 8 + 1) > limits.maxPixelBytes)
            return false;
        return Load(image);
    });
}
