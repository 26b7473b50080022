#pragma once

#include <locale.h>

// The C locale as an object, for reading and writing numbers with a point as the
// decimal separator whatever the process locale is. The process locale is never changed.
class CTQCLocale {
public:
    // The process-wide C locale object, made on first use and freed at exit.
    static locale_t Get();
    // The leading number of text as strtod reads it in the C locale; 0 when none.
    static double ToDouble(const char* text);
};
