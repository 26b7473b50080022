// Damaged files and thumbnail bytes end with a result code or an image, never a crash,
// a hang or an unbounded allocation.
#include "ByteMutations.h"
#include "ImgDngFixtures.h"
#include "ImgGifFixtures.h"
#include "LBuffer.h"
#include "LMemoryFile.h"
#include "TQImgEngine.h"
#include "TQImgTestFiles.h"

#include <QFile>
#include <QRandomGenerator>

using namespace tqimgtest;

namespace {

// 10001 is the code the tests below pair with an allocated bitmap or positive sizes; the others
// count as refusals. Tests that accept a further code add it at the call: 16005 for page saves,
// 18146 for editor loads.
bool IsCode(uint32_t code) {
    return code == 10001 || code == 10900 || code == 10901 || code == 10903 || code == 10008 ||
           code == 18001;
}

} // namespace

using TQImgMutation = ProfileTest;

TEST_F(TQImgMutation, DamagedFilesWithPreviewsEndWithACode) {
    const QByteArray thumbnail = fixtures::MakeJpeg(fixtures::Pattern(40, 30));
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(6, thumbnail);
    const QByteArray valid = fixtures::MakeJpeg(fixtures::Pattern(160, 120), options);
    const QString path = m_folder.Path(u"damaged.jpg");
    const CTQImgEngine engine;
    for (const QByteArray& damaged : ByteMutations(valid, {}, 38, 300)) {
        WriteFile(path, damaged);
        // The same damaged file is loaded with both values of the flag, each time into a new
        // bitmap and record, so a result left by the first load cannot satisfy the checks on the
        // second.
        for (const bool embedded : {true, false}) {
            CTQImgBitmap image;
            STQImgFileInfo info;
            int pages = 0;
            const uint32_t code =
                engine.LoadImageForProcessing(path, image, info, pages, nullptr, 40, embedded);
            ASSERT_TRUE(IsCode(code)) << code;
            // The equality works both ways: a refusal that leaves a bitmap fails, and so does a
            // success without one.
            EXPECT_EQ(image.IsAllocated(), code == 10001);
        }
    }
}

TEST(LMemoryFileMutation, DamagedThumbnailBytesEndWithACode) {
    LBitmap source;
    ASSERT_EQ(source.SetImage(fixtures::Pattern(120, 90)), LBase::Success);
    LBuffer valid;
    LMemoryFile writer(source);
    ASSERT_EQ(writer.SaveBitmap(valid, LMemoryFile::FormatThumbnail, 0, -2), LBase::Success);
    for (const QByteArray& damaged : ByteMutations(valid.Bytes(), {}, 7, 400)) {
        LBitmap bitmap;
        LMemoryFile reader(bitmap);
        const int code = reader.LoadBitmap(LBuffer(damaged), 24, LBitmap::OrderBGR);
        // LoadBitmap returns a library code, so it is mapped to an engine code before IsCode can
        // judge it. The allocation check below uses the raw code, where success is LBase::Success.
        ASSERT_TRUE(IsCode(CTQImgEngine::MapVOVAErrorCode(code))) << code;
        EXPECT_EQ(bitmap.IsAllocated(), code == LBase::Success);
    }
}

// Pages go into damaged TIFF files only when their chain of pages can be followed.
TEST_F(TQImgMutation, DamagedTiffFilesTakePagesOrEndWithACode) {
    LBitmap page;
    ASSERT_EQ(page.SetImage(fixtures::Pattern(12, 8)), LBase::Success);
    CTQImgEngine::SSaveFileInfo info;
    info.FileFormat = 17;
    info.BitsPerPixel = 24;
    info.SaveFlags = CTQImgEngine::SaveOverwrite;
    const QString path = m_folder.Path(u"pages.tif");
    ASSERT_EQ(CTQImgEngine::SaveImage(page, path, info), 10001u);
    info.SaveFlags = CTQImgEngine::SaveAppend;
    // The append gives the file a second page, so its first directory links to another and the
    // insert before page 2 has a chain to follow.
    ASSERT_EQ(CTQImgEngine::SaveImage(page, path, info), 10001u);
    const QString big = m_folder.Path(u"big.tif");
    WriteBigEndianTiff(big, {9, 10});
    info.SaveFlags = CTQImgEngine::SaveInsertPage;
    info.Page = 2;
    // The order matters: every mutant, also those made from big.tif, is written to path. The bytes
    // of path must therefore be read in the first pass, while it still holds the undamaged two
    // pages.
    for (const QString& made : {path, big}) {
        QFile file(made);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray valid = file.readAll();
        file.close();
        // Offset 4 of a TIFF header holds the position of the first directory, the start of the
        // page chain.
        for (const QByteArray& damaged : ByteMutations(valid, {4}, 53, 50)) {
            WriteFile(path, damaged);
            const uint32_t code = CTQImgEngine::SaveImage(page, path, info);
            ASSERT_TRUE(IsCode(code) || code == 16005) << code;
        }
    }
}

