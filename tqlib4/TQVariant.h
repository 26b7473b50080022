#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The automation value codes, with their numeric values (stored and exchanged with
// scripts).
using VARTYPE = uint16_t;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
};

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// ChangeType flag: booleans become "True"/"False" instead of "-1"/"0".
constexpr uint16_t VARIANT_ALPHABOOL = 0x02;

// An array of fixed-size elements: element type and size, the element count of each
// dimension, and the elements' bytes one after the other.
struct TQSafeArray {
    VARTYPE vt = VT_UI1;
    uint32_t elementSize = 1;
    std::vector<uint32_t> bounds;
    QByteArray data;

    uint32_t Dimensions() const { return static_cast<uint32_t>(bounds.size()); }
    // The product of the dimensions' counts (0 without dimensions).
    uint32_t ElementCount() const;

    // A one-dimensional array of bytes.
    static TQSafeArray Bytes(const QByteArray& bytes);
};

// The automation value: one of the VT types above with its value, and the automation
// conversion rules between them. Copies are values; an array's elements are shared
// between copies and never changed in place.
class TQVariant {
public:
    // Results of ChangeType, with their automation values.
    using Result = int32_t;
    static constexpr Result Ok = 0;
    static constexpr Result TypeMismatch = int32_t(0x80020005);
    static constexpr Result Overflow = int32_t(0x8002000A);
    static constexpr Result BadVarType = int32_t(0x80020008);
    static constexpr Result InvalidArg = int32_t(0x80070057);

    TQVariant() = default;

    static TQVariant Null();
    static TQVariant I1(int8_t v);
    static TQVariant I2(int16_t v);
    static TQVariant I4(int32_t v);
    static TQVariant Int(int32_t v);
    static TQVariant I8(int64_t v);
    static TQVariant UI1(uint8_t v);
    static TQVariant UI2(uint16_t v);
    static TQVariant UI4(uint32_t v);
    static TQVariant UInt(uint32_t v);
    static TQVariant UI8(uint64_t v);
    static TQVariant R4(float v);
    static TQVariant R8(double v);
    // The amount times 10,000.
    static TQVariant Cy(int64_t scaled);
    static TQVariant Date(double oleDate);
    static TQVariant Bstr(const QString& text);
    static TQVariant Bool(bool v);
    static TQVariant Error(int32_t scode);
    // VT_ARRAY | the array's element type.
    static TQVariant Array(const TQSafeArray& array);

    VARTYPE Vt() const { return m_vt; }
    bool IsEmpty() const { return m_vt == VT_EMPTY; }

    // Signed integer types and VT_BOOL (-1 or 0), VT_ERROR and VT_CY (scaled).
    int64_t IntValue() const { return m_int; }
    // Unsigned integer types.
    uint64_t UIntValue() const { return static_cast<uint64_t>(m_int); }
    // VT_R4, VT_R8, VT_DATE.
    double DoubleValue() const { return m_double; }
    bool BoolValue() const { return m_int != 0; }
    const QString& BstrValue() const { return m_text; }
    // The array of a VT_ARRAY value, else null.
    const TQSafeArray* ArrayValue() const { return m_array.get(); }

    // Converts the value in place to vt with the automation rules, numbers and text in
    // the user's locale; on failure the value is left as it was.
    Result ChangeType(VARTYPE vt, uint16_t flags = 0);

private:
    TQVariant(VARTYPE vt, int64_t i, double d) : m_vt(vt), m_int(i), m_double(d) {}

    VARTYPE m_vt = VT_EMPTY;
    int64_t m_int = 0;
    double m_double = 0.0;
    QString m_text;
    std::shared_ptr<const TQSafeArray> m_array;
};
