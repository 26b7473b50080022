#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>

class COleDateTime;
struct STQFileTime;

// Locale ids and flags of the locale functions, with their Windows values (callers store
// and pass them on).
constexpr uint32_t LOCALE_USER_DEFAULT = 1024;
constexpr uint32_t LOCALE_SYSTEM_DEFAULT = 2048;
constexpr uint32_t LOCALE_NOUSEROVERRIDE = 0x80000000u;
constexpr uint32_t DATE_SHORTDATE = 0x01;
constexpr uint32_t DATE_LONGDATE = 0x02;
constexpr uint32_t DATE_YEARMONTH = 0x08;
constexpr uint32_t TIME_NOMINUTESORSECONDS = 0x01;
constexpr uint32_t TIME_NOSECONDS = 0x02;
constexpr uint32_t TIME_NOTIMEMARKER = 0x04;
constexpr uint32_t TIME_FORCE24HOURFORMAT = 0x08;

// How numbers are shown: digits after the decimal separator, leading zero before it
// (0 or 1), group size (0 = no grouping), separators, and the negative order 0-4:
// (1.1), -1.1, - 1.1, 1.1-, 1.1 -.
struct NUMBERFMT {
    uint32_t NumDigits = 0;
    uint32_t LeadingZero = 0;
    uint32_t Grouping = 0;
    QString DecimalSep;
    QString ThousandSep;
    uint32_t NegativeOrder = 0;

    bool operator==(const NUMBERFMT&) const = default;
};

// How amounts of money are shown: as NUMBERFMT, with the negative order 0-15, the
// positive order 0-3 ($1.1, 1.1$, $ 1.1, 1.1 $) and the currency symbol.
struct CURRENCYFMT {
    uint32_t NumDigits = 0;
    uint32_t LeadingZero = 0;
    uint32_t Grouping = 0;
    QString DecimalSep;
    QString ThousandSep;
    uint32_t NegativeOrder = 0;
    uint32_t PositiveOrder = 0;
    QString CurrencySymbol;

    bool operator==(const CURRENCYFMT&) const = default;
};

// Formats numbers, amounts, dates and times the way the user's locale shows them, and
// reads numbers typed in it. The data come from the user's locale (KSCharConvert's
// injectable one) or from a fixed record; the process locale is never used.
class CLocale {
public:
    // Everything the formatting needs of a locale. Day names start with Monday; date and
    // time pictures use the tokens d..dddd, M..MMMM, y, yy, yyyy, h, hh, H, HH, m, mm,
    // s, ss, t, tt and '...' literals.
    struct SData {
        NUMBERFMT number;
        CURRENCYFMT currency;
        QString shortDate;
        QString longDate;
        QString yearMonth;
        QString time;
        std::array<QString, 7> dayNames;
        std::array<QString, 7> abbrevDayNames;
        std::array<QString, 12> monthNames;
        std::array<QString, 12> abbrevMonthNames;
        QString am;
        QString pm;

        // Reads a Qt locale: orders are read off its own formatting of sample amounts,
        // pictures converted from its patterns.
        static SData FromQLocale(const QLocale& locale);
    };

    // The user's locale (KSCharConvert::UserLocale()).
    CLocale();
    explicit CLocale(const SData& data);
    explicit CLocale(const QLocale& locale);
    ~CLocale();

    const SData& Data() const { return *m_data; }
    const NUMBERFMT& NumberFormat() const { return m_data->number; }
    CURRENCYFMT CurrencyFormat() const { return m_data->currency; }

    // The value printed plainly ("%d", "%u", "%I64d", "%I64u", "%f") and formatted as a
    // number. A null format means the object's number format, with no decimals for the
    // integer overloads. Failures give an empty text.
    QString FormatNumber(int32_t value, uint32_t locale = LOCALE_USER_DEFAULT, uint32_t flags = 0,
                         const NUMBERFMT* format = nullptr) const;
    QString FormatNumber(uint32_t value, uint32_t locale = LOCALE_USER_DEFAULT, uint32_t flags = 0,
                         const NUMBERFMT* format = nullptr) const;
    QString FormatNumber(int64_t value, uint32_t locale = LOCALE_USER_DEFAULT, uint32_t flags = 0,
                         const NUMBERFMT* format = nullptr) const;
    QString FormatNumber(uint64_t value, uint32_t locale = LOCALE_USER_DEFAULT, uint32_t flags = 0,
                         const NUMBERFMT* format = nullptr) const;
    QString FormatNumber(double value, uint32_t locale = LOCALE_USER_DEFAULT, uint32_t flags = 0,
                         const NUMBERFMT* format = nullptr) const;

    // A plain number text ("-1234.5"; "," is read as ".") as an amount of money; a null
    // format means the object's currency format. An empty or malformed text gives "".
    QString FormatCurrency(QStringView number, uint32_t locale = LOCALE_USER_DEFAULT,
                           uint32_t flags = 0, const CURRENCYFMT* format = nullptr) const;

    // The date with the picture, or without one in the form the flags name (short date
    // when none); an invalid date gives "".
    QString FormatDate(const COleDateTime& date, uint32_t flags = 0,
                       const QString& picture = QString(),
                       uint32_t locale = LOCALE_USER_DEFAULT) const;
    // The time with the picture, or the locale's time form adjusted by the flags.
    QString FormatTime(const COleDateTime& time, uint32_t flags = 0,
                       const QString& picture = QString(),
                       uint32_t locale = LOCALE_USER_DEFAULT) const;
    // A file time is shown in local time, as the date-time forms show it; a time outside
    // the years 100..9999 gives "".
    QString FormatDate(const STQFileTime& time, uint32_t flags = 0,
                       const QString& picture = QString(),
                       uint32_t locale = LOCALE_USER_DEFAULT) const;
    QString FormatTime(const STQFileTime& time, uint32_t flags = 0,
                       const QString& picture = QString(),
                       uint32_t locale = LOCALE_USER_DEFAULT) const;

    // The number in a text typed in the user's locale ("1.234,5 kg" in German gives
    // 1234.5); 0 when there is none.
    double ParseNumber(const QString& text) const;
    // Keeps digits, signs and the decimal separator's characters; drops the rest.
    QString NormalizeNumber(const QString& text) const;

    // The formatting rules of the locale functions on explicit records; "" on failure
    // (malformed number text, a record out of range, flags given with a record).
    static QString GetNumberFormat(uint32_t flags, QStringView number, const NUMBERFMT& format);
    static QString GetCurrencyFormat(uint32_t flags, QStringView number, const CURRENCYFMT& format);

private:
    template <class T>
    QString FormatInteger(T value, const NUMBERFMT* format, uint32_t flags) const;

    std::shared_ptr<const SData> m_data;
};
