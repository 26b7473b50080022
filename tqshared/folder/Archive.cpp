// The framework archive's string form and its bounded readers.
#include "Archive.h"

#include "TQCodePage.h"
#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <QByteArray>

namespace {
// The 16-bit length value that announces UTF-16 units instead of bytes.
constexpr uint16_t kWideMark = 0xFFFE;
} // namespace

CArchive::CArchive(CTQFile& file, EMode mode) : m_file(file), m_mode(mode) {}

void CArchive::Write(const void* data, uint32_t n) {
    if (n)
        m_file.Write(data, n);
}

void CArchive::Read(void* buffer, uint32_t n) {
    CheckLength(n);
    if (n && m_file.Read(buffer, n) != n)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
}

void CArchive::CheckLength(uint64_t n) {
    m_file.CheckLength(n);
}

uint64_t CArchive::BytesLeft() {
    int64_t position = 0;
    m_file.GetFilePosition(position);
    const int64_t size = m_file.GetFileSize();
    return size > position ? uint64_t(size - position) : 0;
}

CArchive& CArchive::operator<<(const QStringList& texts) {
    *this << uint32_t(texts.size());
    for (const QString& text : texts)
        *this << text;
    return *this;
}

CArchive& CArchive::operator>>(QStringList& texts) {
    const uint32_t count = ReadCount(1);
    texts.clear();
    texts.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        QString text;
        *this >> text;
        texts.append(std::move(text));
    }
    return *this;
}

uint32_t CArchive::ReadCount(uint32_t itemSize) {
    uint32_t n = 0;
    *this >> n;
    CheckLength(uint64_t(n) * itemSize);
    return n;
}

void CArchive::WriteLength(uint64_t n) {
    if (n < 0xFF) {
        *this << uint8_t(n);
        return;
    }
    *this << uint8_t(0xFF);
    if (n < kWideMark) {
        *this << uint16_t(n);
        return;
    }
    *this << uint16_t(0xFFFF) << uint32_t(n);
}

CArchive& CArchive::operator<<(const QString& text) {
    *this << uint8_t(0xFF) << kWideMark;
    WriteLength(uint64_t(text.size()));
    Write(text.utf16(), uint32_t(text.size()) * 2);
    return *this;
}

CArchive& CArchive::operator>>(QString& text) {
    // The length form: a byte, then when it is FF a 16-bit value, then when that is
    // FFFF a 32-bit value, then when that is all ones a 64-bit value. FFFE in the 16-bit
    // place marks UTF-16 and is followed by the real length.
    bool wide = false;
    uint64_t n = 0;
    for (;;) {
        uint8_t b = 0;
        *this >> b;
        n = b;
        if (b < 0xFF)
            break;
        uint16_t w = 0;
        *this >> w;
        if (w == kWideMark && !wide) {
            wide = true;
            continue;
        }
        n = w;
        if (w < 0xFFFF)
            break;
        uint32_t d = 0;
        *this >> d;
        n = d;
        if (d < 0xFFFFFFFFu)
            break;
        Read(&n, sizeof n);
        break;
    }
    const uint64_t bytes = wide ? 2 * n : n;
    if (bytes > 0xFFFFFFFFu)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    CheckLength(bytes);
    if (wide) {
        QString units(qsizetype(n), Qt::Uninitialized);
        Read(units.data(), uint32_t(bytes));
        text = std::move(units);
    } else {
        QByteArray narrow(qsizetype(n), Qt::Uninitialized);
        Read(narrow.data(), uint32_t(bytes));
        text = TQCodePage::AnsiToUtf16(narrow.constData(), int(n));
    }
    return *this;
}
