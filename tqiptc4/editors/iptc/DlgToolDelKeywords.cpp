#include "DlgToolDelKeywords.h"

#include "DialogLayout.h"
#include "DlgAssign.h"
#include "KeyListBox.h"
#include "PSIPTC.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQIPTC.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "editors/common/EditorHelp.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace tqeditors {

CDlgToolDelKeywords::CDlgToolDelKeywords(CPSIPTC* sheet, int mode, const std::vector<uint32_t>& files,
                                         QWidget* parent)
    : CDialogBase(TemplateId, parent), m_pSheet(sheet), m_nMode(mode), m_files(files) {
    m_bUpdateControls = true;
    setWindowTitle(QStringLiteral("Keyword Selection"));
    BuildControls();
}

void CDlgToolDelKeywords::BuildControls() {
    DialogLayout::SizeDialog(this, 220, 190);
    m_prompt.setText(QStringLiteral(
        "Type a keyword and press 'Add' to add it to the list.\nOr choose a keyword from your thesaurus."));
    m_prompt.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_prompt, -1, QRect(7, 7, 206, 18));
    DialogLayout::PlaceControl(this, &m_edit, IdEdit, QRect(7, 29, 136, 12));
    DialogLayout::PlaceControl(this, &m_drop, IdDrop, QRect(145, 28, 14, 14));
    DialogLayout::PlaceControl(this, &m_list, IdList, QRect(7, 46, 152, 118));
    m_ignoreCase.setText(QStringLiteral("&Ignore Case"));
    DialogLayout::PlaceControl(this, &m_ignoreCase, IdIgnoreCase, QRect(7, 170, 100, 10));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_add, IdAdd, u"&Add", QRect(165, 28, 48, 14)},
        {&m_remove, IdRemove, u"&Remove", QRect(165, 46, 48, 14)},
        {&m_fromImages, IdFromImages, u"&Keywords from images...", QRect(165, 64, 48, 14)},
        {&m_ok, IdOK, u"OK", QRect(165, 132, 48, 14)},
        {&m_cancel, IdCancel, u"Cancel", QRect(165, 150, 48, 14)},
        {&m_help, IdHelp, u"Help", QRect(165, 168, 48, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    connect(&m_drop, &QAbstractButton::clicked, this, [this] { OnCommand(IdDrop); });
    m_ok.setDefault(true);
    m_fromImages.setVisible(false);
    m_fromImages.setEnabled(false);
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(&m_list, &QListWidget::itemSelectionChanged, this, [this] { UpdateControls(); });
}

QAbstractButton* CDlgToolDelKeywords::Button(uint32_t id) {
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             &m_add, &m_remove, &m_fromImages, &m_ok, &m_cancel, &m_help, &m_drop, &m_ignoreCase})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

void CDlgToolDelKeywords::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const QColor face = palette().color(QPalette::Button);
    m_drop.SetBitmaps(DropBitmap, RGB(face.red(), face.green(), face.blue()), DropBitmapDisabled);
    m_ignoreCase.setChecked(m_nIgnoreCase != 0);
    UpdateControls();
}

void CDlgToolDelKeywords::UpdateControls() {
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

int CDlgToolDelKeywords::Selected() const {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    return selected.isEmpty() ? -1 : m_list.row(selected.front());
}

bool CDlgToolDelKeywords::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    bool enabled = false;
    switch (id) {
    case IdOK: enabled = m_list.count() > 0; break;
    case IdRemove: enabled = Selected() >= 0; break;
    case IdAdd: enabled = !m_edit.text().isEmpty(); break;
    default: return false;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    return true;
}

void CDlgToolDelKeywords::OnCommand(uint32_t id) {
    switch (id) {
    case IdOK: accept(); break;
    case IdCancel: reject(); break;
    case IdAdd: OnAdd(); break;
    case IdRemove: OnRemove(); break;
    case IdDrop: OnThesaurus(); break;
    case IdHelp: CEditorHelp::PassToParent(this); break;
    default: return;
    }
    UpdateControls();
}

int CDlgToolDelKeywords::Find(const QString& text) const {
    if (!m_listed.count(text))
        return -1;
    for (int row = 0; row < m_list.count(); ++row)
        if (m_list.item(row)->text() == text)
            return row;
    return -1;
}

// The list keeps letter order for what comes in by itself; synonyms placed after their
// keyword are not moved, and a later line finds its place among them by halving, as a
// sorted list does.
int CDlgToolDelKeywords::Put(const QString& text) {
    if (const int row = Find(text); row >= 0)
        return row;
    int low = 0;
    int high = m_list.count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (CKeyListBox::Before(text, m_list.item(middle)->text()))
            high = middle;
        else
            low = middle + 1;
    }
    m_list.insertItem(low, text);
    m_listed.insert(text);
    return low;
}

