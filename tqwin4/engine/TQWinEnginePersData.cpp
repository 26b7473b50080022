// The document-level data kept as setting 105: bookmarks, sort definitions with the name
// of the default one, category splashers and the active object-colour cache.
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQCoreResultCodes.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinStrings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t StreamSize = 65536;
constexpr uint32_t StreamGrowth = 4096;
// Records up to this version have neither the unused text nor the colour-cache id.
constexpr uint16_t FirstTextVersion = 17;
constexpr uint16_t FirstCacheIdVersion = 18;
// The smallest stored sort definition and splasher: the least each can take in the
// stream, so a stored count is held against the bytes that remain before any loop.
constexpr uint64_t MinSortDefinitionBytes = 2 + 8 + 4;
constexpr uint64_t MinSplasherBytes = 4 + 4 + 4 + 4 + 4 + 32;

STQSortItemDefinition Item(int32_t attribute) {
    STQSortItemDefinition item;
    item.Attribute = attribute;
    return item;
}

bool HasName(const std::vector<CTQSortDefinition>& list, const QString& name) {
    return std::any_of(list.begin(), list.end(),
                       [&](const CTQSortDefinition& d) { return d.Name() == name; });
}

// Whether the database already holds the record byte for byte. A record that cannot be
// read counts as different, so the write that follows reports any failure.
bool IsStored(CTQEngine& engine, const CTQMemFile& record) {
    CTQMemFile stored;
    return engine.GetSetting(CTQWinEngine::PersDataSetting, stored) &&
           stored.GetFileSize() == record.GetFileSize() &&
           std::memcmp(stored.GetBuffer(), record.GetBuffer(), size_t(record.GetFileSize())) == 0;
}

CTQSortDefinition LightTableDefinition() {
    CTQSortDefinition definition;
    definition.Name() = TQWinString::Text(TQWinString::LightTableSort);
    definition.Items().push_back(Item(STQSortItemDefinition::LightTable));
    return definition;
}

} // namespace

void CTQWinEngine::GetStandardSortDefinition(CTQSortDefinition& definition) const {
    definition.Items().clear();
    definition.Name() = TQWinString::Text(TQWinString::StandardSort);
    definition.Items().push_back(Item(0));
    definition.Items().push_back(Item(1));
}

void CTQWinEngine::AddMissingSortDefinitions() {
    if (m_sortDefinitions.empty()) {
        CTQSortDefinition standard;
        GetStandardSortDefinition(standard);
        m_sortDefinitions.push_back(standard);
    }
    if (m_defaultSort.isEmpty())
        m_defaultSort = m_sortDefinitions.front().Name();
    if (!HasName(m_sortDefinitions, TQWinString::Text(TQWinString::LightTableSort)))
        m_sortDefinitions.push_back(LightTableDefinition());
}

void CTQWinEngine::ReadPersData(CTQMemFile& file) {
    uint16_t version = 0;
    file >> version >> m_bookmarks;
    if (m_log)
        m_log->AddFormat(u"  %lu bookmarks loaded", LogLevelPersData, 0, u"TQWinEngine",
                         m_bookmarks.Count());
    uint32_t count = 0;
    file >> count;
    file.CheckLength(count * MinSortDefinitionBytes);
    for (uint32_t i = 0; i < count; ++i) {
        CTQSortDefinition definition;
        definition.Load(file);
        if (!HasName(m_sortDefinitions, definition.Name()))
            m_sortDefinitions.push_back(std::move(definition));
    }
    if (m_log)
        m_log->AddFormat(u"  %lu sort definitions loaded", LogLevelPersData, 0, u"TQWinEngine",
                         uint32_t(m_sortDefinitions.size()));
    file.ReadWString(m_defaultSort);
    file >> count;
    file.CheckLength(count * MinSplasherBytes);
    for (uint32_t i = 0; i < count; ++i) {
        SGroupSplasher splasher;
        file >> splasher.Name >> splasher.Value1 >> splasher.Groups >> splasher.Value2 >>
            splasher.Code;
        file.CheckLength(sizeof splasher.Extra);
        file.Read(splasher.Extra, sizeof splasher.Extra);
        m_splashers.push_back(std::move(splasher));
    }
    if (version >= FirstTextVersion) {
        QString unused;
        file.ReadWString(unused);
    }
    if (version >= FirstCacheIdVersion) {
        file >> m_activeOCC;
    } else {
        std::vector<uint32_t> caches;
        if (m_engine.GetOCC().GetOids(caches) == 0 && !caches.empty())
            m_activeOCC = caches.front();
    }
    const uint32_t crc = file.EndCheckSum();
    uint32_t stored = 0;
    file.CheckLength(sizeof stored);
    file >> stored;
    if (crc != stored)
        TQ_THROW(TQCoreErr::Checksum, 0);
}

