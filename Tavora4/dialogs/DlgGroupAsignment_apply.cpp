#include "dialogs/DlgGroupAsignment.h"

#include "TQException.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "dialogs/DialogBeep.h"
#include "shell/IdleLock.h"

#include <QScopeGuard>
#include <new>

namespace {

// What AddImage answers when every file is already in the category: nothing to write.
constexpr uint32_t AlreadyAssigned = 10120;
constexpr uint32_t ActionBits = CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent;
constexpr uint32_t RefusingBits = CTQGroup::GroupSystem | CTQGroup::GroupSealed;

bool RefusesToggles(const CTQGroup& group) {
    return group.Flags() & RefusingBits;
}

} // namespace

uint32_t CDlgGroupAsignment::ReadGroup(uint32_t id, CTQGroup& group) {
    return m_engine ? m_engine->GetGroup(id, group) : TQErr::Unknown;
}

uint32_t CDlgGroupAsignment::WriteGroup(const CTQGroup& group) {
    return m_engine ? m_engine->SetGroup(group) : TQErr::Unknown;
}

intptr_t CDlgGroupAsignment::OnToggle(uintptr_t wParam, QTreeWidgetItem* item) {
    if (wParam != 0 || !item)
        return 0;
    const intptr_t answer = m_bImmediate ? ToggleImmediate(item) : ToggleDeferred(item);
    // A refused toggle shows what is stored, whether it came by click or by space.
    if (answer != 0)
        ShowStoredState(item);
    return answer;
}

intptr_t CDlgGroupAsignment::ToggleDeferred(QTreeWidgetItem* item) {
    const uint32_t key = m_tree.GetItemKey(item);
    if (key == 0)
        return 0;
    CTQGroup group;
    if (ReadGroup(key, group) != TQErr::Ok)
        return 0;
    if (RefusesToggles(group)) {
        CDialogBeep::Beep();
        return 1;
    }
    try {
        m_changed.Set(key);
    } catch (const std::bad_alloc&) {
        CDialogBeep::Beep();
        return 1;
    }
    m_bPending = true;
    return 0;
}

intptr_t CDlgGroupAsignment::ToggleImmediate(QTreeWidgetItem* item) {
    bool refresh = false;
    intptr_t answer = 0;
    {
        setUpdatesEnabled(false);
        m_bBusy = true;
        const auto restore = qScopeGuard([this] {
            setUpdatesEnabled(true);
            m_bBusy = false;
        });
        answer = WriteImmediate(item, refresh);
    }
    if (refresh)
        SetSelectedFiles(std::vector<uint32_t>(m_files));
    return answer;
}

intptr_t CDlgGroupAsignment::WriteImmediate(QTreeWidgetItem* item, bool& refresh) {
    try {
        const uint32_t key = m_tree.GetItemKey(item);
        if (key == 0)
            return 0;
        CTQGroup group;
        const uint32_t read = ReadGroup(key, group);
        if (read != TQErr::Ok) {
            LogError(read, __LINE__);
            CDialogBeep::Beep();
            return 1;
        }
        refresh = group.Flags() & ActionBits;
        const bool unassignedFormula =
            group.Expression(&m_engine->Catalog()).contains(u"@Unassigned"_qs, Qt::CaseInsensitive);
        if (RefusesToggles(group) || unassignedFormula) {
            CDialogBeep::Beep();
            return 1;
        }
        if (const uint32_t code = WriteToggle(item, group); code != TQErr::Ok) {
            // The box must not show a state that was not written.
            LogError(code, __LINE__);
            CDialogBeep::Beep();
            return 1;
        }
        return 0;
    } catch (...) {
        return 1;
    }
}

uint32_t CDlgGroupAsignment::WriteToggle(QTreeWidgetItem* item, CTQGroup& group) {
    uint32_t code = TQErr::Ok;
    switch (m_tree.GetCheckState(item)) {
    case CTS_CHECKED:
        code = group.AddImage(&m_engine->Catalog(), m_files);
        break;
    case CTS_UNCHECKED:
        code = group.RemoveImage(m_files);
        break;
    default:
        return TQErr::Ok;
    }
    if (code == AlreadyAssigned)
        return TQErr::Ok;
    return code == TQErr::Ok ? WriteGroup(group) : code;
}

