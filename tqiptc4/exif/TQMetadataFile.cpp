#include "TQMetadataFile.h"

#include "TQExifFileIo.h"
#include "TQJpegIptc.h"

#include "ImgExiv2.h"
#include "TQFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>
#include <string>

namespace {

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CTQExifFileIo::MaxFileBytes)
        return {};
    return file.readAll();
}

// Whether Exiv2 has a reader for the bytes; some of its type tests throw on bytes too
// short for them.
bool IsKnownType(const QByteArray& bytes) {
    try {
        return Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                            long(bytes.size())) != Exiv2::ImageType::none;
    } catch (const Exiv2::AnyError&) {
        return false;
    }
}

// One entry per EXIF field with values or per IPTC dataset, by Exiv2 key; a dataset's
// value counts too, so that a changed value shows as one lost and one added.
using Entries = std::map<std::string, int>;

// The links to the Exif, GPS, interoperability and sub-image directories hold no data of
// their own: a writer sets them anew, and drops one to a directory it could not read.
// What such a directory held counts field by field.
bool IsDirectoryLink(const Exiv2::Exifdatum& datum) {
    const uint16_t tag = datum.tag();
    return tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || tag == 0x014A;
}

Entries ExifEntries(const Exiv2::ExifData& data) {
    Entries entries;
    for (const Exiv2::Exifdatum& datum : data)
        if (datum.count() > 0 && !IsDirectoryLink(datum))
            ++entries[datum.key()];
    return entries;
}

// A dataset's bytes as the reader gives them back: the reader takes each dataset as the
// type the standard gives it (a time "101500" comes back as "101500+0000"), and keeps the
// bytes as they stand where they do not read as that type.
std::string DatasetBytes(const Exiv2::Iptcdatum& datum) {
    std::string bytes(size_t(datum.size()), '\0');
    datum.copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::bigEndian);
    const Exiv2::Value::AutoPtr typed =
        Exiv2::Value::create(Exiv2::IptcDataSets::dataSetType(datum.tag(), datum.record()));
    if (typed->read(reinterpret_cast<const Exiv2::byte*>(bytes.data()), long(bytes.size()),
                    Exiv2::bigEndian) != 0)
        return bytes;
    std::string read(size_t(typed->size()), '\0');
    typed->copy(reinterpret_cast<Exiv2::byte*>(read.data()), Exiv2::bigEndian);
    return read;
}

Entries IptcEntries(const Exiv2::IptcData& data) {
    Entries entries;
    for (const Exiv2::Iptcdatum& datum : data)
        ++entries[datum.key() + '\0' + DatasetBytes(datum)];
    return entries;
}

// The keys of the entries of one set that the other lacks, as often as they lack.
void AddMissing(const Entries& wanted, const Entries& found, const QString& suffix,
                QStringList& names) {
    for (const auto& [entry, count] : wanted) {
        const auto at = found.find(entry);
        const int missing = count - (at == found.end() ? 0 : at->second);
        const QString key = QString::fromStdString(entry.substr(0, entry.find('\0')));
        for (int i = 0; i < missing; ++i)
            names.append(key + suffix);
    }
}

// What a written file fails to hold of the metadata it was written from: the EXIF fields
// and IPTC datasets it lacks, and the datasets it holds besides. Unreadable, it lacks all.
QStringList Lost(const Exiv2::ExifData& exif, const Exiv2::IptcData& iptc,
                 const QByteArray& written) {
    QStringList lost;
    Exiv2::ExifData exifBack;
    Exiv2::IptcData iptcBack;
    try {
        const CImgExiv2::ImagePtr back = CImgExiv2::Open(written);
        exifBack = back->exifData();
        iptcBack = back->iptcData();
    } catch (const Exiv2::AnyError&) {
        lost.append(QStringLiteral("the whole file, which cannot be read back"));
        return lost;
    }
    AddMissing(ExifEntries(exif), ExifEntries(exifBack), QString(), lost);
    const Entries datasets = IptcEntries(iptc);
    const Entries datasetsBack = IptcEntries(iptcBack);
    AddMissing(datasets, datasetsBack, QString(), lost);
    AddMissing(datasetsBack, datasets, QStringLiteral(" (added)"), lost);
    return lost;
}

} // namespace

