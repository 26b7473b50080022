/*
 * Implements a tagged value: small types sit in a fixed byte array, texts and binary data in an
 * owned heap buffer, and the type decides which one counts. Setters replace the old content and
 * type together, while comparisons and conversions switch on the type. The stream operators define
 * one stored layout, which the blob operators reuse through a memory file. Code that changes the
 * buffer must keep the size in step with it, because writing, copying and comparing rely on the
 * size.
 */
#include "TQProperty.h"

#include "KSBlob.h"
#include "KSCharConvert.h"
#include "Locale.h"
#include "OleDateTime.h"
#include "TQCodePage.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// operator>> compares against this constant to spot old dates. Raising it alone would make dates
// stored as version 4 be converted a second time.
constexpr uint16_t StoredVersion = 4;
constexpr uint32_t BlobStep = 4096;

// Both stream operators use this to decide whether buffer bytes follow the fixed part. A new type
// with a buffer must be added here, or its content would not be stored.
bool OwnsBuffer(CTQProperty::EType type) {
    return type == CTQProperty::eString || type == CTQProperty::eURL || type == CTQProperty::eBlob;
}

bool IsText(CTQProperty::EType type) {
    return type == CTQProperty::eString || type == CTQProperty::eURL;
}

// Day part and time of day of an OLE date: the fraction of a negative date counts
// forward from the start of its day, so both parts are taken toward zero.
double DatePart(double d) {
    return std::trunc(d);
}
double TimePart(double d) {
    // -1.75 gives 0.75, which is 18:00. Subtracting the floor, -2, would give 0.25 instead.
    return std::fabs(d - std::trunc(d));
}

template <class T> int Compare(T a, T b) {
    // If either side is NaN both tests are false and the result is 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The units of a text buffer up to its first zero unit.
QStringView TextOf(const CTQProperty::SData& d) {
    // The view returned points into the buffer and owns nothing, so it must not outlive the value
    // or a change to it. A missing buffer gives an empty view, and without a zero unit the text
    // ends at the buffer size.
    if (!d.data || d.size < 2)
        return {};
    const auto* units = reinterpret_cast<const char16_t*>(d.data.get());
    const qsizetype n = d.size / 2;
    const auto* end = std::find(units, units + n, u'\0');
    return QStringView(units, end - units);
}

} // namespace

CTQProperty::CTQProperty(const CTQProperty& other) : CTQBase(other) {
    *this = other;
}

CTQProperty::CTQProperty(CTQProperty&& other) noexcept
    : CTQBase(std::move(other)), m_data(std::move(other.m_data)) {
    // Moving empties the pointer but leaves the plain size number as it was. Without this line the
    // source would claim bytes it no longer has.
    other.m_data.size = 0;
}

CTQProperty& CTQProperty::operator=(CTQProperty&& other) noexcept {
    if (this != &other) {
        m_data = std::move(other.m_data);
        other.m_data.size = 0;
    }
    return *this;
}

CTQProperty::~CTQProperty() = default;

CTQProperty& CTQProperty::operator=(const CTQProperty& other) {
    if (this == &other)
        return *this;
    // The buffer is copied before a member is touched, so a failed allocation leaves the target
    // unchanged.
    std::unique_ptr<unsigned char[]> copy;
    if (other.m_data.data && other.m_data.size > 0) {
        copy = std::make_unique_for_overwrite<unsigned char[]>(other.m_data.size);
        std::memcpy(copy.get(), other.m_data.data.get(), other.m_data.size);
    }
    m_data.type = other.m_data.type;
    // The size follows the buffer really copied, so a source with a size but no buffer yields a
    // consistent copy.
    m_data.size = copy ? other.m_data.size : 0;
    m_data.data = std::move(copy);
    m_data.reserved = other.m_data.reserved;
    m_data.currencySymbol = other.m_data.currencySymbol;
    m_data.timeBias = other.m_data.timeBias;
    m_data.value = other.m_data.value;
    return *this;
}

