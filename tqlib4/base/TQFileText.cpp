#include "TQFile.h"

#include "TQCodePage.h"
#include "TQException.h"
#include "TQFileReplacer.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

constexpr char kMarkUTF8[] = {'\xEF', '\xBB', '\xBF'};
constexpr char kMarkUTF16LE[] = {'\xFF', '\xFE'};
constexpr char kMarkUTF16BE[] = {'\xFE', '\xFF'};
constexpr char kMarkUTF32LE[] = {'\xFF', '\xFE', '\0', '\0'};
constexpr char kMarkUTF32BE[] = {'\0', '\0', '\xFE', '\xFF'};

bool StartsWith(QByteArrayView bytes, QByteArrayView mark) {
    return bytes.size() >= mark.size() && bytes.first(mark.size()) == mark;
}

// Code units of 2 or 4 bytes in either byte order; an incomplete last unit is dropped.
template <class Unit, bool BigEndian> std::vector<Unit> Units(QByteArrayView bytes) {
    std::vector<Unit> units(static_cast<size_t>(bytes.size()) / sizeof(Unit));
    for (size_t i = 0; i < units.size(); ++i) {
        const char* p = bytes.data() + i * sizeof(Unit);
        units[i] = BigEndian ? qFromBigEndian<Unit>(p) : qFromLittleEndian<Unit>(p);
    }
    return units;
}

template <class Unit, bool BigEndian> QByteArray Bytes(const Unit* units, qsizetype count) {
    // A null text has no units to copy (and no pointer to copy them from).
    if (count == 0)
        return {};
    QByteArray bytes(count * qsizetype(sizeof(Unit)), Qt::Uninitialized);
    if constexpr (BigEndian)
        qToBigEndian<Unit>(units, count, bytes.data());
    else
        qToLittleEndian<Unit>(units, count, bytes.data());
    return bytes;
}

const char16_t* Utf16(QStringView text) {
    return reinterpret_cast<const char16_t*>(text.data());
}

QString DecodeUTF16LE(QByteArrayView body) {
    // A last odd byte forms a unit with a zero high byte, as if the file were padded.
    QByteArray padded = body.toByteArray();
    if (padded.size() % 2)
        padded.append('\0');
    const auto units = Units<char16_t, false>(padded);
    return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
}

// Code points outside Unicode and surrogates, which UTF-32 cannot carry, become U+FFFD.
template <bool BigEndian> QString DecodeUTF32(QByteArrayView body) {
    QString text;
    const auto units = Units<char32_t, BigEndian>(body);
    text.reserve(qsizetype(units.size()));
    for (const char32_t unit : units) {
        const bool valid = unit <= 0x10FFFF && !QChar::isSurrogate(unit);
        const char32_t c = valid ? unit : char32_t(QChar::ReplacementCharacter);
        text.append(QChar::fromUcs4(c));
    }
    return text;
}

QString DecodeText(QByteArrayView bytes, CTQFile::EFileEncoding enc, int markLength) {
    const QByteArrayView body = bytes.sliced(markLength);
    switch (enc) {
    case CTQFile::eEncodingUTF8:
        return TQCodePage::Utf8ToUtf16(body.data(), body.size());
    case CTQFile::eEncodingUTF16LE:
        return DecodeUTF16LE(body);
    case CTQFile::eEncodingUTF16BE: {
        const auto units = Units<char16_t, true>(body);
        return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    }
    case CTQFile::eEncodingUTF32LE:
        return DecodeUTF32<false>(body);
    case CTQFile::eEncodingUTF32BE:
        return DecodeUTF32<true>(body);
    default: {
        const auto zero = body.indexOf('\0');
        return TQCodePage::AnsiToUtf16(body.data(), zero < 0 ? body.size() : zero);
    }
    }
}

// The file's bytes for a text; unpaired surrogates become U+FFFD in UTF-32.
QByteArray EncodeText(const QString& text, CTQFile::EFileEncoding enc) {
    const QByteArray mark = CTQFile::EncodingMark(enc).toByteArray();
    switch (enc) {
    case CTQFile::eEncodingAnsi:
        return TQCodePage::Utf16ToAnsi(text, nullptr);
    case CTQFile::eEncodingUTF8:
        return mark + TQCodePage::Utf16ToUtf8(text);
    case CTQFile::eEncodingUTF16LE:
        return mark + Bytes<char16_t, false>(Utf16(text), text.size());
    case CTQFile::eEncodingUTF16BE:
        return mark + Bytes<char16_t, true>(Utf16(text), text.size());
    case CTQFile::eEncodingUTF32LE:
    case CTQFile::eEncodingUTF32BE: {
        const QList<uint> ucs4 = text.toUcs4();
        const auto* units = reinterpret_cast<const char32_t*>(ucs4.constData());
        return mark + (enc == CTQFile::eEncodingUTF32LE
                           ? Bytes<char32_t, false>(units, ucs4.size())
                           : Bytes<char32_t, true>(units, ucs4.size()));
    }
    }
    TQ_THROW(TQErr::Error, TQSystemError::InvalidParameter);
}

} // namespace