CTQMetadataFile::EOpen CTQMetadataFile::OpenInput(CTQExifFileIo& io) {
    switch (io.OpenFile()) {
    case CTQExifFileIo::eOpened:
        return eOpened;
    case CTQExifFileIo::eMissing:
        return eMissing;
    case CTQExifFileIo::eEmpty:
        return eEmpty;
    case CTQExifFileIo::eTooLarge:
        return eTooLarge;
    }
    return eMissing;
}

CTQMetadataFile::EOpen CTQMetadataFile::Read(const QString& path, Exiv2::Image::AutoPtr& image) {
    auto io = std::make_unique<CTQExifFileIo>(QFile::encodeName(path).toStdString());
    CTQExifFileIo* file = io.get();
    if (const EOpen opened = OpenInput(*file); opened != eOpened)
        return opened;
    CImgExiv2::Init();
    Exiv2::Image::AutoPtr opened;
    try {
        // Exiv2 drops the input with an image type it does not know; some of its type
        // tests throw on a file too short for them.
        opened = Exiv2::ImageFactory::open(Exiv2::BasicIo::AutoPtr(io.release()));
    } catch (const Exiv2::AnyError&) {
        return eUnknownType;
    }
    if (!opened.get())
        return eUnknownType;
    try {
        opened->readMetadata();
    } catch (const Exiv2::AnyError&) {
        return file->ReadFailed() ? eReadFailed : eDamaged;
    }
    if (file->ReadFailed())
        return eReadFailed;
    image = opened;
    return eOpened;
}

CTQMetadataFile::EOpen CTQMetadataFile::Rewrite(const QString& path,
                                                const std::function<void(Exiv2::Image&)>& change,
                                                QStringList& lost) {
    QByteArray bytes = ReadWhole(path);
    if (bytes.isEmpty()) {
        lost.clear();
        return eMissing;
    }
    if (const EOpen opened = RewriteBytes(bytes, change, lost); opened != eOpened || !lost.isEmpty())
        return opened;
    CTQFileReplacer replacer(path);
    replacer.Write(bytes);
    replacer.Commit();
    return eOpened;
}

CTQMetadataFile::EOpen CTQMetadataFile::RewriteBytes(QByteArray& bytes,
                                                     const std::function<void(Exiv2::Image&)>& change,
                                                     QStringList& lost) {
    lost.clear();
    if (bytes.isEmpty())
        return eEmpty;
    if (bytes.size() > CTQExifFileIo::MaxFileBytes)
        return eTooLarge;
    if (!IsKnownType(bytes))
        return eUnknownType;
    // The caller's bytes (and every array sharing them) stay as they were unless the
    // rewrite is taken.
    CImgExiv2::ImagePtr image;
    try {
        image = CImgExiv2::OpenOwn(CTQJpegIptc::JoinBlocks(bytes));
    } catch (const Exiv2::AnyError&) {
        return eDamaged;
    }
    change(*image);
    // Exiv2's encoder may drop fields from the data it is given; what counts is what the
    // change left.
    const Exiv2::ExifData exif = image->exifData();
    const Exiv2::IptcData iptc = image->iptcData();
    image->writeMetadata();
    QByteArray written = CImgExiv2::Bytes(*image);
    lost = Lost(exif, iptc, written);
    if (lost.isEmpty())
        bytes = std::move(written);
    return eOpened;
}

// The usual spellings are tried first, so that a folder of many files is listed only
// for an unusual one.
QString CTQMetadataFile::ThmBeside(const QString& crw) {
    const QFileInfo info(crw);
    const QString wanted = info.completeBaseName() + QStringLiteral(".thm");
    const QDir folder = info.dir();
    for (const QString& name : {info.completeBaseName() + QStringLiteral(".THM"), wanted}) {
        if (QFileInfo(folder.filePath(name)).isFile())
            return folder.filePath(name);
    }
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}
