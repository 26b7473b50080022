/*
 * Sets TZ for the object's lifetime and puts the earlier state back on destruction, calling tzset
 * after each change.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The local zone pinned for a test's life.
class CPinnedZone {
public:
    explicit CPinnedZone(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~CPinnedZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    CPinnedZone(const CPinnedZone&) = delete;
    CPinnedZone& operator=(const CPinnedZone&) = delete;

private:
    QByteArray m_old;
    // Tells an unset TZ from an empty one.
    bool m_had;
};