// Editor loads and resolution queries of damaged files of every type the editor opens end
// with a code; a failure never leaves a bitmap or page count behind.
TEST_F(TQImgMutation, DamagedFilesLoadedForTheEditorEndWithACode) {
    LBitmap photo;
    ASSERT_EQ(photo.SetImage(fixtures::Pattern(48, 32)), LBase::Success);
    CTQImgEngine::SSaveFileInfo save;
    save.BitsPerPixel = 24;
    save.SaveFlags = CTQImgEngine::SaveOverwrite;
    struct SValid {
        const char16_t* name;
        QByteArray bytes;
        // A length or offset field to give wild values; -1 for none.
        qsizetype length;
    };
    std::vector<SValid> valid;
    // GIF is saved at 8 bits because its palette holds at most 256 colours. These three types get
    // -1, so their mutants have no chosen field.
    for (const auto& [name, format, bits] : {std::tuple{u"v.jpg", 10, 24}, {u"v.png", 75, 24}, {u"v.gif", 2, 8}}) {
        save.FileFormat = format;
        save.BitsPerPixel = bits;
        ASSERT_EQ(CTQImgEngine::SaveImage(photo, m_folder.Path(name), save), 10001u);
        valid.push_back({name, ReadFile(m_folder.Path(name)), -1});
    }
    // Offset 4 in the TIFF and DNG files is the position of the first directory. A PSD header
    // takes 26 bytes and the colour mode length four more, so when that section is empty offset 30
    // is the length of the image resources.
    valid.push_back({u"v.tif", PagedTiff({40, 30, 20}, false), 4});
    valid.push_back({u"r.tif", PagedTiff({40}, true), 4});
    valid.push_back({u"v.psd", LayeredPsd(24, 16), 30});
    valid.push_back({u"v.dng", fixtures::MakeDng(32, 24, 16, 12), 4});
    CTQImgEngine engine;
    const CTQImgEngine::SLoadFileInfo load;
    // Raised before each use, so the seven files get seeds 92 to 98 and the same damage in every
    // run. A file put in the middle of the list shifts the seeds of those after it.
    uint32_t seed = 91;
    for (const SValid& v : valid) {
        const QString path = m_folder.Path(v.name);
        // The -1 must not reach ByteMutations as an offset, so such files pass an empty list
        // instead.
        const std::vector<QByteArray> mutations = v.length < 0 ? ByteMutations(v.bytes, {}, ++seed, 60)
                                                               : ByteMutations(v.bytes, {v.length}, ++seed, 60);
        for (const QByteArray& damaged : mutations) {
            WriteFile(path, damaged);
            for (const int resolution : {0, -1}) {
                // The setting stays on the engine, which all files share, so it is set again
                // before each load.
                engine.SetLoadResolution(resolution);
                CTQImgBitmap bitmap;
                STQImgFileInfo info;
                const uint32_t code = engine.LoadImageW(path, bitmap, info, load, 0, 2, 16, 16);
                // 18146 is accepted for the load but not for the resolution query below, which
                // must end with one of the common codes.
                ASSERT_TRUE(IsCode(code) || code == 18146) << code;
                EXPECT_EQ(bitmap.IsAllocated(), code == 10001);
            }
            std::vector<CTQImgEngine::SResolution> resolutions;
            // Starting at -1 makes an untouched count differ from a real one: at least one page
            // may be reported only together with 10001.
            int pages = -1;
            const uint32_t code = CTQImgEngine::GetLoadResolutions(path, resolutions, pages);
            ASSERT_TRUE(IsCode(code)) << code;
            EXPECT_EQ(pages >= 1, code == 10001);
        }
    }
}

