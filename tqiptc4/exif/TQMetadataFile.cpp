#include "TQMetadataFile.h"

#include "TQExifFileIo.h"

#include "ImgExiv2.h"
#include "TQFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

CTQMetadataFile::EOpen OpenResult(CTQExifFileIo::EOpen opened) {
    switch (opened) {
    case CTQExifFileIo::eOpened: return CTQMetadataFile::eOpened;
    case CTQExifFileIo::eMissing: return CTQMetadataFile::eMissing;
    case CTQExifFileIo::eEmpty: return CTQMetadataFile::eEmpty;
    case CTQExifFileIo::eTooLarge: return CTQMetadataFile::eTooLarge;
    }
    return CTQMetadataFile::eMissing;
}

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CTQExifFileIo::MaxFileBytes)
        return {};
    return file.readAll();
}

} // namespace

CTQMetadataFile::EOpen CTQMetadataFile::Read(const QString& path, Exiv2::Image::AutoPtr& image) {
    auto io = std::make_unique<CTQExifFileIo>(QFile::encodeName(path).toStdString());
    CTQExifFileIo* file = io.get();
    if (const EOpen opened = OpenResult(file->OpenFile()); opened != eOpened)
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
    CImgExiv2::ImagePtr image;
    try {
        image = CImgExiv2::Open(bytes);
    } catch (const Exiv2::AnyError&) {
        return eUnknownType;
    }
    change(*image);
    image->writeMetadata();
    CTQFileReplacer replacer(path);
    replacer.Write(CImgExiv2::Bytes(*image));
    replacer.Commit();
    return eOpened;
}

QString CTQMetadataFile::ThmBeside(const QString& crw) {
    const QFileInfo info(crw);
    const QString wanted = info.completeBaseName() + QStringLiteral(".thm");
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}
