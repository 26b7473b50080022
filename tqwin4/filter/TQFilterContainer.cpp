#include "TQFilterContainer.h"

#include "TQFilterStore.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <algorithm>

namespace {

// The files in both sorted, repetition-free lists.
std::vector<unsigned long> Intersection(const std::vector<unsigned long>& a,
                                        std::vector<unsigned long> b) {
    std::sort(b.begin(), b.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    std::vector<unsigned long> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

void SortUnique(std::vector<unsigned long>& files) {
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
}

} // namespace

CTQFilterContainer::CTQFilterContainer(CTQWinEngine* engine)
    : m_interactive(std::make_unique<CTQFilter>(engine)), m_engine(engine) {
    LoadFilters(false);
}

CTQFilterContainer::CTQFilterContainer(const CTQFilterContainer& other)
    : CTQBase(other), m_mode(other.m_mode), m_enabled(other.m_enabled),
      m_interactiveEnabled(other.m_interactiveEnabled), m_entries(other.m_entries),
      m_interactive(std::make_unique<CTQFilter>(*other.m_interactive)), m_engine(other.m_engine),
      m_hasEnabled(other.m_hasEnabled) {}

CTQFilterContainer& CTQFilterContainer::operator=(const CTQFilterContainer& other) {
    if (this != &other) {
        m_mode = other.m_mode;
        m_enabled = other.m_enabled;
        m_interactiveEnabled = other.m_interactiveEnabled;
        m_entries = other.m_entries;
        *m_interactive = *other.m_interactive;
        m_engine = other.m_engine;
        m_hasEnabled = other.m_hasEnabled;
    }
    return *this;
}

CTQFilterContainer::~CTQFilterContainer() = default;

std::vector<CTQFilterContainer::SFilterData>::iterator CTQFilterContainer::Find(const QString& name) {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const SFilterData& e) { return e.Name == name; });
}

std::vector<CTQFilterContainer::SFilterData>::const_iterator
CTQFilterContainer::Find(const QString& name) const {
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&](const SFilterData& e) { return e.Name == name; });
}

std::vector<CTQFilter> CTQFilterContainer::StoredFilters() const {
    std::vector<CTQFilter> filters;
    if (CTQFilterStore* store = m_engine ? m_engine->Filters() : nullptr)
        store->GetFilters(filters);
    return filters;
}

void CTQFilterContainer::EnableFilter(const QString& name, bool on) {
    if (const auto entry = Find(name); entry != m_entries.end())
        entry->Enabled = on;
    CheckEnabled();
}

void CTQFilterContainer::EnableFilter(const std::vector<QString>& names, bool on) {
    for (const QString& name : names)
        EnableFilter(name, on);
}

void CTQFilterContainer::EnableFilter(bool on) {
    for (SFilterData& entry : m_entries)
        entry.Enabled = on;
    CheckEnabled();
}

bool CTQFilterContainer::IsFilterEnabled(const QString& name) const {
    const auto entry = Find(name);
    return entry != m_entries.end() && entry->Enabled;
}

bool CTQFilterContainer::IsFilterEnabled(unsigned long id) const {
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const SFilterData& e) { return e.ID == id; });
    return entry != m_entries.end() && entry->Enabled;
}

void CTQFilterContainer::SetID(const QString& name, unsigned long id) {
    if (const auto entry = Find(name); entry != m_entries.end())
        entry->ID = uint32_t(id);
}

unsigned long CTQFilterContainer::GetID(const QString& name) const {
    const auto entry = Find(name);
    return entry != m_entries.end() ? entry->ID : 0;
}

void CTQFilterContainer::GetEnabledFilters(std::vector<QString>& names) const {
    names.clear();
    for (const SFilterData& entry : m_entries)
        if (entry.Enabled)
            names.push_back(entry.Name);
}

void CTQFilterContainer::LoadFilters(bool keepSwitches) {
    std::vector<QString> enabled;
    if (keepSwitches)
        GetEnabledFilters(enabled);
    m_entries.clear();
    for (const CTQFilter& filter : StoredFilters())
        m_entries.push_back({false, filter.Name(), uint32_t(m_entries.size())});
    if (keepSwitches)
        EnableFilter(enabled, true);
    CheckEnabled();
}

void CTQFilterContainer::CheckEnabled() {
    m_hasEnabled = std::any_of(m_entries.begin(), m_entries.end(),
                               [](const SFilterData& e) { return e.Enabled; });
}

bool CTQFilterContainer::HasFilter(unsigned long kinds, bool onlyEnabled) const {
    if (!(kinds & 0x1))
        return false;
    const std::vector<CTQFilter> stored = StoredFilters();
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const SFilterData& entry) {
        if (onlyEnabled && !entry.Enabled)
            return false;
        const auto filter = std::find_if(stored.begin(), stored.end(),
                                         [&](const CTQFilter& f) { return f.Name() == entry.Name; });
        return filter != stored.end() && !filter->ShowBookmarks();
    });
}

uint32_t CTQFilterContainer::Apply(std::vector<unsigned long>& files, CTQFileLinks* links) {
    if (!m_enabled)
        return TQErr::Ok;
    if (m_interactiveEnabled) {
        if (const uint32_t code = m_interactive->Apply(files, links); code != TQErr::Ok)
            return code;
        if (files.empty())
            return TQErr::Ok;
    }
    const std::vector<unsigned long> input = files;
    bool first = true;
    std::vector<CTQFilter> stored = StoredFilters();
    for (const SFilterData& entry : m_entries) {
        auto filter = std::find_if(stored.begin(), stored.end(),
                                   [&](const CTQFilter& f) { return f.Name() == entry.Name; });
        if (!entry.Enabled || filter == stored.end())
            continue;
        std::vector<unsigned long> passed = m_mode == CTQFilter::ModeAnd ? files : input;
        if (const uint32_t code = filter->Apply(passed, links); code != TQErr::Ok)
            return code;
        if (m_mode == CTQFilter::ModeAnd) {
            if (first)
                SortUnique(files);
            files = Intersection(files, std::move(passed));
            if (files.empty())
                break;
        } else {
            if (first)
                files.clear();
            files.insert(files.end(), passed.begin(), passed.end());
            SortUnique(files);
        }
        first = false;
    }
    return TQErr::Ok;
}
