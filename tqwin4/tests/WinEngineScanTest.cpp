#include "../engine/TQScanPipeline.h"
#include "../engine/TQScanReader.h"
#include "ImgFixtures.h"
#include "Shape.h"
#include "StoredListsCheck.h"
#include "TQCoreResultCodes.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQProfile.h"
#include "TQSQLite.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using Action = CTQWinEngine::EFileAddAction;

// A progress window that answers 0 to the code-5 message of an added or updated file with
// the given number.
class CStoppingTarget : public CNotificationTarget {
public:
    explicit CStoppingTarget(int stopAt = 0) : m_stopAt(stopAt) {}
    bool event(QEvent* e) override {
        if (e->type() == KSWindowMessageEvent::EventType()) {
            auto* message = static_cast<KSWindowMessageEvent*>(e);
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            if (record->Code == CTQWinEngine::CBScanFile &&
                record->Value1 != CTQWinEngine::FileCurrent && ++m_files == m_stopAt)
                reply = 0;
        }
        return CNotificationTarget::event(e);
    }
    // The codes 5 and 6 received: their values and texts.
    std::vector<STQEngineNotification> FileMessages() const {
        std::vector<STQEngineNotification> out;
        for (const auto& received : Received())
            if (received.record.Code == CTQWinEngine::CBScanFile ||
                received.record.Code == CTQWinEngine::CBScanFileNotAdded)
                out.push_back(received.record);
        return out;
    }
    // The sum of the unchanged-file counts sent with code 5.
    uint32_t UnchangedReported() const {
        uint32_t sum = 0;
        for (const auto& received : Received())
            if (received.record.Code == CTQWinEngine::CBScanFile &&
                received.record.Value1 == CTQWinEngine::FileCurrent)
                sum += received.pointedAt;
        return sum;
    }

private:
    int m_stopAt;
    int m_files = 0;
};

// An open database with the image engine set and a folder on disk, "photos", that the
// tests fill with generated images and scan.
class WinEngineScanTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        CTQProfile::SetFile(m_dir.Path(u"Tavora4.conf"));
        Attach(m_engine);
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        m_photos = m_dir.Path(u"photos");
        ASSERT_TRUE(QDir().mkpath(m_photos));
    }
    void TearDown() override { CTQProfile::SetFile(QString()); }
    CTQEngine& Core() { return m_engine; }

    QString Photo(const QString& name) const { return m_photos + u'/' + name; }
    void WriteImage(const QString& path, int seed = 0) {
        QImage image = fixtures::Pattern(40 + seed % 7, 30);
        image.setPixel(seed % 40, 0, qRgb(seed * 37 % 256, 0, 0));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        WriteFile(path, fixtures::MakeJpeg(image));
    }
    static void SetTime(const QString& path, int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, 0), 0);
    }
    uint32_t Add(const QString& path, Action& action, uint32_t flags = 0) {
        uint32_t file = 0;
        EXPECT_EQ(m_engine.AddFile(path, FolderOf(path), flags, action, file), TQErr::Ok);
        return file;
    }
    uint32_t FolderOf(const QString& path) {
        CTQFolder folder;
        m_engine.GetFolderProperties(QFileInfo(path).path(), folder);
        uint32_t id = m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
        if (id == 0) {
            EXPECT_EQ(Core().AddFolder(folder), TQErr::Ok);
            id = folder.Oid();
        }
        return id;
    }
    uint32_t Scan(uint32_t flags, QObject* progress = nullptr) {
        return m_engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, flags, progress, 9);
    }
    CTQCatFile File(uint32_t id) {
        CTQCatFile file;
        EXPECT_EQ(m_engine.GetFile(id, file), TQErr::Ok);
        return file;
    }
    QByteArray ThumbBytes(uint32_t id) {
        CTQThumb thumb;
        if (m_engine.GetThumb(id, thumb) != TQErr::Ok || !thumb.Data())
            return {};
        return QByteArray(reinterpret_cast<const char*>(thumb.Data()), int(thumb.DataSize()));
    }
    QByteArray ShapeBytes(uint32_t id) {
        STQDBRec_3 shape;
        if (m_engine.GetShapeData(id, shape) != TQErr::Ok)
            return {};
        return QByteArray(reinterpret_cast<const char*>(&shape), sizeof shape);
    }
    uint32_t Lookup(const QString& path) {
        return m_engine.LookupFile(QFileInfo(path).fileName(), FolderOf(path));
    }
    // The notifications 13/kind received for the id.
    std::vector<uint32_t> PointedAt(uint32_t kind, uint32_t id) const {
        std::vector<uint32_t> out;
        for (const auto& received : m_target.Received())
            if (received.record.Code == CTQWinEngine::CBObjectChanged &&
                received.record.Value1 == kind && received.record.Value2 == id)
                out.push_back(received.pointedAt);
        return out;
    }

    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    QString m_photos;
};

