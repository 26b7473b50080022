#pragma once

#include "ImgFixtures.h"
#include "TempFolder.h"

#include <QDir>
#include <QString>

// count generated JPEGs "img000.jpg" on in the folder, each a little different, of which
// the first `cut` lose two thirds of their bytes.
inline bool WriteGeneratedJpegs(const QString& folder, int count, int cut = 0, int width = 40, int height = 30) {
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QImage image = fixtures::Pattern(width + i % 7, height);
        image.setPixel(i % width, 0, qRgb(i * 37 % 256, i % 256, 0));
        QByteArray bytes = fixtures::MakeJpeg(image);
        if (i < cut)
            bytes = bytes.left(bytes.size() / 3);
        WriteFile(folder + u"/img%1.jpg"_qs.arg(i, 3, 10, QChar(u'0')), bytes);
    }
    return true;
}
