#include "TQFormat.h"

#include "TQCodePage.h"

#include <bit>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace {

// Widths and precisions are cut to this, so that a stored format cannot ask for gigabytes.
constexpr int kMaxField = 65536;

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    bool widthStar = false;
    bool precisionStar = false;
    int width = 0;
    int precision = -1;
    int intBytes = 4;
    bool wideSize = false;
    char16_t conv = 0;
};

int ParseDigits(QStringView f, qsizetype& i) {
    int value = 0;
    while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
        value = std::min(kMaxField, value * 10 + (f[i].unicode() - u'0'));
        ++i;
    }
    return value;
}

void ParseFlags(QStringView f, qsizetype& i, Spec& s) {
    for (; i < f.size(); ++i) {
        switch (f[i].unicode()) {
        case u'-':
            s.left = true;
            break;
        case u'+':
            s.plus = true;
            break;
        case u' ':
            s.space = true;
            break;
        case u'0':
            s.zero = true;
            break;
        case u'#':
            s.alt = true;
            break;
        default:
            return;
        }
    }
}

bool At(QStringView f, qsizetype i, char16_t c) {
    return i < f.size() && f[i] == c;
}

// Size modifiers set how many bytes an integer conversion reads and whether a character
// is narrow or wide; text arguments carry their own width.
void ParseSize(QStringView f, qsizetype& i, Spec& s) {
    if (i >= f.size()) {
        return;
    }
    switch (f[i].unicode()) {
    case u'h':
        s.intBytes = At(f, i + 1, u'h') ? 1 : 2;
        i += s.intBytes == 1 ? 2 : 1;
        return;
    case u'l':
        s.intBytes = At(f, i + 1, u'l') ? 8 : 4;
        s.wideSize = s.intBytes == 4;
        i += s.intBytes == 8 ? 2 : 1;
        return;
    case u'I':
        ++i;
        if (At(f, i, u'6') && At(f, i + 1, u'4')) {
            i += 2;
        } else if (At(f, i, u'3') && At(f, i + 1, u'2')) {
            i += 2;
            s.intBytes = 4;
            return;
        }
        s.intBytes = 8;
        return;
    case u'j':
    case u'z':
    case u't':
        s.intBytes = 8;
        ++i;
        return;
    case u'w':
        s.wideSize = true;
        ++i;
        return;
    case u'L':
        ++i;
        return;
    default:
        return;
    }
}

// Parses the conversion whose '%' is at pos; gives the index after it, or -1 when the
// format ends before the conversion character.
qsizetype ParseSpec(QStringView f, qsizetype pos, Spec& s) {
    qsizetype i = pos + 1;
    ParseFlags(f, i, s);
    if (At(f, i, u'*')) {
        s.widthStar = true;
        ++i;
    } else {
        s.width = ParseDigits(f, i);
    }
    if (At(f, i, u'.')) {
        ++i;
        if (At(f, i, u'*')) {
            s.precisionStar = true;
            ++i;
        } else {
            s.precision = ParseDigits(f, i);
        }
    }
    ParseSize(f, i, s);
    if (i >= f.size()) {
        return -1;
    }
    s.conv = f[i].unicode();
    return i + 1;
}

bool IsIntegerConversion(char16_t c) {
    return c == u'd' || c == u'i' || c == u'u' || c == u'x' || c == u'X' || c == u'o';
}

bool IsFloatConversion(char16_t c) {
    switch (c) {
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        return true;
    default:
        return false;
    }
}

uint64_t IntegerBits(const TQFormatArg& a) {
    switch (a.kind()) {
    case TQFormatArg::Kind::Signed:
    case TQFormatArg::Kind::Unsigned:
    case TQFormatArg::Kind::Double:
    case TQFormatArg::Kind::Pointer:
        return a.bits();
    default:
        return 0;
    }
}

// The low `bytes` bytes of bits, sign-extended or zero-extended.
int64_t SignedOf(uint64_t bits, int bytes) {
    switch (bytes) {
    case 1:
        return static_cast<int8_t>(bits);
    case 2:
        return static_cast<int16_t>(bits);
    case 4:
        return static_cast<int32_t>(bits);
    default:
        return static_cast<int64_t>(bits);
    }
}