TEST_F(WinEngineScanTest, NewFileIsAddedWithItsImageDataThenIsCurrent) {
    const QString path = Photo(u"a.jpg"_qs);
    WriteImage(path);
    Action action = Action::FileNotAdded;
    const uint32_t id = Add(path, action);
    ASSERT_EQ(action, CTQWinEngine::FileAdded);
    const CTQCatFile file = File(id);
    EXPECT_EQ(file.Properties().Width, 40);
    EXPECT_EQ(file.Properties().Height, 30);
    EXPECT_EQ(file.Properties().FileSize, uint32_t(QFileInfo(path).size()));
    EXPECT_EQ(file.Properties().Modified, int32_t(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    uint32_t crc = 0;
    ASSERT_TRUE(CTQFile::GetFileCRC(path, crc));
    EXPECT_EQ(file.Properties().CRC, crc);
    EXPECT_FALSE(ThumbBytes(id).isEmpty());
    EXPECT_EQ(PointedAt(CTQWinEngine::CBFileAdded, id).size(), 1u);
    EXPECT_EQ(PointedAt(CTQWinEngine::CBThumbAdded, id).size(), 1u);
    EXPECT_EQ(m_engine.ScanFolderBytesProcessed(), uint64_t(QFileInfo(path).size()));

    Add(path, action);
    EXPECT_EQ(action, CTQWinEngine::FileCurrent);
}

// A record written on Windows or a FAT volume lies whole hours off; anything else is a
// change, which with an equal CRC keeps the image data.
TEST_F(WinEngineScanTest, WholeHourShiftsAreCurrentOtherShiftsAreChanges) {
    const struct {
        int64_t shift;
        Action action;
    } cases[] = {{3600, CTQWinEngine::FileCurrent},
                 {-7200, CTQWinEngine::FileCurrent},
                 {3601, CTQWinEngine::FileUpdated}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        const QString path = Photo(QString::number(n) + u".jpg"_qs);
        WriteImage(path, n++);
        SetTime(path, 1700000000);
        Action action;
        const uint32_t id = Add(path, action);
        const QByteArray thumb = ThumbBytes(id);
        const QByteArray shape = ShapeBytes(id);
        SetTime(path, 1700000000 + c.shift);
        Add(path, action);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(File(id).Properties().Modified, 1700000000 + c.shift);
        EXPECT_EQ(ThumbBytes(id), thumb);
        EXPECT_EQ(ShapeBytes(id), shape);
        if (c.action == CTQWinEngine::FileUpdated) {
            EXPECT_EQ(PointedAt(CTQWinEngine::CBFileChanged, id), std::vector<uint32_t>{0});
        }
    }
}

TEST_F(WinEngineScanTest, UnknownFolderOrMissingFileIsNotAdded) {
    const QString path = m_dir.Path(u"elsewhere/b.jpg");
    WriteImage(path);
    Action action;
    uint32_t file = 7;
    EXPECT_EQ(m_engine.AddFile(path, 0, 0, action, file), TQErr::Ok);
    EXPECT_EQ(action, CTQWinEngine::FileNotAdded);
    EXPECT_EQ(file, 0u);
    EXPECT_EQ(m_engine.AddFile(Photo(u"none.jpg"_qs), FolderOf(Photo(u"x"_qs)), 0, action, file),
              TQErr::Ok);
    EXPECT_EQ(action, CTQWinEngine::FileNotAdded);
}

// Without reading the image a changed file takes its new CRC and keeps its similarity
// record and thumbnail byte for byte; RefreshFile passes its flags on.
TEST_F(WinEngineScanTest, NoImageFlagKeepsImageDataOfChangedFile) {
    const QString path = Photo(u"c.jpg"_qs);
    WriteImage(path, 1);
    Action action;
    const uint32_t id = Add(path, action);
    const QByteArray thumb = ThumbBytes(id);
    const QByteArray shape = ShapeBytes(id);
    WriteImage(path, 5);
    SetTime(path, 1600000000);
    ASSERT_EQ(m_engine.RefreshFile(id, false, false, true), TQErr::Ok);
    uint32_t crc = 0;
    ASSERT_TRUE(CTQFile::GetFileCRC(path, crc));
    EXPECT_EQ(File(id).Properties().CRC, crc);
    EXPECT_EQ(ThumbBytes(id), thumb);
    EXPECT_EQ(ShapeBytes(id), shape);

    // Forced: the image is read again.
    ASSERT_EQ(m_engine.RefreshFile(id, true, false, false), TQErr::Ok);
    EXPECT_EQ(File(id).Properties().Width, 45);
    EXPECT_NE(ShapeBytes(id), shape);
}

TEST_F(WinEngineScanTest, BadFilesAreCountedAsNotAddedAndKnownOnesKeepTheirData) {
    WriteImage(Photo(u"good.jpg"_qs), 2);
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(40, 30));
    WriteFile(Photo(u"cut.jpg"_qs), jpeg.left(jpeg.size() / 3));
    WriteFile(Photo(u"text.jpg"_qs), "just some text, not an image\n");
    WriteImage(Photo(u"later.jpg"_qs), 3);
    CStoppingTarget progress;
    ASSERT_EQ(Scan(0, &progress), TQErr::Ok);
    std::vector<std::pair<uint32_t, QString>> seen;
    for (const auto& m : progress.FileMessages())
        seen.emplace_back(m.Code, QFileInfo(m.Text).fileName());
    const std::vector<std::pair<uint32_t, QString>> expected = {
        {6, u"cut.jpg"_qs}, {5, u"good.jpg"_qs}, {5, u"later.jpg"_qs}, {6, u"text.jpg"_qs}};
    auto sorted = seen;
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_EQ(sorted, expected);
    const auto end = progress.Received().back().record;
    EXPECT_EQ(end.Code, uint32_t(CTQWinEngine::CBScanEnd));
    EXPECT_EQ(end.Value1, 2u);
    EXPECT_EQ(end.Value2, 2u);

    // A known file that can no longer be decoded keeps everything it had.
    const uint32_t id = Lookup(Photo(u"good.jpg"_qs));
    const CTQCatFile before = File(id);
    const QByteArray thumb = ThumbBytes(id);
    const QByteArray shape = ShapeBytes(id);
    WriteFile(Photo(u"good.jpg"_qs), jpeg.left(100));
    ASSERT_EQ(Scan(0), TQErr::Ok);
    EXPECT_EQ(File(id).Properties().CRC, before.Properties().CRC);
    EXPECT_EQ(ThumbBytes(id), thumb);
    EXPECT_EQ(ShapeBytes(id), shape);
}

// A progress window that reads the image engine's error list of its own thread at every
// file message, as the scan window does, and empties it.
class CErrorListTarget : public CNotificationTarget {
public:
    bool event(QEvent* e) override {
        if (e->type() == KSWindowMessageEvent::EventType()) {
            auto* message = static_cast<KSWindowMessageEvent*>(e);
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            if ((record->Code == CTQWinEngine::CBScanFile || record->Code == CTQWinEngine::CBScanFileNotAdded) &&
                !record->Text.isEmpty()) {
                std::vector<uint32_t> codes;
                for (const STQImgError& error : CTQImgEngine::GetErrorList(true))
                    codes.push_back(error.Code);
                errors[QFileInfo(record->Text).fileName()] = codes;
            }
        }
        return CNotificationTarget::event(e);
    }
    std::map<QString, std::vector<uint32_t>> errors;
};

// The decodes run on workers, whose error lists are their own: a skipped file's errors
// still reach the scanning thread's list by the time it is reported, and a file read
// well after it reports none.
TEST_F(WinEngineScanTest, SkippedFilesReportTheirLoadErrorsOnTheScanningThreadWithWorkers) {
    for (int i = 0; i < 6; ++i)
        WriteImage(Photo(u"good%1.jpg"_qs.arg(i)), i);
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(40, 30));
    WriteFile(Photo(u"cut.jpg"_qs), jpeg.left(jpeg.size() / 3));
    WriteFile(Photo(u"text.jpg"_qs), "just some text, not an image\n");
    std::map<QString, std::vector<uint32_t>> serial;
    for (unsigned workers : {1u, 4u}) {
        SCOPED_TRACE(workers);
        m_engine.SetScanWorkers(workers);
        CErrorListTarget progress;
        ASSERT_EQ(Scan(0, &progress), TQErr::Ok);
        for (const char16_t* bad : {u"cut.jpg", u"text.jpg"}) {
            const std::vector<uint32_t>& codes = progress.errors[QString::fromUtf16(bad)];
            ASSERT_FALSE(codes.empty()) << QString::fromUtf16(bad).toStdString();
            for (uint32_t code : codes) {
                EXPECT_NE(code, TQErr::Ok);
                EXPECT_FALSE(CTQWinEngine::GetErrorMessage(code).isEmpty());
            }
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(progress.errors[u"good%1.jpg"_qs.arg(i)].empty()) << i;
        if (workers == 1)
            serial = progress.errors;
        else
            EXPECT_EQ(progress.errors, serial);
        // The good files are current now; the next round reads the bad ones again.
        for (int i = 0; i < 6; ++i)
            QFile::remove(Photo(u"good%1.jpg"_qs.arg(i)));
        for (int i = 0; i < 6; ++i)
            WriteImage(Photo(u"good%1.jpg"_qs.arg(i)), i + 10);
    }
}

TEST_F(WinEngineScanTest, EmptyFoldersAreNotKeptWithTheFlag) {
    ASSERT_TRUE(QDir().mkpath(Photo(u"empty"_qs)));
    ASSERT_TRUE(QDir().mkpath(Photo(u"bad"_qs)));
    WriteFile(Photo(u"bad/x.jpg"_qs), "not an image");
    WriteImage(Photo(u"full/y.jpg"_qs));
    ASSERT_EQ(Scan(CTQWinEngine::ScanSubFolders | CTQWinEngine::ScanNoEmptyFolders), TQErr::Ok);
    const auto known = [&](const char16_t* name) {
        CTQFolder folder;
        m_engine.GetFolderProperties(Photo(QString::fromUtf16(name)), folder);
        return m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial()) != 0;
    };
    EXPECT_FALSE(known(u"empty"));
    EXPECT_FALSE(known(u"bad"));
    EXPECT_TRUE(known(u"full"));
    // Without the flag both stay.
    ASSERT_EQ(Scan(CTQWinEngine::ScanSubFolders), TQErr::Ok);
    EXPECT_TRUE(known(u"empty"));
    EXPECT_TRUE(known(u"bad"));
}

