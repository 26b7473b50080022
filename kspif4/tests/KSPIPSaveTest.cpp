/*
 * Saves one 24-bit image in various formats and checks the files, the error codes and the progress
 * calls. SetUp loads the source into m_pip, and the tests save from it into the same temporary
 * folder. SProgress is the state shared between a test and the callback Record: the callback
 * counts there and takes its answer from there. Where the target format has another depth, the
 * saved file must change while m_pip keeps its own.
 */
#include "KSPIPTestSupport.h"

#include "ImgFixtures.h"

#include <QDir>
#include <set>

namespace {

class KSPIPSaveTest : public KSPIPTestBase {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests can rely on a
    // loaded 24-bit image of 37 x 21.
    void SetUp() override {
        ASSERT_TRUE(m_pip.Load(Write(u"source.png", fixtures::MakePng(37, 21, PNG_COLOR_TYPE_RGB, 8))));
        ASSERT_EQ(m_pip.BPP(), 24);
    }

    // The log belongs to the base class, so it is built before this object and destroyed after it.
    KSPIP m_pip{&m_log};
};

struct SProgress {
    std::set<int> phases;
    int calls = 0;
    bool answer = true;
};

// The user value is the address of an SProgress, which must live as long as operations may call
// back. Returning false asks the operation to stop.
bool Record(uintptr_t user, int phase, int) {
    auto* progress = reinterpret_cast<SProgress*>(user);
    progress->phases.insert(phase);
    ++progress->calls;
    return progress->answer;
}

} // namespace

TEST_F(KSPIPSaveTest, PairedFormatsWriteTheSameFile) {
    const std::pair<KSPIP::EFormat, KSPIP::EFormat> pairs[] = {
        {KSPIP::eJPEG, KSPIP::eJPEGLossless}, {KSPIP::eTIFF24, KSPIP::eTIFF24b},
        {KSPIP::eTIFF32ZIP, KSPIP::eTIFF32ZIPc}, {KSPIP::eTIFF24LZW, KSPIP::eTIFF24LZWb}};
    // The names carry no extension and are reused for each pair, so the format argument alone
    // tells the files apart, and later saves overwrite earlier ones.
    for (const auto& [a, b] : pairs) {
        const QString first = m_folder.Path(u"first");
        const QString second = m_folder.Path(u"second");
        ASSERT_TRUE(m_pip.Save(first, a)) << a;
        ASSERT_TRUE(m_pip.Save(second, b)) << b;
        EXPECT_EQ(ReadFile(first), ReadFile(second)) << a << " " << b;
    }
}

TEST_F(KSPIPSaveTest, AFormatOutsideTheTableIsRefused) {
    const QString path = m_folder.Path(u"never.jpg");
    EXPECT_FALSE(m_pip.Save(path, KSPIP::EFormat(999)));
    EXPECT_EQ(m_pip.GetLastError(), KSPIP::eErrOutOfRange);
    EXPECT_FALSE(QFile::exists(path));
}

// Saving at 8 or 32 bits must not touch the source: its depth is checked again after each save,
// and the files are loaded into a second object.
TEST_F(KSPIPSaveTest, AnotherDepthIsWrittenFromAConvertedCopy) {
    const QString png8 = m_folder.Path(u"eight.png");
    ASSERT_TRUE(m_pip.Save(png8, KSPIP::ePNG8));
    EXPECT_EQ(m_pip.BPP(), 24);
    EXPECT_EQ(m_pip.Width(), 37);
    KSPIP back(&m_log);
    ASSERT_TRUE(back.Load(png8));
    EXPECT_EQ(back.BPP(), 8);
    EXPECT_EQ(back.ImageInfo().format, 11);

    const QString tiff = m_folder.Path(u"deep.tif");
    ASSERT_TRUE(m_pip.Save(tiff, KSPIP::eTIFF32LZW));
    ASSERT_TRUE(back.Load(tiff));
    EXPECT_EQ(back.BPP(), 32);
    EXPECT_EQ(m_pip.BPP(), 24);
}

TEST_F(KSPIPSaveTest, ProgressReachesTheCallbackAsPhaseOneAlsoFromACopy) {
    SProgress progress;
    m_pip.SetOpCallback(&Record, reinterpret_cast<uintptr_t>(&progress));
    ASSERT_TRUE(m_pip.Save(m_folder.Path(u"p.bmp"), KSPIP::eBMP24));
    EXPECT_EQ(progress.phases, std::set<int>{1});
    // The count so far comes from a save at the image's own depth. GIF holds at most 256 colours,
    // so the next save needs a reduced copy, and a higher count shows that the callback went along
    // with it.
    const int direct = progress.calls;
    EXPECT_GT(direct, 0);
    ASSERT_TRUE(m_pip.Save(m_folder.Path(u"p.gif"), KSPIP::eGIF));
    EXPECT_GT(progress.calls, direct);
}

TEST_F(KSPIPSaveTest, AStoppedSaveLeavesTheOldFile) {
    // TIFF takes the 24-bit image as it is, PNG8 needs a converted copy, so both ways of saving
    // are stopped.
    for (KSPIP::EFormat format : {KSPIP::eTIFF24, KSPIP::ePNG8}) {
        const QString path = Write(u"keep.bin", "old content");
        // The listing is taken after the old file is written and includes hidden files, so a
        // temporary file left by the stopped save would show.
        const QStringList before = QDir(m_folder.Folder()).entryList(QDir::Files | QDir::Hidden);
        SProgress progress;
        progress.answer = false;
        // Each round has its own SProgress, so the callback is set anew before the save uses it.
        m_pip.SetOpCallback(&Record, reinterpret_cast<uintptr_t>(&progress));
        EXPECT_FALSE(m_pip.Save(path, format)) << format;
        EXPECT_EQ(m_pip.GetLastError(), KSPIP::eErrFailed);
        EXPECT_EQ(ReadFile(path), QByteArray("old content"));
        EXPECT_EQ(QDir(m_folder.Folder()).entryList(QDir::Files | QDir::Hidden), before);
    }
    // The log names the abort, while the error code is the general eErrFailed.
    EXPECT_TRUE(LogText().contains(u"KSPIP::Save failed with Aborted"));
}

TEST_F(KSPIPSaveTest, AnImageLessObjectCannotSave) {
    KSPIP empty(&m_log);
    EXPECT_FALSE(empty.Save(m_folder.Path(u"none.png"), KSPIP::ePNG24));
    EXPECT_EQ(empty.GetLastError(), KSPIP::eErrNoImage);
    EXPECT_FALSE(QFile::exists(m_folder.Path(u"none.png")));
}