// Type and currency symbol are left alone; ResetToType sets the type, and the symbol stays for
// later amounts.
void CTQProperty::Clear() {
    m_data.data.reset();
    m_data.size = 0;
    m_data.value.fill(0);
    m_data.reserved = 0;
    m_data.timeBias = NoBias;
}

void CTQProperty::SetNull() {
    ResetToType(eNull);
}

void CTQProperty::ResetToType(EType type) {
    Clear();
    m_data.type = type;
}

void CTQProperty::SetInt(int32_t v) {
    SetValueBytes(eInt, v);
}
void CTQProperty::SetInt(uint32_t v) {
    SetValueBytes(eUInt, v);
}
void CTQProperty::SetInt64(int64_t v) {
    SetValueBytes(eInt64, v);
}
void CTQProperty::SetInt64(uint64_t v) {
    SetValueBytes(eUInt64, v);
}
void CTQProperty::SetDouble(double v) {
    SetValueBytes(eDouble, v);
}
void CTQProperty::SetBool(bool v) {
    // Stored as 0 or 1 in a single byte, because comparisons and Double() look only at the first
    // value byte.
    SetValueBytes(eBool, uint8_t(v ? 1 : 0));
}
void CTQProperty::SetReference(uint32_t oid) {
    SetValueBytes(eReference, oid);
}

void CTQProperty::SetText(QStringView text, EType type) {
    // The old buffer is freed here, before the new text is copied, so the text passed in must not
    // point into this object's own buffer.
    ResetToType(type);
    const auto n = static_cast<uint32_t>(text.size());
    m_data.size = (n + 1) * 2;
    // make_unique fills the memory with zeros, and that supplies the terminating unit; the copy
    // below covers just the n units of text.
    m_data.data = std::make_unique<unsigned char[]>(m_data.size);
    // A null text has no units to copy, and no pointer either.
    if (n > 0)
        std::memcpy(m_data.data.get(), text.utf16(), size_t(n) * 2);
}

void CTQProperty::SetString(const char16_t* text, uint32_t) {
    if (!text) {
        Clear();
        return;
    }
    SetText(QStringView(text), eString);
}

void CTQProperty::SetString(const QString& text, uint32_t) {
    SetText(text, eString);
}

void CTQProperty::SetString(const std::string& text, uint32_t codePage) {
    bool ok = false;
    const QString wide =
        TQCodePage::ToUtf16(int(codePage), text.data(), qsizetype(text.size()), &ok);
    if (ok) {
        SetText(wide, eString);
        return;
    }
    // If the conversion fails the value still becomes a string, with a zeroed buffer that reads as
    // an empty text.
    ResetToType(eString);
    m_data.size = (static_cast<uint32_t>(text.size()) + 1) * 2;
    m_data.data = std::make_unique<unsigned char[]>(m_data.size);
}

void CTQProperty::SetStringUTF8(const std::string& utf8) {
    SetText(KSCharConvert::UTF8ToUnicode(utf8), eString);
}

void CTQProperty::SetURL(const QString& url) {
    SetText(url, eURL);
}

void CTQProperty::SetURL(const char16_t* url) {
    if (!url) {
        Clear();
        return;
    }
    SetText(QStringView(url), eURL);
}

void CTQProperty::SetBlob(const void* bytes, uint32_t size) {
    ResetToType(eBlob);
    // An empty binary value keeps its type and has no buffer; comparing and writing both test for
    // size 0. As with texts, the bytes must not come from this object's own buffer.
    if (size == 0)
        return;
    m_data.data = std::make_unique_for_overwrite<unsigned char[]>(size);
    std::memcpy(m_data.data.get(), bytes, size);
    m_data.size = size;
}