CTQFile::EFileEncoding CTQFile::EncodingOfHead(QByteArrayView head, int& markLength) {
    EFileEncoding enc = eEncodingAnsi;
    markLength = 0;
    if (head.size() >= 4) {
        for (const EFileEncoding candidate : {eEncodingUTF8, eEncodingUTF32BE, eEncodingUTF32LE})
            if (StartsWith(head, EncodingMark(candidate))) {
                enc = candidate;
                markLength = int(EncodingMark(candidate).size());
                break;
            }
    }
    for (const EFileEncoding candidate : {eEncodingUTF16BE, eEncodingUTF16LE})
        if (StartsWith(head, EncodingMark(candidate))) {
            enc = candidate;
            markLength = 2;
        }
    return enc;
}

QByteArrayView CTQFile::EncodingMark(EFileEncoding enc) {
    switch (enc) {
    case eEncodingUTF8:
        return QByteArrayView(kMarkUTF8, sizeof kMarkUTF8);
    case eEncodingUTF16LE:
        return QByteArrayView(kMarkUTF16LE, sizeof kMarkUTF16LE);
    case eEncodingUTF16BE:
        return QByteArrayView(kMarkUTF16BE, sizeof kMarkUTF16BE);
    case eEncodingUTF32LE:
        return QByteArrayView(kMarkUTF32LE, sizeof kMarkUTF32LE);
    case eEncodingUTF32BE:
        return QByteArrayView(kMarkUTF32BE, sizeof kMarkUTF32BE);
    default:
        return {};
    }
}

bool CTQFile::ReadTextFile(const QString& path, QString& text) {
    text.clear();
    try {
        CTQFile file;
        file.Open(path, true, false);
        const int64_t size = file.GetFileSize();
        // A stream reads at most 4 GB at once; a larger "text" is refused, not cut.
        if (size > int64_t(UINT32_MAX))
            TQ_THROW(TQErr::FileRead, TQSystemError::NotEnoughMemory);
        QByteArray bytes(size, Qt::Uninitialized);
        file.Read(bytes.data(), static_cast<uint32_t>(size));
        EFileEncoding enc = eEncodingAnsi;
        int markLength = 0;
        file.GetEncoding(enc, markLength);
        file.Close();
        QString decoded = DecodeText(bytes, enc, markLength);
        const auto zero = decoded.indexOf(QChar(0));
        if (zero >= 0)
            decoded.truncate(zero);
        text = std::move(decoded);
        return true;
    } catch (...) {
        return false;
    }
}

bool CTQFile::WriteTextFile(const QString& path, const QString& text, EFileEncoding enc) {
    try {
        const QByteArray bytes = EncodeText(text, enc);
        CTQFileReplacer file(path);
        file.Write(bytes);
        file.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

bool CTQFile::GetEncoding(EFileEncoding& enc, int& markLength) {
    enc = eEncodingAnsi;
    markLength = 0;
    if (!IsOpen())
        return false;
    int64_t saved = 0;
    GetFilePosition(saved);
    const int64_t size = GetFileSize();
    char head[4] = {};
    const auto length = static_cast<uint32_t>(std::min<int64_t>(size, sizeof head));
    Seek(0, SeekBegin);
    Read(head, length);
    enc = EncodingOfHead(QByteArrayView(head, length), markLength);
    Seek(saved, SeekBegin);
    return true;
}

bool CTQFile::WriteEncodingBOM(EFileEncoding enc) {
    if (!IsOpen() || IsReadOnly())
        return false;
    Seek(0, SeekBegin);
    const QByteArrayView mark = EncodingMark(enc);
    Write(mark.data(), static_cast<uint32_t>(mark.size()));
    return true;
}

CTQFile& CTQFile::WriteString(const std::string& text) {
    Write(text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

CTQFile& CTQFile::WriteString(QStringView text) {
    const QByteArray bytes = Bytes<char16_t, false>(Utf16(text), text.size());
    Write(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    return *this;
}

CTQFile& CTQFile::WriteCRLF() {
    return WriteString(u"\r\n");
}
