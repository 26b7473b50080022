/*
 * Carries out the tree's commands against the property database. A command reaches RunCommand,
 * from OnTreeKey among others, which has pending panel edits saved first and then hands over to
 * one handler working on the selected node. Adding, deleting and moving write to the database and
 * then rebuild the tree, so handlers keep set and property ids across the rebuild and look items
 * up again by them. Renaming takes two steps: the command opens the label for editing, and
 * OnEndLabelEdit writes the new name. Editing a property updates its item and the panel in place.
 */
#include "propui/PPDBPropsMetaDataEdit.h"

#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "WaitCursor.h"
#include "propui/DlgAddProperty.h"
#include "propui/PropUIStrings.h"

#include <algorithm>

namespace {

constexpr uint32_t CommandIds[] = {
    CPPDBPropsMetaDataEdit::CmdAddSet,        CPPDBPropsMetaDataEdit::CmdAddProperty,
    CPPDBPropsMetaDataEdit::CmdRename,        CPPDBPropsMetaDataEdit::CmdEditProperty,
    CPPDBPropsMetaDataEdit::CmdDeleteProperty, CPPDBPropsMetaDataEdit::CmdDeleteSet,
    CPPDBPropsMetaDataEdit::CmdMoveUp,        CPPDBPropsMetaDataEdit::CmdMoveDown,
};

} // namespace

std::span<const uint32_t> CPPDBPropsMetaDataEdit::OwnCommands() const {
    // The span points into a constant array with static lifetime, so it stays valid after the
    // return.
    return CommandIds;
}

// Without a database, or when the count fails, the answer is 1 rather than 0, so that IsEnabled
// takes the set for a filled one and does not offer to edit its properties.
uint32_t CPPDBPropsMetaDataEdit::RecordCount(uint32_t set) const {
    uint32_t count = 0;
    return m_pDB && m_pDB->GetRecordCount(set, count) == 10001 ? count : 1;
}

// Editing a property may change its type, which the database refuses while its set holds
// records: it is offered only for a property of an empty set.
bool CPPDBPropsMetaDataEdit::IsEnabled(uint32_t command) const {
    const SMetaDataNode node = GetSelectedNode();
    // The image set may be given properties, but it can be neither renamed nor deleted.
    const bool otherSet = node.kind == NodeSet && node.set != CTQPropDB::ImageSet;
    switch (command) {
    case CmdAddSet:
    case CmdAddProperty:
        return node.kind != NodeNone;
    case CmdRename:
        return otherSet || node.kind == NodeProperty;
    case CmdEditProperty:
        return node.kind == NodeProperty && RecordCount(node.set) == 0;
    case CmdDeleteProperty:
        return node.kind == NodeProperty;
    case CmdDeleteSet:
        return otherSet;
    // The move commands land here and stay enabled whatever is selected; OnMove checks the
    // selection and the neighbours itself.
    default:
        return true;
    }
}

// The panel's edits are written first: the commands rebuild the tree, after which the
// panel shows what is selected then.
void CPPDBPropsMetaDataEdit::RunCommand(uint32_t command) {
    // A failed save cancels the command, because a rebuild would replace edits that are not yet in
    // the database.
    if (m_bModified && m_selectedKind == NodeProperty && !SaveColumn())
        return;
    switch (command) {
    case CmdAddSet:
        return OnAddSet();
    case CmdAddProperty:
        return OnAddProperty();
    case CmdRename:
        return OnRename();
    case CmdEditProperty:
        return OnEditProperty();
    case CmdDeleteProperty:
        return OnDeleteProperty();
    case CmdDeleteSet:
        return OnDeleteSet();
    case CmdMoveUp:
        return OnMove(true);
    default:
        return OnMove(false);
    }
}

