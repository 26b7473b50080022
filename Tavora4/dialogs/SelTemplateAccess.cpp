/*
 * Passes the selection dialogs' requests on to the window engine and hands its result codes back
 * unchanged. On top of these calls it builds a list of templates sorted by name, and a way to log
 * and show an error. The list is read through the class's own virtual methods, so an override of
 * one of them takes effect there too.
 */
#include "dialogs/SelTemplateAccess.h"

#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQSelector.h"
#include "TQWinEngine.h"

#include <algorithm>

namespace {
// The help context of every box that shows an engine's message.
constexpr uint32_t EngineMessageHelp = 19;
} // namespace

CSelTemplateAccess::~CSelTemplateAccess() = default;

uint32_t CSelTemplateAccess::GetSelectionTemplates(std::vector<uint32_t>& ids) const {
    return m_engine.GetSelectionTemplates(ids);
}

uint32_t CSelTemplateAccess::GetSelectionTemplate(uint32_t id, CTQSelector& selector) const {
    return m_engine.GetSelectionTemplate(id, selector);
}

uint32_t CSelTemplateAccess::SetSelectionTemplate(const CTQSelector& selector) {
    return m_engine.SetSelectionTemplate(selector);
}

uint32_t CSelTemplateAccess::AddSelectionTemplate(CTQSelector& selector) {
    return m_engine.AddSelectionTemplate(selector);
}

uint32_t CSelTemplateAccess::IsValidSelectionTemplateName(const QString& name) const {
    return m_engine.IsValidSelectionTemplateName(name);
}

uint32_t CSelTemplateAccess::GetPersistantSelections(std::vector<uint32_t>& ids) const {
    return m_engine.GetPersistantSelections(ids);
}

uint32_t CSelTemplateAccess::GetPersSel(CTQPersistantSelection& selection) {
    return m_engine.GetPersSel(selection);
}

// Stops at the first template that cannot be read. The entries gathered so far then stay in the
// vector unsorted while listRead is true, so a caller has to look at the code before using them.
uint32_t CSelTemplateAccess::ReadTemplatesByName(std::vector<STemplateEntry>& entries, bool& listRead) const {
    entries.clear();
    std::vector<uint32_t> ids;
    const uint32_t listed = GetSelectionTemplates(ids);
    listRead = listed == TQErr::Ok;
    if (!listRead)
        return listed;
    entries.reserve(ids.size());
    for (uint32_t id : ids) {
        // A new selector for each id, so that nothing of the previous template carries over.
        CTQSelector selector;
        if (const uint32_t code = GetSelectionTemplate(id, selector); code != TQErr::Ok)
            return code;
        entries.push_back({selector.Properties().Name, id, selector.Properties().NeedsOriginals});
    }
    // Stable, so templates of the same name keep the order in which the engine listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const STemplateEntry& a, const STemplateEntry& b) { return a.name < b.name; });
    return TQErr::Ok;
}

void CSelTemplateAccess::LogError(uint32_t code, int line, QStringView source) const {
    // Without a log the error is dropped silently.
    if (CQDLLogfile* log = m_engine.LogFile())
        log->AddError(code, line, source);
}

// The entry is made before the message is shown, and the message appears even when there is no
// log.
void CSelTemplateAccess::ReportError(uint32_t code, int line, QStringView source) const {
    LogError(code, line, source);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, EngineMessageHelp);
}
