#pragma once

#include "TQProperty.h"

#include <QString>

class CLocale;

// Turns what the user typed into a row's value, by the row's column type. Numbers are read
// from the text with everything dropped but digits, signs and the locale's decimal
// separator ("12abc" gives 12, "1.5" in an integer row 1). A number the type cannot hold,
// a minus on an unsigned type, or a text with no number at all is refused: the value is
// left as it was. Types that are not typed as text leave the value unchanged.
class CPropValueParser {
public:
    // False when the text holds no number the type accepts; value is then untouched.
    static bool Parse(CTQProperty::EType columnType, const QString& text, const CLocale& locale,
                      CTQProperty& value);
    // Whether a row of the type is edited as text here.
    static bool IsTextType(CTQProperty::EType columnType);

private:
    static bool ParseInteger(CTQProperty::EType columnType, const QString& normalized,
                             CTQProperty& value);
};
