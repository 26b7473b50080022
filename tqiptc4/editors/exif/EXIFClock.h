#pragma once

#include <QDateTime>
#include <functional>

class COleDateTime;

namespace tqeditors {

// The clock of the EXIF editors' dialogs: the date editor's "today" and "now" buttons and
// the time-zone dialog's daylight-saving test read it. Tests put a fixed time in.
class CEXIFClock {
public:
    using Now = std::function<QDateTime()>;

    static QDateTime CurrentDateTime();
    // The local time now in whole seconds, as an OLE date.
    static COleDateTime CurrentOleDateTime();
    // Replaces the clock (an empty one restores the system's), returning the previous one.
    static Now SetNow(Now now);
};

} // namespace tqeditors
