/*
 * Runs a dialog that edits a list of terms and the synonyms belonging to them. While it is open
 * the rows of the list widget are the real state: the commands change them directly, and m_entries
 * is read at opening and rebuilt at OK. A set of case-folded texts, built on demand, mirrors the
 * rows, so a change to their texts must go through Listed, Unlisted or Refill. The editing buttons
 * and command messages both lead to OnCommand, which brings the enabled states up to date
 * afterwards. Synonyms are edited in a copy that reaches the caller's map only in accept.
 */
#include "DlgIPTCTextPreset.h"

#include "DialogLayout.h"
#include "DlgSynonymEditor.h"
#include "DlgThesaurusManager.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "editors/common/EditorBeep.h"
#include "editors/common/EditorHelp.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace tqeditors {

namespace {

QString Folded(const QString& text) {
    return text.toCaseFolded();
}

// The synonyms of a term that takes over another's: its own first, then the other's that
// it does not hold yet.
void MergeSynonyms(QList<CTQProperty>& into, const QList<CTQProperty>& from) {
    // The check looks at the growing list, so repeats within the second list are dropped too: a, b
    // joined by b, c, c gives a, b, c.
    for (const CTQProperty& synonym : from)
        if (!into.contains(synonym))
            into.append(synonym);
}

// Each text once, the first of those that are equal under key kept in its place; seen
// ends with the keys.
QStringList Unique(const QStringList& texts, const std::function<QString(const QString&)>& key,
                   std::unordered_set<QString>& seen) {
    QStringList kept;
    seen.clear();
    seen.reserve(size_t(texts.size()));
    // insert reports true only for a key not seen before. With folded keys, Sea, sea, Sky keeps
    // Sea and Sky.
    for (const QString& text : texts)
        if (seen.insert(key(text)).second)
            kept.append(text);
    return kept;
}

// Only the first character of the whole text ends up in upper case, not that of each word: NEW
// YORK becomes New york.
QString Capitalized(const QString& text) {
    QString result = text.toLower();
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

} // namespace

// A null synonym map is allowed and turns the synonym handling off. Otherwise the pointer is kept
// for accept to write through, so the caller's map must outlive the dialog.
CDlgIPTCTextPreset::CDlgIPTCTextPreset(const QList<CTQProperty>& entries, const QString& text, bool,
                                       CIPTC::SynonymMap* synonyms, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_pCallerSynonyms(synonyms),
      m_synonyms(synonyms ? *synonyms : CIPTC::SynonymMap()), m_text(text), m_entries(entries) {
    m_bUpdateControls = true;
    setWindowTitle(QStringLiteral("Thesaurus Manager"));
    BuildControls();
}

void CDlgIPTCTextPreset::BuildControls() {
    DialogLayout::SizeDialog(this, 290, 196);
    m_available.setText(QStringLiteral("&Available Entries: "));
    m_available.setBuddy(&m_list);
    DialogLayout::PlaceControl(this, &m_available, -1, QRect(7, 6, 160, 8));
    DialogLayout::PlaceControl(this, &m_list, IdList, QRect(7, 16, 160, 124));
    m_hint.setText(QStringLiteral("(Double-click to select and return)"));
    DialogLayout::PlaceControl(this, &m_hint, -1, QRect(7, 142, 160, 8));
    m_editLabel.setText(QStringLiteral(" &Edit Entries: "));
    m_editLabel.setBuddy(&m_edit);
    DialogLayout::PlaceControl(this, &m_editLabel, -1, QRect(7, 156, 160, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdEdit, QRect(7, 166, 160, 12));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, int> buttons[] = {
        {&m_add, IdAdd, u"&Add", 16},
        {&m_update, IdUpdate, u"&Update", 34},
        {&m_delete, IdDelete, u"&Delete", 52},
        {&m_up, IdUp, u"&Up", 76},
        {&m_down, IdDown, u"&Down", 94},
        {&m_editSynonyms, IdEditSynonyms, u"Edit S&ynonyms...", 118},
        {&m_reorder, IdReorder, u"&Reorder and Actions...", 142},
    };
    for (const auto& [button, id, caption, top] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), QRect(176, top, 106, 14));
        // The id is copied into a variable of the lambda's own, because it is a structured binding
        // and the loop's tuple is not captured.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    DialogLayout::PlaceControl(this, &m_synonymsLabel, IdSynonymsLabel, QRect(176, 134, 106, 8));
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(124, 180, 50, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(178, 180, 50, 14));
    m_help.setText(QStringLiteral("Help"));
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(232, 180, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [this] { OnCommand(IdHelp); });
    // Clearing the list reports row -1; the edit field then keeps its text.
    connect(&m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            m_edit.setText(m_list.item(row)->text());
    });
    connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // The flag is set before accept closes the dialog, so the caller can tell a double-click
        // from a plain OK once exec returns.
        m_bPickedByDoubleClick = true;
        accept();
    });
    connect(&m_edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
}

