/*
 * Loads a file's EXIF into the field list. Read picks the source and the decoder by the file's
 * format and fills an STQExifParsed; Fill then puts each usable datum into its known field or, for
 * a maker note, appends a new one. The field list and the parsed sources run in parallel, entry
 * for entry, so that a field can later be formatted from its datum. LoadFile turns exceptions into
 * result codes, and after any failure the object is back in its reset state.
 */
#include "TQEXIF.h"

#include "TQExifFileIo.h"
#include "TQExifParsed.h"
#include "TQExifTagTable.h"
#include "TQMetadataFile.h"
#include "TQMetadataFormats.h"

#include "ImgExiv2.h"
#include "ImgLoader.h"

#include <QFile>
#include <QFileInfo>
#include <unordered_map>

namespace {

// A field carries at most this many values; the rest of a longer array is dropped.
constexpr long kMaxValues = 4096;

// Oversized files share eCannotMap with read failures in ReadExiv2, so both ways of reading report
// the same codes.
CTQEXIF::EError OpenError(CTQExifFileIo::EOpen opened) {
    switch (opened) {
    case CTQExifFileIo::eOpened: return CTQEXIF::eOK;
    case CTQExifFileIo::eMissing: return CTQEXIF::eCannotOpen;
    case CTQExifFileIo::eEmpty: return CTQEXIF::eEmpty;
    case CTQExifFileIo::eTooLarge: return CTQEXIF::eCannotMap;
    }
    return CTQEXIF::eCannotOpen;
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// HEIF and AVIF EXIF comes through libheif: Exiv2 0.27 finds none in their files.
CTQEXIF::EError ReadHeif(const QString& path, STQExifParsed& parsed) {
    SImgFileFacts facts;
    // A container that cannot be read counts as a broken structure, whereas a readable one without
    // EXIF gives eNoExif. Exceptions from the decoding below reach LoadFile.
    if (CImgLoader::ReadFacts(path, SImgDecodeRequest(), facts) != EImgStatus::Ok)
        return CTQEXIF::eUnknownStructure;
    if (facts.exif.isEmpty())
        return CTQEXIF::eNoExif;
    parsed.data = CImgExiv2::DecodeExif(facts.exif);
    return CTQEXIF::eOK;
}

CTQEXIF::EError ReadExiv2(const QString& path, STQExifParsed& parsed) {
    Exiv2::Image::AutoPtr image;
    switch (CTQMetadataFile::Read(path, image)) {
    case CTQMetadataFile::eOpened: break;
    case CTQMetadataFile::eMissing: return CTQEXIF::eCannotOpen;
    case CTQMetadataFile::eEmpty: return CTQEXIF::eEmpty;
    case CTQMetadataFile::eTooLarge:
    case CTQMetadataFile::eReadFailed: return CTQEXIF::eCannotMap;
    case CTQMetadataFile::eUnknownType:
    case CTQMetadataFile::eDamaged: return CTQEXIF::eUnknownStructure;
    }
    // The image ends with this function, so its data is moved out into the object that outlives
    // it.
    parsed.data = std::move(image->exifData());
    return CTQEXIF::eOK;
}

} // namespace

CTQEXIF::EError CTQEXIF::Read(const QString& path, STQExifParsed& parsed) {
    QString source = path;
    const EImgFormatId id = CTQMetadataFormats::IdForPath(path);
    // A CRW file's EXIF is read from the THM file beside it; without one the load fails as if the
    // file could not be opened.
    if (id == EImgFormatId::CRW) {
        source = CTQMetadataFile::ThmBeside(path);
        if (source.isEmpty())
            return eCannotOpen;
    }
    if (id == EImgFormatId::HEIF || id == EImgFormatId::AVIF) {
        // The file's state decides the code first, as for every other type.
        CTQExifFileIo file(LocalPath(source));
        if (const EError error = OpenError(file.OpenFile()); error != eOK)
            return error;
        return ReadHeif(source, parsed);
    }
    return ReadExiv2(source, parsed);
}

// Resets first, so nothing from an earlier file survives. Data that parses but fills no field
// counts as eNoExif.
CTQEXIF::EError CTQEXIF::LoadFile(const QString& path) {
    Reset();
    auto parsed = std::make_shared<STQExifParsed>();
    EError result = eException;
    try {
        result = Read(path, *parsed);
        if (result == eOK && Fill(parsed) == 0)
            result = eNoExif;
    } catch (const Exiv2::AnyError&) {
        result = eUnknownStructure;
    } catch (const std::exception&) {
        result = eException;
    }
    // Fill may have written some fields before it threw, so the list is reset again.
    if (result != eOK)
        Reset();
    return result;
}

namespace {

using Ifd = CTQExifTagTable::Ifd;

// The IFD goes above the 16 bits of the tag, so equal tag numbers in different IFDs stay apart: an
// IFD of value 1 and tag 0x9003 give 0x19003.
uint32_t Key(Ifd ifd, uint16_t tag) {
    return uint32_t(ifd) << 16 | tag;
}

// Where each known field sits in the field list.
const std::unordered_map<uint32_t, qsizetype>& KnownIndex() {
    // These positions fit m_fields only because Reset lays the known fields out in table order.
    // Unlike FirstOfTag, this index tells the IFDs apart.
    static const auto index = [] {
        std::unordered_map<uint32_t, qsizetype> map;
        qsizetype i = 0;
        for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All())
            map.emplace(Key(entry.ifd, entry.tag), i++);
        return map;
    }();
    return index;
}

// Returns false and leaves ifd as it was for every other group, such as a thumbnail's or a maker
// note's.
bool IfdOfGroup(const std::string& group, Ifd& ifd) {
    for (const Ifd candidate : {Ifd::Main, Ifd::Exif, Ifd::Gps}) {
        if (group == CTQExifTagTable::GroupOf(candidate)) {
            ifd = candidate;
            return true;
        }
    }
    return false;
}

bool IsTextual(const Exiv2::Exifdatum& datum) {
    const uint16_t tag = datum.tag();
    // The group is checked because a maker note may use the same tag numbers for something else.
    const bool exifIfd = datum.groupName() == "Photo";
    // ExifVersion, FlashpixVersion and UserComment hold text in UNDEFINED bytes.
    return exifIfd && (tag == 0x9000 || tag == 0xA000 || tag == 0x9286);
}

CTQProperty TextValue(const std::string& text) {
    CTQProperty value;
    value.SetStringUTF8(text);
    return value;
}

// Text and byte data become a single value, and numeric arrays one value per element, up to
// kMaxValues.
QList<CTQProperty> ValuesOf(const Exiv2::Exifdatum& datum) {
    QList<CTQProperty> values;
    const Exiv2::Value& value = datum.value();
    if (IsTextual(datum)) {
        // comment() gives the text without the character code that precedes it in the stored
        // bytes.
        const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&value);
        values.append(TextValue(comment ? comment->comment() : value.toString()));
        return values;
    }
    switch (datum.typeId()) {
    case Exiv2::asciiString: {
        std::string text = value.toString();
        // The text ends at the first NUL, so padding and anything behind it are dropped: "A\0B"
        // becomes "A".
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        values.append(TextValue(text));
        return values;
    }
    case Exiv2::undefined:
    case Exiv2::comment:
    case Exiv2::directory: {
        std::vector<Exiv2::byte> bytes(size_t(value.size()));
        // An empty vector may have no buffer to copy into; the result is then a blob of size 0.
        if (!bytes.empty())
            value.copy(bytes.data(), Exiv2::littleEndian);
        CTQProperty blob;
        blob.SetBlob(bytes.data(), uint32_t(bytes.size()));
        values.append(blob);
        return values;
    }
    default: break;
    }
    const long count = std::min(value.count(), kMaxValues);
    const Exiv2::TypeId type = datum.typeId();
    values.reserve(count);
    for (long i = 0; i < count; ++i) {
        CTQProperty one;
        if (type == Exiv2::unsignedByte || type == Exiv2::unsignedShort ||
            type == Exiv2::unsignedLong || type == Exiv2::tiffIfd) {
            // The cast restores large values where long has 32 bits: 4294967295 comes back from
            // toLong as -1 and becomes 4294967295 again.
            one.SetInt(uint32_t(value.toLong(i)));
        } else if (type == Exiv2::signedByte || type == Exiv2::signedShort ||
                   type == Exiv2::signedLong) {
            one.SetInt(int32_t(value.toLong(i)));
        } else if (type == Exiv2::unsignedRational) {
            // toRational gives signed parts, which turns 4294967295/1 into -1.
            const auto* rationals = dynamic_cast<const Exiv2::URationalValue*>(&value);
            const Exiv2::URational r = rationals ? rationals->value_[size_t(i)] : Exiv2::URational(0, 0);
            if (r.second != 0)
                one.SetDouble(double(r.first) / double(r.second));
        } else if (type == Exiv2::signedRational) {
            const Exiv2::Rational r = value.toRational(i);
            if (r.second != 0)
                one.SetDouble(double(r.first) / double(r.second));
        } else {
            one.SetDouble(double(value.toFloat(i)));
        }
        // A rational with denominator 0 is appended too, as an unset value, so that element i
        // stays at position i. FormatGps reads its three parts by position.
        values.append(one);
    }
    return values;
}

