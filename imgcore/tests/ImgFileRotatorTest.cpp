#include "ImgFileRotator.h"

#include "ImgFixtures.h"
#include "ImgJpegCoefficients.h"
#include "ImgLoader.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {

QImage Decoded(const QString& path) {
    CImgImage image;
    EXPECT_EQ(CImgLoader::LoadFile(path, SImgDecodeRequest(), image), EImgStatus::Ok)
        << path.toStdString();
    return image.Pixels();
}

EImgStatus RotateInPlace(const QString& path, int kind, bool trim = false) {
    QString error;
    CImgFileRotator::SOptions options;
    options.trim = trim;
    return CImgFileRotator::Rotate(path, path, kind, options, error);
}

struct SFileCase {
    const char* name;
    QByteArray bytes;
};

std::vector<SFileCase> Files() {
    fixtures::STiffOptions tiff;
    return {
        {"whole-blocks.jpg", fixtures::MakeJpeg(fixtures::Pattern(48, 32))},
        {"rgb.png", fixtures::MakePng(13, 7, PNG_COLOR_TYPE_RGB, 8)},
        {"grey2.png", fixtures::MakePng(11, 5, PNG_COLOR_TYPE_GRAY, 2)},
        {"palette-interlaced.png", fixtures::MakePng(9, 6, PNG_COLOR_TYPE_PALETTE, 4, true)},
        {"rgba16.png", fixtures::MakePng(6, 4, PNG_COLOR_TYPE_RGB_ALPHA, 16)},
        {"strip.tif", fixtures::MakeTiff(tiff)},
        {"bottom-up.bmp", fixtures::MakeBmp(10, 7, 24).bytes},
    };
}

} // namespace

// Every kind of every type gives exactly the original's pixels transformed; for JPEG the
// exact measure is its DCT coefficients, which a lossless transform only moves and signs.
TEST(ImgFileRotator, EveryKindGivesTheOriginalPixelsTransformed) {
    for (const SFileCase& file : Files()) {
        for (int kind = CImgFileRotator::Quarter; kind <= CImgFileRotator::Flip; ++kind) {
            SCOPED_TRACE(testing::Message() << file.name << " kind " << kind);
            TempFolder dir;
            const QString path = dir.Path(u"f.") + QString::fromLatin1(file.name).section(u'.', 1);
            WriteFile(path, file.bytes);
            const QImage original = Decoded(path);
            const fixtures::SJpegCoefficients coefficients = fixtures::ReadJpegCoefficients(file.bytes);
            ASSERT_EQ(RotateInPlace(path, kind), EImgStatus::Ok);
            if (coefficients.components.empty())
                EXPECT_EQ(Decoded(path), fixtures::TransformedPixels(original, kind));
            else
                EXPECT_EQ(fixtures::ReadJpegCoefficients(ReadFile(path)),
                          fixtures::TransformedCoefficients(coefficients, kind));
        }
    }
}

// A mirror needs whole blocks across and a flip whole blocks down: a JPEG whose width is
// no multiple of its block is mirrored only with trimming, and is then narrower.
TEST(ImgFileRotator, PartialJpegBlocksAcrossNeedTrimmingToMirror) {
    TempFolder dir;
    const QString path = dir.Path(u"p.jpg");
    WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(37, 32)));
    const QByteArray before = ReadFile(path);
    EXPECT_NE(RotateInPlace(path, CImgFileRotator::Mirror), EImgStatus::Ok);
    EXPECT_EQ(ReadFile(path), before);
    ASSERT_EQ(RotateInPlace(path, CImgFileRotator::Mirror, true), EImgStatus::Ok);
    EXPECT_EQ(Decoded(path).size(), QSize(32, 32));
}

// Mirroring twice and flipping twice give the file's pixels back.
TEST(ImgFileRotator, TwoMirrorsAndTwoFlipsGiveThePixelsBack) {
    TempFolder dir;
    const QString path = dir.Path(u"m.jpg");
    WriteFile(path, fixtures::MakeJpeg(fixtures::Pattern(32, 16)));
    const QImage original = Decoded(path);
    for (int kind : {CImgFileRotator::Mirror, CImgFileRotator::Mirror, CImgFileRotator::Flip,
                     CImgFileRotator::Flip})
        ASSERT_EQ(RotateInPlace(path, kind), EImgStatus::Ok);
    EXPECT_EQ(Decoded(path), original);
}

// The turn in memory gives the bytes the turn in place writes and leaves the file alone,
// for every type and kind; a refused turn answers as the turn in place does.
TEST(ImgFileRotator, TheTurnInMemoryGivesWhatTheTurnInPlaceWrites) {
    std::vector<SFileCase> files = Files();
    files.push_back({"partial.jpg", fixtures::MakeJpeg(fixtures::Pattern(37, 32))});
    for (const SFileCase& file : files) {
        for (int kind = CImgFileRotator::None; kind <= CImgFileRotator::Flip; ++kind) {
            SCOPED_TRACE(testing::Message() << file.name << " kind " << kind);
            TempFolder dir;
            const QString path = dir.Path(u"f.") + QString::fromLatin1(file.name).section(u'.', 1);
            WriteFile(path, file.bytes);
            QByteArray turned;
            QString error;
            const EImgStatus status = CImgFileRotator::Turned(path, kind, {}, turned, error);
            EXPECT_EQ(ReadFile(path), file.bytes);
            ASSERT_EQ(RotateInPlace(path, kind), status);
            if (status == EImgStatus::Ok) {
                EXPECT_EQ(turned, ReadFile(path));
            }
        }
    }
    TempFolder dir;
    QByteArray turned;
    QString error;
    EXPECT_NE(CImgFileRotator::Turned(dir.Path(u"missing.jpg"), CImgFileRotator::Quarter, {}, turned, error),
              EImgStatus::Ok);
    EXPECT_FALSE(error.isEmpty());
}