uint32_t CTQWinEngine::LoadPersData(bool create) {
    // Nothing of a database opened before may pass into this one.
    m_bookmarks = CBitVector();
    m_sortDefinitions.clear();
    m_splashers.clear();
    m_defaultSort.clear();
    m_activeOCC = 0;
    SetUpdated();
    if (create)
        m_engine.DeleteSetting(PersDataSetting);
    uint32_t result = TQErr::Ok;
    try {
        CTQMemFile file(false, StreamSize, StreamGrowth);
        if (m_engine.GetSetting(PersDataSetting, file)) {
            file.Rewind();
            Info(u"+ Loading persistant data", LogLevelPersData);
            file.BeginCheckSum();
            ReadPersData(file);
        }
    } catch (...) {
        result = Caught(__LINE__, TQErr::Unknown);
    }
    if (result != TQErr::Ok) {
        // A damaged record is dropped, not kept.
        m_bookmarks = CBitVector();
        m_sortDefinitions.clear();
        m_splashers.clear();
        m_defaultSort.clear();
        m_activeOCC = 0;
        m_engine.DeleteSetting(PersDataSetting);
    }
    AddMissingSortDefinitions();
    Info(u"- Loading persistant data", LogLevelPersData);
    SetUpdated();
    return result;
}

void CTQWinEngine::WritePersData(CTQFile& file) const {
    file << PersDataVersion << m_bookmarks << int32_t(m_sortDefinitions.size());
    for (const CTQSortDefinition& definition : m_sortDefinitions)
        definition.Save(file);
    file << m_defaultSort << uint32_t(m_splashers.size());
    for (const SGroupSplasher& splasher : m_splashers) {
        file << splasher.Name << splasher.Value1 << splasher.Groups << splasher.Value2
             << splasher.Code;
        file.Write(splasher.Extra, sizeof splasher.Extra);
    }
    file << QString() << m_activeOCC;
}

uint32_t CTQWinEngine::StorePersData() {
    Info(u"+ Storing persistent data", LogLevelPersData);
    uint32_t result = TQErr::Ok;
    if (IsMutable()) {
        try {
            SetUpdated();
            CTQMemFile file(false, StreamSize, StreamGrowth);
            file.BeginCheckSum();
            WritePersData(file);
            file.WriteCheckSum();
            // A refused save is a failure: the data would be lost at the next open. A record
            // the database holds already is not written again: storing an unchanged bookmark
            // set then costs no commit and no wait for the disk.
            if (!IsStored(m_engine, file) && !m_engine.SetSetting(PersDataSetting, file, true)) {
                result = TQCoreErr::Sql;
                Error(result, u"Storing persistent data", __LINE__);
            }
        } catch (...) {
            result = Caught(__LINE__, TQErr::Unknown);
        }
    }
    Info(u"- Storing persistent data", LogLevelPersData);
    SetUpdated();
    return result;
}

uint32_t CTQWinEngine::SetSortDefinitions(const std::vector<CTQSortDefinition>& definitions) {
    SetUpdated();
    m_sortDefinitions = definitions;
    if (m_sortDefinitions.empty()) {
        CTQSortDefinition standard;
        GetStandardSortDefinition(standard);
        m_sortDefinitions.push_back(standard);
        m_sortDefinitions.push_back(LightTableDefinition());
    }
    uint32_t stored = TQErr::Ok;
    const uint32_t flushed = Flush(stored);
    Notify(CBObjectChanged, CBSortDefinitionsChanged);
    if (!IsMutable())
        return TQCoreErr::ReadOnly;
    return flushed != TQErr::Ok ? flushed : stored;
}

void CTQWinEngine::SetDefaulSortDefinition(const QString& name) {
    SetUpdated();
    m_defaultSort = name;
}

uint32_t CTQWinEngine::SetGroupSplashers(const std::vector<SGroupSplasher>& splashers) {
    if (!IsMutable())
        return TQCoreErr::ReadOnly;
    try {
        SetUpdated();
        // The new list is copied before the old one is given up, so a failed copy leaves
        // the old list in place.
        std::vector<SGroupSplasher> previous = splashers;
        m_splashers.swap(previous);
        const uint32_t stored = StorePersData();
        if (stored != TQErr::Ok) {
            m_splashers.swap(previous);
            return stored;
        }
        Notify(CBObjectChanged, CBSplashersChanged);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__, TQErr::Unknown);
    }
}