QPushButton* CDlgIPTCTextPreset::Button(uint32_t id) {
    for (QPushButton* button : {&m_add, &m_update, &m_delete, &m_up, &m_down, &m_editSynonyms, &m_reorder,
                                &m_ok, &m_cancel, &m_help})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

void CDlgIPTCTextPreset::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const CWaitCursor wait;
    // UpdateEnabled does not know the synonym button's id, so its state is set here once and
    // depends only on whether the caller passed a map.
    m_editSynonyms.setEnabled(m_pCallerSynonyms != nullptr);
    m_synonymsLabel.setEnabled(m_pCallerSynonyms != nullptr);
    QStringList texts;
    texts.reserve(m_entries.size());
    int current = -1;
    for (const CTQProperty& entry : m_entries) {
        texts.append(entry.String());
        // The comparison is exact, case included, and of several equal entries the last one
        // becomes the current row.
        if (texts.back() == m_text)
            current = int(texts.size()) - 1;
    }
    Refill(texts);
    Select(current >= 0 ? current : 0);
    // Comes after Select, which has just put the row's text into the edit field: a text that is
    // not in the list would otherwise be lost, and could not be offered for Add.
    if (!m_text.isEmpty())
        m_edit.setText(m_text);
    UpdateControls();
}

void CDlgIPTCTextPreset::UpdateControls() {
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

// In a Qt list the current item and the selection are separate, so a current row that is not
// selected counts as none and gives -1.
int CDlgIPTCTextPreset::Selected() const {
    const QListWidgetItem* item = m_list.currentItem();
    return item && item->isSelected() ? m_list.currentRow() : -1;
}

void CDlgIPTCTextPreset::Select(int row) {
    // Setting the row signals only when it changes; the text is therefore also set directly, which
    // restores it when the row was already current. A row outside the list leaves the edit field
    // alone.
    m_list.setCurrentRow(row);
    if (row >= 0 && row < m_list.count())
        m_edit.setText(m_list.item(row)->text());
}

// This is asked at every change of the edit field, through the state of the Add button. The set
// spares folding the whole list for each typed character; it is built on the first question after
// a change made it stale.
bool CDlgIPTCTextPreset::IsListed(const QString& text) const {
    if (!m_bFolded) {
        m_folded.clear();
        m_folded.reserve(size_t(m_list.count()));
        for (int row = 0; row < m_list.count(); ++row)
            m_folded.insert(Folded(m_list.item(row)->text()));
        m_bFolded = true;
    }
    return m_folded.count(Folded(text)) != 0;
}

// The set quickly answers for texts that are not there; only a hit costs the scan, which returns
// the first row that is equal apart from case.
int CDlgIPTCTextPreset::FindListed(const QString& text) const {
    if (!IsListed(text))
        return -1;
    const QString folded = Folded(text);
    for (int row = 0; row < m_list.count(); ++row)
        if (Folded(m_list.item(row)->text()) == folded)
            return row;
    return -1;
}

void CDlgIPTCTextPreset::Listed(const QString& text) {
    // With a stale set there is nothing to do, since IsListed will build it from the rows, the new
    // one included.
    if (m_bFolded)
        m_folded.insert(Folded(text));
}

// Another entry may share the text's folded form: the set is made again when next asked.
void CDlgIPTCTextPreset::Unlisted() {
    m_bFolded = false;
}

void CDlgIPTCTextPreset::Refill(const QStringList& texts) {
    m_list.clear();
    m_list.addItems(texts);
    // No row is selected after a refill, so Update, Delete, Up and Down stay disabled until the
    // user picks one.
    m_list.setCurrentRow(-1);
    m_folded.clear();
    m_bFolded = false;
}

QStringList CDlgIPTCTextPreset::Texts() const {
    QStringList texts;
    texts.reserve(m_list.count());
    for (int row = 0; row < m_list.count(); ++row)
        texts.append(m_list.item(row)->text());
    return texts;
}

CTQProperty CDlgIPTCTextPreset::Term(const QString& text) {
    CTQProperty term;
    term.SetString(text);
    return term;
}

// The result says whether the id is known here, not whether it is enabled. With Paris in the list,
// paris cannot be added; with three rows, row 0 can only go down and row 2 only up.
bool CDlgIPTCTextPreset::UpdateEnabled(uint32_t id, bool& enabled) const {
    const QString text = m_edit.text();
    const int selected = Selected();
    switch (id) {
    case IdAdd: enabled = !text.isEmpty() && !IsListed(text); return true;
    case IdUpdate: enabled = !text.isEmpty() && selected >= 0; return true;
    case IdDelete: enabled = m_list.count() > 0 && selected >= 0; return true;
    case IdOK: enabled = selected >= 0 || !text.isEmpty(); return true;
    case IdUp: enabled = selected > 0; return true;
    case IdDown: enabled = selected >= 0 && selected < m_list.count() - 1; return true;
    case IdReorder:
    case IdHelp: enabled = true; return true;
    default: return false;
    }
}

// Only answers for the state of a control. The command itself is not run here but in OnCommand.
bool CDlgIPTCTextPreset::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    bool enabled = false;
    if (!UpdateEnabled(id, enabled))
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    return true;
}

