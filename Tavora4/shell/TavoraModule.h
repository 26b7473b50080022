#pragma once

#include "TQClassTable.h"

#include <QString>
#include <QUuid>
#include <array>
#include <cstdint>

// The program's automation module: the object map of the five classes that scripts can
// create, and their registration in the process's class table for as long as the program
// offers them.
class CTavoraModule {
public:
    enum Class { Application, TQBitmap, TQFont, IPTCStream, TQSave4Web, ClassCount };

    struct SObjectMapEntry {
        const char* coclass;
        QUuid classId;
        // The registry script the class was described by; kept for the classes' numbering.
        uint32_t script;
        // Every client receives the same object.
        bool singleton;
    };

    static CTavoraModule& Instance();

    static const std::array<SObjectMapEntry, ClassCount>& ObjectMap();
    // "Tavora." followed by the coclass, with ".1" when versioned.
    static QString ProgId(Class cls, bool versioned);

    // The automation classes bring their creators; a class without one is registered all
    // the same and answers a creation with CLASS_E_CLASSNOTAVAILABLE.
    void SetCreator(Class cls, CTQClassTable::Creator creator);

    // Registers every class of the map in order; the first failure ends the loop and is
    // returned.
    int32_t RegisterClassObjects();
    // Revokes what RegisterClassObjects registered: no client can connect afterwards.
    void RevokeClassObjects();
    bool IsRegistered() const { return m_nRegistered > 0; }

private:
    std::array<CTQClassTable::Creator, ClassCount> m_creators;
    int m_nRegistered = 0;
};
