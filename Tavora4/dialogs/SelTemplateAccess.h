#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

class CTQPersistantSelection;
class CTQSelector;
class CTQWinEngine;

// What the selection dialogs ask of the database: its selection templates and persistent
// selections through the window engine, its log, and the engine's message for a failure.
// The calls are virtual so that a test can make one of them fail.
class CSelTemplateAccess {
public:
    // One stored template as the lists show it.
    struct STemplateEntry {
        QString name;
        uint32_t id = 0;
        bool needsOriginals = false;
    };

    explicit CSelTemplateAccess(CTQWinEngine& engine) : m_engine(engine) {}
    virtual ~CSelTemplateAccess();
    CSelTemplateAccess(const CSelTemplateAccess&) = delete;
    CSelTemplateAccess& operator=(const CSelTemplateAccess&) = delete;

    virtual uint32_t GetSelectionTemplates(std::vector<uint32_t>& ids) const;
    virtual uint32_t GetSelectionTemplate(uint32_t id, CTQSelector& selector) const;
    virtual uint32_t SetSelectionTemplate(const CTQSelector& selector);
    virtual uint32_t AddSelectionTemplate(CTQSelector& selector);
    virtual uint32_t IsValidSelectionTemplateName(const QString& name) const;
    virtual uint32_t GetPersistantSelections(std::vector<uint32_t>& ids) const;
    // The selection with the OID the record carries.
    virtual uint32_t GetPersSel(CTQPersistantSelection& selection);

    // Every stored template, by name in ordinal order (UTF-16 code units: "B" before "a").
    // The code of the first read that failed, with listRead false when it was the list's.
    uint32_t ReadTemplatesByName(std::vector<STemplateEntry>& entries, bool& listRead) const;

    // An error entry for the code in the engine's log, with the source name and line.
    void LogError(uint32_t code, int line, QStringView source) const;
    // The entry, then the engine's message for the code with the stop icon (help 19).
    void ReportError(uint32_t code, int line, QStringView source) const;

    CTQWinEngine& Engine() const { return m_engine; }

private:
    CTQWinEngine& m_engine;
};
