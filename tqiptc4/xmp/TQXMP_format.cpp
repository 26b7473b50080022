#include "TQXMP.h"

#include "TQExiv2.h"

#include <QHash>
#include <QRegularExpression>
#include <utility>
#include <charconv>
#include <cmath>
#include <sstream>

// Display texts of values. Nothing here depends on the user's locale: the full-text index
// searches, groups, sorts and cuts substrings by these texts.

namespace {

constexpr QStringView kExif = u"http://ns.adobe.com/exif/1.0/";
constexpr QStringView kThumbnails = u"http://ns.adobe.com/xap/1.0/g/img/";

// Views into the caller's texts.
struct SProperty {
    QStringView uri;
    QStringView localName;
};

// The namespace URI and the local name of the top-level property, from a URI and a
// toolkit path, or from an index tag alone ("<URI><prefix>:<name>...").
SProperty Split(const QString& schema, const QString& path) {
    QStringView uri = schema;
    QStringView rest = path;
    if (uri.isEmpty()) {
        static const QRegularExpression start(QStringLiteral("[/#]([A-Za-z_][\\w.-]*:)"));
        const QRegularExpressionMatch match = start.match(path);
        if (!match.hasMatch())
            return {};
        uri = QStringView(path).left(match.capturedStart(1));
        rest = QStringView(path).mid(match.capturedStart(1));
    }
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'[')
        ++end;
    const QStringView step = rest.left(end);
    return {uri, step.mid(step.indexOf(u':') + 1)};
}

// Digits with an optional sign from at; the position after them, or -1 without digits.
qsizetype Integer(QStringView text, qsizetype at, double& value) {
    const bool negative = at < text.size() && text[at] == u'-';
    qsizetype end = negative ? at + 1 : at;
    value = 0;
    const qsizetype first = end;
    for (; end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80; ++end)
        value = value * 10 + (text[end].unicode() - u'0');
    if (negative)
        value = -value;
    return end == first ? -1 : end;
}

bool IsInteger(const QString& value) {
    double number = 0;
    return value.size() <= 10 && Integer(value, 0, number) == value.size();
}

bool Rational(const QString& value, double& result) {
    double numerator = 0;
    double denominator = 0;
    const qsizetype slash = Integer(value, 0, numerator);
    if (slash < 0 || slash >= value.size() || value[slash] != u'/' ||
        Integer(value, slash + 1, denominator) != value.size() || denominator == 0)
        return false;
    result = numerator / denominator;
    return std::isfinite(result);
}

QString Decimal(double value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return ec == std::errc() ? QString::fromLatin1(text, end - text) : QString();
}

QString Aperture(double fNumber) {
    return QString::asprintf("F %0.1f", fNumber);
}

// An XMP date with a time, without its fraction and zone.
bool DateTime(const QString& value, QString& result) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2})(:\\d{2})?(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return false;
    const QString seconds = match.captured(3);
    result = match.captured(1) + u' ' + match.captured(2) + (seconds.isEmpty() ? u":00"_qs : seconds);
    return true;
}

bool IsDateProperty(QStringView localName) {
    return localName.contains(u"Date", Qt::CaseInsensitive) || localName == u"GPSTimeStamp";
}

bool IsBinary(const SProperty& property, const QString& value) {
    if (property.uri == kThumbnails && property.localName == u"image")
        return true;
    for (const QChar c : value)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return true;
    return false;
}

// Exiv2's prefixes of the schemas whose enumerations it can name.
const char* Exiv2Prefix(QStringView uri) {
    static const std::pair<QStringView, const char*> schemas[] = {
        {u"http://ns.adobe.com/exif/1.0/", "exif"},
        {u"http://ns.adobe.com/tiff/1.0/", "tiff"},
        {u"http://ns.adobe.com/exif/1.0/aux/", "aux"},
        {u"http://cipa.jp/exif/1.0/", "exifEX"},
    };
    for (const auto& [schema, prefix] : schemas)
        if (uri == schema)
            return prefix;
    return nullptr;
}

// Exiv2's reading of an enumeration's number, in English; empty when it has none.
QString PrintedByExiv2(const char* prefix, const SProperty& property, const QString& value) {
    try {
        const Exiv2::XmpTextValue text(value.toStdString());
        std::ostringstream out;
        out.imbue(std::locale::classic());
        Exiv2::XmpProperties::printProperty(
            out, std::string("Xmp.") + prefix + '.' + property.localName.toString().toStdString(), text);
        const QString printed = QString::fromStdString(out.str());
        // Exiv2 puts numbers it has no name for in brackets.
        return printed.startsWith(u'(') ? QString() : printed;
    } catch (const Exiv2::AnyError&) {
        return {};
    }
}

// Enumerations have few values, met again in every file: each thread keeps Exiv2's texts
// of the ones it has met (a bounded number, for numbers that are no enumeration).
QString Enumeration(const SProperty& property, const QString& value) {
    const char* prefix = Exiv2Prefix(property.uri);
    if (!prefix || !IsInteger(value))
        return {};
    thread_local QHash<QString, QString> known;
    QString key;
    key.reserve(property.uri.size() + property.localName.size() + value.size() + 1);
    key.append(property.uri).append(property.localName).append(u'=').append(value);
    if (const auto at = known.constFind(key); at != known.cend())
        return *at;
    if (known.size() > 4096)
        known.clear();
    return *known.insert(key, PrintedByExiv2(prefix, property, value));
}

QString Formatted(const SProperty& property, const QString& value) {
    if (IsBinary(property, value))
        return QStringLiteral("(binary data)");
    double number = 0;
    if (property.uri == kExif) {
        const bool rational = Rational(value, number);
        if (property.localName == u"FNumber" && (rational || (number = value.toDouble()) > 0))
            return Aperture(number);
        if ((property.localName == u"ApertureValue" || property.localName == u"MaxApertureValue") &&
            rational)
            return Aperture(std::pow(2.0, number / 2));
    }
    QString text;
    if (IsDateProperty(property.localName) && DateTime(value, text))
        return text;
    if (text = Enumeration(property, value); !text.isEmpty() && text != value)
        return text;
    if (Rational(value, number))
        return Decimal(number);
    return value;
}

} // namespace

QString CTQXMP::GetFormattedValue(const QString& schema, const QString& path, const QString& value,
                                  bool format) {
    if (!format || value.isEmpty())
        return value;
    const SProperty property = Split(schema, path);
    if (property.localName.isEmpty())
        return value;
    return Formatted(property, value);
}
