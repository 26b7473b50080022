#include "TQCodePage.h"

#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

std::atomic<int> g_ansiCodePage{TQCodePage::Windows1252};

constexpr char16_t kReplacement = 0xFFFD;

// Bytes 0x80-0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

qsizetype EffectiveLength(const char* data, qsizetype length) {
    if (!data) {
        return 0;
    }
    return length < 0 ? static_cast<qsizetype>(std::strlen(data)) : length;
}

QString Decode1252(const char* data, qsizetype length) {
    QString out(length, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

// The Windows-1252 byte of a character, or -1.
int Encode1252Char(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (int i = 0; i < 32; ++i) {
        if (k1252High[i] == c) {
            return 0x80 + i;
        }
    }
    return -1;
}

QByteArray Encode1252(QStringView text, bool& usedDefault) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    qsizetype used = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int b = Encode1252Char(src[i]);
        if (b >= 0) {
            dst[used++] = static_cast<char>(b);
            continue;
        }
        usedDefault = true;
        dst[used++] = '?';
        if (QChar::isHighSurrogate(src[i]) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            ++i;
        }
    }
    out.truncate(used);
    return out;
}

std::string IconvName(int codePage) {
    switch (codePage) {
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 10000:
        return "MACINTOSH";
    case 20932:
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 50220:
        return "ISO-2022-JP";
    case 1361:
        return "JOHAB";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28605) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    return "CP" + std::to_string(codePage);
}

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

// iconv descriptors are not shareable between threads, so each thread keeps its own,
// opened on first use.
struct CodePageConverter {
    IconvHandle decoder;
    IconvHandle encoder;
};

IconvHandle OpenIconv(const std::string& to, const std::string& from) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    return IconvHandle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// The calling thread's converter for a code page; null when iconv does not know it.
// Only known code pages are kept, so that stray numbers from stored data cannot grow the
// cache.
CodePageConverter* Converter(int codePage) {
    thread_local std::unordered_map<int, CodePageConverter> cache;
    if (auto it = cache.find(codePage); it != cache.end()) {
        return &it->second;
    }
    const std::string name = IconvName(codePage);
    CodePageConverter conv{OpenIconv("UTF-16LE", name), OpenIconv(name, "UTF-16LE")};
    if (!conv.decoder || !conv.encoder) {
        return nullptr;
    }
    return &cache.emplace(codePage, std::move(conv)).first->second;
}

QString DecodeIconv(iconv_t cd, const char* data, qsizetype length) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QString out(length + 8, Qt::Uninitialized);
    char* in = const_cast<char*>(data);
    size_t inLeft = static_cast<size_t>(length);
    size_t used = 0;
    auto append = [&](char16_t c) {
        if (used == static_cast<size_t>(out.size())) {
            out.resize(out.size() * 2);
        }
        out.data()[used++] = QChar(c);
    };
    for (;;) {
        char* dst = reinterpret_cast<char*>(out.data() + used);
        size_t outLeft = (static_cast<size_t>(out.size()) - used) * 2;
        const size_t before = outLeft;
        const size_t r = inLeft ? iconv(cd, &in, &inLeft, &dst, &outLeft)
                                : iconv(cd, nullptr, nullptr, &dst, &outLeft);
        used += (before - outLeft) / 2;
        if (r != static_cast<size_t>(-1)) {
            if (inLeft == 0) {
                break;
            }
            continue;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ) {
            append(kReplacement);
            ++in;
            --inLeft;
        } else {
            // A character cut off by the end of the input.
            append(kReplacement);
            inLeft = 0;
        }
    }
    out.resize(static_cast<qsizetype>(used));
    return out;
}

// Feeds UTF-16 units to an encoder, growing the output as needed. Returns false when
// iconv refuses the input, leaving errno set and the input position at the culprit.
bool EncodeRun(iconv_t cd, char*& in, size_t& inLeft, QByteArray& out, qsizetype& used) {
    for (;;) {
        char* dst = out.data() + used;
        size_t outLeft = static_cast<size_t>(out.size() - used);
        const size_t before = outLeft;
        const size_t r = in ? iconv(cd, &in, &inLeft, &dst, &outLeft)
                            : iconv(cd, nullptr, nullptr, &dst, &outLeft);
        used += static_cast<qsizetype>(before - outLeft);
        if (r != static_cast<size_t>(-1)) {
            return true;
        }
        if (errno != E2BIG) {
            return false;
        }
        out.resize(out.size() * 2 + 16);
    }
}