TEST_F(WinEngineScanTest, CaseOnlyRenameReplacesTheRecord) {
    WriteImage(Photo(u"IMG.jpg"_qs));
    ASSERT_EQ(Scan(0), TQErr::Ok);
    const uint32_t old = Lookup(Photo(u"IMG.jpg"_qs));
    ASSERT_NE(old, 0u);
    ASSERT_TRUE(QFile::rename(Photo(u"IMG.jpg"_qs), Photo(u"img.jpg"_qs)));
    ASSERT_EQ(Scan(0), TQErr::Ok);
    const uint32_t renamed = Lookup(Photo(u"img.jpg"_qs));
    EXPECT_NE(renamed, 0u);
    EXPECT_NE(renamed, old);
    CTQCatFile gone;
    EXPECT_NE(m_engine.GetFile(old, gone), TQErr::Ok);
    EXPECT_EQ(PointedAt(CTQWinEngine::CBFileRemoved, old).size(), 1u);
}

TEST_F(WinEngineScanTest, UnchangedCountsAddUpAndCancelKeepsWhatWasReported) {
    for (int i = 0; i < 6; ++i)
        WriteImage(Photo(QString::number(i) + u".jpg"_qs), i);
    ASSERT_EQ(Scan(0), TQErr::Ok);
    for (int i = 6; i < 12; ++i)
        WriteImage(Photo(QString::number(i) + u".jpg"_qs), i);
    CStoppingTarget progress(3);
    EXPECT_EQ(Scan(0, &progress), 10010u);
    EXPECT_EQ(progress.UnchangedReported(), 6u);
    // The third new file was reported and stays; nothing after it was written.
    uint32_t kept = 0;
    for (int i = 6; i < 12; ++i)
        kept += Lookup(Photo(QString::number(i) + u".jpg"_qs)) != 0;
    EXPECT_EQ(kept, 3u);
    // A fresh engine sees the same: it was committed.
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    kept = 0;
    for (int i = 6; i < 12; ++i)
        kept += Lookup(Photo(QString::number(i) + u".jpg"_qs)) != 0;
    EXPECT_EQ(kept, 3u);
}

