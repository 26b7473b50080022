/*
 * Saves pictures through the session API into a temporary folder and judges the files by reading
 * them back with CImgLoader, so the reading side does not depend on the session that wrote them.
 * The usual path is fixture bytes written to disk, loaded into m_session, perhaps changed by a
 * setting, then saved under a numeric format code. Failing saves are followed by a look at the
 * error text, the old content and the folder's entries. A session returns 1 for success and 0 for
 * refusal.
 */
#include "PolyImagePro.h"

#include "ImgFixtures.h"
#include "ImgLoader.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A picture whose quarters differ, so a turned image shows.
QImage Quarters(int width, int height) {
    // Red changes at half the width and green at half the height: at 64 x 32, pixel (0, 0) is
    // (220, 200, 0) and pixel (63, 31) is (30, 40, 94).
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x < width / 2 ? 220 : 30, y < height / 2 ? 200 : 40, (x + y) & 255));
    return image;
}

// Random-looking pixels, which compress badly.
QByteArray NoisyPng(int side) {
    QImage image(side, side, QImage::Format_RGB888);
    // The fixed start value gives the same picture in every run.
    uint32_t state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side * 3; ++x) {
            // The unsigned arithmetic wraps at 32 bits by design. The top byte is used because the
            // low bits of such a generator repeat after short periods.
            state = state * 1664525u + 1013904223u;
            image.scanLine(y)[x] = uchar(state >> 24);
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct SFile {
    CImgImage image;
    EImgStatus status;
};

// Without autoRotate the pixels come back as the file stores them. The status must be checked
// before the image is used.
SFile LoadFile(const QString& path, bool autoRotate = false) {
    SImgDecodeRequest request;
    request.autoRotate = autoRotate;
    SFile file;
    file.status = CImgLoader::LoadFile(path, request, file.image);
    return file;
}

// Averages the absolute difference over all channel bytes, on the 0 to 255 scale. The size is
// taken from a, so a must not be empty and b must be at least as large.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(x.constScanLine(row)[i]) - int(y.constScanLine(row)[i]));
    return sum / (x.width() * x.height() * 3.0);
}

// Gives each test a fresh session and folder. The test framework calls TearDown before it destroys
// the fixture, so the session ends while the folder object still exists.
class PIPSaveTest : public ::testing::Test {
protected:
    void SetUp() override { m_session = cNewSession(); }
    void TearDown() override { cDestroySession(m_session); }