uint64_t UnsignedOf(uint64_t bits, int bytes) {
    return bytes >= 8 ? bits : bits & ((uint64_t(1) << (bytes * 8)) - 1);
}

// Appends body, padded to the width with spaces (or with pad on the left).
void AppendJustified(QString& out, QStringView body, const Spec& s, QChar pad = u' ') {
    const qsizetype fill = std::max<qsizetype>(0, s.width - body.size());
    if (s.left) {
        out.append(body);
        out.append(QString(fill, u' '));
    } else {
        out.append(QString(fill, pad));
        out.append(body);
    }
}

void FormatInteger(QString& out, const Spec& s, const TQFormatArg& a) {
    const uint64_t bits = IntegerBits(a);
    const bool isSigned = s.conv == u'd' || s.conv == u'i';
    uint64_t magnitude = UnsignedOf(bits, s.intBytes);
    std::string prefix;
    if (isSigned) {
        const int64_t v = SignedOf(bits, s.intBytes);
        magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        if (v < 0) {
            prefix = "-";
        } else if (s.plus) {
            prefix = "+";
        } else if (s.space) {
            prefix = " ";
        }
    }
    const unsigned base = s.conv == u'o' ? 8 : (s.conv == u'x' || s.conv == u'X') ? 16 : 10;
    const char* digitSet = s.conv == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    for (uint64_t m = magnitude; m != 0; m /= base) {
        digits.insert(digits.begin(), digitSet[m % base]);
    }
    if (digits.empty() && s.precision != 0) {
        digits = "0";
    }
    if (s.precision > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
    }
    if (s.alt && base == 8 && (digits.empty() || digits[0] != '0')) {
        digits.insert(0, "0");
    }
    if (s.alt && base == 16 && magnitude != 0) {
        prefix += s.conv == u'X' ? "0X" : "0x";
    }
    if (s.zero && !s.left && s.precision < 0) {
        const int used = static_cast<int>(prefix.size() + digits.size());
        digits.insert(0, static_cast<size_t>(std::max(0, s.width - used)), '0');
    }
    AppendJustified(out, QString::fromLatin1(prefix + digits), s);
}

// The C locale for number formatting, made once; formatting switches only the calling
// thread to it, never the process.
locale_t ClassicLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

void FormatFloat(QString& out, const Spec& s, const TQFormatArg& a) {
    std::string fmt = "%";
    fmt += s.left ? "-" : "";
    fmt += s.plus ? "+" : "";
    fmt += s.space ? " " : "";
    fmt += s.zero ? "0" : "";
    fmt += s.alt ? "#" : "";
    fmt += s.width > 0 ? std::to_string(s.width) : "";
    fmt += s.precision >= 0 ? "." + std::to_string(s.precision) : "";
    fmt += static_cast<char>(s.conv);
    const double value = a.toDouble();
    const locale_t previous = uselocale(ClassicLocale());
    char small[128];
    const int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    std::string text;
    if (n >= static_cast<int>(sizeof small)) {
        text.resize(static_cast<size_t>(n) + 1);
        std::snprintf(text.data(), text.size(), fmt.c_str(), value);
        text.resize(static_cast<size_t>(n));
    } else if (n > 0) {
        text.assign(small, static_cast<size_t>(n));
    }
    uselocale(previous);
    out.append(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
}

void FormatText(QString& out, const Spec& s, const TQFormatArg& a) {
    QString text;
    if (a.kind() == TQFormatArg::Kind::WideText) {
        text = a.wideText() ? QString::fromUtf16(a.wideText(), a.textLength())
                            : QStringLiteral("(null)");
    } else if (a.kind() == TQFormatArg::Kind::NarrowText) {
        text = a.narrowText() ? TQCodePage::AnsiToUtf16(a.narrowText(), a.textLength())
                              : QStringLiteral("(null)");
    }
    if (s.precision >= 0 && text.size() > s.precision) {
        text.truncate(s.precision);
    }
    AppendJustified(out, text, s, s.zero ? u'0' : u' ');
}

void FormatChar(QString& out, const Spec& s, const TQFormatArg& a) {
    const bool narrow = s.conv == u'C' ? !s.wideSize : s.intBytes == 2;
    const uint64_t bits = IntegerBits(a);
    QString text;
    if (narrow) {
        const char c = static_cast<char>(bits & 0xFF);
        text = c ? TQCodePage::AnsiToUtf16(&c, 1) : QString();
    } else if (const auto unit = static_cast<char16_t>(bits & 0xFFFF)) {
        text = QChar(unit);
    }
    AppendJustified(out, text, s, s.zero ? u'0' : u' ');
}

void FormatPointer(QString& out, const Spec& s, const TQFormatArg& a) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(IntegerBits(a)));
    AppendJustified(out, QString::fromLatin1(buf), s);
}

