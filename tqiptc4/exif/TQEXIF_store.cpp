/*
 * Stores the changed fields of the loaded list into an image file. StoreFile checks access and
 * format, then passes a callback to CTQMetadataFile::Rewrite, which runs it on the image in memory
 * and replaces the file only if the result reads back without loss. Writes picks the fields that
 * take part, and ValueOf turns each one into an Exiv2 value. The changed flags drop only after a
 * successful rewrite.
 */
#include "TQEXIF.h"

#include "TQMetadataFile.h"
#include "TQExifTagTable.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFile.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

using Ifd = CTQExifTagTable::Ifd;

// The group of a known field's first entry with the tag.
const char* GroupOfTag(uint32_t tag) {
    for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All())
        if (entry.tag == tag)
            return CTQExifTagTable::GroupOf(entry.ifd);
    // Null marks a tag the table lacks. Writes leaves such a field out, so the key built in
    // StoreFile gets a real group.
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
            // The rational types are read from text of the form numerator/denominator, so 0.5 goes
            // in as 1/2.
            if (type == Exiv2::unsignedRational || type == Exiv2::signedRational) {
                const Exiv2::Rational r = Exiv2::floatToRationalCast(float(number));
                value->read(std::to_string(r.first) + '/' + std::to_string(r.second));
            } else {
                // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
                value->read(std::to_string(std::llround(number)));
            }
        }
        }
    }
    return value;
}

// The fields a store writes: the changed standard ones; maker-note fields are not written.
bool Writes(const CTQEXIF::SField& field) {
    return field.changed && !field.makerNote && GroupOfTag(field.tag) != nullptr;
}

} // namespace

CTQEXIF::EError CTQEXIF::StoreFile(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    // access() says yes to root; a read-only file is one without the owner's write bit.
    if (access(local.constData(), R_OK | W_OK) != 0 || CTQFile::IsFileReadOnly(path))
        return eCannotOpen;
    if (!CanWriteFormat(path))
        return eException;
    // Without a change the file is not rewritten: a rewrite can only lose what the writer
    // cannot encode again.
    if (std::none_of(m_fields.cbegin(), m_fields.cend(), Writes))
        return eOK;
    QStringList lost;
    try {
        const auto change = [this](Exiv2::Image& image) {
            Exiv2::ExifData& data = image.exifData();
            for (const SField& field : m_fields) {
                if (!Writes(field))
                    continue;
                const Exiv2::ExifKey key(uint16_t(field.tag), GroupOfTag(field.tag));
                // ExifData::add appends without looking for an equal key, so the old entry has to
                // go first or the tag would stand there twice. A field with no values stops after
                // the erase, which is how a field is deleted.
                const auto at = data.findKey(key);
                if (at != data.end())
                    data.erase(at);
                if (!field.values.isEmpty())
                    data.add(key, ValueOf(field).get());
            }
        };
        // eOpened alone does not mean the file was replaced: Rewrite also returns it when it
        // refused the result, and then lost is not empty.
        switch (CTQMetadataFile::Rewrite(path, change, lost)) {
        case CTQMetadataFile::eOpened: break;
        case CTQMetadataFile::eUnknownType:
        case CTQMetadataFile::eDamaged: return eException;
        default: return eCannotOpen;
        }
    } catch (const Exiv2::AnyError&) {
        return eException;
    } catch (const CTQException&) {
        return eCannotOpen;
    }
    // The file is unchanged here, and the fields keep their changed flags, so a later store tries
    // them again.
    if (!lost.isEmpty()) {
        if (m_log)
            m_log->AddError(QStringLiteral("EXIF not stored into %1: the file would lose %2")
                                .arg(path, lost.join(QStringLiteral(", "))),
                            __LINE__, u"TQEXIF");
        return eUnknownStructure;
    }
    for (SField& field : m_fields)
        field.changed = false;
    return eOK;
}
