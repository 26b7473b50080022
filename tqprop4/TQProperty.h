#pragma once

#include "TQBase.h"
#include "TQVariant.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class CTQFile;
class KSBlob;
class COleDateTime;

// The typed value of the property database: one cell of a property set, the default of a
// column, a value exchanged with scripts. It owns the bytes of a text or binary value and
// is copied deep; it is never shared and takes no lock.
class CTQProperty : public CTQBase {
public:
    enum EType : int32_t {
        eNull = 0,
        eString = 1,     // UTF-16 text with its terminating zero in the buffer
        eInt = 2,        // signed 32-bit
        eUInt = 3,       // unsigned 32-bit
        eInt64 = 4,      // signed 64-bit
        eUInt64 = 5,     // unsigned 64-bit
        eDouble = 6,     // IEEE double
        eDate = 7,       // OLE date of midnight of the day
        eTime = 8,       // OLE date of the time of day on day 0
        eBool = 9,       // one byte, 0 or 1
        eCurrency = 10,  // signed 64-bit amount x 10,000, with a currency symbol
        eURL = 11,       // text, as eString
        eReference = 12, // unsigned 32-bit OID of a referenced record
        eBlob = 13,      // the bytes in the buffer
        eDateTime = 14,  // OLE date with date and time
    };

    // Time-zone bias of a value that has none.
    static constexpr int32_t NoBias = 9999;

    struct SData {
        EType type = eNull;
        // Byte count of the buffer (text with its terminator, or binary bytes).
        uint32_t size = 0;
        std::unique_ptr<unsigned char[]> data;
        uint32_t reserved = 0;
        QString currencySymbol;
        int32_t timeBias = NoBias;
        // The value of every type without a buffer, as stored (little-endian); bytes a
        // type does not use are 0.
        std::array<unsigned char, 8> value{};
    };

    CTQProperty() = default;
    CTQProperty(const CTQProperty& other);
    // A moved-from value keeps no size for the buffer it gave away.
    CTQProperty(CTQProperty&& other) noexcept;
    CTQProperty& operator=(const CTQProperty& other);
    CTQProperty& operator=(CTQProperty&& other) noexcept;
    ~CTQProperty() override;

    EType GetType() const { return m_data.type; }
    bool IsNull() const { return m_data.type == eNull; }
    const SData& Data() const { return m_data; }

    void SetNull();
    void ResetToType(EType type);
    // The type field alone.
    void SetType(EType type) { m_data.type = type; }

    void SetInt(int32_t v);
    void SetInt(uint32_t v);
    void SetInt64(int64_t v);
    void SetInt64(uint64_t v);
    void SetDouble(double v);
    void SetBool(bool v);
    void SetReference(uint32_t oid);
    // A null text pointer clears the value and keeps the type.
    void SetString(const char16_t* text, uint32_t unused = 0);
    void SetString(const QString& text, uint32_t unused = 0);
    // 8-bit text in a Windows code page; a code page that cannot be converted leaves a
    // buffer of zeros (an empty text) as long as the text.
    void SetString(const std::string& text, uint32_t codePage);
    void SetStringUTF8(const std::string& utf8);
    void SetURL(const QString& url);
    void SetURL(const char16_t* url);
    void SetBlob(const void* bytes, uint32_t size);
    // The amount rounded half to even to four decimals, as automation currency is; an
    // amount beyond the 64-bit range stores the nearest limit, a NaN stores 0.
    void SetCurrency(double amount, const QString& symbol);
    void SetCurrencySymbol(const QString& symbol) { m_data.currencySymbol = symbol; }
    const QString& GetCurrencySymbol() const { return m_data.currencySymbol; }

    // Midnight of the day of the OLE date. A date without calendar fields (beyond years
    // 100..9999, NaN) is stored as given.
    void SetDate(double oleDate, int32_t bias);
    // The hour, minute and second of the OLE date on 30 December 1899.
    void SetTime(double oleDate, int32_t bias);
    // From a C time value (seconds since 1970 UTC), taken as local time.
    void SetDate(int64_t t, int32_t bias);
    void SetDate(int32_t t, int32_t bias) { SetDate(int64_t(t), bias); }
    void SetTime(int64_t t, int32_t bias);
    void SetTime(int32_t t, int32_t bias) { SetTime(int64_t(t), bias); }
    void SetDateTime(double oleDate, int32_t bias);
    void SetDateTime(const COleDateTime& date, int32_t bias);

    int32_t TimeBIAS() const { return m_data.timeBias; }
    int32_t& TimeBIAS() { return m_data.timeBias; }
    void SetTimeBIAS(int32_t bias) { m_data.timeBias = bias; }

    // The text of a string or hyperlink value (up to its first zero unit), else empty.
    QString Text() const;

    // Parses typed text into the given type (0: the current type). Numbers follow the C
    // run time's scanf rules in the user's locale.
    bool SetValue(const QString& text, EType type);
    // The display text. A format applies only when it holds one numeric conversion;
    // otherwise the value is shown in the user's locale.
    QString String(QStringView format = {}) const;
    std::string StringUTF8(QStringView format = {}) const;
    double Double() const;
    int CompareDate(double oleDate) const;
    int CompareTime(double oleDate) const;

    bool operator==(const CTQProperty& other) const;
    bool operator!=(const CTQProperty& other) const { return !(*this == other); }
    bool operator<(const CTQProperty& other) const;

    static QString GetTypeName(EType type);
    // "+0100" for 60 minutes; empty for NoBias.
    QString GetTimeBIAS() const;
    static bool ParseTimeBIAS(const QString& text, int32_t& bias);

    // Automation values: integers of types 4 and 5 travel as 64-bit variants.
    bool FromVariant(const TQVariant* v, EType type);
    // Throws CTQException (10003) when the change to vt fails.
    bool ToVariant(TQVariant* v, VARTYPE vt) const;

    friend CTQFile& operator<<(CTQFile& file, const CTQProperty& p);
    friend CTQFile& operator>>(CTQFile& file, CTQProperty& p);
    // Holds values in a compact form of its own and builds them back field by field.
    friend class CTQBulkRecords;

protected:
    // Frees the buffer and zeroes size, value and reserved word; the bias becomes
    // NoBias. Type and currency symbol stay.
    void Clear();

private:
    void SetText(QStringView text, EType type);
    template <class T> void SetValueBytes(EType type, T v);
    template <class T> T ValueAs() const;
    bool ParseInto(const QString& text, EType type);
    QString LocaleString() const;
    void ReadBuffer(CTQFile& file, uint32_t size);

    SData m_data;
};

// The stored form (version 4): version, type, reserved word, size, currency symbol, the
// 8 value bytes, then the buffer of a text or binary value. The bias is not stored.
CTQFile& operator<<(CTQFile& file, const CTQProperty& p);
CTQFile& operator>>(CTQFile& file, CTQProperty& p);
// The same bytes as the whole blob; an empty blob reads as a null value.
KSBlob& operator<<(KSBlob& blob, const CTQProperty& p);
KSBlob& operator>>(KSBlob& blob, CTQProperty& p);
// Reads a value from a stored form held elsewhere; no bytes read as a null value.
void ReadPropertyBytes(const void* bytes, uint32_t size, CTQProperty& p);

template <class T> void CTQProperty::SetValueBytes(EType type, T v) {
    static_assert(sizeof(T) <= 8);
    ResetToType(type);
    std::memcpy(m_data.value.data(), &v, sizeof v);
}

template <class T> T CTQProperty::ValueAs() const {
    static_assert(sizeof(T) <= 8);
    T v;
    std::memcpy(&v, m_data.value.data(), sizeof v);
    return v;
}
