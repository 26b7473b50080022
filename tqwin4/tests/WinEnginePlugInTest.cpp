/*
 * Calls the engine's plug-in hand-over directly, without a scan, and checks what reaches the test
 * module. Load adds hosts to the engine's list, PlugInAddFile goes through them, and the module
 * counts the calls and keeps the last record. With no host loaded the call succeeds and the module
 * is not called.
 */
#include "TestPlugInModule.h"
#include "TQMatchPlugIn.h"
#include "WinEngineFixture.h"

#include <cstring>

namespace {

// The document engine with its plug-in hand-over open to the test.
class CPlugInWinEngine : public CTQWinEngine {
public:
    using CTQWinEngine::PlugInAddFile;
};

class WinEnginePlugInTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        Attach(m_engine);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    }
    // All hosts load the same module, so the flags set here replace those of an earlier call. The
    // running number gives each host its own file: plugin0.blob, then plugin1.blob.
    void Load(uint32_t flags) {
        m_module->Flags = flags;
        auto host = std::make_unique<CTQMatchPlugIn>();
        ASSERT_TRUE(host->Load(m_engine, m_module.Path()));
        const QString blobs = m_dir.Path(u"plugin") + QString::number(m_loaded++) + u".blob"_qs;
        ASSERT_TRUE(host->CreateDB(blobs));
        m_engine.GetMatchPlugIns().push_back(std::move(host));
    }
    CTQCatFile File() const {
        CTQCatFile file(42, u"a.jpg"_qs, 1);
        CTQCatFile::SData& data = file.Properties();
        data.Width = 4000;
        data.Height = 3000;
        data.FileSize = 123456;
        data.Modified = 1600000000;
        data.BitsPerPixel = 24;
        return file;
    }

    int m_loaded = 0;
    // Declared before the engine and so destroyed after it, as the engine owns the hosts that
    // loaded this module.
    TestPlugInModule m_module;
    CPlugInWinEngine m_engine;
};

TEST_F(WinEnginePlugInTest, NoPlugInNoCall) {
    CTQCatFile file = File();
    EXPECT_EQ(m_engine.PlugInAddFile(false, file, 7, u"/x/a.jpg"), TQErr::Ok);
    EXPECT_EQ(m_module->AddImage, 0);
}

// Without an image to convert the plug-in still gets the file's facts, with no bitmap.
TEST_F(WinEnginePlugInTest, TheRecordCarriesTheFileAndACutPath) {
    Load(tagTQMPIInfoHeader::FlagBitmapOption);
    CTQCatFile file = File();
    const std::u16string path = u"/" + std::u16string(600, u'p');
    ASSERT_EQ(m_engine.PlugInAddFile(true, file, 0xCAFEF00D, path.c_str()), TQErr::Ok);
    ASSERT_EQ(m_module->AddImage, 1);
    ASSERT_TRUE(m_module->HadBitmap);
    const tagTQMPIBitmap& record = m_module->LastBitmap;
    // Compared as raw 32-bit words, which also fixes the order of the fields. The size, time and
    // depth values come from File(), 0xCAFEF00D from the call.
    const uint32_t expected[] = {1112, 1, 0, 0, 4000, 3000, 0, 123456, 0xCAFEF00D,
                                 1600000000, 24};
    EXPECT_EQ(std::memcmp(&record, expected, sizeof expected), 0);
    // Of the path's 601 characters the record keeps 513, the slash and 512 letters, followed by a
    // terminator.
    EXPECT_EQ(std::u16string(record.Path), path.substr(0, 513));
    EXPECT_EQ(record.Bits, nullptr);
    const unsigned char zeros[32] = {};
    EXPECT_EQ(std::memcmp(record.Reserved1, zeros, sizeof zeros), 0);
}

TEST_F(WinEnginePlugInTest, APlugInWantingNoImageGetsNoRecord) {
    Load(tagTQMPIInfoHeader::FlagNoBitmap);
    CTQCatFile file = File();
    ASSERT_EQ(m_engine.PlugInAddFile(false, file, 1, u"/x/a.jpg"), TQErr::Ok);
    EXPECT_EQ(m_module->AddImage, 1);
    EXPECT_FALSE(m_module->HadBitmap);
}

TEST_F(WinEnginePlugInTest, TheFirstRefusalEndsTheHandOver) {
    Load(0);
    Load(0);
    // A result of 0 refuses the file, and the second host is then not asked.
    m_module->AddImageResult = 0;
    CTQCatFile file = File();
    EXPECT_EQ(m_engine.PlugInAddFile(false, file, 1, u"/x/a.jpg"), 10901u);
    // Both hosts share the one module's counts.
    EXPECT_EQ(m_module->AddImage, 1);
}

} // namespace