// A grey PNG of zeros, 12000 pixels square: small on disk, slow to decode.
QByteArray SlowPng() {
    constexpr int Side = 12000;
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, fixtures::PngWrite, nullptr);
    png_set_IHDR(png, info, Side, Side, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::vector<png_byte> row(Side);
    for (int y = 0; y < Side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

using ReadEvent = CTQScanPipeline::EReadEvent;

// What the scan workers' reads came to, by file name.
struct SReadLog {
    std::mutex lock;
    std::condition_variable changed;
    std::map<QString, std::vector<ReadEvent>> events;
};
SReadLog g_reads;

void LogRead(const QString& path, ReadEvent event) {
    {
        const std::lock_guard lock(g_reads.lock);
        g_reads.events[QFileInfo(path).fileName()].push_back(event);
    }
    g_reads.changed.notify_all();
}

// Stops the scan at its first file, and answers that file only once a worker has begun
// to read `reading`, so the stop comes while that read runs.
class CStopWhileReading : public CStoppingTarget {
public:
    explicit CStopWhileReading(QString reading) : CStoppingTarget(1), m_reading(std::move(reading)) {}
    bool event(QEvent* e) override {
        if (e->type() == KSWindowMessageEvent::EventType() &&
            reinterpret_cast<const STQEngineNotification*>(
                static_cast<KSWindowMessageEvent*>(e)->LParam())->Code == CTQWinEngine::CBScanFile) {
            std::unique_lock lock(g_reads.lock);
            g_reads.changed.wait_for(lock, std::chrono::minutes(2),
                                     [this] { return g_reads.events.count(m_reading) != 0; });
        }
        return CStoppingTarget::event(e);
    }

private:
    QString m_reading;
};

// A cancelled scan does not wait for the image a worker is decoding ahead of it: the stop
// ends that decode, which never finishes, and nothing of it is written.
TEST_F(WinEngineScanTest, CancelAbortsTheDecodeRunningAhead) {
    WriteImage(Photo(u"a.jpg"_qs));
    WriteFile(Photo(u"slow.png"_qs), SlowPng());
    g_reads.events.clear();
    CTQScanPipeline::SetReadHook(&LogRead);
    const auto unhook = qScopeGuard([] { CTQScanPipeline::SetReadHook(nullptr); });
    m_engine.SetScanWorkers(2);
    CStopWhileReading progress(u"slow.png"_qs);
    EXPECT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs, u"*.png"_qs}, {}, 0, &progress, 9),
              10010u);
    {
        const std::lock_guard lock(g_reads.lock);
        EXPECT_EQ(g_reads.events[u"slow.png"_qs],
                  (std::vector<ReadEvent>{ReadEvent::Started, ReadEvent::Stopped}));
        EXPECT_EQ(g_reads.events[u"a.jpg"_qs],
                  (std::vector<ReadEvent>{ReadEvent::Started, ReadEvent::Finished}));
    }
    EXPECT_NE(Lookup(Photo(u"a.jpg"_qs)), 0u);
    EXPECT_EQ(Lookup(Photo(u"slow.png"_qs)), 0u);
}