void CDlgToolDelKeywords::OnAdd() {
    const QString text = m_edit.text();
    if (text.isEmpty())
        return;
    m_list.clearSelection();
    m_list.setCurrentRow(Put(text));
    m_edit.clear();
    m_edit.setFocus();
}

void CDlgToolDelKeywords::OnRemove() {
    const int row = Selected();
    if (row < 0)
        return;
    const std::unique_ptr<QListWidgetItem> removed(m_list.takeItem(row));
    m_listed.erase(removed->text());
    m_list.clearSelection();
    if (m_list.count() == 0)
        return;
    m_list.setCurrentRow(std::min(row, m_list.count() - 1));
}

void CDlgToolDelKeywords::OnThesaurus() {
    CIPTC* record = m_pSheet ? m_pSheet->Record() : nullptr;
    QList<CTQProperty> thesaurus;
    if (!record || !record->GetUserList(DsKeywords, thesaurus))
        return;
    const CWaitCursor wait;
    std::vector<CDlgAssign::SEntry> entries;
    entries.reserve(size_t(thesaurus.size()) + m_listed.size());
    std::unordered_set<QString> inThesaurus;
    inThesaurus.reserve(size_t(thesaurus.size()));
    for (const CTQProperty& keyword : thesaurus) {
        const QString text = keyword.String();
        entries.push_back({keyword, m_listed.count(text) != 0});
        inThesaurus.insert(text);
    }
    for (int row = 0; row < m_list.count(); ++row) {
        const QString text = m_list.item(row)->text();
        if (inThesaurus.count(text))
            continue;
        CTQProperty keyword;
        keyword.SetString(text);
        entries.push_back({keyword, true});
    }
    CDlgAssign chooser(DsKeywords, std::move(entries), QString(), true, record, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    PutChosen(chooser.Entries(), chooser.m_nIncludeSynonyms != 0, *record);
}

// The ticked keywords in letter order, each followed by its synonyms that are not listed
// yet, the last synonym first; a synonym that two keywords share follows the one the
// chooser lists first.
void CDlgToolDelKeywords::PutChosen(const std::vector<CDlgAssign::SEntry>& entries, bool withSynonyms,
                                    const CIPTC& record) {
    m_list.clear();
    m_listed.clear();
    QStringList keywords;
    std::vector<const CTQProperty*> values;
    for (const CDlgAssign::SEntry& entry : entries)
        if (entry.checked && m_listed.insert(entry.value.String()).second)
            values.push_back(&entry.value);
    std::unordered_map<QString, QStringList> following;
    if (withSynonyms) {
        for (const CTQProperty* value : values) {
            QList<CTQProperty> synonyms;
            if (!record.GetSynonyms(DsKeywords, *value, synonyms))
                continue;
            QStringList& after = following[value->String()];
            for (const CTQProperty& synonym : synonyms)
                if (m_listed.insert(synonym.String()).second)
                    after.prepend(synonym.String());
        }
    }
    for (const CTQProperty* value : values)
        keywords.append(value->String());
    std::stable_sort(keywords.begin(), keywords.end(), CKeyListBox::Before);
    QStringList lines;
    lines.reserve(qsizetype(m_listed.size()));
    for (const QString& keyword : keywords) {
        lines.append(keyword);
        if (const auto after = following.find(keyword); after != following.end())
            lines.append(after->second);
    }
    m_list.addItems(lines);
}

void CDlgToolDelKeywords::accept() {
    m_keywords.clear();
    m_keywords.reserve(size_t(m_list.count()));
    for (int row = 0; row < m_list.count(); ++row) {
        CTQProperty keyword;
        keyword.SetString(m_list.item(row)->text());
        m_keywords.push_back(keyword);
    }
    m_nIgnoreCase = m_ignoreCase.isChecked() ? 1 : 0;
    CDialogBase::accept();
}

} // namespace tqeditors
