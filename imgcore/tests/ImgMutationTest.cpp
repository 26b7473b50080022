#include "ImgFixtures.h"
#include "ImgMutation.h"
#include "fuzz/ImgFuzzEntry.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<QByteArray> ValidFiles() {
    fixtures::SJpegOptions progressive;
    progressive.progressive = true;
    progressive.exif = fixtures::MakeExif(6, fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    return {
        fixtures::MakeJpeg(fixtures::Pattern(24, 16)),
        fixtures::MakeJpeg(fixtures::Pattern(24, 16), progressive),
        fixtures::MakePng(9, 7, PNG_COLOR_TYPE_PALETTE, 4, false, false),
        fixtures::MakePng(9, 7, PNG_COLOR_TYPE_RGB, 16, true),
    };
}

} // namespace

// Every decoder meets damaged copies of valid files; each run must end with a result.
TEST(ImgMutation, DamagedFilesEndWithAResult) {
    ImgMutation mutation(20240611);
    for (const QByteArray& valid : ValidFiles())
        for (int i = 0; i < 5000; ++i) {
            const QByteArray bytes = mutation.Next(valid);
            ImgFuzzOne(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        }
}