// The similarity record the engine makes of a file by itself: the file's similarity
// bitmap (empty when it cannot be made) through the calculator.
QByteArray ExpectedShape(CTQImgEngine& images, const STQThumbInfoNew& thumbs, const QString& path) {
    CTQImageLoader loader(&images);
    CTQBitmap bitmap;
    EXPECT_EQ(loader.LoadImageForProcessing(path, nullptr, CTQImageLoader::LoadSide(thumbs),
                                            thumbs.Flags & STQThumbInfoNew::FlagUseEmbeddedPreview),
              TQErr::Ok);
    if (loader.Convert(bitmap, CTQScanReader::BitmapSide) != TQErr::Ok)
        bitmap = CTQBitmap();
    STQDBRec_3 shape;
    std::memset(static_cast<void*>(&shape), 0, sizeof shape);
    CShape().CalcShapeInfo(bitmap, shape.MatchInfo, 127);
    return QByteArray(reinterpret_cast<const char*>(&shape), sizeof shape);
}

// Whether the workers or the scanning thread made it, and for new and changed files alike,
// a scan stores the similarity record the engine makes of each file's bitmap: colour, grey
// and progressive JPEGs smaller and larger than the bitmap, and a PNG.
TEST_F(WinEngineScanTest, ScansStoreTheSimilarityRecordOfEachFilesBitmap) {
    int round = 0;
    for (unsigned workers : {1u, 4u, 1u, 16u}) {
        SCOPED_TRACE(workers);
        QStringList names;
        // Each round changes the files before and adds three.
        for (int i = 0; i < 6 + round * 3; ++i) {
            fixtures::SJpegOptions options;
            options.grey = i % 3 == 0;
            options.progressive = i % 4 == 1;
            const QImage image = fixtures::Pattern(30 + i * 97 % 900, 20 + (i * 31 + round * 13) % 600);
            names << QStringLiteral("p%1.jpg").arg(i);
            WriteFile(Photo(names.back()), fixtures::MakeJpeg(image, options));
            SetTime(Photo(names.back()), 1700000000 + round * 100 + i);
        }
        names << u"q.png"_qs;
        WriteFile(Photo(names.back()), fixtures::MakePng(64 + round, 48, PNG_COLOR_TYPE_RGB, 8));
        SetTime(Photo(names.back()), 1700000000 + round * 100 + 99);
        m_engine.SetScanWorkers(workers);
        ASSERT_EQ(m_engine.ScanFolder(m_photos, {u"*.jpg"_qs, u"*.png"_qs}, {}, 0, nullptr, 9),
                  TQErr::Ok);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const uint32_t id = Lookup(Photo(name));
            ASSERT_NE(id, 0u);
            EXPECT_EQ(ShapeBytes(id), ExpectedShape(m_images, Core().GetThumbInfo(), Photo(name)));
        }
        ++round;
    }
}

