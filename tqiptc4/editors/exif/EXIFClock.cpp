/*
 * Supplies the EXIF dialogs' current time from one process-wide replaceable function, and from the
 * system clock while that function is empty.
 */
#include "editors/exif/EXIFClock.h"

#include "OleDateTime.h"

#include <utility>

namespace tqeditors {

namespace {

CEXIFClock::Now& CurrentNow() {
    static CEXIFClock::Now now;
    return now;
}

} // namespace

QDateTime CEXIFClock::CurrentDateTime() {
    if (const Now& now = CurrentNow())
        return now();
    return QDateTime::currentDateTime();
}

COleDateTime CEXIFClock::CurrentOleDateTime() {
    // A replaced clock may answer in another time zone, so the value is made local before its
    // parts are taken.
    const QDateTime now = CurrentDateTime().toLocalTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return COleDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

CEXIFClock::Now CEXIFClock::SetNow(Now now) {
    return std::exchange(CurrentNow(), std::move(now));
}

} // namespace tqeditors
