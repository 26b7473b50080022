#pragma once

#include "TQBase.h"
#include "TQFilter.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTQFileLinks;
class CTQWinEngine;

// A window's view filters: its own interactive filter and a switch for each stored
// filter of the database, applied together to the window's file list.
class CTQFilterContainer : public CTQBase {
public:
    struct SFilterData {
        bool Enabled = false;
        QString Name;
        // The filter's position in the store when the entries were loaded; the main
        // program ties menu commands to it.
        uint32_t ID = 0;
    };

    explicit CTQFilterContainer(CTQWinEngine* engine);
    CTQFilterContainer(const CTQFilterContainer& other);
    CTQFilterContainer& operator=(const CTQFilterContainer& other);
    ~CTQFilterContainer() override;

    CTQFilter::EBoolMode& OpMode() { return m_mode; }
    CTQFilter::EBoolMode OpMode() const { return m_mode; }
    bool Enabled() const { return m_enabled; }
    void Enable(bool on) { m_enabled = on; }
    bool InteractiveEnabled() const { return m_interactiveEnabled; }
    void EnableInteractive(bool on) { m_interactiveEnabled = on; }
    CTQFilter* GetInterActiveFilter() const { return m_interactive.get(); }

    void EnableFilter(const QString& name, bool on);
    void EnableFilter(const std::vector<QString>& names, bool on);
    void EnableFilter(bool on);
    bool IsFilterEnabled(const QString& name) const;
    bool IsFilterEnabled(unsigned long id) const;
    void SetID(const QString& name, unsigned long id);
    unsigned long GetID(const QString& name) const;
    void GetEnabledFilters(std::vector<QString>& names) const;

    // The entries again from the store, switched off and numbered by position; with
    // keepSwitches, the filters still stored keep their switches.
    void LoadFilters(bool keepSwitches);

    bool HasEnabledFilter(bool withInteractive) const {
        return m_hasEnabled || (withInteractive && m_interactiveEnabled);
    }
    // Bit 0x1 of kinds: a (switched-on) entry names a stored filter that is not a
    // bookmarks-only filter.
    bool HasFilter(unsigned long kinds, bool onlyEnabled) const;

    // Narrows the list. The interactive filter alone keeps the list's order; stored
    // filters leave it sorted and without repetitions.
    uint32_t Apply(std::vector<unsigned long>& files, CTQFileLinks* links);

protected:
    std::vector<SFilterData>& Filters() { return m_entries; }
    void CheckEnabled();

private:
    std::vector<SFilterData>::iterator Find(const QString& name);
    std::vector<SFilterData>::const_iterator Find(const QString& name) const;
    std::vector<CTQFilter> StoredFilters() const;

    CTQFilter::EBoolMode m_mode = CTQFilter::ModeAnd;
    bool m_enabled = false;
    bool m_interactiveEnabled = false;
    std::vector<SFilterData> m_entries;
    std::unique_ptr<CTQFilter> m_interactive;
    CTQWinEngine* m_engine = nullptr;
    bool m_hasEnabled = false;
};
