#pragma once

#include <QString>
#include <QStringView>

// Which ends Trim cuts.
enum XStringTrim : int { XStringTrimStart = 1, XStringTrimEnd = 2, XStringTrimBoth = 3 };

// Removes blanks (U+0020) and tabs (U+0009) from the ends that flags name; other white
// space stays. Returns text.
QString& Trim(QString& text, XStringTrim flags);

// Compares without regard to case in the order of the C run time's case-insensitive
// comparison: both texts folded to lower case, then compared unit by unit, so "A_" sorts
// before "AA" ('_' is below 'a'). Letters beyond ASCII fold too ("Ä" equals "ä").
// Below 0, 0 or above 0.
int xstring_comparenocase(QStringView a, QStringView b);