void CPPDBPropsMetaDataEdit::OnAddSet() {
    uint32_t code = 0;
    uint32_t oid = 0;
    {
        const CWaitCursor wait;
        QString name;
        // The empty name lets the first pass run; after that the number grows until no set has the
        // name. With the names for 1 and 2 taken, the new set gets 3. The string must contain %u,
        // since the number is all that tells one try from the next.
        for (uint32_t n = 1; name.isEmpty() || m_pDB->TableExists(name); ++n)
            name = PropUIString(109).replace(u"%u"_qs, QString::number(n));
        CTQTable set;
        set.Properties().name = name;
        code = m_pDB->AddTable(set);
        // AddTable leaves the new set's id in the object, and that id finds its item after the
        // rebuild.
        oid = set.Properties().oid;
    }
    if (code != 10001)
        ShowError(code);
    BuildTree();
    if (code != 10001)
        return;
    if (QTreeWidgetItem* item = FindItem(oid, 0)) {
        Select(item);
        m_tree.editItem(item);
    }
}

void CPPDBPropsMetaDataEdit::OnAddProperty() {
    const SMetaDataNode node = GetSelectedNode();
    CDlgAddProperty dialog(this);
    if (dialog.exec() != IDOK)
        return;
    CTQTable::STQColumn column;
    // The dialog counts types from 0 and the enumeration from 1, so choice 0 becomes type 1.
    // OnEditProperty subtracts the 1 again when it fills the dialog.
    column.valueType = CTQProperty::EType(dialog.m_nType + 1);
    column.name = dialog.m_strName;
    // The database places it after the set's last property.
    column.displayOrder = 9999;
    const uint32_t code = m_pDB->TableAddColumn(node.set, column);
    if (code != 10001) {
        ShowError(code);
        return;
    }
    // The database's new OID, found by the name (unique in its set) when it was not
    // handed back.
    if (column.columnOid == 0) {
        CTQTable set(node.set);
        if (m_pDB->GetTable(set) == 10001)
            for (const CTQTable::STQColumn& c : set.Properties().columns)
                if (c.name == column.name)
                    column.columnOid = c.columnOid;
    }
    BuildTree();
    Select(FindItem(node.set, column.columnOid));
}

void CPPDBPropsMetaDataEdit::OnRename() {
    if (QTreeWidgetItem* item = m_tree.currentItem())
        m_tree.editItem(item);
}

// Applies the same rule as IsEnabled does for CmdRename, but to the item being edited instead of
// the selected one. The two must be changed together.
bool CPPDBPropsMetaDataEdit::CanEditLabel(const QModelIndex& index) const {
    const auto found = m_nodes.find(m_tree.itemFromIndex(index));
    if (found == m_nodes.end())
        return false;
    const SMetaDataNode& node = found->second;
    return node.kind == NodeProperty || (node.kind == NodeSet && node.set != CTQPropDB::ImageSet);
}

void CPPDBPropsMetaDataEdit::OnEndLabelEdit(const QModelIndex& index, const QString& text) {
    QTreeWidgetItem* item = m_tree.itemFromIndex(index);
    const auto found = m_nodes.find(item);
    if (found == m_nodes.end())
        return;
    const SMetaDataNode node = found->second;
    // A refused name, here or by the database below, leaves the item's old text, which is replaced
    // only once the rename has succeeded.
    if (!CTQPropDB::IsValidName(text)) {
        TQMessageBox::Show(PropUIString(720), MB_OK | MB_ICONERROR, 720);
        return;
    }
    uint32_t code = 0;
    {
        const CWaitCursor wait;
        code = node.kind == NodeSet ? m_pDB->RenameTable(node.set, text)
                                    : m_pDB->RenameColumn(node.set, node.property, text);
    }
    if (code != 10001) {
        ShowError(code);
        return;
    }
    item->setText(0, text);
}

