/*
 * Converts between EXIF date text and OLE dates by way of six integers, demanding all six on
 * reading and padding them to fixed width on writing.
 */
#include "editors/exif/EXIFDateText.h"

#include "OleDateTime.h"
#include "TQProperty.h"

#include <QByteArray>
#include <cstdio>

namespace tqeditors {

bool CEXIFDateText::Read(const CTQProperty& value, COleDateTime& date) {
    if (value.IsNull() || value.GetType() != CTQProperty::eString)
        return false;
    Fields parts;
    if (Scan(value.String(), parts) != 6)
        return false;
    if (parts[0] <= 0 || parts[1] <= 0 || parts[2] <= 0 || parts[3] < 0 || parts[4] < 0 || parts[5] < 0)
        return false;
    // The output is overwritten even when the parts form no valid date, so callers may use it only
    // after a true result.
    date = COleDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    return date.GetStatus() == COleDateTime::valid;
}

int CEXIFDateText::Scan(const QString& text, Fields& fields) {
    fields.fill(0);
    const QByteArray bytes = text.toUtf8();
    const int read = std::sscanf(bytes.constData(), "%d:%d:%d %d:%d:%d", &fields[0], &fields[1], &fields[2],
                                 &fields[3], &fields[4], &fields[5]);
    // For text that ends before a first number sscanf returns EOF, which is negative; callers get
    // 0, with the fields already zeroed.
    return read < 0 ? 0 : read;
}

QString CEXIFDateText::Format(const COleDateTime& value) {
    return Format(value, value);
}

QString CEXIFDateText::Format(const COleDateTime& date, const COleDateTime& time) {
    TQSystemTime day;
    TQSystemTime clock;
    if (!date.GetAsSystemTime(day) || !time.GetAsSystemTime(clock))
        return {};
    return QString::asprintf("%04d:%02d:%02d %02d:%02d:%02d", day.wYear, day.wMonth, day.wDay, clock.wHour,
                             clock.wMinute, clock.wSecond);
}

} // namespace tqeditors
