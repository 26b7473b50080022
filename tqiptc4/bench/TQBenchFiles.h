/*
 * Gives the metadata benchmarks one shared set of JPEGs and a way to time the exiv2 tool on them.
 * BenchFolder() holds the folder, and the first Files() call turns it into a list of paths that
 * stays fixed for the rest of the process, so another folder must be set before that call. For the
 * default folder, Files() builds one JPEG in memory with WithCameraMetadata() and writes the same
 * bytes under 1,000 names; for another folder it only lists what is there. RunTool() then hands
 * such a list to a single exiv2 process.
 */
#pragma once

// The JPEGs the metadata benchmarks read (1,000 camera files with EXIF, IPTC and XMP,
// written once under /tmp, or the JPEGs of a folder named on the command line) and the
// exiv2 tool run over them in one process.
#include "ImgExiv2.h"
#include "ImgFixtures.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace benchfiles {

// The path is also a marker: Files() compares BenchFolder() with it and creates JPEGs only when
// the two are equal, so a folder named by the user gets no files written into it.
inline const QString kDefaultFolder = QStringLiteral("/tmp/tqiptc4_bench");

// The folder of the benchmark's JPEGs; main sets another one from its argument.
inline QString& BenchFolder() {
    static QString folder = kDefaultFolder;
    return folder;
}

