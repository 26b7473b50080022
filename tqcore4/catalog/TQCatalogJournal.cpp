// The journal of a caller's own outer transaction.
#include "TQCatalog.h"

void CTQCatalog::BeginJournal() {
    if (m_scopeDepth++ == 0)
        m_journal.clear();
}

void CTQCatalog::EndJournal(bool rolledBack) {
    if (--m_scopeDepth > 0)
        return;
    if (rolledBack)
        ResyncJournal();
    else
        m_journal.clear();
}
