#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Conversions between UTF-16 and 8-bit text: the ANSI code page (Windows-1252 unless set
// otherwise), any other Windows code page by number, and UTF-8. Every function is
// thread-safe; the ANSI code page is one process-wide setting.
//
// Windows-1252 has a table of its own: bytes 0x80-0x9F give the Windows characters
// (0x80 is U+20AC) and the five undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D give the
// C1 control of the same number, both ways, as Windows converts them. Other code pages go
// through iconv. Decoding never fails on bad input: a byte that starts no character gives
// U+FFFD. Encoding turns a character the code page cannot hold into its default
// character '?' (no best-fit substitutes).
class TQCodePage {
public:
    static constexpr int Windows1252 = 1252;
    static constexpr int Utf8 = 65001;

    // false (and nothing changes) for a code page that cannot be converted.
    static bool SetAnsiCodePage(int codePage);
    static int AnsiCodePage();
    static bool IsSupported(int codePage);

    // A negative length means up to the first zero byte. A null data pointer gives an
    // empty text.
    static QString AnsiToUtf16(const char* data, qsizetype length);
    // usedDefault, when given, is set to whether a character became the default character.
    static QByteArray Utf16ToAnsi(QStringView text, bool* usedDefault = nullptr);

    // As above with the code page given. For an unsupported code page the result is empty
    // and ok (when given) is set to false; otherwise ok is set to true.
    static QString ToUtf16(int codePage, const char* data, qsizetype length, bool* ok = nullptr);
    static QByteArray FromUtf16(int codePage, QStringView text, bool* usedDefault = nullptr,
                                bool* ok = nullptr);

    // UTF-8 decoding replaces each invalid sequence with U+FFFD. UTF-8 encoding writes a
    // lone surrogate (one without its partner) as '?' (0x3F), which is what Qt does.
    static QString Utf8ToUtf16(const char* data, qsizetype length);
    static QByteArray Utf16ToUtf8(QStringView text);
};