struct SCommitLog {
    const CStoppingTarget* progress = nullptr;
    std::vector<size_t> at;
    bool refuse = false;
};

int OnCommit(void* data) {
    auto* log = static_cast<SCommitLog*>(data);
    log->at.push_back(log->progress->FileMessages().size());
    return log->refuse ? 1 : 0;
}

TEST_F(WinEngineScanTest, ScanCommitsEveryFiftyFilesAndRefusedCommitFails) {
    for (int i = 0; i < 120; ++i)
        WriteFile(Photo(QString::number(i) + u".jpg"_qs), fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
    CStoppingTarget progress;
    SCommitLog log{&progress, {}, false};
    sqlite3* db = m_engine.DB()->GetInstance();
    sqlite3_commit_hook(db, OnCommit, &log);
    ASSERT_EQ(Scan(0, &progress), TQErr::Ok);
    sqlite3_commit_hook(db, nullptr, nullptr);
    // Commits before the first file (the folder's record) and after the walk (the final
    // commit and the flush) do not count here.
    std::erase(log.at, 0u);
    log.at.erase(std::unique(log.at.begin(), log.at.end()), log.at.end());
    const std::vector<size_t> expected = {52, 103, 120};
    EXPECT_EQ(log.at, expected);

    WriteImage(Photo(u"new.jpg"_qs));
    SCommitLog refusing{&progress, {}, true};
    sqlite3_commit_hook(db, OnCommit, &refusing);
    EXPECT_EQ(Scan(0), 17201u);
    sqlite3_commit_hook(db, nullptr, nullptr);
}

// Refuses the first commit made once `after` files were reported.
struct SLateRefusal {
    const CStoppingTarget* progress = nullptr;
    size_t after = 0;
    bool refused = false;
};

int RefuseOnceAfter(void* data) {
    auto* refusal = static_cast<SLateRefusal*>(data);
    if (refusal->refused || refusal->progress->FileMessages().size() < refusal->after)
        return 0;
    refusal->refused = true;
    return 1;
}

TEST_F(WinEngineScanTest, EveryCommittedFileIsInItsFoldersStoredListAlsoAfterARefusedCommit) {
    struct SCase {
        const char* folder;
        size_t refuseAfter; // files reported
        uint32_t result;
        size_t kept;
    };
    // The scan commits after the 52nd and the 103rd file and at the folder's end.
    const SCase cases[] = {{"whole", SIZE_MAX, TQErr::Ok, 120}, {"refused", 60, 17201, 52}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.folder);
        const QString folder = Photo(QString::fromLatin1(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < 120; ++i)
            WriteFile(folder + QStringLiteral("/%1.jpg").arg(i), fixtures::MakeJpeg(fixtures::Pattern(8, 8)));
        CStoppingTarget progress;
        SLateRefusal refusal{&progress, c.refuseAfter};
        sqlite3* db = m_engine.DB()->GetInstance();
        sqlite3_commit_hook(db, RefuseOnceAfter, &refusal);
        EXPECT_EQ(m_engine.ScanFolder(folder, {u"*.jpg"_qs}, {}, 0, &progress, 9), c.result);
        sqlite3_commit_hook(db, nullptr, nullptr);
        const uint32_t id = FolderOf(folder + u"/0.jpg"_qs);
        CTQFolder record;
        ASSERT_EQ(m_engine.GetFolder(id, record), TQErr::Ok);
        EXPECT_EQ(record.Files().size(), c.kept);
        ExpectTablesAsInMemory(m_engine.Catalog());
    }
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    ExpectTablesAsInMemory(m_engine.Catalog());
    EXPECT_EQ(m_engine.Catalog().NumberOfFiles(), 120u + 52u);
}

} // namespace

