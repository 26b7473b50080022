// The uncompressed files the editor keeps its undo copies in: written at the bitmap's own
// depth, read back pixel for pixel, and damaged files end with a code.
#include "ByteMutations.h"
#include "LBitmap.h"
#include "TQImgTestFiles.h"

#include <QFile>

using namespace tqimgtest;

namespace {

// Every pixel different, so that a turned, mirrored or shifted row shows.
QImage Gradient(int width, int height, QImage::Format format) {
    // The colours are computed in RGB32 and converted last, so each layout starts from the same
    // picture and only the storage differs.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256));
    return image.convertToFormat(format);
}

// A file that can't be opened reads as empty, so a missing copy shows up in the callers as a
// failed "BM" check or a mismatch, not as a crash.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LBitmapFile, SavedColourBitmapsLoadBackWithTheirDepthAndOrder) {
    TempFolder folder;
    const QString path = folder.Path(u"copy.bmp");
    for (const int order : {LBitmapBase::OrderRGB, LBitmapBase::OrderBGR}) {
        LBitmap bitmap;
        // An odd width makes rows that need padding.
        ASSERT_EQ(bitmap.SetImage(Gradient(7, 5, order == LBitmapBase::OrderRGB ? QImage::Format_RGB888
                                                                                 : QImage::Format_BGR888)),
                  LBase::Success);
        // A depth of 0 means the bitmap's own, 24 here. A row of 7 pixels takes 7 * 3 = 21 bytes,
        // which BMP pads to 24.
        ASSERT_EQ(bitmap.Save(path, LBitmapBase::FileBmp, 0), LBase::Success);
        EXPECT_TRUE(ReadAll(path).startsWith("BM"));
        LBitmap loaded;
        // The last argument picks the channel order in memory. QImage equality compares the format
        // as well as the pixels, so a load in the other order would fail below.
        ASSERT_EQ(loaded.Load(path, 0, order), LBase::Success);
        EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
        EXPECT_EQ(loaded.GetColorOrder(), order);
        EXPECT_EQ(loaded.Image(), bitmap.Image()) << order;
    }
}

TEST(LBitmapFile, SaveRefusesWhatTheFileCannotHoldAndKeepsTheOldFile) {
    TempFolder folder;
    const QString path = folder.Path(u"copy.bmp");
    LBitmap colour;
    ASSERT_EQ(colour.SetImage(Gradient(4, 4, QImage::Format_BGR888)), LBase::Success);
    ASSERT_EQ(colour.Save(path, LBitmapBase::FileBmp, 24), LBase::Success);
    const QByteArray written = ReadAll(path);
    LBitmap grey;
    ASSERT_EQ(grey.SetImage(Gradient(4, 4, QImage::Format_Grayscale8)), LBase::Success);
    LBitmap deep;
    ASSERT_EQ(deep.SetImage(Gradient(4, 4, QImage::Format_RGB32)), LBase::Success);
    // 0 stands for the bitmap's own depth, so the grey and the 32-bit bitmap are refused for what
    // they are, and the next call for asking 32 bits of a 24-bit bitmap.
    EXPECT_EQ(grey.Save(path, LBitmapBase::FileBmp, 0), LBase::ErrorNotSupported);
    EXPECT_EQ(deep.Save(path, LBitmapBase::FileBmp, 0), LBase::ErrorNotSupported);
    EXPECT_EQ(colour.Save(path, LBitmapBase::FileBmp, 32), LBase::ErrorNotSupported);
    EXPECT_EQ(colour.Save(path, 1, 0), LBase::ErrorNotSupported);
    EXPECT_EQ(LBitmap().Save(path, LBitmapBase::FileBmp, 0), LBase::ErrorNoBitmap);
    EXPECT_EQ(colour.Save(folder.Path(u"missing/copy.bmp"), LBitmapBase::FileBmp, 0), LBase::ErrorFileOpen);
    // The refused saves to this path must fail before the file is opened for writing, as opening
    // would already have emptied it.
    EXPECT_EQ(ReadAll(path), written);
}

TEST(LBitmapFile, ChangeKeyMovesOnEveryWriteAndNotOnReads) {
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(Gradient(4, 4, QImage::Format_BGR888)), LBase::Success);
    const int64_t before = bitmap.ChangeKey();
    // The copy takes the key along but not the later changes: it still has the first key after the
    // original was inverted twice.
    const LBitmap copy = bitmap;
    EXPECT_EQ(bitmap.GetWidth() + copy.GetHeight(), 8);
    EXPECT_EQ(bitmap.ChangeKey(), before);
    ASSERT_EQ(bitmap.Invert(), LBase::Success);
    const int64_t inverted = bitmap.ChangeKey();
    EXPECT_NE(inverted, before);
    ASSERT_EQ(bitmap.Invert(), LBase::Success);
    // The same pixels again are still a change.
    EXPECT_EQ(bitmap.Image(), copy.Image());
    // The key tells of writes, not of content: two inversions restore the pixels, yet three
    // different keys have been seen.
    EXPECT_NE(bitmap.ChangeKey(), inverted);
    EXPECT_NE(bitmap.ChangeKey(), before);
    EXPECT_EQ(copy.ChangeKey(), before);
}

TEST(LBitmapFile, DamagedCopiesEndWithACode) {
    TempFolder folder;
    const QString path = folder.Path(u"copy.bmp");
    LBitmap bitmap;
    ASSERT_EQ(bitmap.SetImage(Gradient(9, 6, QImage::Format_BGR888)), LBase::Success);
    ASSERT_EQ(bitmap.Save(path, LBitmapBase::FileBmp, 0), LBase::Success);
    const QByteArray valid = ReadAll(path);
    // The file size, pixel offset, header size, width, height and image size fields.
    for (const QByteArray& damaged : ByteMutations(valid, {2, 10, 14, 18, 22, 34}, 167, 300)) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        // Closing flushes the buffered bytes, so Load sees the whole damaged copy.
        file.close();
        LBitmap loaded;
        const int code = loaded.Load(path, 0, LBitmapBase::OrderBGR);
        // Some damage still leaves a readable file, so success is allowed; any other result has to
        // be a negative code.
        EXPECT_TRUE(code == LBase::Success || code < 0) << code;
        if (code == LBase::Success) {
            // Widened before multiplying, so that a huge width and height can't wrap round to a
            // small product and pass.
            EXPECT_LE(int64_t(loaded.GetWidth()) * loaded.GetHeight(), LBitmapBase::MaxPixels());
        }
    }
}
