#pragma once

#include <QRect>
#include <QString>

// One screen as the monitor queries see it: its name, its whole area and its work area in
// device-independent pixels of the virtual desktop.
struct SMonitorScreen {
    QString name;
    QRect geometry;
    QRect availableGeometry;
};
