#include "TQEXIF.h"

#include "LocaleSwitcher.h"
#include "TQExifParsed.h"

#include <charconv>
#include <cmath>

namespace {

bool IsDate(uint32_t tag) {
    return tag == 306 || tag == 36867 || tag == 36868;
}

// The GPS coordinates and the tags of their reference letters.
uint32_t ReferenceOf(uint32_t tag) {
    switch (tag) {
    case 2: return 1;
    case 4: return 3;
    case 20: return 19;
    case 22: return 21;
    default: return 0;
    }
}

// Whole numbers without decimals; a fractional degree or minute keeps what it has.
QString Number(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 0);
    return QString::number(value, 'g', 8);
}

// The print function Exiv2 gives a tag without one of its own: the value's bytes as
// numbers. Every tag list ends with the entry of the unknown tags, which has it.
Exiv2::PrintFct PlainPrint() {
    static const Exiv2::PrintFct plain = [] {
        const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList("Image");
        while (info && info->tag_ != 0xffff)
            ++info;
        return info ? info->printFct_ : nullptr;
    }();
    return plain;
}

// Byte arrays of this many values and more are written here: through Exiv2's stream a
// maker note of a few kilobytes costs more than the rest of the file's fields together.
constexpr long kLongBytes = 64;

// Whether Exiv2 prints the datum's bytes with the plain print function: a byte array whose
// tag, in the tag list of its group, has that function and is not a comment.
bool PrintsAsBytes(const Exiv2::Exifdatum& datum) {
    const Exiv2::TypeId type = datum.typeId();
    if (type != Exiv2::undefined && type != Exiv2::unsignedByte && type != Exiv2::signedByte)
        return false;
    if (datum.count() < kLongBytes || !dynamic_cast<const Exiv2::DataValue*>(&datum.value()))
        return false;
    const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList(datum.groupName());
    if (!info)
        return false;
    while (info->tag_ != 0xffff && info->tag_ != datum.tag())
        ++info;
    return PlainPrint() && info->printFct_ == PlainPrint() && info->typeId_ != Exiv2::comment;
}

// The bytes as Exiv2's byte value writes them: decimal numbers, one space between.
QString ByteText(const Exiv2::Value& value) {
    std::vector<Exiv2::byte> bytes(size_t(value.size()));
    value.copy(bytes.data(), Exiv2::littleEndian);
    std::string text(bytes.size() * 4, ' ');
    char* at = text.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            *at++ = ' ';
        at = std::to_chars(at, text.data() + text.size(), int(bytes[i])).ptr;
    }
    text.resize(size_t(at - text.data()));
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

QString CTQEXIF::FormatGps(const SField& field) const {
    const auto valueAt = [&](qsizetype i) {
        return i < field.values.size() ? field.values[i].Double() : 0.0;
    };
    QString text = QStringLiteral("%1\u00b0 %2' %3\"")
                       .arg(Number(valueAt(0)), Number(valueAt(1)),
                            QString::number(valueAt(2), 'f', 2));
    const SField* reference = Find(ReferenceOf(field.tag));
    if (reference && reference->present && !reference->GetValue().Text().isEmpty())
        text += u' ' + reference->GetValue().Text().trimmed();
    return text;
}

bool CTQEXIF::GetFormattedField(uint32_t tag, QString& text) const {
    const SField* field = Find(tag);
    return GetFormattedFieldAt(field ? field - m_fields.constData() : -1, text);
}

bool CTQEXIF::GetFormattedFieldAt(qsizetype index, QString& text) const {
    text.clear();
    if (index < 0 || index >= m_fields.size())
        return false;
    const SField* field = &m_fields[index];
    const uint32_t tag = field->tag;
    if (field->values.isEmpty())
        return false;
    if (!field->makerNote && IsDate(tag)) {
        text = field->GetValue().Text();
        return true;
    }
    if (field->gps && ReferenceOf(tag) != 0) {
        text = FormatGps(*field);
        return true;
    }
    const Exiv2::Exifdatum* datum =
        m_parsed && !field->changed && size_t(index) < m_parsed->sources.size()
            ? m_parsed->sources[size_t(index)]
            : nullptr;
    if (!datum) {
        text = field->GetValue().String();
        return true;
    }
    try {
        if (PrintsAsBytes(*datum)) {
            text = ByteText(datum->value());
            return true;
        }
        // Exiv2 translates its texts by the thread's message locale; the display texts
        // are the untranslated ones, whatever the environment says.
        const KSLocaleSwitcher cLocale;
        text = QString::fromStdString(datum->print(&m_parsed->data)).trimmed();
    } catch (const std::exception&) {
        text.clear();
        return false;
    }
    return true;
}