class ArgReader {
public:
    explicit ArgReader(std::span<const TQFormatArg> args) : m_args(args) {}
    const TQFormatArg& Next() {
        static const TQFormatArg none;
        return m_next < m_args.size() ? m_args[m_next++] : none;
    }
    int NextInt() { return static_cast<int32_t>(IntegerBits(Next())); }

private:
    std::span<const TQFormatArg> m_args;
    size_t m_next = 0;
};

void ResolveStars(Spec& s, ArgReader& args) {
    if (s.widthStar) {
        const int w = args.NextInt();
        s.left = s.left || w < 0;
        s.width = std::min(kMaxField, w < 0 ? (w == INT32_MIN ? kMaxField : -w) : w);
    }
    if (s.precisionStar) {
        const int p = args.NextInt();
        s.precision = p < 0 ? -1 : std::min(kMaxField, p);
    }
}

// Formats one conversion; false when the conversion character is unknown.
bool FormatOne(QString& out, Spec& s, ArgReader& args) {
    if (IsIntegerConversion(s.conv)) {
        ResolveStars(s, args);
        FormatInteger(out, s, args.Next());
    } else if (IsFloatConversion(s.conv)) {
        ResolveStars(s, args);
        FormatFloat(out, s, args.Next());
    } else if (s.conv == u's' || s.conv == u'S') {
        ResolveStars(s, args);
        FormatText(out, s, args.Next());
    } else if (s.conv == u'c' || s.conv == u'C') {
        ResolveStars(s, args);
        FormatChar(out, s, args.Next());
    } else if (s.conv == u'p') {
        ResolveStars(s, args);
        FormatPointer(out, s, args.Next());
    } else if (s.conv == u'n') {
        args.Next();
    } else {
        return false;
    }
    return true;
}

} // namespace

double TQFormatArg::toDouble() const {
    switch (m_kind) {
    case Kind::Double:
        return std::bit_cast<double>(m_bits);
    case Kind::Signed:
        return m_size == 8 ? std::bit_cast<double>(m_bits)
                           : static_cast<double>(static_cast<int64_t>(m_bits));
    case Kind::Unsigned:
        return m_size == 8 ? std::bit_cast<double>(m_bits) : static_cast<double>(m_bits);
    default:
        return 0.0;
    }
}

QString TQFormatArgs(QStringView format, std::span<const TQFormatArg> args) {
    QString out;
    out.reserve(format.size() + 16 * static_cast<qsizetype>(args.size()));
    ArgReader reader(args);
    qsizetype i = 0;
    while (i < format.size()) {
        qsizetype percent = format.indexOf(u'%', i);
        if (percent < 0) {
            percent = format.size();
        }
        out.append(format.mid(i, percent - i));
        if (percent >= format.size()) {
            break;
        }
        if (At(format, percent + 1, u'%')) {
            out.append(u'%');
            i = percent + 2;
            continue;
        }
        Spec spec;
        const qsizetype end = ParseSpec(format, percent, spec);
        if (end < 0) {
            out.append(format.mid(percent));
            break;
        }
        if (!FormatOne(out, spec, reader)) {
            out.append(format.mid(percent, end - percent));
        }
        i = end;
    }
    return out;
}

bool TQFormatIsSingleNumeric(QStringView format) {
    int conversions = 0;
    qsizetype i = 0;
    while ((i = format.indexOf(u'%', i)) >= 0) {
        if (At(format, i + 1, u'%')) {
            i += 2;
            continue;
        }
        Spec spec;
        const qsizetype end = ParseSpec(format, i, spec);
        if (end < 0 || spec.widthStar || spec.precisionStar) {
            return false;
        }
        if (!IsIntegerConversion(spec.conv) && !IsFloatConversion(spec.conv)) {
            return false;
        }
        ++conversions;
        i = end;
    }
    return conversions == 1;
}
