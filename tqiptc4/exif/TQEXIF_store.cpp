#include "TQEXIF.h"

#include "TQExifFileIo.h"
#include "TQExifTagTable.h"

#include "ImgExiv2.h"
#include "TQException.h"
#include "TQFileReplacer.h"

#include <QFile>
#include <unistd.h>

namespace {

using Ifd = CTQExifTagTable::Ifd;

// The group of a known field's first entry with the tag.
const char* GroupOfTag(uint32_t tag) {
    for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All())
        if (entry.tag == tag)
            return CTQExifTagTable::GroupOf(entry.ifd);
    return nullptr;
}

Exiv2::Value::AutoPtr ValueOf(const CTQEXIF::SField& field) {
    const auto type = Exiv2::TypeId(field.type);
    Exiv2::Value::AutoPtr value = Exiv2::Value::create(type);
    for (const CTQProperty& one : field.values) {
        switch (one.GetType()) {
        case CTQProperty::eString:
        case CTQProperty::eURL:
            value->read(one.Text().toStdString());
            break;
        case CTQProperty::eBlob:
            value->read(one.Data().data.get(), long(one.Data().size), Exiv2::littleEndian);
            break;
        default: {
            const double number = one.Double();
            if (type == Exiv2::unsignedRational || type == Exiv2::signedRational) {
                const Exiv2::Rational r = Exiv2::floatToRationalCast(float(number));
                value->read(std::to_string(r.first) + '/' + std::to_string(r.second));
            } else {
                value->read(std::to_string(std::llround(number)));
            }
        }
        }
    }
    return value;
}

QByteArray ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > CTQExifFileIo::MaxFileBytes)
        return {};
    return file.readAll();
}

} // namespace

CTQEXIF::EError CTQEXIF::StoreFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    if (access(local.constData(), R_OK | W_OK) != 0)
        return eCannotOpen;
    if (!CanWriteFormat(path))
        return eException;
    const QByteArray bytes = ReadWhole(path);
    if (bytes.isEmpty())
        return eCannotOpen;
    try {
        const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
        Exiv2::ExifData& data = image->exifData();
        for (const SField& field : m_fields) {
            const char* group = GroupOfTag(field.tag);
            if (!field.changed || field.makerNote || !group)
                continue;
            const Exiv2::ExifKey key(uint16_t(field.tag), group);
            const auto at = data.findKey(key);
            if (at != data.end())
                data.erase(at);
            if (!field.values.isEmpty())
                data.add(key, ValueOf(field).get());
        }
        image->writeMetadata();
        CTQFileReplacer replacer(path);
        replacer.Write(CImgExiv2::Bytes(*image));
        replacer.Commit();
    } catch (const Exiv2::AnyError&) {
        return eException;
    } catch (const CTQException&) {
        return eCannotOpen;
    }
    for (SField& field : m_fields)
        field.changed = false;
    return eOK;
}
