#pragma once

#include <QString>

// The key of one removable medium: the label or id its folders were catalogued from and
// the volume's serial. The handler groups a run's files by it, so that the user is asked
// for each medium once.
struct SOLFHMediaKey {
    SOLFHMediaKey(const QString& mediaID, const QString& mediaSerial)
        : MediaID(mediaID), MediaSerial(mediaSerial) {}

    // The serials decide first, then the ids, each without regard to case. The two are
    // compared apart, never joined: serial 12 with label "3PHOTOS" and serial 123 with
    // label "PHOTOS" are two cards.
    bool operator<(const SOLFHMediaKey& other) const;
    // Neither orders before the other.
    bool SameMedium(const SOLFHMediaKey& other) const;

    QString MediaID;
    QString MediaSerial;
};
