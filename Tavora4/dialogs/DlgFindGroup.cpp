/*
 * Searches the categories for the typed text and fills the base dialog's list with the matches.
 * Fill reads the ids once and sends them through SearchPass twice: first against the last part of
 * each name, then against the whole name and, when the box is ticked, the description. Both passes
 * add through AddEntry, where m_listed keeps a category that matches in both from appearing twice.
 * OnCmdMsg ties the state of the goto button to the list's selection.
 */
#include "dialogs/DlgFindGroup.h"

#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"

namespace {

constexpr char16_t SourceName[] = u"DlgFindGroup";

} // namespace

CDlgFindGroup::CDlgFindGroup(CTQWinEngine* engine, const QString& text, QWidget* parent)
    : CFindListDialog(TemplateId, engine, text, QString::fromUtf16(SourceName), parent) {
    m_bUpdateControls = true;
    setWindowTitle(u"Find Category"_qs);
    DialogLayout::SizeDialog(this, 226, 166);
    m_label.setText(u"Enter the category name (or a part of it): "_qs);
    DialogLayout::PlaceControl(this, &m_label, -1, QRect(7, 7, 212, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdText, QRect(7, 18, 212, 14));
    m_descriptions.setText(u"Also search in category &descriptions"_qs);
    DialogLayout::PlaceControl(this, &m_descriptions, IdDescriptions, QRect(7, 36, 212, 10));
    m_list.setSortingEnabled(true);
    DialogLayout::PlaceControl(this, &m_list, IdMatches, QRect(7, 50, 212, 90));
    DialogLayout::PlaceControl(this, &m_goto, IdGoto, QRect(115, 145, 50, 14));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(169, 145, 50, 14));
    SearchOnClick(m_descriptions);
}

CDlgFindGroup::~CDlgFindGroup() = default;

void CDlgFindGroup::OnInitDialog() {
    m_descriptions.setChecked(false);
    CFindListDialog::OnInitDialog();
}

bool CDlgFindGroup::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdGoto || code != CN_UPDATE_COMMAND_UI || !ui)
        return CFindListDialog::OnCmdMsg(id, code, ui);
    // A list can have a current item that is not selected, so both are checked.
    ui->Enable(m_list.currentItem() && m_list.currentItem()->isSelected());
    return true;
}

void CDlgFindGroup::Fill(const QString& text) {
    // Ids left from the previous text would keep their categories out of the new list.
    m_listed.clear();
    std::vector<uint32_t> ids;
    if (m_engine->GetGroups(ids) != TQErr::Ok)
        return;
    SearchPass(ids, text, true);
    SearchPass(ids, text, false);
}

void CDlgFindGroup::SearchPass(const std::vector<uint32_t>& ids, const QString& text, bool lastPart) {
    for (uint32_t id : ids) {
        int32_t sequence = 0;
        QString name;
        // The name alone decides most categories: the whole record is read for a match only.
        if (m_engine->GetGroupSortInfo(id, sequence, name) != TQErr::Ok)
            return;
        // The comparison is case-sensitive on upper-cased names, so text has to arrive in upper
        // case to match.
        name = name.toUpper();
        bool match = false;
        if (lastPart) {
            // "PLACES\ITALY\" loses its final backslash, the last remaining one is at 6, and
            // "ITALY" is compared. A name without a backslash is left to the second pass.
            if (name.endsWith(u'\\'))
                name.chop(1);
            const qsizetype slash = name.lastIndexOf(u'\\');
            match = slash >= 0 && name.mid(slash + 1).contains(text);
        } else {
            match = name.contains(text);
            if (!match && m_descriptions.isChecked()) {
                CTQGroup group;
                if (m_engine->GetGroup(id, group) != TQErr::Ok)
                    return;
                match = group.Description().trimmed().toUpper().contains(text);
            }
        }
        if (match)
            AddEntry(id);
    }
}

void CDlgFindGroup::AddEntry(uint32_t id) {
    // insert reports false for an id that is already in the set.
    if (!m_listed.insert(id).second)
        return;
    CTQGroup group;
    QString full;
    if (m_engine->GetGroup(id, group) != TQErr::Ok || m_engine->GetFullGroupName(id, full) != TQErr::Ok)
        return;
    // The list owns its entries.
    auto* item = new QListWidgetItem(u"%1 (%2)"_qs.arg(group.Name(), full), &m_list);
    item->setData(Qt::UserRole, id);
}