void CDlgGroupAsignment::ShowStoredState(QTreeWidgetItem* item) {
    CTQGroup group;
    int32_t state = CTS_UNCHECKED;
    if (ReadGroup(m_tree.GetItemKey(item), group) == TQErr::Ok) {
        size_t inside = 0;
        for (uint32_t file : m_files)
            inside += group.Images().Test(file) ? 1 : 0;
        state = inside == 0 ? CTS_UNCHECKED : inside == m_files.size() ? CTS_CHECKED : CTS_PARTIAL;
    }
    m_tree.SetCheckState(item, state);
}

void CDlgGroupAsignment::ShowStoredStates() {
    m_tree.CheckCategoriesOfFiles(m_engine, m_files, m_follow.isChecked());
    m_bTreeDirty = false;
}

void CDlgGroupAsignment::ApplyChanges() {
    m_bPending = false;
    ApplyRun();
}

void CDlgGroupAsignment::ApplyRun() {
    const CIdleLock idle;
    const CWaitCursor wait;
    m_bPending = false;
    m_bReady = false;
    m_bBusy = true;
    const auto done = qScopeGuard([this] {
        m_bBusy = false;
        m_changed.Reset();
        m_bReady = true;
    });
    try {
        std::map<uint32_t, CTQGroup> changed;
        uint32_t failure = TQErr::Ok;
        uint32_t walk = TQErr::Ok;
        for (int i = 0; i < m_tree.topLevelItemCount() && walk == TQErr::Ok; ++i)
            walk = CollectChanges(m_tree.topLevelItem(i), changed, failure);
        if (walk != TQErr::Ok) {
            LogError(walk, __LINE__, u"DlgCatAssign::Iter"_qs);
            ShowError(walk);
            SendToOwner(1, 0);
            // Nothing was written: the boxes go back to what is stored.
            ShowStoredStates();
            return;
        }
        for (const auto& [id, group] : changed) {
            if (const uint32_t code = WriteGroup(group); code != TQErr::Ok) {
                LogError(code, __LINE__);
                failure = code;
            }
        }
        // One failed add, remove or write makes the run a failure; what was written stands.
        if (failure != TQErr::Ok)
            ShowError(failure);
        SendToOwner(1, failure == TQErr::Ok ? 1 : 0);
        // A category that could not be changed shows what is stored, like the side effects
        // of an action bit.
        if (m_bTreeDirty || failure != TQErr::Ok)
            ShowStoredStates();
    } catch (const std::exception& e) {
        LogCaught(__LINE__, &e);
    } catch (...) {
        LogCaught(__LINE__, nullptr);
    }
}

uint32_t CDlgGroupAsignment::CollectChanges(QTreeWidgetItem* item, std::map<uint32_t, CTQGroup>& changed,
                                            uint32_t& failure) {
    for (int i = 0; i < item->childCount(); ++i)
        if (const uint32_t code = CollectChanges(item->child(i), changed, failure); code != TQErr::Ok)
            return code;
    return CollectItem(item, changed, failure);
}

uint32_t CDlgGroupAsignment::CollectItem(QTreeWidgetItem* item, std::map<uint32_t, CTQGroup>& changed,
                                         uint32_t& failure) {
    const uint32_t key = m_tree.GetItemKey(item);
    if (key == 0 || key == CCheckTreeCtrl::RootCategory || !m_changed.Test(key))
        return TQErr::Ok;
    CTQGroup group;
    if (const uint32_t read = ReadGroup(key, group); read != TQErr::Ok)
        return read;
    uint32_t code = AlreadyAssigned;
    const int32_t state = m_tree.GetCheckState(item);
    if (state == CTS_CHECKED)
        code = group.AddImage(&m_engine->Catalog(), m_files);
    else if (state == CTS_UNCHECKED && !RefusesToggles(group))
        code = group.RemoveImage(m_files);
    if (code == AlreadyAssigned)
        return TQErr::Ok;
    if (code != TQErr::Ok) {
        failure = code;
        return TQErr::Ok;
    }
    if (group.Flags() & ActionBits)
        m_bTreeDirty = true;
    changed.insert_or_assign(key, group);
    return TQErr::Ok;
}
