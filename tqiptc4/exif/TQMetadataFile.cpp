#include "TQMetadataFile.h"

#include "TQExifFileIo.h"

#include "ImgExiv2.h"
#include "TQFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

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
                                                const std::function<void(Exiv2::Image&)>& change) {
    const QByteArray bytes = ReadWhole(path);
    if (bytes.isEmpty())
        return eMissing;
    if (!IsKnownType(bytes))
        return eUnknownType;
    CImgExiv2::ImagePtr image;
    try {
        image = CImgExiv2::Open(bytes);
    } catch (const Exiv2::AnyError&) {
        return eDamaged;
    }
    change(*image);
    image->writeMetadata();
    CTQFileReplacer replacer(path);
    replacer.Write(CImgExiv2::Bytes(*image));
    replacer.Commit();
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
