/*
 * Turns the EXIF and XMP data of an image into one capture date, given as an OLE date number with
 * 0.0 for none. The EXIF fields for taking and digitizing come first, then the XMP properties, and
 * the general EXIF date last. Each source goes through a strict text parser of its own, and both
 * parsers end in the same calendar check. A text that fails counts as missing, so the search moves
 * on to the next source.
 */
#include "TQImgCaptureDate.h"

#include "ImgExifBlock.h"
#include "OleDateTime.h"

#include <QXmlStreamReader>
#include <array>

namespace {

constexpr SImgExifField kDateTimeOriginal{EImgExifIfd::Exif, 0x9003};
constexpr SImgExifField kDateTimeDigitized{EImgExifIfd::Exif, 0x9004};
constexpr SImgExifField kDateTime{EImgExifIfd::Main, 0x0132};

// The XMP properties in the order they are preferred.
struct SXmpName {
    QStringView ns;
    QStringView name;
};
constexpr std::array<SXmpName, 3> kXmpDates = {{
    {u"http://ns.adobe.com/exif/1.0/", u"DateTimeOriginal"},
    {u"http://ns.adobe.com/xap/1.0/", u"CreateDate"},
    {u"http://ns.adobe.com/photoshop/1.0/", u"DateCreated"},
}};

// Compares the namespace and the local name, so the prefix a file chose does not matter. The index
// doubles as the rank in the order of preference.
int XmpIndex(QStringView ns, QStringView name) {
    for (size_t i = 0; i < kXmpDates.size(); ++i)
        if (kXmpDates[i].ns == ns && kXmpDates[i].name == name)
            return int(i);
    return -1;
}

// Digits at [at, at + count) as a number; -1 when one of them is not a digit.
int Digits(QStringView text, qsizetype at, qsizetype count) {
    // Lets the callers ask past the end of a short text: two digits at 5 in "2021-5" would need
    // seven characters and give -1.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        // isDigit() also accepts the decimal digits of other scripts, which the subtraction below
        // would turn into wrong numbers; the second test keeps 0 to 9 alone.
        if (!text[i].isDigit() || text[i].unicode() > u'9')
            return -1;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

bool At(QStringView text, qsizetype at, char16_t c) { return at < text.size() && text[at] == c; }

double Valid(int year, int month, int day, int hour, int minute, int second) {
    // A date of zeros such as "0000:00:00 00:00:00" ends here as no date.
    if (year < 1 || month < 1 || day < 1)
        return 0.0;
    COleDateTime date;
    date.SetDateTime(year, month, day, hour, minute, second);
    return date.GetStatus() == COleDateTime::valid ? double(date) : 0.0;
}

double ExifField(const CImgExifBlock& block, SImgExifField field) {
    QString text;
    return block.Text(field, text) ? CTQImgCaptureDate::FromExifText(text) : 0.0;
}

} // namespace

double CTQImgCaptureDate::FromExifText(QStringView text) {
    text = text.trimmed();
    // The form is fixed at 19 characters, as in "2021:05:03 14:30:00". With the length checked,
    // the digit reads below stay inside the text.
    if (text.size() != 19 || !At(text, 4, u':') || !At(text, 7, u':') || !At(text, 10, u' ') ||
        !At(text, 13, u':') || !At(text, 16, u':'))
        return 0.0;
    const int parts[] = {Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2),
                         Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
    for (const int part : parts)
        if (part < 0)
            return 0.0;
    return Valid(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

double CTQImgCaptureDate::FromXmpText(QStringView text) {
    text = text.trimmed();
    const int year = Digits(text, 0, 4);
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (year < 0)
        return 0.0;
    // `at` moves past each part that is present, and missing parts keep their start values.
    // "2021-05" ends with `at` at 7, the length of the text, and gives midnight of 1 May 2021.
    qsizetype at = 4;
    if (At(text, at, u'-')) {
        month = Digits(text, at + 1, 2);
        at += 3;
        if (At(text, at, u'-')) {
            day = Digits(text, at + 1, 2);
            at += 3;
        }
    }
    if (At(text, at, u'T')) {
        hour = Digits(text, at + 1, 2);
        // An hour without minutes is refused through the -1.
        minute = At(text, at + 3, u':') ? Digits(text, at + 4, 2) : -1;
        at += 6;
        if (At(text, at, u':')) {
            second = Digits(text, at + 1, 2);
            at += 3;
        }
        // Fractions of a second and the zone (Z, +hh:mm, -hh:mm) follow; the clock time stays.
        if (At(text, at, u'.'))
            while (at < text.size() && (text[at] == u'.' || text[at].isDigit()))
                ++at;
        // In "2021-05-03T14:30:15.25+02:00" `at` stands on the plus sign, at 22. What follows the
        // sign is not read, and the result is 14:30:15.
        if (at < text.size() && !At(text, at, u'Z') && !At(text, at, u'+') && !At(text, at, u'-'))
            return 0.0;
    } else if (at != text.size()) {
        return 0.0;
    }
    if (month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return 0.0;
    return Valid(year, month, day, hour, minute, second);
}

double CTQImgCaptureDate::FromXmp(const QByteArray& xmp) {
    // 0.0 marks a property not yet found. The first usable value wins, and an unusable one leaves
    // the place open for a later occurrence.
    std::array<double, kXmpDates.size()> found{};
    QXmlStreamReader reader(xmp);
    // Broken XML ends the loop but keeps the dates read before the error.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::Invalid) {
        if (!reader.isStartElement())
            continue;
        // Simple properties stand as attributes of a description or as elements of their own.
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            if (const int i = XmpIndex(attribute.namespaceUri(), attribute.name()); i >= 0 && found[size_t(i)] == 0.0)
                found[size_t(i)] = FromXmpText(attribute.value());
        // Has to follow the attributes, because reading the text moves the reader on to the end of
        // the element.
        if (const int i = XmpIndex(reader.namespaceUri(), reader.name()); i >= 0 && found[size_t(i)] == 0.0)
            found[size_t(i)] = FromXmpText(reader.readElementText(QXmlStreamReader::SkipChildElements));
    }
    // Goes by rank, not by the order in the document.
    for (const double date : found)
        if (date != 0.0)
            return date;
    return 0.0;
}

double CTQImgCaptureDate::Of(const QByteArray& exif, const QByteArray& xmp) {
    const CImgExifBlock block(exif);
    for (const SImgExifField field : {kDateTimeOriginal, kDateTimeDigitized})
        if (const double date = ExifField(block, field); date != 0.0)
            return date;
    if (!xmp.isEmpty())
        if (const double date = FromXmp(xmp); date != 0.0)
            return date;
    // In EXIF this field tells when the file was last changed, so it counts only when nothing else
    // gave a date.
    return ExifField(block, kDateTime);
}
