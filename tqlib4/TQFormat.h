#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// One argument of a printf-style format, as the formatter reads it: an integer (its bits
// and its byte size), a double, wide text (UTF-16), narrow text (bytes in the ANSI code
// page) or a pointer. Text arguments only refer to the caller's text: a TQFormatArg lives
// no longer than the call it is built for.
class TQFormatArg {
public:
    enum class Kind : uint8_t { None, Signed, Unsigned, Double, WideText, NarrowText, Pointer };

    TQFormatArg() = default;

    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) TQFormatArg(T value) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        const auto v = static_cast<U>(value);
        if constexpr (std::is_signed_v<U>) {
            m_kind = Kind::Signed;
            m_bits = static_cast<uint64_t>(static_cast<int64_t>(v));
        } else {
            m_kind = Kind::Unsigned;
            m_bits = static_cast<uint64_t>(v);
        }
        m_size = sizeof(U);
    }
    TQFormatArg(QChar c) : TQFormatArg(c.unicode()) {}
    TQFormatArg(double value) : m_kind(Kind::Double), m_size(8) {
        std::memcpy(&m_bits, &value, sizeof value);
    }
    TQFormatArg(float value) : TQFormatArg(static_cast<double>(value)) {}

    // Wide text. A null pointer prints as "(null)", a null QString as empty text.
    TQFormatArg(const QString& text) : TQFormatArg(QStringView(text)) {}
    TQFormatArg(QStringView text)
        : m_kind(Kind::WideText), m_text(text.utf16() ? text.utf16() : u""), m_length(text.size()) {
    }
    TQFormatArg(const std::u16string& text) : TQFormatArg(QStringView(text)) {}
    TQFormatArg(const char16_t* text)
        : m_kind(Kind::WideText), m_text(text),
          m_length(text ? static_cast<qsizetype>(std::char_traits<char16_t>::length(text)) : 0) {}

    // Narrow text in the ANSI code page. A null pointer prints as "(null)".
    TQFormatArg(const char* text)
        : m_kind(Kind::NarrowText), m_text(text),
          m_length(text ? static_cast<qsizetype>(std::strlen(text)) : 0) {}
    TQFormatArg(const QByteArray& text)
        : m_kind(Kind::NarrowText), m_text(text.constData()), m_length(text.size()) {}
    TQFormatArg(const std::string& text)
        : m_kind(Kind::NarrowText), m_text(text.data()),
          m_length(static_cast<qsizetype>(text.size())) {}
    TQFormatArg(std::string_view text)
        : m_kind(Kind::NarrowText), m_text(text.data() ? text.data() : ""),
          m_length(static_cast<qsizetype>(text.size())) {}

    // Any other pointer prints its address with %p (and its bits with the integer
    // conversions).
    TQFormatArg(const void* pointer)
        : m_kind(Kind::Pointer), m_size(sizeof(void*)),
          m_bits(reinterpret_cast<uintptr_t>(pointer)) {}
    TQFormatArg(std::nullptr_t) : TQFormatArg(static_cast<const void*>(nullptr)) {}
    // wchar_t is 32 bits here and never the system's text: refuse it at compile time.
    TQFormatArg(const wchar_t*) = delete;

    Kind kind() const { return m_kind; }
    // Byte size of an integer or pointer argument (8 for a double).
    int size() const { return m_size; }
    // The argument's bits: an integer sign- or zero-extended to 64 bits, a double's bit
    // pattern, a pointer's address.
    uint64_t bits() const { return m_bits; }
    double toDouble() const;
    // Text arguments: the characters (wide) or bytes (narrow); null for a null pointer.
    const char16_t* wideText() const { return static_cast<const char16_t*>(m_text); }
    const char* narrowText() const { return static_cast<const char*>(m_text); }
    qsizetype textLength() const { return m_length; }

private:
    Kind m_kind = Kind::None;
    uint8_t m_size = 0;
    uint64_t m_bits = 0;
    const void* m_text = nullptr;
    qsizetype m_length = 0;
};

// Formats like the Windows C run time's wide printf:
// - %s %ls %ws: wide text; %S %hs: narrow text converted from the ANSI code page
//   (a text argument of the other width is converted too). %c/%lc/%wc a UTF-16 unit,
//   %C/%hc a narrow character.
// - %d %i %u %x %X %o with no size, with l, and with I32 are 32-bit: the low 4 bytes of the
//   argument; h is 16-bit, hh 8-bit; ll, I64, j and (this being a 64-bit program) I, z
//   and t are 64-bit.
// - %e %E %f %F %g %G %a %A take a double; an 8-byte integer argument is read as the double
//   with the same bits (a value handed over as raw 8 bytes), a narrower one by value.
//   The decimal point is always '.', whatever the C locale.
// - %p: the address as 16 upper-case hexadecimal digits.
// - Flags - + 0 space #, width and precision, both also from an argument with '*' (a
//   negative width left-justifies, a negative precision counts as none). '0' also pads
//   text with zeros, as the Windows run time does. Widths and precisions above 65536 are
//   cut to 65536, so that a stored format cannot ask for gigabytes.
// - A zero character (%c of 0) prints nothing. Infinities and NaNs print as the C library
//   writes them ("inf", "nan", "-nan").
// - %% is a percent sign; %n writes nothing and prints nothing. A conversion without an
//   argument left prints as 0 or as empty text. An unknown conversion is copied as it
//   stands.
QString TQFormatArgs(QStringView format, std::span<const TQFormatArg> args);

template <class... A> QString TQFormat(QStringView format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return TQFormatArgs(format, {});
    } else {
        const TQFormatArg list[] = {TQFormatArg(args)...};
        return TQFormatArgs(format, list);
    }
}

// True when a format the user typed is safe to apply to one number: it holds exactly one
// conversion, of the kinds d i u x X o e E f F g G a A, with any flags, a width and a
// precision written as digits (no '*') and a size modifier (h hh l ll L I I32 I64 j z t),
// and otherwise only literal text and %%. Text, character, pointer and %n conversions are
// refused, as is a lone '%' at the end.
bool TQFormatIsSingleNumeric(QStringView format);
