#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>

// Converts between UTF-16 (the system's text), UTF-8 (the text inside database files and
// XMP) and 8-bit ANSI text, and parses numbers from text in the user's locale.
//
// Every conversion reads its input up to the first zero character, also for strings that
// carry a length, and returns its result without a terminator.
class KSCharConvert {
public:
    KSCharConvert() = default;
    KSCharConvert(const KSCharConvert&) = default;
    KSCharConvert& operator=(const KSCharConvert&) = default;
    virtual ~KSCharConvert();

    // UTF-16 to UTF-8.
    static std::string ToUTF8(QStringView text);
    // 8-bit text in the ANSI code page to UTF-8.
    static std::string ToUTF8(const char* ansi);
    static std::string ToUTF8(const std::string& ansi);
    static std::string ToUTF8(const QByteArray& ansi);

    // UTF-16 to 8-bit text in the ANSI code page (characters it lacks become "?").
    static std::string ToAnsi(QStringView text);

    // UTF-8 to UTF-16.
    static QString UTF8ToUnicode(const char* utf8);
    static QString UTF8ToUnicode(const std::string& utf8);
    static void UTF8ToUnicode(const char* utf8, QString& out);
    static void UTF8ToUnicode(const std::string& utf8, QString& out);

    // The C run time's text-to-double rule under the user's locale: leading white space,
    // an optional sign, digits with the locale's decimal separator, an optional exponent;
    // parsing stops at the first character that does not fit and gives 0 when nothing
    // does. No hexadecimal, infinity or NaN forms. The process locale is never touched.
    static double StringToFloat(QStringView text);
    // The same for a decimal integer, saturated at the limits of 32 bits.
    static int32_t StringToLong(QStringView text);

    // The user's locale for parsing and formatting numbers and dates: the system locale
    // unless one was set (tests pin en-US or de-DE). Safe to call from any thread.
    static QLocale UserLocale();
    static void SetUserLocale(const QLocale& locale);
    // The user's locale's decimal separator, kept beside the locale for the parsers.
    static QString UserDecimalSeparator();
};