QByteArray EncodeIconv(iconv_t cd, QStringView text, bool& usedDefault) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out(text.size() * 2 + 16, Qt::Uninitialized);
    qsizetype used = 0;
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.utf16()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    while (inLeft > 0) {
        if (EncodeRun(cd, in, inLeft, out, used)) {
            continue;
        }
        // The character at `in` has no mapping (or is a lone surrogate): write the default
        // character through the encoder, so that a shift state stays right.
        usedDefault = true;
        const auto* unit = reinterpret_cast<const char16_t*>(in);
        const size_t skip =
            (inLeft >= 4 && QChar::isHighSurrogate(unit[0]) && QChar::isLowSurrogate(unit[1])) ? 4
                                                                                               : 2;
        in += skip;
        inLeft -= std::min(skip, inLeft);
        char16_t question = u'?';
        char* q = reinterpret_cast<char*>(&question);
        size_t qLeft = 2;
        EncodeRun(cd, q, qLeft, out, used);
    }
    char* flush = nullptr;
    EncodeRun(cd, flush, inLeft, out, used);
    out.resize(used);
    return out;
}

} // namespace

bool TQCodePage::SetAnsiCodePage(int codePage) {
    if (!IsSupported(codePage)) {
        return false;
    }
    g_ansiCodePage.store(codePage, std::memory_order_relaxed);
    return true;
}

int TQCodePage::AnsiCodePage() {
    return g_ansiCodePage.load(std::memory_order_relaxed);
}

bool TQCodePage::IsSupported(int codePage) {
    return codePage == Windows1252 || codePage == Utf8 || (codePage > 0 && Converter(codePage));
}

QString TQCodePage::AnsiToUtf16(const char* data, qsizetype length) {
    return ToUtf16(AnsiCodePage(), data, length);
}

QByteArray TQCodePage::Utf16ToAnsi(QStringView text, bool* usedDefault) {
    return FromUtf16(AnsiCodePage(), text, usedDefault);
}

QString TQCodePage::ToUtf16(int codePage, const char* data, qsizetype length, bool* ok) {
    length = EffectiveLength(data, length);
    if (ok) {
        *ok = true;
    }
    if (codePage == Windows1252) {
        return Decode1252(data, length);
    }
    if (codePage == Utf8) {
        return Utf8ToUtf16(data, length);
    }
    CodePageConverter* conv = codePage > 0 ? Converter(codePage) : nullptr;
    if (!conv) {
        if (ok) {
            *ok = false;
        }
        return {};
    }
    return DecodeIconv(static_cast<iconv_t>(conv->decoder.get()), data, length);
}

QByteArray TQCodePage::FromUtf16(int codePage, QStringView text, bool* usedDefault, bool* ok) {
    bool defaulted = false;
    QByteArray out;
    bool supported = true;
    if (codePage == Windows1252) {
        out = Encode1252(text, defaulted);
    } else if (codePage == Utf8) {
        out = Utf16ToUtf8(text);
    } else if (CodePageConverter* conv = codePage > 0 ? Converter(codePage) : nullptr) {
        out = EncodeIconv(static_cast<iconv_t>(conv->encoder.get()), text, defaulted);
    } else {
        supported = false;
    }
    if (usedDefault) {
        *usedDefault = defaulted;
    }
    if (ok) {
        *ok = supported;
    }
    return out;
}

QString TQCodePage::Utf8ToUtf16(const char* data, qsizetype length) {
    const QByteArrayView bytes(data, EffectiveLength(data, length));
    if (!bytes.startsWith("\xEF\xBB\xBF")) {
        return QString::fromUtf8(bytes);
    }
    // Qt drops a leading byte-order mark; in a value it is a character like any other
    // (only the text-file reader strips the mark of a file).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray TQCodePage::Utf16ToUtf8(QStringView text) {
    return text.toUtf8();
}