void CTQProperty::SetCurrency(double amount, const QString& symbol) {
    TQVariant v = TQVariant::R8(amount);
    int64_t scaled = 0;
    // VT_CY holds the amount times 10000 as an integer, so 12.34 becomes 123400. If the conversion
    // fails, the amount goes to the integer limit on its side, and NaN stays at 0.
    if (v.ChangeType(VT_CY) == TQVariant::Ok)
        scaled = v.IntValue();
    else if (!std::isnan(amount))
        scaled =
            amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    SetValueBytes(eCurrency, scaled);
    m_data.currencySymbol = symbol;
}

void CTQProperty::SetDate(double oleDate, int32_t bias) {
    TQSystemTime st;
    double date = oleDate;
    // Rebuilding the date from year, month and day drops the time, so 45000.75 becomes 45000. A
    // date that cannot be split into fields is stored as given.
    if (COleDateTime::FieldsFromOleDate(oleDate, st))
        COleDateTime::OleDateFromFields(st.wYear, st.wMonth, st.wDay, 0, 0, 0, date);
    SetValueBytes(eDate, date);
    m_data.timeBias = bias;
}

void CTQProperty::SetTime(double oleDate, int32_t bias) {
    TQSystemTime st;
    double time = oleDate;
    // Only whole seconds of the day count: 14:30:00 is 52200 / 86400. As in SetDate, a value that
    // cannot be split is kept unchanged.
    if (COleDateTime::FieldsFromOleDate(oleDate, st))
        time = (st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond) / 86400.0;
    SetValueBytes(eTime, time);
    m_data.timeBias = bias;
}

// Takes seconds since 1970 and differs from the OLE date overload only in the argument type. A
// plain int converts equally well to both, so callers have to pass an int64_t or a double
// explicitly.
void CTQProperty::SetDate(int64_t t, int32_t bias) {
    SetDate(COleDateTime::FromTimeT(t).m_dt, bias);
}

void CTQProperty::SetTime(int64_t t, int32_t bias) {
    SetTime(COleDateTime::FromTimeT(t).m_dt, bias);
}

void CTQProperty::SetDateTime(double oleDate, int32_t bias) {
    SetValueBytes(eDateTime, oleDate);
    m_data.timeBias = bias;
}

void CTQProperty::SetDateTime(const COleDateTime& date, int32_t bias) {
    SetDateTime(date.m_dt, bias);
}

QString CTQProperty::Text() const {
    return IsText(m_data.type) ? TextOf(m_data).toString() : QString();
}

// Texts are parsed as numbers, while nulls, URLs, references and binary data give 0. A 64-bit
// integer beyond 2^53 may lose its last digits.
double CTQProperty::Double() const {
    switch (m_data.type) {
    case eString:
        return CLocale().ParseNumber(Text());
    case eInt:
        return ValueAs<int32_t>();
    case eUInt:
        return ValueAs<uint32_t>();
    case eInt64:
        return double(ValueAs<int64_t>());
    case eUInt64:
        return double(ValueAs<uint64_t>());
    case eDouble:
    case eDate:
    case eTime:
    case eDateTime:
        return ValueAs<double>();
    case eBool:
        return m_data.value[0] ? 1.0 : 0.0;
    case eCurrency:
        return double(ValueAs<int64_t>()) / 10000.0;
    default:
        return 0.0;
    }
}

int CTQProperty::CompareDate(double oleDate) const {
    // The value bytes are read as a double without a look at the type, so the result means
    // something only for types that hold a date.
    return Compare(COleDateTime::LinearDays(ValueAs<double>()), COleDateTime::LinearDays(oleDate));
}

int CTQProperty::CompareTime(double oleDate) const {
    return CompareDate(oleDate);
}

