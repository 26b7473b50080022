/*
 * Keeps the dialog's editable list of named filters in step with the engine's filter store.
 * Storing and deleting change the store, have the engine write it and rebuild the list from it;
 * loading copies a stored filter into the controls. The text in the list's edit is the key for
 * these actions.
 */
#include "dialogs/DialogFilter.h"

#include "TQFilterStore.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dialogs/DialogBeep.h"

#include <algorithm>

namespace {

// The characters a filter name may not hold: the name is a menu entry and a key.
QString CleanFilterName(QString name) {
    for (QChar c : {u'*', u'?', u'/', u'\\', u':'})
        name.replace(c, u'_');
    return name;
}

} // namespace

CTQFilterStore* CDialogFilter::Store() const {
    return m_engine ? m_engine->Filters() : nullptr;
}

void CDialogFilter::FillStoredFilters() {
    // Row and text are read first, since clear() loses both.
    const int index = m_stored.currentIndex();
    QString name = m_stored.currentText();
    if (name.isEmpty())
        name = m_filter->Name();
    m_stored.clear();
    std::vector<CTQFilter> filters;
    if (CTQFilterStore* store = Store())
        store->GetFilters(filters);
    for (const CTQFilter& filter : filters)
        m_stored.addItem(filter.Name());
    // A name that is gone falls back to the old row: after the last of three entries (row 2) is
    // deleted, clamp(2, 0, 1) selects row 1.
    const int exact = m_stored.findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0)
        m_stored.setCurrentIndex(exact);
    else if (m_stored.count() > 0)
        m_stored.setCurrentIndex(std::clamp(index, 0, m_stored.count() - 1));
    else
        m_stored.setEditText(QString());
}

void CDialogFilter::OnStore() {
    const QString name = CleanFilterName(m_stored.currentText());
    CTQFilterStore* store = Store();
    if (name.isEmpty() || !store) {
        CDialogBeep::Beep();
        return;
    }
    if (!UpdateData(true))
        return;
    m_filter->Name() = name;
    store->SetFilter(*m_filter);
    SaveStoredFilters();
    // The cleaned name goes into the edit before the refill, which selects by that text: "a:b" is
    // stored and found again as "a_b".
    m_stored.setEditText(name);
    FillStoredFilters();
}

void CDialogFilter::OnLoad() {
    const QString name = m_stored.currentText();
    std::vector<CTQFilter> filters;
    if (CTQFilterStore* store = Store())
        store->GetFilters(filters);
    for (const CTQFilter& filter : filters) {
        if (filter.Name() != name)
            continue;
        FilterToControls(filter);
        if (m_autoPreview.isChecked())
            m_timer.start();
    }
}

void CDialogFilter::OnDelete() {
    CTQFilterStore* store = Store();
    if (!store)
        return;
    if (store->DeleteFilter(m_stored.currentText()) == TQErr::Ok)
        SaveStoredFilters();
    FillStoredFilters();
}

// The store changes its list in memory only: written now, a failure is seen while the
// user can still act on it.
void CDialogFilter::SaveStoredFilters() {
    // Callers must have a store, and so an engine: m_engine is used unchecked.
    if (!m_engine->IsMutable())
        return;
    if (const uint32_t code = m_engine->StoreFilters(); code != TQErr::Ok)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}
