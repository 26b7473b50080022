#pragma once

#include "TQWinEngine.h"

#include <QByteArray>
#include <cstring>

// A document engine whose application data a test writes into the catalog engine's header
// and reads back, as opening a database does.
class CTestWinEngine : public CTQWinEngine {
public:
    void Load(const QByteArray& bytes) {
        CTQEngine& core = *this;
        QByteArray area(4096, '\0');
        std::memcpy(area.data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 4096)));
        core.SetAppData(area.constData(), uint32_t(area.size()));
        ReadAppData();
    }
    void Load(const STQWinAppData& data) {
        Load(QByteArray(reinterpret_cast<const char*>(&data), sizeof data));
    }
    // The first 328 bytes of the catalog engine's application data.
    QByteArray Stored() {
        CTQEngine& core = *this;
        return QByteArray(reinterpret_cast<const char*>(core.GetAppData()),
                          sizeof(STQWinAppData));
    }
};
