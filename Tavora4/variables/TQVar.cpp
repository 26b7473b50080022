#include "variables/TQVar.h"

#include "Locale.h"
#include "OleDateTime.h"
#include "TQFile.h"

#include <ctime>

namespace {

constexpr uint16_t RecordVersion = 1;

bool IsTimeKind(EVarType type) {
    return type == vtTimeNoSec || type == vtTime;
}

bool IsDateKind(EVarType type) {
    return type >= vtDateShort && type <= vtDayNum;
}

// How each date and time kind is shown: locale flags, or a picture (then no flags).
struct SKindFormat {
    uint32_t flags;
    const char16_t* picture;
};

constexpr SKindFormat KindFormats[] = {
    {0, nullptr},              // vtValue: the value's own text
    {TIME_NOSECONDS, nullptr}, // vtTimeNoSec
    {0, nullptr},              // vtTime
    {DATE_SHORTDATE, nullptr}, // vtDateShort
    {DATE_LONGDATE, nullptr},  // vtDateLong
    {0, u"yyyy"},              // vtYear
    {0, u"MMMM"},              // vtMonth
    {0, u"MM"},                // vtMonthNum
    {0, u"dddd"},              // vtDay
    {0, u"dd"},                // vtDayNum
};

QString FormatMoment(EVarType type, const CTQProperty& value) {
    const COleDateTime moment(value.Double());
    const SKindFormat& format = KindFormats[type];
    const QString picture = format.picture ? QString::fromUtf16(format.picture) : QString();
    const CLocale locale;
    if (IsTimeKind(type))
        return locale.FormatTime(moment, format.flags, picture, LOCALE_USER_DEFAULT);
    return locale.FormatDate(moment, format.flags, picture, LOCALE_USER_DEFAULT);
}

} // namespace

CTQVar::CTQVar(const QString& name, const CTQProperty& value, const QString& description,
               EVarType type, bool flag)
    : m_type(type), m_name(name), m_flag(flag), m_description(description), m_value(value) {
    Update();
}

CTQVar::CTQVar(const CTQVar& other)
    : CTQBase(other), m_type(other.m_type), m_name(other.m_name), m_flag(other.m_flag),
      m_description(other.m_description), m_value(other.m_value) {
    Update();
}

CTQVar& CTQVar::operator=(const CTQVar& other) {
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_name = other.m_name;
    m_value = other.m_value;
    m_flag = other.m_flag;
    m_description = other.m_description;
    Update();
    return *this;
}

CTQVar::~CTQVar() = default;

QString CTQVar::GetText() {
    const CTQProperty& value = Update();
    if (m_type == vtValue)
        return value.String();
    if (IsTimeKind(m_type) || IsDateKind(m_type))
        return FormatMoment(m_type, value);
    return QString();
}

const CTQProperty& CTQVar::GetValue() {
    return Update();
}

void CTQVar::SetValue(const CTQProperty& value) {
    m_value = value;
    Update();
}

const CTQProperty& CTQVar::Update() {
    if (!IsTimeKind(m_type) && !IsDateKind(m_type))
        return m_value;
    const auto now = static_cast<int64_t>(std::time(nullptr));
    if (IsTimeKind(m_type))
        m_value.SetTime(now, CTQProperty::NoBias);
    else
        m_value.SetDate(now, CTQProperty::NoBias);
    return m_value;
}

CTQFile& operator<<(CTQFile& file, const CTQVar& var) {
    file << RecordVersion << int32_t(var.m_type) << var.m_name << var.m_description
         << var.m_value << int32_t(var.m_flag ? 1 : 0);
    return file;
}

// Every field is checked against what the stream still holds before it is read: a memory
// stream reads zeros past its data instead of failing, and a record cut short must fail.
CTQFile& operator>>(CTQFile& file, CTQVar& var) {
    // Version and kind, the marker of a text, the smallest stored value, the flag.
    constexpr uint64_t Head = 2 + 4, TextMarker = 4, SmallestValue = 26, Flag = 4;
    uint16_t version = 0;
    int32_t type = 0;
    int32_t flag = 0;
    file.CheckLength(Head);
    file >> version >> type;
    file.CheckLength(TextMarker);
    file.ReadWString(var.m_name);
    file.CheckLength(TextMarker);
    file.ReadWString(var.m_description);
    file.CheckLength(SmallestValue);
    file >> var.m_value;
    file.CheckLength(Flag);
    file >> flag;
    var.m_type = EVarType(type);
    var.m_flag = flag != 0;
    return file;
}