// About 60 EXIF fields with a Canon maker note, 10 IPTC datasets and 20 XMP properties.
inline QByteArray WithCameraMetadata(const QByteArray& jpeg) {
    // The three metadata containers filled below belong to this in-memory image. The edits reach
    // the JPEG bytes only through writeMetadata(), which must therefore come before Bytes().
    auto image = CImgExiv2::Open(jpeg);
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = "Canon EOS Bench";
    // The C++ type selects the stored EXIF type: uint16_t becomes a SHORT and uint32_t a LONG, so
    // the casts matter.
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.XResolution"] = Exiv2::URational(72, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Image.DateTime"] = "2024:02:29 13:05:00";
    exif["Exif.Image.Artist"] = "Bench";
    exif["Exif.Image.Copyright"] = "Bench";
    exif["Exif.Image.Software"] = "Firmware 1.0.2";
    exif["Exif.Image.YCbCrPositioning"] = uint16_t(2);
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    exif["Exif.Photo.ExposureProgram"] = uint16_t(3);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.DateTimeOriginal"] = "2024:02:29 13:05:00";
    exif["Exif.Photo.DateTimeDigitized"] = "2024:02:29 13:05:00";
    // APEX values that agree with the exposure above: 2^-8 is 1/256 s, close to 1/250, and 2^(5/2)
    // is about f/5.66, close to 56/10.
    exif["Exif.Photo.ShutterSpeedValue"] = Exiv2::Rational(8, 1);
    exif["Exif.Photo.ApertureValue"] = Exiv2::URational(5, 1);
    // Signed, unlike most rationals here, because an exposure bias can be negative: -1/3 EV.
    exif["Exif.Photo.ExposureBiasValue"] = Exiv2::Rational(-1, 3);
    exif["Exif.Photo.MaxApertureValue"] = Exiv2::URational(4, 1);
    exif["Exif.Photo.MeteringMode"] = uint16_t(5);
    exif["Exif.Photo.Flash"] = uint16_t(16);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
    exif["Exif.Photo.ColorSpace"] = uint16_t(1);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(640);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(480);
    exif["Exif.Photo.FocalPlaneXResolution"] = Exiv2::URational(5184000, 1417);
    exif["Exif.Photo.FocalPlaneYResolution"] = Exiv2::URational(3456000, 937);
    exif["Exif.Photo.FocalPlaneResolutionUnit"] = uint16_t(2);
    exif["Exif.Photo.CustomRendered"] = uint16_t(0);
    exif["Exif.Photo.ExposureMode"] = uint16_t(0);
    exif["Exif.Photo.WhiteBalance"] = uint16_t(0);
    exif["Exif.Photo.SceneCaptureType"] = uint16_t(0);
    exif["Exif.Photo.FocalLengthIn35mmFilm"] = uint16_t(80);
    exif["Exif.Photo.BodySerialNumber"] = "123456789";
    exif["Exif.Photo.LensModel"] = "EF50mm f/1.8";
    // The charset prefix is read by Exiv2 as the comment's character code and is not part of the
    // text.
    exif["Exif.Photo.UserComment"] = "charset=Ascii A comment";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Degrees, minutes and seconds as three rationals: 2400/100 is 24 seconds, so this is 48° 51'
    // 24".
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 2400/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "2/1 21/1 700/100";
    exif["Exif.GPSInfo.GPSAltitudeRef"] = uint8_t(0);
    exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(35, 1);
    exif["Exif.Canon.OwnerName"] = "Bench Owner";
    exif["Exif.Canon.FirmwareVersion"] = "Firmware Version 1.0.2";
    exif["Exif.Canon.ImageType"] = "Canon EOS Bench";
    exif["Exif.Canon.SerialNumber"] = uint32_t(123456789);
    exif["Exif.Canon.ModelID"] = uint32_t(0x80000250);
    // read() parses the numbers separated by blanks into one array of shorts, and add() stores a
    // copy, so the local value may go out of scope.
    Exiv2::UShortValue settings;
    settings.read("68 0 1 0 4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    exif.add(Exiv2::ExifKey("Exif.Canon.CameraSettings"), &settings);
    Exiv2::UShortValue shot;
    shot.read("68 0 160 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    exif.add(Exiv2::ExifKey("Exif.Canon.ShotInfo"), &shot);
    Exiv2::IptcData& iptc = image->iptcData();
    for (const char* key :
         {"Iptc.Application2.ObjectName", "Iptc.Application2.Headline", "Iptc.Application2.Caption",
          "Iptc.Application2.City", "Iptc.Application2.CountryName", "Iptc.Application2.Byline",
          "Iptc.Application2.Credit", "Iptc.Application2.Source", "Iptc.Application2.Copyright",
          "Iptc.Application2.Keywords"})
        iptc[key] = "Bench text";
    Exiv2::XmpData& xmp = image->xmpData();
    // The first name has no number, so the properties are Label, Label1 and so on up to Label19,
    // 20 distinct names.
    for (int i = 0; i < 20; ++i)
        xmp["Xmp.xmp.Label" + std::string(i ? std::to_string(i) : "")] = "Bench";
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

inline const std::vector<QString>& Files() {
    static const std::vector<QString> paths = [] {
        std::vector<QString> out;
        // A folder without matching files gives an empty list, not the generated set. Subfolders
        // are not searched.
        if (BenchFolder() != kDefaultFolder) {
            for (const QString& name :
                 QDir(BenchFolder()).entryList({"*.jpg", "*.JPG", "*.jpeg"}, QDir::Files))
                out.push_back(QDir(BenchFolder()).filePath(name));
            return out;
        }
        QDir().mkpath(BenchFolder());
        const QByteArray jpeg = WithCameraMetadata(fixtures::MakeJpeg(fixtures::Pattern(640, 480)));
        for (int i = 0; i < 1000; ++i) {
            // The number is padded to four digits, so i = 7 gives exif0007.jpg.
            out.push_back(BenchFolder() + QString("/exif%1.jpg").arg(i, 4, 10, QChar('0')));
            QFile file(out.back());
            // A file left by an earlier run is kept as it is. After a change to
            // WithCameraMetadata() the default folder must be emptied, or the old bytes are
            // measured.
            if (!file.exists() && file.open(QIODevice::WriteOnly))
                file.write(jpeg);
        }
        return out;
    }();
    return paths;
}

// Runs exiv2 with the arguments and then the files, its output thrown away; its exit status.
inline int RunTool(const std::vector<std::string>& arguments, const std::vector<QString>& paths) {
    std::vector<std::string> words = {"exiv2"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    for (const QString& path : paths)
        words.push_back(QFile::encodeName(path).toStdString());
    // argv points into the strings of words, so words must be complete before this loop and stay
    // unchanged until the spawn; growing it could move the strings. The null pointer added last
    // marks the end of the list.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Stays -1 when the process cannot be started, for instance when exiv2 is not on the PATH or
    // the argument list is too long. Otherwise it holds the raw waitpid status, in which an exit
    // code of 1 reads as 256 on Linux.
    int status = -1;
    if (posix_spawnp(&pid, "exiv2", &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

} // namespace benchfiles
