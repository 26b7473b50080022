#include "ImgFileRotator.h"

#include "ImgFixtures.h"
#include "ImgJpegCoefficients.h"
#include "ImgLoader.h"
#include "ImgOwnFixtures.h"
#include "ImgTiffFixtures.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>
#include <random>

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

// The turn in memory reads outside bytes: damaged files — flipped bytes at fixed seeds,
// cuts at every length class, a length field made wild — end in a status for every kind,
// never a crash, a hang or an unbounded allocation.
TEST(ImgFileRotator, DamagedBytesEndInAStatus) {
    const std::pair<const char*, EImgFormatId> types[] = {
        {"whole-blocks.jpg", EImgFormatId::JPEG}, {"rgb.png", EImgFormatId::PNG},
        {"grey2.png", EImgFormatId::PNG},         {"palette-interlaced.png", EImgFormatId::PNG},
        {"rgba16.png", EImgFormatId::PNG},        {"strip.tif", EImgFormatId::TIFF},
        {"bottom-up.bmp", EImgFormatId::BMP}};
    const std::vector<SFileCase> files = Files();
    std::mt19937 random(20261229);
    for (size_t f = 0; f < files.size(); ++f) {
        const QByteArray& valid = files[f].bytes;
        std::vector<QByteArray> damaged;
        for (const qsizetype cut : {qsizetype(0), qsizetype(1), qsizetype(8), valid.size() / 3, valid.size() / 2,
                                    valid.size() - 1})
            damaged.push_back(valid.left(cut));
        for (int round = 0; round < 24; ++round) {
            QByteArray bytes = valid;
            for (int flip = 0; flip < 1 + round % 4; ++flip)
                bytes[qsizetype(random() % uint32_t(bytes.size()))] ^= char(1 << (random() % 8));
            damaged.push_back(bytes);
        }
        for (int round = 0; round < 4; ++round) {
            QByteArray bytes = valid;
            const qsizetype at = qsizetype(random() % uint32_t(bytes.size() - 4));
            bytes.replace(at, 4, QByteArray("\x7f\xff\xff\xff", 4));
            damaged.push_back(bytes);
        }
        for (const QByteArray& bytes : damaged)
            for (int kind = CImgFileRotator::Quarter; kind <= CImgFileRotator::Flip; ++kind) {
                QByteArray out;
                QString error;
                const EImgStatus status = CImgFileRotator::Turn(bytes, types[f].second, kind, kind == 4, out, error);
                if (status != EImgStatus::Ok) {
                    EXPECT_TRUE(out.isEmpty() || !error.isEmpty()) << files[f].name << " kind " << kind;
                }
            }
    }
}

