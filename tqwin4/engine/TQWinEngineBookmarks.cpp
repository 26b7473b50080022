// The bookmarked files, the active object-colour cache and the look-up of sort definitions.
#include "TQWinEngine.h"

#include "TQCoreResultCodes.h"
#include "TQResultCodes.h"

#include <algorithm>

uint32_t CTQWinEngine::SetBookmarks(const CBitVector& files) {
    if (!IsMutable())
        return TQCoreErr::ReadOnly;
    try {
        SetUpdated();
        CBitVector previous = m_bookmarks;
        m_bookmarks = files;
        const uint32_t result = StorePersData();
        if (result == TQErr::Ok)
            Notify(CBObjectChanged, CBBookmarksChanged, 0);
        else
            m_bookmarks = std::move(previous);
        return result;
    } catch (...) {
        return Caught(__LINE__);
    }
}

// Every removal calls this: without bookmarks the catalog's file set is not gathered.
void CTQWinEngine::UpdateBoomarks() {
    if (m_bookmarks.Count() == 0)
        return;
    CBitVector files;
    if (m_engine.GetFiles(files) != TQErr::Ok)
        return;
    const uint32_t before = m_bookmarks.Count();
    m_bookmarks &= files;
    if (m_bookmarks.Count() != before) {
        SetUpdated();
        Notify(CBObjectChanged, CBBookmarksChanged, 0);
    }
}

void CTQWinEngine::SetActiveOCC(uint32_t id) {
    m_activeOCC = id;
    if (IsOpen())
        StorePersData();
}

bool CTQWinEngine::GetSortDefinition(const QString& name, CTQSortDefinition& definition) const {
    const auto found =
        std::find_if(m_sortDefinitions.begin(), m_sortDefinitions.end(),
                     [&](const CTQSortDefinition& d) { return d.Name() == name; });
    if (found == m_sortDefinitions.end())
        return false;
    definition = *found;
    return true;
}
