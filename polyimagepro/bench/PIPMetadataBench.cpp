// Metadata reads against bare Exiv2, and a lossless quarter turn against jpegtran. Run by
// hand in a Release build; the files are written once under /tmp.
#include "PolyImagePro.h"

#include "ImgBenchPhoto.h"
#include "ImgExiv2.h"
#include "ImgFileReader.h"
#include "ImgFileRotator.h"
#include "ImgFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <vector>

namespace {

// Times the reading of metadata from 1,000 small JPEG files and the quarter turn of one large
// JPEG, setting the library beside another tool in both cases. The fixtures are built on first use
// by MetadataFiles and BigJpeg, which both pass their picture through WithCameraMetadata, and stay
// in this folder for later runs. The turn benchmarks write to files of their own here, so the
// large source picture keeps its contents.
const QString kFolder = QStringLiteral("/tmp/polyimagepro_bench");

// A camera's metadata: a dozen tags, GPS, a 24 KB maker note and an XMP packet.
QByteArray WithCameraMetadata(const QByteArray& jpeg) {
    auto image = CImgExiv2::Open(jpeg);
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Kestrane";
    exif["Exif.Image.Model"] = "Bench 1";
    exif["Exif.Image.Orientation"] = uint16_t(6);
    exif["Exif.Image.DateTime"] = "2024:02:29 13:05:00";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:02:29 13:05:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "S";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 30/1 36/1";
    exif["Exif.Image.Software"] = "Bench firmware 1.0";
    exif["Exif.Image.Artist"] = "Bench";
    exif["Exif.Image.Copyright"] = "Bench";
    exif["Exif.Photo.UserComment"] = "charset=Ascii A comment";
    // The note is passed as raw bytes of undefined type, since a string would be parsed as text.
    // 24 * 1024 gives 24,576 bytes, which leaves room in a JPEG segment of at most 65,535 bytes.
    Exiv2::DataValue note(Exiv2::undefined);
    std::vector<Exiv2::byte> bytes(24 * 1024, 0x5A);
    note.read(bytes.data(), long(bytes.size()));
    exif["Exif.Photo.MakerNote"] = note;
    image->xmpData()["Xmp.dc.title"] = "Bench";
    // Until this call the tags exist only in Exiv2's containers, so it must run before the bytes
    // are taken.
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

// 1,000 JPEG files of 1,600 x 1,200 with a camera's metadata.
const std::vector<QString>& MetadataFiles() {
    // The lambda runs once per process, so both metadata benchmarks read the same files.
    static const std::vector<QString> paths = [] {
        QDir().mkpath(kFolder);
        const QByteArray jpeg = WithCameraMetadata(fixtures::MakeJpeg(fixtures::Pattern(1600, 1200)));
        std::vector<QString> out;
        for (int i = 0; i < 1000; ++i) {
            // The index is padded to four digits: 7 gives meta0007.jpg.
            out.push_back(kFolder + QString("/meta%1.jpg").arg(i, 4, 10, QChar('0')));
            QFile file(out.back());
            // A file that exists is kept, so a changed fixture shows up only after the old files
            // are deleted.
            if (!file.exists() && file.open(QIODevice::WriteOnly))
                file.write(jpeg);
        }
        return out;
    }();
    return paths;
}

void BM_GetImageMetaData1000Jpeg(benchmark::State& state) {
    const auto& paths = MetadataFiles();
    for (auto _ : state) {
        for (const QString& path : paths) {
            uint32_t exif = 0, iptc = 0;
            benchmark::DoNotOptimize(cGetImageFileMetadataW(path, 0, 0, &exif, &iptc));
            // Each read may create two blocks; without these calls their handles would pile up by
            // the thousand in every iteration.
            cDestroyEXIF(exif);
            cDestroyIPTC(iptc);
        }
    }
}
// One iteration covers all 1,000 files, so a result of 50 ms means 50 microseconds a file.
BENCHMARK(BM_GetImageMetaData1000Jpeg)->Unit(benchmark::kMillisecond);

void BM_Exiv2ReadMetadata1000Jpeg(benchmark::State& state) {
    const auto& paths = MetadataFiles();
    CImgExiv2::Init();
    for (auto _ : state) {
        for (const QString& path : paths) {
            auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
            // Opening only detects the format; the tags are parsed here, and the count below would
            // be zero without it.
            image->readMetadata();
            benchmark::DoNotOptimize(image->exifData().count());
        }
    }
}
BENCHMARK(BM_Exiv2ReadMetadata1000Jpeg)->Unit(benchmark::kMillisecond);

// A 6,000 x 4,000 JPEG, written once.
const QString& BigJpeg() {
    static const QString path = [] {
        QDir().mkpath(kFolder);
        const QString p = kFolder + "/turn24mp.jpg";
        QFile file(p);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(WithCameraMetadata(fixtures::MakeJpeg(BenchPhoto())));
        return p;
    }();
    return path;
}

// The quarter turn as the library does it, written without forcing it to disk.
void BM_QuarterTurn24MP(benchmark::State& state) {
    const QString out = kFolder + "/turned.jpg";
    for (auto _ : state) {
        QByteArray bytes, turned;
        uint32_t crc = 0;
        QString error;
        // The limit is 2 GiB, 2,147,483,648 bytes; the cast comes first because the shift would
        // overflow a 32-bit int.
        CImgFileReader::ReadAll(BigJpeg(), int64_t(1) << 31, bytes, crc);
        CImgFileRotator::Turn(bytes, EImgFormatId::JPEG, 1, false, turned, error);
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(turned);
    }
}
BENCHMARK(BM_QuarterTurn24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole call, which forces the new file to disk before it replaces the old one.
void BM_RotateImageFile24MP(benchmark::State& state) {
    const QString copy = kFolder + "/rotated.jpg";
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    QFile::copy(BigJpeg(), copy);
    for (auto _ : state) {
        QString text;
        // Source and target are the same path, so each iteration turns the result of the one
        // before.
        benchmark::DoNotOptimize(cRotateImageFileExW(copy, copy, 1, 0, 0, 0, &text));
    }
}
BENCHMARK(BM_RotateImageFile24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

// jpegtran started with an argument vector; its start costs well under a millisecond.
void BM_JpegtranQuarterTurn24MP(benchmark::State& state) {
    // Both arrays must outlive the loop, because argv holds pointers into them.
    const QByteArray out = QFile::encodeName(kFolder + "/jpegtran.jpg");
    const QByteArray in = QFile::encodeName(BigJpeg());
    const char* argv[] = {"jpegtran", "-copy", "all", "-rotate", "90", "-outfile",
                          out.constData(), in.constData(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        // The pid is valid only when the spawn returns 0. Waiting puts the child's whole run
        // inside the measured time and reaps it.
        if (posix_spawnp(&pid, "jpegtran", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        benchmark::DoNotOptimize(status);
    }
}
// The work happens in a child process, so this process's CPU time would miss it; wall time counts
// it.
BENCHMARK(BM_JpegtranQuarterTurn24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
