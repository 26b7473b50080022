#include "TQXMP.h"

#include "TQExiv2.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <sstream>

// Display texts of values. Nothing here depends on the user's locale: the full-text index
// searches, groups, sorts and cuts substrings by these texts.

namespace {

constexpr QStringView kExif = u"http://ns.adobe.com/exif/1.0/";
constexpr QStringView kThumbnails = u"http://ns.adobe.com/xap/1.0/g/img/";

struct SProperty {
    QString uri;
    QString localName;
};

// The namespace URI and the local name of the top-level property, from a URI and a
// toolkit path, or from an index tag alone ("<URI><prefix>:<name>...").
SProperty Split(const QString& schema, const QString& path) {
    QString uri = schema;
    QStringView rest = path;
    if (uri.isEmpty()) {
        static const QRegularExpression start(QStringLiteral("[/#]([A-Za-z_][\\w.-]*:)"));
        const QRegularExpressionMatch match = start.match(path);
        if (!match.hasMatch())
            return {};
        uri = path.left(match.capturedStart(1));
        rest = QStringView(path).mid(match.capturedStart(1));
    }
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'[')
        ++end;
    const QStringView step = rest.left(end);
    return {uri, step.mid(step.indexOf(u':') + 1).toString()};
}

bool Rational(const QString& value, double& result) {
    static const QRegularExpression form(QStringLiteral("^(-?\\d+)/(-?\\d+)$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return false;
    const double denominator = match.captured(2).toDouble();
    if (denominator == 0)
        return false;
    result = match.captured(1).toDouble() / denominator;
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

bool IsDateProperty(const QString& localName) {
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

// Exiv2's reading of an enumeration's number, in English; empty when it has none.
QString Enumeration(const SProperty& property, const QString& value) {
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,9}$"));
    if (!integer.match(value).hasMatch())
        return {};
    const std::string prefix = Exiv2::XmpProperties::prefix(property.uri.toStdString());
    if (prefix.empty())
        return {};
    try {
        const Exiv2::XmpTextValue text(value.toStdString());
        std::ostringstream out;
        out.imbue(std::locale::classic());
        Exiv2::XmpProperties::printProperty(out, "Xmp." + prefix + '.' + property.localName.toStdString(),
                                            text);
        const QString printed = QString::fromStdString(out.str());
        // Exiv2 puts numbers it has no name for in brackets.
        return printed.startsWith(u'(') ? QString() : printed;
    } catch (const Exiv2::AnyError&) {
        return {};
    }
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