bool CTQProperty::operator==(const CTQProperty& other) const {
    const SData& a = m_data;
    const SData& b = other.m_data;
    // The type number can come from a stream unchecked, so a number beyond the known range is
    // possible; such a value equals nothing, not even itself.
    if (a.type != b.type || a.type > eDateTime)
        return false;
    switch (a.type) {
    case eNull:
        return true;
    case eString:
    case eURL:
        return TextOf(a) == TextOf(b);
    case eInt:
    case eUInt:
    case eReference:
        // The types already match, so comparing the bits as unsigned is enough for signed integers
        // too. operator< cannot do this, since -1 would come after 1.
        return ValueAs<uint32_t>() == other.ValueAs<uint32_t>();
    case eInt64:
    case eUInt64:
        return ValueAs<uint64_t>() == other.ValueAs<uint64_t>();
    case eDouble:
    case eDate:
    case eTime:
    case eDateTime:
        return ValueAs<double>() == other.ValueAs<double>();
    case eBool:
        return a.value[0] == b.value[0];
    case eCurrency:
        return ValueAs<int64_t>() == other.ValueAs<int64_t>() &&
               (a.currencySymbol.isEmpty() || b.currencySymbol.isEmpty() ||
                a.currencySymbol == b.currencySymbol);
    case eBlob:
        // Equal sizes are established first, and size 0 skips memcmp, which must not be given null
        // pointers even for a length of 0.
        return a.size == b.size &&
               (a.size == 0 || std::memcmp(a.data.get(), b.data.get(), a.size) == 0);
    }
    return false;
}

bool CTQProperty::operator<(const CTQProperty& other) const {
    // Testing the other side first makes null < null false, as a strict order requires.
    if (other.IsNull())
        return false;
    if (IsNull())
        return true;
    if (m_data.type != other.m_data.type || m_data.type > eDateTime)
        return false;
    switch (m_data.type) {
    case eString:
    case eURL:
        // Each TextOf call makes a new view, but all views of one value point into the same
        // buffer, so begin and end belong together. Units are compared by number, not by the rules
        // of a language.
        return std::lexicographical_compare(
            TextOf(m_data).begin(), TextOf(m_data).end(), TextOf(other.m_data).begin(),
            TextOf(other.m_data).end(), [](QChar x, QChar y) { return x.unicode() < y.unicode(); });
    case eInt:
        return ValueAs<int32_t>() < other.ValueAs<int32_t>();
    case eUInt:
    case eReference:
        return ValueAs<uint32_t>() < other.ValueAs<uint32_t>();
    case eInt64:
    // The symbol plays no part in the order of currencies, although equality does look at it.
    case eCurrency:
        return ValueAs<int64_t>() < other.ValueAs<int64_t>();
    case eUInt64:
        return ValueAs<uint64_t>() < other.ValueAs<uint64_t>();
    case eDouble:
        return ValueAs<double>() < other.ValueAs<double>();
    case eBool:
        return m_data.value[0] < other.m_data.value[0];
    case eBlob: {
        const uint32_t n = std::min(m_data.size, other.m_data.size);
        const auto* x = m_data.data.get();
        const auto* y = other.m_data.data.get();
        const auto diff = std::mismatch(x, x + n, y);
        return diff.first != x + n && *diff.first < *diff.second;
    }
    case eDate:
        // Only the day counts for dates and only the time of day for times, so 2.25 sorts before
        // 1.75 as a time. Date-times use the full value.
        return COleDateTime::LinearDays(DatePart(ValueAs<double>())) <
               COleDateTime::LinearDays(DatePart(other.ValueAs<double>()));
    case eTime:
        return TimePart(ValueAs<double>()) < TimePart(other.ValueAs<double>());
    case eDateTime:
        return COleDateTime::LinearDays(ValueAs<double>()) <
               COleDateTime::LinearDays(other.ValueAs<double>());
    default:
        return false;
    }
}

// The order of fields must match operator>> exactly, with the buffer last. The time bias is not
// part of the stored form.
CTQFile& operator<<(CTQFile& file, const CTQProperty& p) {
    const CTQProperty::SData& d = p.m_data;
    file << StoredVersion << int32_t(d.type) << d.reserved << d.size << d.currencySymbol;
    file.Write(d.value.data(), uint32_t(d.value.size()));
    if (OwnsBuffer(d.type) && d.size > 0)
        file.Write(d.data.get(), d.size);
    return file;
}

