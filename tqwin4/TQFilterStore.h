#pragma once

#include "TQBase.h"
#include "TQFilter.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTQWinEngine;

// The database's named view filters, sorted by name, kept as engine setting 104.
class CTQFilterStore : public CTQBase {
public:
    static constexpr uint32_t Setting = 104;
    static constexpr uint16_t StoredVersion = 16;

    explicit CTQFilterStore(CTQWinEngine* engine) : m_engine(engine) {}

    // Replaces the filters by the stored ones; a missing setting leaves none. A failure
    // part-way keeps the filters read so far.
    uint32_t Load();
    // Sorts the filters and saves them; 17201 when the database refused the setting.
    uint32_t Store();

    bool GetFilter(const QString& name, CTQFilter& filter) const;
    // Replaces the filters of that name, or adds it in name order; tells the windows.
    uint32_t SetFilter(const CTQFilter& filter);
    // 10020 when no filter has the name.
    uint32_t DeleteFilter(const QString& name);
    void GetFilters(std::vector<CTQFilter>& filters) const { filters = m_filters; }

private:
    void Log(QStringView text) const;
    uint32_t Caught(int line) const;
    void Changed() const;

    CTQWinEngine* m_engine = nullptr;
    std::vector<CTQFilter> m_filters;
};
