#pragma once

#include <QString>
#include <array>

class COleDateTime;
class CTQProperty;

namespace tqeditors {

// The EXIF date/time text "YYYY:MM:DD HH:MM:SS": read leniently as six numbers the way
// the editors always read it, and written in the fixed form.
class CEXIFDateText {
public:
    using Fields = std::array<int, 6>;

    // The numbers that read as "%d:%d:%d %d:%d:%d" from the start of the text; how many.
    static int Scan(const QString& text, Fields& fields);
    // A text property that reads as six numbers of a valid date and time, year, month and
    // day above 0, the rest not negative.
    static bool Read(const CTQProperty& value, COleDateTime& date);
    // "%Y:%m:%d %H:%M:%S"; empty for a value outside the calendar.
    static QString Format(const COleDateTime& value);
    // The date part and the time part, each in its half of the form.
    static QString Format(const COleDateTime& date, const COleDateTime& time);
};

} // namespace tqeditors
