/*
 * Maps a string id to a lower-case image file extension; an id without a case gives a null
 * QString.
 */
#include "LDialogBase.h"

QString LDialogBase::GetString(int id) {
    switch (id) {
    case StringJpg: return QStringLiteral("jpg");
    case StringPng: return QStringLiteral("png");
    case StringGif: return QStringLiteral("gif");
    case StringPsd: return QStringLiteral("psd");
    case StringTga: return QStringLiteral("tga");
    case StringTif: return QStringLiteral("tif");
    case StringBmp: return QStringLiteral("bmp");
    default: return QString();
    }
}
