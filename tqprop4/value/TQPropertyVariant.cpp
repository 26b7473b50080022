/*
 * Moves a property's value in and out of a TQVariant. Reading settles on a target type, converts a
 * copy of the variant to the matching VARTYPE and passes the result to that type's setter. Writing
 * builds a variant from the stored type, then converts it if the caller asks for a particular
 * VARTYPE. A failed conversion returns false on the way in but throws on the way out.
 */
#include "TQProperty.h"

#include "TQException.h"
#include "TQResultCodes.h"

bool CTQProperty::FromVariant(const TQVariant* v, EType type) {
    if (!v)
        return false;
    // An explicit type wins, then the type already held, then string.
    const EType target = type != eNull ? type : (m_data.type != eNull ? m_data.type : eString);
    if (target < eString || target > eDateTime)
        return false;
    if (target == eReference)
        return true;
    if (target == eBlob)
        return false;
    // Doubles and currencies keep this default, as both are read through DoubleValue below.
    VARTYPE vt = VT_R8;
    switch (target) {
    case eString:
    case eURL:
        vt = VT_BSTR;
        break;
    case eInt:
    case eUInt:
        vt = VT_I4;
        break;
    case eInt64:
        vt = VT_I8;
        break;
    case eUInt64:
        vt = VT_UI8;
        break;
    case eDate:
    case eTime:
    case eDateTime:
        vt = VT_DATE;
        break;
    case eBool:
        vt = VT_BOOL;
        break;
    default:
        break;
    }
    TQVariant copy = *v;
    // Converting before any setter runs means a variant that does not convert leaves the old value
    // in place.
    if (copy.ChangeType(vt) != TQVariant::Ok)
        return false;
    switch (target) {
    case eString:
        SetString(copy.BstrValue());
        break;
    case eURL:
        SetURL(copy.BstrValue());
        break;
    case eInt:
        SetInt(int32_t(copy.IntValue()));
        break;
    case eUInt:
        SetInt(uint32_t(copy.IntValue()));
        break;
    case eInt64:
        SetInt64(int64_t(copy.IntValue()));
        break;
    case eUInt64:
        SetInt64(copy.UIntValue());
        break;
    case eDouble:
        SetDouble(copy.DoubleValue());
        break;
    case eCurrency:
        // The variant gives only an amount, so the symbol passed is empty; ParseInto hands the
        // current one back instead.
        SetCurrency(copy.DoubleValue(), QString());
        break;
    case eDate:
        SetDate(copy.DoubleValue(), NoBias);
        break;
    case eTime:
        SetTime(copy.DoubleValue(), NoBias);
        break;
    case eDateTime:
        SetDateTime(copy.DoubleValue(), NoBias);
        break;
    case eBool:
        SetBool(copy.BoolValue());
        break;
    default:
        break;
    }
    return true;
}

bool CTQProperty::ToVariant(TQVariant* v, VARTYPE vt) const {
    if (!v)
        return false;
    *v = TQVariant();
    TQVariant result;
    bool ok = true;
    switch (m_data.type) {
    case eString:
    case eURL:
        result = TQVariant::Bstr(Text());
        break;
    case eInt:
    case eUInt:
        result = TQVariant::I4(ValueAs<int32_t>());
        break;
    case eInt64:
        result = TQVariant::I8(ValueAs<int64_t>());
        break;
    case eUInt64:
        result = TQVariant::UI8(ValueAs<uint64_t>());
        break;
    case eDouble:
        result = TQVariant::R8(ValueAs<double>());
        break;
    case eDate:
    case eTime:
    case eDateTime:
        result = TQVariant::Date(ValueAs<double>());
        break;
    case eBool:
        result = TQVariant::Bool(m_data.value[0] != 0);
        break;
    case eCurrency:
        // The stored amount counts ten-thousandths: 123400 goes out as 12.34.
        result = TQVariant::R8(double(ValueAs<int64_t>()) / 10000.0);
        break;
    case eReference:
    case eBlob:
        ok = false;
        break;
    default:
        break;
    }
    // VT_EMPTY keeps the type built above. References and blobs also pass through here with a
    // default result, so a requested type can throw before false is returned.
    if (vt != VT_EMPTY) {
        const TQVariant::Result changed = result.ChangeType(vt);
        if (changed != TQVariant::Ok)
            TQ_THROW(TQErr::Framework, uint32_t(changed));
    }
    *v = result;
    return ok;
}
