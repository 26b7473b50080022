#include "LBitmapBase.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The clipboard's image; null without a GUI application or an image.
QImage ClipboardImage() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QImage();
    return QGuiApplication::clipboard()->image();
}

} // namespace

bool LBitmapBase::IsClipboardReady() { return !ClipboardImage().isNull(); }

int LBitmapBase::CopyFromClipboard() { return SetImage(ClipboardImage()); }
