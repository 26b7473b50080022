#include "TQEXIF.h"

#include "LocaleSwitcher.h"
#include "TQExifParsed.h"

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
    text.clear();
    const SField* field = Find(tag);
    if (!field || field->values.isEmpty())
        return false;
    if (!field->makerNote && IsDate(tag)) {
        text = field->GetValue().Text();
        return true;
    }
    if (field->gps && ReferenceOf(tag) != 0) {
        text = FormatGps(*field);
        return true;
    }
    const qsizetype at = field - m_fields.constData();
    const Exiv2::Exifdatum* datum =
        m_parsed && !field->changed && size_t(at) < m_parsed->sources.size()
            ? m_parsed->sources[size_t(at)]
            : nullptr;
    if (!datum) {
        text = field->GetValue().String();
        return true;
    }
    // Exiv2 translates its texts by the thread's message locale; the display texts are
    // the untranslated ones, whatever the environment says.
    const KSLocaleSwitcher cLocale;
    try {
        text = QString::fromStdString(datum->print(&m_parsed->data)).trimmed();
    } catch (const std::exception&) {
        text.clear();
        return false;
    }
    return true;
}
