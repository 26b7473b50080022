#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

// The keys the sorter computes once per file and the comparisons over them. Every
// comparison here is a strict weak ordering on its keys, as std::sort and
// std::stable_sort require; each answers -1, 0 or 1.
namespace TQSortKeys {

// The text folded as xstring_comparenocase folds it (each character to lower case), laid
// out so that code-unit order of two keys is that function's order: a lone high
// surrogate is followed by a zero unit, which sorts it before every pair it begins.
QString Folded(QStringView text);
// The same folded units appended to out.
void AppendFolded(QStringView text, std::vector<char16_t>& out);

// The text with each code unit upper-cased, for the natural comparison.
QString Upper(QStringView text);

// Code-unit order.
int CompareUnits(QStringView a, QStringView b);

// Two runs of digits '0'-'9' by their value, of any length: leading zeros skipped, then
// the digit count, then the digits.
int CompareDigitRuns(QStringView a, QStringView b);

// Natural order of two upper-cased names: digit runs by value, other units by code; the
// name used up first comes first, and of two used up together the shorter.
int CompareNatural(QStringView a, QStringView b);

// The number the name begins with as the C library's 64-bit signed conversion reads it
// (leading white space and a sign allowed), saturated at the 64-bit limits; 0 when the
// name does not begin with a number.
int64_t LeadingNumber(QStringView name);

// Every digit of the name in order, with leading zeros dropped, for CompareDigitRuns.
QString AllDigits(QStringView name);

// The first units of a key, laid out so that wherever two heads differ, their code-unit
// order is the order of the full keys; equal heads say nothing, and the full keys decide.
constexpr size_t HeadUnits = 10;
using Head = std::array<char16_t, HeadUnits>;

// For code-unit order: the key's first units, the missing ones as 0.
Head UnitsHead(QStringView key);

// For the natural order of an upper-cased name: each unit that is no digit as it is, each
// digit run as one unit '0' + its significant digit count followed by those digits. A digit
// compares with other units by its code, and every such unit lies between '0' and '9'. A
// run of 9 or more significant digits ends the head at '9'.
Head NaturalHead(QStringView key);

inline bool IsDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

template <class T> int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace TQSortKeys