namespace {

// What a scan showed and left: the progress messages, the engine's notifications,
// every file's record, thumbnail and similarity record, and every stored folder record.
struct SScanOutcome {
    uint32_t result = 0;
    std::vector<std::string> messages;
    std::vector<std::string> rows;
    bool operator==(const SScanOutcome&) const = default;
};

class WinEngineScanWorkersTest : public WinEngineScanTest {
protected:
    // A nested tree of new, changed, current, unreadable and deleted files (and the
    // `extra` ones), first scanned whole, then changed and scanned again with the flags.
    SScanOutcome Run(unsigned workers, uint32_t flags, int run, const QStringList& extra = {}) {
        QDir(m_photos).removeRecursively();
        const QStringList names = QStringList{u"a.jpg"_qs, u"b.jpg"_qs, u"sub/c.jpg"_qs,
                                              u"sub/d.jpg"_qs, u"sub/deep/e.jpg"_qs,
                                              u"sub/deep/f.jpg"_qs, u"g.jpg"_qs} +
                                  extra;
        for (int i = 0; i < names.size(); ++i) {
            WriteImage(Photo(names[i]), i);
            SetTime(Photo(names[i]), 1700000000 + i);
        }
        CTQEngine::STQCreateInfo info = Info();
        info.Path = m_dir.Path(u"run") + QString::number(run) + u".tqd4"_qs;
        CTQWinEngine engine;
        engine.SetLogFile(&m_log);
        engine.SetImageEngine(&m_images);
        EXPECT_EQ(engine.Create(info, {}, QString()), TQErr::Ok);
        engine.SetScanWorkers(workers);
        EXPECT_EQ(Scan(engine, CTQWinEngine::ScanSubFolders, nullptr), TQErr::Ok);

        WriteImage(Photo(u"a.jpg"_qs), 20);                       // changed
        SetTime(Photo(u"b.jpg"_qs), 1700000000 + 1 + 3600);       // current, time corrected
        WriteFile(Photo(u"sub/c.jpg"_qs), "no longer an image");  // unreadable
        QFile::remove(Photo(u"sub/d.jpg"_qs));                    // deleted
        WriteImage(Photo(u"sub/deep/new.jpg"_qs), 30);            // new
        WriteFile(Photo(u"sub/deep/bad.jpg"_qs), "never an image");
        SetTime(Photo(u"g.jpg"_qs), 1700000000 + 6 + 3601);       // changed time only
        for (const char16_t* name : {u"a.jpg", u"sub/c.jpg", u"sub/deep/new.jpg", u"sub/deep/bad.jpg"})
            SetTime(Photo(QString::fromUtf16(name)), 1710000000);

        CNotificationTarget progress;
        CNotificationTarget target;
        engine.SetNotifyCallbackWindow(&target, 3);
        SScanOutcome outcome;
        outcome.result = Scan(engine, flags, &progress);
        for (const auto* list : {&progress, &target})
            for (const auto& r : list->Received())
                outcome.messages.push_back(QStringLiteral("%1 %2 %3 %4 %5")
                                               .arg(r.record.Code)
                                               .arg(r.record.Value1)
                                               .arg(r.record.Value2)
                                               .arg(r.record.Text)
                                               .arg(r.pointedAt)
                                               .toStdString());
        // Every folder record the scan wrote, or left, is stored as memory holds it, and
        // as one worker leaves it but for the stamp, which tells when the scan ran.
        ExpectTablesAsInMemory(engine.Catalog());
        std::vector<uint32_t> folders;
        engine.Catalog().GetFolders(folders);
        for (const uint32_t oid : folders) {
            CTQFolder stored;
            EXPECT_EQ(engine.Catalog().LoadFolder(oid, stored), TQErr::Ok) << oid;
            stored.LastUpdate() = 0;
            outcome.rows.push_back("folder " + RecordBytes(stored).toHex().toStdString());
        }
        CBitVector files;
        engine.GetFiles(files);
        for (uint32_t id = files.NextSet(0); id != CBitVector::npos; id = files.NextSet(id + 1)) {
            CTQCatFile file;
            if (engine.GetFile(id, file) != TQErr::Ok)
                continue;
            const auto& p = file.Properties();
            CTQThumb thumb;
            engine.GetThumb(id, thumb);
            STQDBRec_3 shape;
            std::memset(static_cast<void*>(&shape), 0, sizeof shape);
            engine.GetShapeData(id, shape);
            outcome.rows.push_back(
                QStringLiteral("%1 %2 %3x%4 %5 %6 %7 %8 %9 thumb %10 shape %11")
                    .arg(id).arg(p.Name).arg(p.Width).arg(p.Height).arg(p.FileSize).arg(p.CRC)
                    .arg(p.Modified).arg(p.Flags).arg(p.FolderOid)
                    .arg(qHash(QByteArray(reinterpret_cast<const char*>(thumb.Data()), int(thumb.DataSize()))))
                    .arg(qHash(QByteArray(reinterpret_cast<const char*>(&shape), sizeof shape)))
                    .toStdString());
        }
        engine.Close();
        return outcome;
    }
    uint32_t Scan(CTQWinEngine& engine, uint32_t flags, QObject* progress) {
        return engine.ScanFolder(m_photos, {u"*.jpg"_qs}, {}, flags, progress, 9);
    }
};

TEST_F(WinEngineScanWorkersTest, WorkersGiveTheSameScanAsOne) {
    int run = 0;
    for (uint32_t flags : {0x002u, 0x00Au, 0x012u, 0x022u, 0x102u}) {
        SCOPED_TRACE(flags);
        const SScanOutcome serial = Run(1, flags, run++);
        const SScanOutcome parallel = Run(16, flags, run++);
        EXPECT_EQ(serial.result, TQErr::Ok);
        EXPECT_FALSE(serial.rows.empty());
        EXPECT_EQ(parallel.messages, serial.messages);
        EXPECT_EQ(parallel.rows, serial.rows);
    }
}

// Many small folders, a hidden one and a few where files change between the scans: the
// workers read on into the following folders and past the folder ends, with a window
// smaller than the tree (two and three workers) and larger than it (sixteen), and the
// catalog, thumbnails and messages still come out as one worker leaves them.
TEST_F(WinEngineScanWorkersTest, WorkersReadingAcrossFoldersGiveTheSameScanAsOne) {
    QStringList extra;
    for (int folder = 0; folder < 12; ++folder)
        for (int file = 0; file < 1 + folder % 5 * 2; ++file)
            extra << QStringLiteral("many/%1/%2.jpg").arg(folder).arg(file);
    extra << u"many/5/inner/x.jpg"_qs << u"many/.hidden/y.jpg"_qs << u"sub/deep/z/w.jpg"_qs;
    int run = 100;
    for (uint32_t flags : {0x002u, 0x006u, 0x01Au}) {
        SCOPED_TRACE(flags);
        const SScanOutcome serial = Run(1, flags, run++, extra);
        EXPECT_EQ(serial.result, TQErr::Ok);
        EXPECT_GT(serial.rows.size(), extra.size());
        for (unsigned workers : {2u, 3u, 16u}) {
            SCOPED_TRACE(workers);
            const SScanOutcome parallel = Run(workers, flags, run++, extra);
            EXPECT_EQ(parallel.messages, serial.messages);
            EXPECT_EQ(parallel.rows, serial.rows);
        }
    }
}

// A thumbnail the store refuses is never announced, so that no view asks for it; the file
// keeps its record and the scan's result names the failure.
TEST_F(WinEngineScanTest, ThumbnailsThatWereNotStoredAreNotAnnouncedAndTheScanNamesTheFailure) {
    for (int i = 0; i < 5; ++i) {
        WriteImage(Photo(QString("p%1.jpg").arg(i)), i);
        SetTime(Photo(QString("p%1.jpg").arg(i)), 1700000000 + i);
    }
    // Once two thumbnails are stored, every further one is refused.
    ASSERT_EQ(Core().DB()->Execute("CREATE TRIGGER refuse_third BEFORE INSERT ON b4ttqt3 "
                                   "WHEN (SELECT COUNT(*) FROM b4ttqt3) = 2 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    CNotificationTarget progress;
    EXPECT_EQ(Scan(0, &progress), TQCoreErr::Sql);
    int missing = 0;
    for (int i = 0; i < 5; ++i) {
        const uint32_t id = Lookup(Photo(QString("p%1.jpg").arg(i)));
        ASSERT_NE(id, 0u) << i;
        EXPECT_EQ(PointedAt(CTQWinEngine::CBFileAdded, id).size(), 1u) << i;
        const bool stored = !ThumbBytes(id).isEmpty();
        missing += stored ? 0 : 1;
        EXPECT_EQ(PointedAt(CTQWinEngine::CBThumbAdded, id).size(), stored ? 1u : 0u) << i;
    }
    EXPECT_EQ(missing, 3);
    const auto received = progress.Received();
    ASSERT_FALSE(received.empty());
    const STQEngineNotification& end = received.back().record;
    EXPECT_EQ(end.Code, uint32_t(CTQWinEngine::CBScanEnd));
    EXPECT_EQ(end.Value1, 5u);
    EXPECT_EQ(end.Value2, 0u);
    EXPECT_TRUE(end.Text.contains("0 files not added")) << end.Text.toStdString();
    EXPECT_TRUE(end.Text.contains("(17201)")) << end.Text.toStdString();
}

} // namespace
