/*
 * Tests that EXIF comments taken from a loaded bitmap go into the image bytes saved later.
 * ReadComments keeps them for the calling thread, and the static LExifComments::WriteInto picks
 * them up there without being given the CTQVovaEXIF object. They stay in force over several saves
 * until ClearComments or another ReadComments.
 */
#include "TQVovaEXIF.h"

#include "ImgOwnFixtures.h"
#include "LExifComments.h"
#include "TQExifFixtures.h"
#include "TQImgEngine.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// The Make, pixel dimensions and orientation the bytes' EXIF holds; empty without EXIF.
std::string Exif(const QByteArray& bytes) {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
    const Exiv2::ExifData& exif = image->exifData();
    const auto make = exif.findKey(Exiv2::ExifKey("Exif.Image.Make"));
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension"));
    const auto turn = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    // One missing tag of the four also gives the empty string, so a match proves that all of them
    // were written.
    if (make == exif.end() || x == exif.end() || y == exif.end() || turn == exif.end())
        return {};
    return make->toString() + ' ' + x->toString() + 'x' + y->toString() + " o" + turn->toString();
}

CTQImgBitmap Loaded(const QString& path) {
    CTQImgEngine engine;
    CTQImgBitmap bitmap;
    STQImgFileInfo info;
    int pages = 0;
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    EXPECT_EQ(engine.LoadImageForProcessing(path, bitmap, info, pages, nullptr, 0, false), 10001u);
    return bitmap;
}

TEST(CTQVovaEXIF, ASaveTakesTheCommentsOfItsThreadUntilCleared) {
    const TempFolder folder;
    WriteFile(folder.Path(u"camera.jpg"), exiffixtures::CameraJpeg());
    WriteFile(folder.Path(u"plain.jpg"), exiffixtures::PlainJpeg());
    const QByteArray saved = fixtures::MakeJpeg(fixtures::Pattern(32, 24));

    CTQVovaEXIF comments;
    ASSERT_EQ(comments.ReadComments(Loaded(folder.Path(u"camera.jpg"))), 1);
    // The camera file says "turn by 90 degrees": the load did, so the save says no more.
    EXPECT_EQ(Exif(LExifComments::WriteInto(saved, 32, 24)), "Canon 32x24 o1");

    QByteArray elsewhere;
    std::thread([&] { elsewhere = LExifComments::WriteInto(saved, 32, 24); }).join();
    // The other thread has no comments, so its bytes come back unchanged. The join above ensures
    // that the result is complete before it is compared.
    EXPECT_EQ(elsewhere, saved);

    comments.ClearComments();
    EXPECT_EQ(LExifComments::WriteInto(saved, 32, 24), saved);

    ASSERT_EQ(comments.ReadComments(Loaded(folder.Path(u"camera.jpg"))), 1);
    // A bitmap without EXIF returns 0 and also drops the camera's comments read just before.
    EXPECT_EQ(comments.ReadComments(Loaded(folder.Path(u"plain.jpg"))), 0);
    EXPECT_EQ(LExifComments::WriteInto(saved, 32, 24), saved);
    // Bytes Exiv2 cannot read are saved as they came.
    ASSERT_EQ(comments.ReadComments(Loaded(folder.Path(u"camera.jpg"))), 1);
    EXPECT_EQ(LExifComments::WriteInto("not an image", 1, 1), QByteArray("not an image"));
    // Leaves no comments behind for a later save on this thread.
    comments.ClearComments();
}

} // namespace