// Reads size bytes of a text or binary value, after checking that the stream holds them;
// a text without its terminating zero unit gets one. The size counts only once the bytes
// are there, so that a failed read leaves a value that can be written and compared.
void CTQProperty::ReadBuffer(CTQFile& file, uint32_t size) {
    int64_t position = 0;
    file.GetFilePosition(position);
    const int64_t remaining = file.GetFileSize() - position;
    // The comparison is made in 64 bits, so a size near the 32-bit limit cannot turn negative and
    // slip through.
    if (int64_t(size) > remaining)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    uint32_t units = size / 2;
    const bool text = IsText(m_data.type);
    // Texts get room for one more unit in case the terminator is missing. A size of 5 has two
    // whole units, so 6 bytes are allocated and the odd fifth byte still fits.
    const uint32_t allocated = text ? (units + 1) * 2 : size;
    if (allocated > 0)
        m_data.data = std::make_unique<unsigned char[]>(allocated);
    if (size > 0 && file.Read(m_data.data.get(), size) != size)
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    m_data.size = size;
    if (!text)
        return;
    const auto* u = reinterpret_cast<const char16_t*>(m_data.data.get());
    // Testing for 0 units first prevents a look in front of the buffer. Size 0 becomes one zero
    // unit, 2 bytes; "ab" without a terminator goes from 4 bytes to 6, and the last unit is then
    // set to zero.
    if (units == 0 || u[units - 1] != u'\0')
        ++units;
    m_data.size = units * 2;
    m_data.data[m_data.size - 2] = 0;
    m_data.data[m_data.size - 1] = 0;
}

CTQFile& operator>>(CTQFile& file, CTQProperty& p) {
    CTQProperty::SData& d = p.m_data;
    // The old buffer and its size go first, so a read that fails further on cannot leave them
    // attached to a new type.
    d.data.reset();
    d.size = 0;
    uint16_t version = 0;
    int32_t type = 0;
    uint32_t size = 0;
    file >> version >> type >> d.reserved >> size;
    d.type = CTQProperty::EType(type);
    file.ReadWString(d.currencySymbol);
    // Zeroing first means that value bytes the stream does not deliver are 0 rather than left over
    // from the old value.
    d.value.fill(0);
    file.Read(d.value.data(), uint32_t(d.value.size()));
    if (OwnsBuffer(d.type))
        p.ReadBuffer(file, size);
    // Before version 4, dates and times were stored as 64-bit seconds since 1970. They are
    // converted in place, so the rest of the class deals only with OLE dates; 0 becomes 25569.0.
    if (version < StoredVersion && (d.type == CTQProperty::eDate || d.type == CTQProperty::eTime)) {
        const double date = COleDateTime::FromTimeT(p.ValueAs<int64_t>()).m_dt;
        std::memcpy(d.value.data(), &date, sizeof date);
    }
    return file;
}

KSBlob& operator<<(KSBlob& blob, const CTQProperty& p) {
    // Going through the file operator keeps one layout for both forms, so a change to operator<<
    // reaches blobs as well.
    CTQMemFile mem(false, BlobStep, BlobStep);
    mem << p;
    blob.Create(uint32_t(mem.GetFileSize()), mem.GetBuffer());
    return blob;
}

void ReadPropertyBytes(const void* bytes, uint32_t size, CTQProperty& p) {
    // No bytes at all mean null rather than an error; input that is merely too short for its
    // announced content throws from the read below.
    if (size == 0 || !bytes) {
        p.SetNull();
        return;
    }
    CTQMemFile mem;
    mem.SetSize(size);
    std::memcpy(mem.GetBuffer(), bytes, size);
    // Reading has to start at the first byte, whatever position SetSize left.
    mem.Rewind();
    mem >> p;
}

KSBlob& operator>>(KSBlob& blob, CTQProperty& p) {
    ReadPropertyBytes(blob.Buffer(), blob.Size(), p);
    return blob;
}
