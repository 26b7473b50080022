#include "dialogs/DlgGroupAsignment.h"

#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dialogs/DialogBeep.h"
#include "dialogs/DlgGroupAsignmentNew.h"
#include "res/Tavora4Strings.h"

#include <QScopeGuard>
#include <QTreeWidgetItemIterator>
#include <utility>

int CDlgGroupAsignment::RunNameDialog(CDlgGroupAsignmentNew& dialog) {
    return dialog.exec();
}

void CDlgGroupAsignment::OnNewCategory() {
    m_bReady = false;
    const auto ready = qScopeGuard([this] { m_bReady = true; });
    try {
        NewCategory();
    } catch (const std::exception& e) {
        LogCaught(__LINE__, &e);
    } catch (...) {
        LogCaught(__LINE__, nullptr);
    }
}

void CDlgGroupAsignment::NewCategory() {
    QTreeWidgetItem* selected = nullptr;
    const uint32_t key = m_tree.GetSelectedKey(&selected);
    if (!selected || !m_engine)
        return;
    uint32_t parent = 0;
    if (key != CCheckTreeCtrl::RootCategory) {
        CTQGroup group;
        if (const uint32_t read = ReadGroup(key, group); read != TQErr::Ok) {
            ShowError(read);
            return;
        }
        // Sealed categories may get children, system categories may not.
        if (group.IsSystem()) {
            CDialogBeep::Beep();
            return;
        }
        parent = key;
    }
    CDlgGroupAsignmentNew dialog(this);
    dialog.m_pEngine = m_engine;
    dialog.m_nParent = parent;
    dialog.m_strName = m_edit.text().trimmed();
    if (RunNameDialog(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.m_strName.trimmed();
    if (CheckNewName(name, parent) != TQErr::Ok)
        return;
    CTQGroup group;
    group.Name() = name;
    group.Parent() = parent;
    uint32_t code = TQErr::Ok;
    {
        m_bBusy = true;
        const auto idle = qScopeGuard([this] { m_bBusy = false; });
        code = m_engine->AddGroup(group);
    }
    if (code != TQErr::Ok) {
        LogError(code, __LINE__);
        ShowError(code);
        return;
    }
    if (QTreeWidgetItem* item = m_tree.InsertCategory(m_engine, group.Oid(), selected, false, true)) {
        m_tree.setCurrentItem(item);
        m_tree.scrollToItem(item);
    }
    m_edit.clear();
}

uint32_t CDlgGroupAsignment::CheckNewName(const QString& name, uint32_t parent) {
    if (m_engine->IsValidGroupName(name, parent) != TQErr::Ok) {
        TQMessageBox::Show(LoadTavora4String(InvalidNameString), MB_OK | MB_ICONERROR, InvalidNameString);
        return InvalidNameString;
    }
    std::vector<uint32_t> ids;
    if (const uint32_t code = m_engine->GetGroups(ids); code != TQErr::Ok) {
        ShowError(code);
        return code;
    }
    for (uint32_t id : ids) {
        CTQGroup other;
        if (const uint32_t code = ReadGroup(id, other); code != TQErr::Ok) {
            ShowError(code);
            return code;
        }
        if (other.Parent() == parent && other.Name() == name) {
            TQMessageBox::Show(LoadTavora4String(DuplicateNameString), MB_OK | MB_ICONERROR,
                               DuplicateNameString);
            return DuplicateNameString;
        }
    }
    return TQErr::Ok;
}

void CDlgGroupAsignment::OnTextChanged() {
    const bool hasText = !m_edit.text().isEmpty();
    m_next.setEnabled(hasText);
    if (hasText)
        Request(ActionSearch, DelayMs);
}

void CDlgGroupAsignment::Request(ETimerAction action, int delayMs) {
    // One timer for every request: a burst of typing or notifications ends in one run of
    // the last request.
    m_action = action;
    m_timer.start(delayMs);
}

void CDlgGroupAsignment::OnTimer() {
    const ETimerAction action = std::exchange(m_action, ActionNone);
    switch (action) {
    case ActionSearch:
    case ActionNext:
        FindNext();
        break;
    case ActionRefresh:
        SetSelectedFiles(std::vector<uint32_t>(m_files));
        break;
    case ActionNone:
        break;
    }
}

void CDlgGroupAsignment::FindNext() {
    const QString text = m_edit.text().toUpper();
    if (text.isEmpty())
        return;
    QTreeWidgetItem* const start = m_tree.currentItem();
    QTreeWidgetItemIterator it(&m_tree);
    if (start) {
        it = QTreeWidgetItemIterator(start);
        ++it;
    }
    bool wrapped = false;
    for (;;) {
        if (!*it) {
            if (wrapped)
                break;
            wrapped = true;
            it = QTreeWidgetItemIterator(&m_tree);
            continue;
        }
        QTreeWidgetItem* const item = *it;
        if (item == start)
            break;
        if (item->text(0).toUpper().contains(text)) {
            m_tree.setCurrentItem(item);
            m_tree.scrollToItem(item);
            return;
        }
        ++it;
    }
    CDialogBeep::Beep();
}
