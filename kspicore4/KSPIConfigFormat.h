#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One file format of the plug-in configuration, copied and assigned as a whole.
struct SKSPIConfigFormat {
    // Capability bits; 0x4 has no word.
    enum ECapability : uint32_t {
        eRead = 0x1, eWrite = 0x2, eRender = 0x8, ePlay = 0x10, eIPTCRead = 0x20,
        eEXIFRead = 0x40, eIPTCWrite = 0x80, eEXIFWrite = 0x100, eXMPEmbedded = 0x200,
    };

    virtual ~SKSPIConfigFormat() = default;

    uint32_t Capabilities = 0;
    QString Class;                      // lower case
    QStringList Extensions;             // upper case, with their dot, in file order
    QString ID;
    QString Name;
    QString Description;
    QString PlugInType = QStringLiteral("KSPIIMGDEF"); // upper case
};