// Exiv2's type ids 1 to 13 are the TIFF type numbers. Its own types, such as comment, have ids
// beyond that range and keep the type passed in as known.
uint16_t TiffType(const Exiv2::Exifdatum& datum, uint16_t known) {
    const int type = datum.typeId();
    return type >= 1 && type <= 13 ? uint16_t(type) : known;
}

} // namespace

// Expects m_fields as Reset leaves it, with the known fields only. Returns the number of fields
// filled, and LoadFile takes 0 as no EXIF.
qsizetype CTQEXIF::Fill(std::shared_ptr<STQExifParsed> parsed) {
    qsizetype filled = 0;
    const auto& index = KnownIndex();
    // One slot for each known field, null until a datum fills it. GetFormattedFieldAt uses a
    // field's own value where the slot is null.
    parsed->sources.assign(size_t(m_fields.size()), nullptr);
    static const QSet<QString> knownNames = [] {
        QSet<QString> names;
        for (const CTQExifTagTable::SEntry& entry : CTQExifTagTable::All())
            names.insert(QString::fromUtf16(entry.name));
        return names;
    }();
    QSet<QString> makerNames;
    for (const Exiv2::Exifdatum& datum : parsed->data) {
        // Exiv2 keeps an entry whose values lie outside the file, without them.
        if (datum.count() == 0)
            continue;
        const std::string group = datum.groupName();
        Ifd ifd = Ifd::Main;
        if (IfdOfGroup(group, ifd)) {
            const auto at = index.find(Key(ifd, datum.tag()));
            // Tags that the table does not know are skipped, and of several entries for one field
            // the first wins, since its source is already set.
            if (at == index.end() || parsed->sources[size_t(at->second)])
                continue;
            SField& field = m_fields[at->second];
            field.values = ValuesOf(datum);
            field.type = TiffType(datum, field.type);
            field.present = true;
            // The address stays valid because parsed owns the data and the list is not altered
            // after this; handing on the shared pointer does not move the data.
            parsed->sources[size_t(at->second)] = &datum;
            ++filled;
        } else if (Exiv2::ExifTags::isMakerGroup(group)) {
            SField field;
            field.tag = datum.tag();
            field.type = TiffType(datum, SField::ClearedType);
            field.name = QString::fromStdString(datum.tagLabel());
            if (field.name.isEmpty())
                field.name = QString::fromStdString(datum.tagName());
            // Names have to differ from the known fields and from earlier maker notes: a second
            // "Quality" from a group G becomes "Quality (G)".
            if (knownNames.contains(field.name) || makerNames.contains(field.name))
                field.name += QStringLiteral(" (") + QString::fromStdString(group) + u')';
            makerNames.insert(field.name);
            field.values = ValuesOf(datum);
            field.present = true;
            field.makerNote = true;
            m_fields.append(field);
            // Must follow each append to m_fields, or all later fields would be matched with the
            // wrong datum.
            parsed->sources.push_back(&datum);
            ++filled;
        }
    }
    // Set last, so an exception in the loop leaves m_parsed empty. From here on the object keeps
    // alive the data that the sources point into.
    m_parsed = std::move(parsed);
    return filled;
}