// With embedded profiles in use, damage to a JPEG and its profile (wild lengths of the
// profile's marker) ends in a converted or unconverted image or a code.
TEST_F(TQImgMutation, DamagedEmbeddedProfilesLoadOrEndWithACode) {
    CTQProfile::WriteInt(u"ColorManagement"_qs, u"EmbeddedProfileEnabled"_qs, 1);
    fixtures::SJpegOptions options;
    options.icc = AdobeRgbProfile();
    const QByteArray valid = fixtures::MakeJpeg(fixtures::Pattern(24, 16), options);
    // Despite its name this is the position of the segment's two length bytes, which sit just
    // before the identifier. The identifier takes 12 bytes with its terminator, so marker + 14 is
    // the chunk number and count. A missing profile gives -1 - 2 = -3, which the assertion stops.
    const qsizetype marker = valid.indexOf("ICC_PROFILE") - 2;
    ASSERT_GT(marker, 0);
    const QString path = m_folder.Path(u"profile.jpg");
    CTQImgEngine engine;
    const CTQImgEngine::SLoadFileInfo load;
    for (const QByteArray& damaged : ByteMutations(valid, {marker, marker + 14}, 57, 120)) {
        WriteFile(path, damaged);
        CTQImgBitmap bitmap;
        STQImgFileInfo info;
        const uint32_t code = engine.LoadImageW(path, bitmap, info, load, 32, 1, 0, 0);
        ASSERT_TRUE(IsCode(code)) << code;
        EXPECT_EQ(bitmap.IsAllocated(), code == 10001);
    }
}

// A damaged file transforms or is refused with a code; refused, it keeps its bytes.
TEST_F(TQImgMutation, DamagedFilesTransformOrStayAsTheyWere) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(1);
    const QByteArray inputs[] = {fixtures::MakeJpeg(fixtures::Pattern(32, 16), options),
                                 fixtures::MakePng(9, 5, 2, 8)};
    const CTQImgEngine engine;
    for (const QByteArray& valid : inputs) {
        const QString path = m_folder.Path(valid.startsWith("\x89PNG") ? u"damaged.png" : u"damaged.jpg");
        // Counts the mutants of one input, so the operations 0 to 7 take turns: the ninth mutant
        // gets operation 0 again.
        int operation = 0;
        for (const QByteArray& damaged : ByteMutations(valid, {}, 45, 120)) {
            WriteFile(path, damaged);
            const uint32_t code = engine.Transform(path, operation++ % 8, 0, false);
            ASSERT_TRUE(IsCode(code)) << code;
            if (code != 10001) {
                // Compared with the damaged bytes, not the valid ones, since those were on disk
                // when the call began. The file is rewritten for each mutant, so an earlier
                // successful transform does not carry over.
                ASSERT_EQ(ReadFile(path), damaged);
            }
        }
    }
}

// The header read of the open dialog over headers damaged where their sizes and depths are
// kept: flips in the first 64 bytes, cuts, and wild sizes at bytes 16 to 24 (the PNG
// header's width and height). It gives the file's size or a code and leaves the
// information untouched.
TEST_F(TQImgMutation, DamagedHeadersGiveTheFileInfoOrACode) {
    const QByteArray sources[] = {fixtures::MakeJpeg(fixtures::Pattern(300, 200)),
                                  fixtures::MakePng(40, 30, 6, 8),
                                  fixtures::MakeGif(50, 60, {{0, 0, 50, 60}, {5, 5, 20, 20}}),
                                  PagedTiff({40, 30}, true),
                                  LayeredPsd(24, 16),
                                  fixtures::MakeDng(32, 24, 16, 12)};
    // One fixed sequence feeds all sources and rounds. Any added source, round or draw changes
    // every mutant after it.
    QRandomGenerator random(170);
    const QString target = m_folder.Path(u"mutant");
    for (const QByteArray& original : sources) {
        for (int round = 0; round < 60; ++round) {
            QByteArray bytes = original;
            if (round % 3 == 0) {
                // The new length runs from 0 to one less than the full size, so an empty file is
                // possible.
                bytes.truncate(int(random.bounded(int(bytes.size()))));
            } else {
                // Positions can repeat and a drawn value can equal the old byte, so up to four
                // bytes change. The minimum keeps the index inside files shorter than 64 bytes.
                for (int flip = 0; flip < 4; ++flip)
                    bytes[int(random.bounded(int(std::min<qsizetype>(bytes.size(), 64))))] =
                        char(random.bounded(256));
            }
            // Comes on top of the damage above: round 4 has flips and wild sizes, round 9 a cut
            // and wild sizes. The size test skips files cut too short to hold bytes 16 to 23.
            if (round % 5 == 4 && bytes.size() > 24)
                bytes.replace(16, 8, QByteArray("\x7f\xff\xff\xff\x7f\xff\xff\xff", 8));
            WriteFile(target, bytes);
            STQImgFileInfo info;
            const uint32_t code = CTQImgEngine::GetFileInfo(target, info);
            ASSERT_TRUE(IsCode(code)) << code;
            // Success needs both sizes positive. On a refusal the width must still be the zero of
            // a new record.
            EXPECT_TRUE(code == 10001u ? info.Width > 0 && info.Height > 0 : info.Width == 0);
        }
    }
}