void CDlgIPTCTextPreset::OnCommand(uint32_t id) {
    switch (id) {
    case IdAdd: OnAdd(); break;
    case IdUpdate: OnUpdate(); break;
    case IdDelete: OnDelete(); break;
    case IdUp: OnMove(-1); break;
    case IdDown: OnMove(1); break;
    case IdEditSynonyms: OnEditSynonyms(); break;
    case IdReorder: OnReorder(); break;
    case IdHelp: CEditorHelp::PassToParent(this); break;
    default: return;
    }
    // A move leaves the edit field's text as it is, so no textChanged signal comes, yet Up and
    // Down may have to change state.
    UpdateControls();
}

void CDlgIPTCTextPreset::OnAdd() {
    m_bListChanged = true;
    const QString text = m_edit.text();
    if (text.isEmpty()) {
        CEditorBeep::Beep();
        return;
    }
    // A text that differs from an entry only in case is not added: the entry is selected instead,
    // and its spelling replaces the typed one.
    if (const int row = FindListed(text); row >= 0) {
        Select(row);
        CEditorBeep::Beep();
        return;
    }
    m_list.addItem(text);
    Listed(text);
    // try_emplace leaves synonyms alone that are already stored for this term.
    if (m_pCallerSynonyms)
        m_synonyms.try_emplace(Term(text));
    Select(m_list.count() - 1);
}

// The entry is renamed in place; its synonyms go with it, joining those of a term that
// already has the new name rather than replacing them.
void CDlgIPTCTextPreset::OnUpdate() {
    m_bListChanged = true;
    const QString text = m_edit.text();
    const int row = Selected();
    if (text.isEmpty() || row < 0) {
        CEditorBeep::Beep();
        return;
    }
    QListWidgetItem* item = m_list.item(row);
    const QString old = item->text();
    item->setText(text);
    Unlisted();
    if (m_pCallerSynonyms) {
        QList<CTQProperty> moved;
        // The old term is taken out before the new one is looked up, so an update that keeps the
        // text works as well: the term is erased, made again empty by the index operator, and gets
        // its own synonyms back.
        if (auto found = m_synonyms.find(Term(old)); found != m_synonyms.end()) {
            moved = std::move(found->second);
            m_synonyms.erase(found);
        }
        MergeSynonyms(m_synonyms[Term(text)], moved);
    }
    Select(row);
}

void CDlgIPTCTextPreset::OnDelete() {
    m_bListChanged = true;
    const int row = Selected();
    if (row < 0) {
        CEditorBeep::Beep();
        return;
    }
    const QString text = m_list.item(row)->text();
    // takeItem hands the item over to the caller, so the pointer is what deletes it.
    const std::unique_ptr<QListWidgetItem> taken(m_list.takeItem(row));
    Unlisted();
    if (m_pCallerSynonyms && !text.isEmpty())
        m_synonyms.erase(Term(text));
    // The row that moved up is selected, or the new last one: of three rows, deleting row 2
    // selects row 1. Deleting the only row gives -1 and leaves the edit text.
    Select(std::min(row, m_list.count() - 1));
}