void CPPDBPropsMetaDataEdit::OnEditProperty() {
    const SMetaDataNode node = GetSelectedNode();
    CTQTable set(node.set);
    uint32_t code = m_pDB->GetTable(set);
    const CTQTable::STQColumn* found = nullptr;
    for (const CTQTable::STQColumn& c : set.Properties().columns)
        if (c.columnOid == node.property)
            found = &c;
    if (code != 10001 || !found) {
        // When the set was read but the property is no longer in it, code is still 10001 and no
        // error to show, so ErrNotOpen takes its place.
        ShowError(code != 10001 ? code : CTQPropDB::ErrNotOpen);
        return;
    }
    CTQTable::STQColumn column = *found;
    CDlgAddProperty dialog(this);
    dialog.m_strName = column.name;
    dialog.m_nType = int32_t(column.valueType) - 1;
    if (dialog.exec() != IDOK)
        return;
    column.name = dialog.m_strName;
    column.valueType = CTQProperty::EType(dialog.m_nType + 1);
    code = m_pDB->TableModifyColumn(node.set, column);
    if (code != 10001) {
        ShowError(code);
        return;
    }
    if (QTreeWidgetItem* item = m_tree.currentItem())
        item->setText(0, column.name);
    // SaveColumn writes to the property named by m_shown, so it has to match what ShowColumn is
    // about to load.
    m_shown = node;
    ShowColumn(column, node.set);
}

void CPPDBPropsMetaDataEdit::OnDeleteProperty() {
    const SMetaDataNode node = GetSelectedNode();
    if (TQMessageBox::Show(PropUIString(103), MB_YESNO | MB_ICONQUESTION, 103) != IDYES)
        return;
    uint32_t code = 0;
    {
        const CWaitCursor wait;
        code = m_pDB->TableRemoveColumn(node.set, node.property);
    }
    if (code != 10001)
        ShowError(code);
    BuildTree();
}

void CPPDBPropsMetaDataEdit::OnDeleteSet() {
    const SMetaDataNode node = GetSelectedNode();
    if (TQMessageBox::Show(PropUIString(106), MB_YESNO | MB_ICONQUESTION, 106) != IDYES)
        return;
    const CWaitCursor wait;
    std::vector<uint32_t> records;
    if (m_pDB->GetRecordOids(node.set, records, nullptr) != 10001)
        return;
    // The second question, with the number of records that would go, is asked only when the set
    // holds some.
    if (!records.empty() &&
        TQMessageBox::Show(PropUIString(726).replace(u"%lu"_qs, QString::number(records.size())),
                           MB_YESNO | MB_ICONQUESTION, 726) != IDYES)
        return;
    const uint32_t code = m_pDB->RemoveTable(node.set);
    if (code != 10001)
        ShowError(code);
    BuildTree();
}

void CPPDBPropsMetaDataEdit::OnMove(bool up) {
    const SMetaDataNode node = GetSelectedNode();
    if (node.kind == NodeNone || !m_pDB)
        return;
    CTQTable set(node.set);
    if (m_pDB->GetTable(set) != 10001 || set.Properties().columns.size() < 2)
        return;
    // Neighbours are taken from the display order, the order the tree shows, and not from the
    // order in which the set lists its columns.
    const std::vector<CTQTable::STQColumn> columns = InDisplayOrder(set);
    const auto at = std::find_if(columns.begin(), columns.end(),
                                 [&](const auto& c) { return c.columnOid == node.property; });
    // A move swaps places with the neighbour: in A, B, C moving B up gives B, A, C. The first
    // property cannot go up nor the last one down, and a selected set matches no column; then
    // nothing is written.
    if (at != columns.end()) {
        if (up && at != columns.begin())
            m_pDB->TableSwapDisplayOrder(node.set, node.property, std::prev(at)->columnOid);
        else if (!up && std::next(at) != columns.end())
            m_pDB->TableSwapDisplayOrder(node.set, node.property, std::next(at)->columnOid);
    }
    BuildTree();
    if (node.kind == NodeProperty)
        Select(FindItem(node.set, node.property));
}

bool CPPDBPropsMetaDataEdit::OnTreeKey(int key) {
    const SMetaDataNode node = GetSelectedNode();
    uint32_t command = 0;
    if (key == Qt::Key_Insert)
        command = CmdAddProperty;
    else if (key == Qt::Key_Delete)
        command = node.kind == NodeSet ? CmdDeleteSet : CmdDeleteProperty;
    else
        return false;
    // IsEnabled guards the keys as well: with nothing selected Delete becomes CmdDeleteProperty,
    // and on the image set CmdDeleteSet, and both are refused.
    if (IsEnabled(command))
        RunCommand(command);
    // Insert and Delete count as handled even when their command is disabled, so they are not
    // passed on to the tree.
    return true;
}