    QString Write(const char16_t* name, const QByteArray& bytes) {
        const QString path = m_folder.Path(name);
        WriteFile(path, bytes);
        return path;
    }
    // A failed ASSERT leaves only this helper; the test body that called it runs on.
    void Load(const QString& path) { ASSERT_EQ(cLoadImageExW(m_session, path, 0, 0, nullptr, 0), 1); }
    QStringList Entries() const {
        // Hidden and system files are included so that a temporary file left by a save would show
        // up. QDir sorts by name, which the expected lists rely on.
        return QDir(m_folder.Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    uint32_t m_session = 0;
    TempFolder m_folder;
};

} // namespace

TEST_F(PIPSaveTest, AnAutoRotatedJpegIsSavedUprightWithItsMetadata) {
    fixtures::SJpegOptions options;
    // Orientation 6 asks for a quarter turn, so the 64 x 32 picture stands upright as 32 x 64.
    options.exif = fixtures::MakeExif(6);
    options.xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF/></x:xmpmeta>";
    // The literal is split because \x07 would otherwise swallow the hex digits "Ca" of the text.
    // The length, 5 + 7 = 12, is given because the data holds a zero byte, at which a plain C
    // string would end.
    options.iptc = QByteArray("\x1C\x02\x78\x00\x07" "Caption", 12);
    const QString source = Write(u"turned.jpg", fixtures::MakeJpeg(Quarters(64, 32), options));
    ASSERT_EQ(cSetAutoRotate(m_session, 1), 1);
    Load(source);
    const QString saved = m_folder.Path(u"upright.jpg");
    ASSERT_EQ(cSaveW(m_session, saved, 4, 0, nullptr, 0), 1);

    const SFile turned = LoadFile(source, true);
    const SFile back = LoadFile(saved);  // no turning: the pixels must already stand upright
    ASSERT_EQ(back.status, EImgStatus::Ok);
    EXPECT_EQ(back.image.Width(), 32);
    EXPECT_EQ(back.image.Height(), 64);
    // The saved file has been through JPEG twice, so the pixels can only be close, not equal. A
    // wrongly turned picture would miss by far more, since its quarters differ strongly.
    EXPECT_LT(MeanDifference(back.image.Pixels(), turned.image.Pixels()), 3.0);

    const SImgFileFacts& was = turned.image.Facts();
    const SImgFileFacts& now = back.image.Facts();
    EXPECT_EQ(now.iptc, was.iptc);
    EXPECT_EQ(now.xmp, was.xmp);
    // The sizes must agree before the loop below indexes both arrays.
    ASSERT_EQ(now.exif.size(), was.exif.size());
    EXPECT_EQ(now.exif, fixtures::MakeExif(1));
    for (qsizetype i = 0; i < was.exif.size(); ++i)
        if (now.exif[i] != was.exif[i]) {
            // Offset 18 is the 8-byte TIFF header, the 2-byte entry count and 8 bytes of tag, type
            // and count in the first entry. In little-endian order the step from 6 to 1 changes
            // just this low byte.
            EXPECT_EQ(i, 8 + 2 + 8) << "only the orientation's value may differ";
        }
}

TEST_F(PIPSaveTest, QualityAndProfileSettingsReachTheFile) {
    fixtures::SJpegOptions options;
    options.icc = QByteArray(600, 'p');
    Load(Write(u"a.jpg", fixtures::MakeJpeg(fixtures::Pattern(96, 64), options)));
    ASSERT_EQ(cSetJPEGParams(m_session, 95, 0.1, 1, 0), 1);
    const QString fine = m_folder.Path(u"fine.jpg");
    ASSERT_EQ(cSaveW(m_session, fine, 4, 0, nullptr, 0), 1);
    // Only the quality changes between the two saves, so the difference in file size comes from
    // it.
    ASSERT_EQ(cSetJPEGParams(m_session, 20, 0.1, 1, 0), 1);
    const QString coarse = m_folder.Path(u"coarse.jpg");
    ASSERT_EQ(cSaveW(m_session, coarse, 4, 0, nullptr, 0), 1);
    EXPECT_GT(QFileInfo(fine).size(), QFileInfo(coarse).size());
    EXPECT_EQ(LoadFile(fine).image.Facts().icc, options.icc);

    // Copies of the session keep its save settings.
    ASSERT_EQ(cSaveICCProfileEnabled(m_session, 0), 1);
    // The copy is made after quality 20 and the disabled profile were set, so bare.jpg must match
    // coarse.jpg in everything but the profile.
    const uint32_t copy = cDupSession(m_session);
    const QString bare = m_folder.Path(u"bare.jpg");
    ASSERT_EQ(cSaveW(copy, bare, 4, 0, nullptr, 0), 1);
    EXPECT_TRUE(LoadFile(bare).image.Facts().icc.isEmpty());
    // A profile of 600 bytes fits one APP2 segment, whose overhead is 18 bytes: marker 2, length
    // 2, the identifier "ICC_PROFILE" with its zero 12, chunk number and count 2.
    EXPECT_EQ(QFileInfo(bare).size(), QFileInfo(coarse).size() - 600 - 18);
    cDestroySession(copy);
}

TEST_F(PIPSaveTest, RefusedSavesLeaveNoFile) {
    const QString target = m_folder.Path(u"out.gif");
    EXPECT_EQ(cSaveW(m_session, target, 67, 0, nullptr, 0), 0);  // no image
    Load(Write(u"a.png", fixtures::MakePng(8, 8, PNG_COLOR_TYPE_RGB, 8)));
    // The loaded picture has 24 bits per pixel, which format code 67 refuses.
    EXPECT_EQ(cSaveW(m_session, target, 67, 0, nullptr, 0), 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Bit depth not supported by the file type");
    EXPECT_EQ(cSaveW(m_session, target, 99, 0, nullptr, 0), 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Unknown file format");
    // Handle 0 names no session, so there is no error text to ask for.
    EXPECT_EQ(cSaveW(0, target, 11, 0, nullptr, 0), 0);
    EXPECT_EQ(Entries(), QStringList{"a.png"});
    // After converting, the same save goes through; a success clears the error.
    ASSERT_EQ(cOpIncreaseBitsPerPixel(m_session, 8), 1);
    EXPECT_EQ(cSaveW(m_session, target, 67, 0, nullptr, 0), 1);
    EXPECT_EQ(cLastErrorMessage(m_session), "");
}

namespace {

// Travels to the callback as an integer holding its address, so it must stay alive until cSaveW
// returns.
struct SAbortAt {
    uint32_t session;
    int percent;
    std::vector<int> seen;
};

void AbortWhenReached(uintptr_t user, int16_t percent) {
    auto* abort = reinterpret_cast<SAbortAt*>(user);
    abort->seen.push_back(percent);
    // The comparison is "at least", so a report that jumps over the threshold still aborts.
    if (percent >= abort->percent)
        cAbortImageLoad(abort->session);
}

} // namespace

TEST_F(PIPSaveTest, AnAbortedSaveLeavesTheOldFile) {
    Load(Write(u"a.png", NoisyPng(600)));
    const QString target = Write(u"old.png", "old content");
    SAbortAt abort{m_session, 30, {}};
    EXPECT_EQ(cSaveW(m_session, target, 11, 0, AbortWhenReached, uintptr_t(&abort)), 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Aborted");
    // The target may only be replaced once the new file is complete, and the folder must hold no
    // partial file either.
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(Entries(), (QStringList{"a.png", "old.png"}));
    // The next save starts afresh and reports every percent up to 100.
    SAbortAt never{m_session, 101, {}};
    // The threshold 101 lies above the last report of 100, so this run only records. It also shows
    // that the abort request of the failed save is gone.
    ASSERT_EQ(cSaveW(m_session, target, 11, 0, AbortWhenReached, uintptr_t(&never)), 1);
    EXPECT_EQ(never.seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(never.seen.begin(), never.seen.end()));
    EXPECT_EQ(LoadFile(target).image.Width(), 600);
}

TEST_F(PIPSaveTest, AFailingWriteLeavesTheOldFileAndItsPermissions) {
    Load(Write(u"a.png", NoisyPng(300)));
    const QString target = Write(u"old.tif", "old content");
    // Mode 0640 differs from the usual 0644 of a new file and the 0600 of a temporary one, so a
    // replacement that forgets to copy the mode is noticed.
    Chmod(target, 0640);
    // Writes past 64 KiB fail with EFBIG, as on a full disk; the signal would end the test.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered; with the hard limit untouched, the process may raise it
    // again. The noisy picture has 300 x 300 x 3 = 270000 bytes of pixels, well past 65536.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, because the limit and the signal handling apply to the
    // whole process and must be restored before other files are written.
    const int32_t result = cSaveW(m_session, target, 18, 0, nullptr, 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(cLastErrorMessage(m_session), "Cannot write file");
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(Entries(), (QStringList{"a.png", "old.tif"}));

    ASSERT_EQ(cSaveW(m_session, target, 18, 0, nullptr, 0), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(LoadFile(target).image.Facts().libraryFormat, 18);
}

TEST_F(PIPSaveTest, AConvertedImageKeepsItsMetadata) {
    fixtures::SJpegOptions options;
    options.exif = fixtures::MakeExif(1);
    options.xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    options.iptc = QByteArray("\x1C\x02\x05\x00\x02" "Hi", 7);
    Load(Write(u"a.jpg", fixtures::MakeJpeg(fixtures::Pattern(40, 30), options)));
    // What a save at another depth does: convert a copy, then write it.
    const uint32_t copy = cDupSession(m_session);
    // The conversion must carry the metadata along, as the file is written from the converted
    // copy.
    ASSERT_EQ(cOpIncreaseBitsPerPixel(copy, 8), 1);
    const QString target = m_folder.Path(u"small.tif");
    ASSERT_EQ(cSaveW(copy, target, 24, 0, nullptr, 0), 1);
    cDestroySession(copy);
    const SFile back = LoadFile(target);
    EXPECT_EQ(back.image.BitsPerPixel(), 8);
    EXPECT_EQ(back.image.Facts().xmp, options.xmp);
    EXPECT_EQ(back.image.Facts().iptc, options.iptc);
}
