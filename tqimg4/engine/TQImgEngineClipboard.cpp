// A file's image onto the clipboard, decoded through the same path as every load.
#include "TQImgEngine.h"

#include "TQResultCodes.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

uint32_t CTQImgEngine::CopyImageToClipboard(QWidget*, const QString& path, QMimeData* data) const {
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    CTQImgEngine fullSize;
    if (const uint32_t code = fullSize.LoadImageW(path, bitmap, info, SLoadFileInfo(), 0, 1, 0, 0);
        code != TQErr::Ok)
        return code;
    if (data) {
        QByteArray png;
        QBuffer buffer(&png);
        if (!buffer.open(QIODevice::WriteOnly) || !bitmap.Image().save(&buffer, "PNG"))
            return MapVOVAErrorCode(LBase::Report(LBase::ErrorNoMemory));
        data->setData(QStringLiteral("image/png"), png);
        return TQErr::Ok;
    }
    // Only a GUI application has a clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return TQErr::Error;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return TQErr::Error;
    clipboard->setImage(bitmap.Image());
    return TQErr::Ok;
}
