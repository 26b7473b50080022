#pragma once

// Image files and settings for the image engine's tests: JPEGs written by libjpeg
// (through the imaging core's test encoders) and a profile of the test's own.

#include "ImgFixtures.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace tqimgtest {

inline QImage Solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// A JPEG file of one colour, with an EXIF block when given.
inline QString WriteJpeg(const TempFolder& folder, const char16_t* name, const QImage& image,
                         const QByteArray& exif = {}, bool grey = false) {
    fixtures::SJpegOptions options;
    options.exif = exif;
    options.grey = grey;
    const QString path = folder.Path(name);
    WriteFile(path, fixtures::MakeJpeg(image, options));
    return path;
}

// Each test reads and writes a profile of its own.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    TempFolder m_folder;
};

} // namespace tqimgtest