void CDlgIPTCTextPreset::OnMove(int step) {
    const int row = Selected();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= m_list.count())
        return;
    m_bListChanged = true;
    QListWidgetItem* item = m_list.takeItem(row);
    // The target needs no correction for the removed row. Moving A down in A, B, C leaves B, C,
    // and inserting at 1 gives B, A, C. The folded set stays right, as the texts are the same.
    m_list.insertItem(target, item);
    m_list.setCurrentRow(target);
}

void CDlgIPTCTextPreset::OnEditSynonyms() {
    if (!m_pCallerSynonyms)
        return;
    // The editor works on the dialog's own copy, so Cancel in this dialog still leaves the
    // caller's synonyms unchanged.
    CDlgSynonymEditor editor(&m_synonyms, this);
    if (editor.exec() == QDialog::Accepted && editor.IsModified())
        m_bListChanged = true;
}

void CDlgIPTCTextPreset::OnReorder() {
    m_bListChanged = true;
    CDlgThesaurusManager options;
    if (options.exec() != QDialog::Accepted)
        return;
    const CWaitCursor wait;
    const bool caseBlind = options.m_nCase == CDlgThesaurusManager::CaseInsensitive;
    const auto key = [caseBlind](const QString& text) { return caseBlind ? Folded(text) : text; };
    QStringList texts = Texts();
    switch (options.m_nAction) {
    case CDlgThesaurusManager::ActionSort: {
        // The keys are made once, not in every comparison.
        std::vector<std::pair<QString, QString>> keyed;
        keyed.reserve(size_t(texts.size()));
        // std::move is only a cast here: the key is computed from the intact text before
        // emplace_back moves it into the pair.
        for (QString& text : texts)
            keyed.emplace_back(key(text), std::move(text));
        // Equal keys keep their order. Ignoring case, b, A, a, B becomes A, a, b, B; with case it
        // becomes A, B, a, b.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        texts.clear();
        for (auto& [sortKey, text] : keyed)
            texts.append(std::move(text));
        Refill(texts);
        break;
    }
    case CDlgThesaurusManager::ActionCleanUp: {
        std::unordered_set<QString> seen;
        const QStringList kept = Unique(texts, key, seen);
        Refill(kept);
        // Only keys made without regard to case are folded as IsListed expects; exact ones must
        // not go into its set. The set is handed over after Refill, which clears it.
        if (caseBlind) {
            // The keys are what Add asks about.
            m_folded = std::move(seen);
            m_bFolded = true;
        }
        const QString report = TQStringTable::Lookup(QStringLiteral("tqiptc4"), CleanupReport).value_or(QString());
        // Reports how many texts were dropped: five texts of which three are kept give 2.
        TQMessageBox::Show(TQFormat(report, uint32_t(texts.size() - kept.size())), MB_OK | MB_ICONINFORMATION);
        break;
    }
    case CDlgThesaurusManager::ActionCapitalize: {
        QStringList capitalized;
        capitalized.reserve(texts.size());
        for (const QString& text : texts)
            capitalized.append(Capitalized(text));
        std::unordered_set<QString> seen;
        // Repeats are removed after the change of case, as it can create them: SEA and sea both
        // become Sea, and one stays.
        Refill(Unique(capitalized, [](const QString& text) { return text; }, seen));
        break;
    }
    default: break;
    }
}

void CDlgIPTCTextPreset::accept() {
    const int row = Selected();
    // A selected row wins over whatever the edit field holds; the typed text counts only when no
    // row is selected.
    m_text = row >= 0 ? m_list.item(row)->text() : m_edit.text();
    m_entries.clear();
    // The entries are rebuilt in row order, without empty texts; repeated ones are kept.
    for (const QString& text : Texts())
        if (!text.isEmpty())
            m_entries.append(Term(text));
    if (m_pCallerSynonyms)
        *m_pCallerSynonyms = m_synonyms;
    CDialogBase::accept();
}

// A command that arrives as a window message carries its id in WParam and takes the same way as a
// button click; other events go to the base class.
bool CDlgIPTCTextPreset::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        const auto* message = static_cast<const KSWindowMessageEvent*>(event);
        if (message->Message() == CTQGUIMessages::Command()) {
            OnCommand(uint32_t(message->WParam()));
            return true;
        }
    }
    return CDialogBase::event(event);
}

} // namespace tqeditors
