#include "ImgFixtures.h"
#include "TQBitmap.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQMatchPlugIn.h"
#include "TQProfile.h"
#include "TestPlugInModule.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <fcntl.h>
#include <map>
#include <tuple>
#include <sys/stat.h>

namespace {

// What one plug-in call was handed: the record's bitmap fields and a copy of its pixels.
struct SHanded {
    bool record = false;
    uint32_t option = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bytesPerRow = 0;
    QByteArray bits;

    bool operator==(const SHanded&) const = default;
};

// Every plug-in call by file id, in call order.
using HandedByFile = std::map<uint32_t, std::vector<SHanded>>;

void Record(void* context, uint32_t oid, const tagTQMPIBitmap* record) {
    SHanded handed;
    if (record) {
        handed = {true, record->Option, record->Width, record->Height, record->BytesPerRow, {}};
        if (record->Bits)
            handed.bits = QByteArray(reinterpret_cast<const char*>(record->Bits),
                                     int(record->BytesPerRow * record->Height));
    }
    (*static_cast<HandedByFile*>(context))[oid].push_back(handed);
}

// A folder of generated photographs scanned by engines with match plug-ins loaded: a
// colour plug-in of its own bitmap size, a grey one of the image's size and one that
// needs no image.
class WinEngineScanPlugInTest : public WinEngineTest {
protected:
    static constexpr int Files = 12;

    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        m_photos = m_dir.Path(u"photos");
        ASSERT_TRUE(QDir().mkpath(m_photos));
        for (int i = 0; i < Files; ++i)
            WriteImage(i, i);
        m_module->ImageHook = Record;
        m_module->HookContext = &m_handed;
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    QString Photo(int i) const { return m_photos + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QChar(u'0')); }
    void WriteImage(int i, int seed) {
        QImage image = fixtures::Pattern(60 + seed * 13 % 90, 45 + seed * 7 % 60);
        image.setPixel(seed % 40, 0, qRgb(seed * 37 % 256, 90, 0));
        WriteFile(Photo(i), fixtures::MakeJpeg(image));
        SetTime(Photo(i), 1700000000 + seed);
    }
    static void SetTime(const QString& path, int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
    }

    // A new database of its own, opened with the three plug-ins and the workers.
    std::unique_ptr<CTQWinEngine> Open(unsigned workers) {
        auto engine = std::make_unique<CTQWinEngine>();
        engine->SetLogFile(&m_log);
        engine->SetImageEngine(&m_images);
        CTQEngine::STQCreateInfo info = Info();
        info.Path = m_dir.Path(u"run") + QString::number(m_runs++) + u".tqd4"_qs;
        EXPECT_EQ(engine->Create(info, {}, QString()), TQErr::Ok);
        engine->SetScanWorkers(workers);
        m_module->BitmapWidth = 32;
        m_module->BitmapHeight = 24;
        for (uint32_t flags : {tagTQMPIInfoHeader::FlagOwnBitmapSize | tagTQMPIInfoHeader::FlagBitmapOption,
                               0u, uint32_t(tagTQMPIInfoHeader::FlagNoBitmap)}) {
            m_module->Flags = flags;
            auto host = std::make_unique<CTQMatchPlugIn>();
            EXPECT_TRUE(host->Load(*engine, m_module.Path()));
            EXPECT_TRUE(host->CreateDB(info.Path + QString::number(flags) + u".blob"_qs));
            engine->GetMatchPlugIns().push_back(std::move(host));
        }
        return engine;
    }
    uint32_t Scan(CTQWinEngine& engine) {
        return engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9);
    }
    uint32_t Lookup(CTQWinEngine& engine, int i) {
        CTQFolder folder;
        engine.GetFolderProperties(m_photos, folder);
        const uint32_t id = engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
        return engine.LookupFile(QFileInfo(Photo(i)).fileName(), id);
    }
    // What the plug-ins' conversions give of the file's image decoded for the thumbnail.
    std::vector<SHanded> Expected(CTQWinEngine& engine, int i) {
        CTQImageLoader loader(&m_images);
        EXPECT_EQ(loader.LoadImageForProcessing(Photo(i), nullptr,
                                                CTQImageLoader::LoadSide(engine.GetThumbInfo()),
                                                false),
                  TQErr::Ok);
        std::vector<SHanded> expected;
        for (const auto& [width, height, colour] : {std::tuple{32, 24, true}, std::tuple{0, 0, false}}) {
            CTQBitmap bitmap;
            EXPECT_EQ(loader.Convert(bitmap, width, height, !colour), TQErr::Ok);
            expected.push_back({true, colour ? 1u : 0u, bitmap.GetWidth(), bitmap.GetHeight(),
                                bitmap.GetBytesPerRow(),
                                QByteArray(reinterpret_cast<const char*>(bitmap.GetData()),
                                           int(bitmap.GetDataSize()))});
        }
        expected.push_back({});
        return expected;
    }

    CTQImgEngine m_images;
    QString m_photos;
    TestPlugInModule m_module;
    HandedByFile m_handed;
    int m_runs = 0;
};

// The image is decoded on a worker and freed there: the plug-ins still get the bitmaps of
// that image, the same bytes whatever the number of workers.
TEST_F(WinEngineScanPlugInTest, ScansHandThePlugInsBitmapsOfEachDecodedImage) {
    for (unsigned workers : {1u, 16u}) {
        SCOPED_TRACE(workers);
        m_handed.clear();
        auto engine = Open(workers);
        ASSERT_EQ(Scan(*engine), TQErr::Ok);
        ASSERT_EQ(m_handed.size(), size_t(Files));
        for (int i = 0; i < Files; ++i) {
            const uint32_t id = Lookup(*engine, i);
            ASSERT_NE(id, 0u);
            const std::vector<SHanded> expected = Expected(*engine, i);
            ASSERT_FALSE(expected[0].bits.isEmpty());
            EXPECT_EQ(m_handed[id], expected) << i;
        }

        // A new time with the same bytes reads no image: the plug-ins get the record alone.
        m_handed.clear();
        SetTime(Photo(3), 1710000000 + workers);
        ASSERT_EQ(Scan(*engine), TQErr::Ok);
        const SHanded none{true, 0, 0, 0, 0, {}};
        const std::vector<SHanded> recordOnly = {{true, 1, 0, 0, 0, {}}, none, {}};
        EXPECT_EQ(m_handed, (HandedByFile{{Lookup(*engine, 3), recordOnly}}));
        engine->Close();
    }
}

TEST_F(WinEngineScanPlugInTest, APlugInRejectingAnUpdatedFileRemovesIt) {
    for (unsigned workers : {1u, 16u}) {
        SCOPED_TRACE(workers);
        m_module->AddImageResult = 1;
        auto engine = Open(workers);
        ASSERT_EQ(Scan(*engine), TQErr::Ok);
        const uint32_t kept = Lookup(*engine, 4);
        ASSERT_NE(Lookup(*engine, 5), 0u);

        WriteImage(5, 40);
        m_module->AddImageResult = 0;
        ASSERT_EQ(Scan(*engine), TQErr::Ok);
        EXPECT_EQ(Lookup(*engine, 5), 0u);
        EXPECT_EQ(Lookup(*engine, 4), kept);
        CBitVector files;
        engine->GetFiles(files);
        EXPECT_EQ(files.Count(), uint32_t(Files - 1));
        engine->Close();
        WriteImage(5, 5);
    }
}

} // namespace
