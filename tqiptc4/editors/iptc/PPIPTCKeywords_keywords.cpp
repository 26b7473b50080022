// The page's keywords and categories: typed and picked entries, synonyms, removal, the
// thesaurus of every list field and the element chooser.
#include "PPIPTCKeywords.h"

#include "DlgAssign.h"
#include "DlgIPTCTextPreset.h"
#include "DlgPrompt.h"
#include "KeyListBox.h"
#include "PSIPTC.h"
#include "TQProperty.h"
#include "WaitCursor.h"
#include "editors/common/EditorBeep.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <utility>

namespace tqeditors {

namespace {

// Wraps a text as a property, so that list and combo texts can be stored in the user lists and
// compared with their entries.
CTQProperty Value(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// Sorted combos take their items in letter order whatever the case; the entry combos keep
// the order they are given.
bool IsSortedCombo(const QComboBox& combo) {
    return combo.isEditable() && !dynamic_cast<const CIPTCCombo*>(&combo);
}

// Takes the list by value because sorting rearranges it. The stable sort leaves texts that order
// equal, such as two spellings that differ in case, in the order given.
void AppendTexts(QComboBox& combo, QStringList texts) {
    if (IsSortedCombo(combo))
        std::stable_sort(texts.begin(), texts.end(), CKeyListBox::Before);
    combo.addItems(texts);
}

// Appending the first item to an empty combo would put it in the typing field. The texts
// go in as one insertion: a combo of a whole thesaurus then reacts once, not per text.
void AppendKeepingText(QComboBox& combo, const QStringList& texts) {
    const QString typed = combo.currentText();
    combo.addItems(texts);
    // The text is set again only when the insertion changed it, which spares the combo a needless
    // edit.
    if (combo.currentText() != typed)
        combo.setEditText(typed);
}

} // namespace

// Fills the combo from the record's user list or from the values its tag description offers. The
// combo is cleared first, so without a sheet, or when GetTagInfo finds no such dataset among the
// record's fields, it ends up empty.
void CPPIPTCKeywords::FillCombo(uint32_t dataset, QComboBox& combo, bool fromUserList) {
    combo.clear();
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    QStringList texts;
    CTQIPTCINI::STagInfo tag;
    if (fromUserList) {
        sheet->Record()->GetUserListTexts(dataset, texts);
    } else if (sheet->GetTagInfo(dataset, tag)) {
        texts.reserve(tag.VALUES.size());
        for (const CTQProperty& value : std::as_const(tag.VALUES))
            texts.append(value.String());
    }
    AppendTexts(combo, std::move(texts));
}

// Selects the keyword only if it is new. One that was listed already keeps the selection as it is,
// though its row is still returned.
int CPPIPTCKeywords::AddKeyword(const QString& text, bool withSynonyms) {
    bool added = false;
    const int row = ListKeyword(text, withSynonyms, added);
    if (added)
        m_keywords.Select(row);
    return row;
}

// The synonyms go after their keyword, which keeps its row; added says whether the keyword
// itself is new to the list.
int CPPIPTCKeywords::ListKeyword(const QString& text, bool withSynonyms, bool& added) {
    // The message informs and nothing more: the keyword is listed afterwards whatever its length.
    if (text.size() > LongKeyword)
        ShowCoachMessage(CoachLongKeyword, CDlgPrompt::IconInformation, 0, QString(), this);
    int row = m_keywords.FindExact(text);
    added = row < 0;
    if (added) {
        row = m_keywords.AddText(text);
        MarkModified();
    }
    CPSIPTC* sheet = GetSheet();
    QList<CTQProperty> synonyms;
    // Synonyms are looked up for a keyword that was already listed too, so entering it again can
    // still bring in those that are missing.
    if (!withSynonyms || !sheet || !sheet->Record()->GetSynonyms(DsKeywords, Value(text), synonyms))
        return row;
    QStringList missing;
    for (const CTQProperty& synonym : synonyms)
        if (const QString synonymText = synonym.String(); !m_keywords.Contains(synonymText))
            missing.append(synonymText);
    // Inserting from last to first at the same row leaves the synonyms in ascending order. With
    // the keyword at row 4 and "a" and "b" missing, "b" goes to row 5, then "a" takes row 5 and
    // moves "b" to 6. The keyword stays at row 4, so the returned row remains right.
    std::sort(missing.begin(), missing.end());
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        m_keywords.InsertAt(row + 1, *it);
        MarkModified();
    }
    return row;
}

int CPPIPTCKeywords::OnKeywordNotify(uint32_t message, const SKeywordNotify& notify) {
    // Notices of any other stage of an action are ignored. For a finished removal the page has
    // just its own modified mark to set.
    if (notify.action != SKeywordNotify::ActionDone)
        return 0;
    if (message == WM_KEYWORD_REMOVED)
        MarkModified();
    else if (message == WM_KEYWORD_ENTERED)
        OnEntered(notify);
    return 0;
}

// Pieces between ";" keep their blanks; a piece of nothing but blanks is none.
void CPPIPTCKeywords::OnEntered(const SKeywordNotify& notify) {
    // Ctrl asks for synonyms with keywords alone; in the category entry it has no effect here.
    const bool keywords = notify.id == int(IdKeywordEntry);
    const bool withSynonyms = keywords && IsCtrlHeld();
    if (!notify.text.contains(u';')) {
        if (keywords)
            EnterKeywords({notify.text}, withSynonyms);
        else if (!m_categories.Contains(notify.text))
            EnterCategory(notify.text, true);
        return;
    }
    // "a; b; ;" splits into "a", " b", " " and an empty piece; the last two are removed and " b"
    // keeps its leading blank.
    QStringList pieces = notify.text.split(u';');
    pieces.removeIf([](const QString& piece) { return piece.trimmed().isEmpty(); });
    if (keywords) {
        EnterKeywords(pieces, withSynonyms);
        return;
    }
    for (const QString& piece : pieces)
        EnterCategory(piece, true);
}

// As if each text were entered on its own, with the list selecting only the last new
// keyword and the entry combo taking its new texts in one go.
void CPPIPTCKeywords::EnterKeywords(const QStringList& texts, bool withSynonyms) {
    // The item is remembered, not its row: synonyms and keywords added later can be inserted above
    // it and shift it down. The row is looked up once the loop is done.
    const QListWidgetItem* lastAdded = nullptr;
    QStringList fresh;
    std::unordered_set<QString> freshFolded;
    for (const QString& text : texts) {
        bool added = false;
        const int row = ListKeyword(text, withSynonyms, added);
        if (added)
            lastAdded = m_keywords.item(row);
        // Case is folded among the new texts, so "Rome" and "rome" entered together add one text
        // to the combo, in the spelling that came first.
        if (!m_keywordEntry.Contains(text) && freshFolded.insert(text.toCaseFolded()).second)
            fresh.append(text);
    }
    if (lastAdded)
        m_keywords.Select(m_keywords.row(lastAdded));
    if (fresh.isEmpty())
        return;
    // This extends the combo but not the record's user list. The texts do reach that list if
    // AddToThesaurus later stores the combo's items.
    AppendKeepingText(m_keywordEntry, fresh);
    MarkModified();
}

// Finds the category or adds it, so entering one twice does not list it twice. A new row can be
// selected right away because AddCategory returns it.
void CPPIPTCKeywords::EnterCategory(const QString& text, bool select) {
    int row = m_categories.FindExact(text);
    if (row < 0)
        row = AddCategory(text);
    if (select)
        m_categories.Select(row);
}

// Adds without looking for an equal entry; EnterCategory does that check before it calls.
int CPPIPTCKeywords::AddCategory(const QString& text) {
    if (text.size() > LongCategory)
        ShowCoachMessage(CoachLongCategory, CDlgPrompt::IconInformation, 0, QString(), this);
    const int row = m_categories.AddText(text);
    MarkModified();
    return row;
}

void CPPIPTCKeywords::OnTakeKeyword(int index) {
    if (index < 0)
        return;
    const QString text = m_keywordEntry.itemText(index);
    if (!m_keywords.Contains(text))
        AddKeyword(text, true);
    // AddKeyword selects just a new keyword, so this line is what selects one that was listed
    // before.
    m_keywords.Select(m_keywords.FindExact(text));
}

void CPPIPTCKeywords::OnTakeCategory(int index) {
    if (index >= 0)
        EnterCategory(m_categoryEntry.itemText(index), true);
}

void CPPIPTCKeywords::OnRemove(CKWListBox& list) {
    // A negative row means that nothing is selected, which is answered with a beep and no change.
    const int row = list.Selected();
    if (row < 0)
        return CEditorBeep::Beep();
    list.RemoveRow(row);
    MarkModified();
}

// A double click with Ctrl held removes the entry; without it the entry goes to the thesaurus.
void CPPIPTCKeywords::OnListDoubleClick(CKWListBox& list) {
    if (IsCtrlHeld())
        OnRemove(list);
    else
        OnAddToThesaurus(&list == &m_keywords);
}

void CPPIPTCKeywords::OnAddToThesaurus(bool keywords) {
    CKWListBox& list = keywords ? m_keywords : m_categories;
    const int row = list.Selected();
    if (row < 0)
        return CEditorBeep::Beep();
    const QString text = list.item(row)->text();
    if (keywords)
        AddToThesaurus(m_keywordEntry, DsKeywords, text);
    else
        AddCategoryToThesaurus(text);
}

int CPPIPTCKeywords::AddCategoryToThesaurus(const QString& text) {
    return AddToThesaurus(m_categoryEntry, DsSupplementalCategory, text);
}

// The entry goes before the first that orders after it, and the combo's items become the
// thesaurus.
int CPPIPTCKeywords::AddToThesaurus(CIPTCCombo& combo, uint32_t dataset, const QString& text) {
    // MatchFixedString ignores case in Qt, so the row returned may hold the text in another
    // spelling.
    if (combo.Contains(text))
        return combo.findText(text, Qt::MatchFixedString);
    int row = 0;
    // With "ant" and "cat" in the combo, "bee" stops at row 1 and goes between them. The
    // comparison is by character code, so "Zoo" goes before "ant".
    while (row < combo.count() && combo.itemText(row) <= text)
        ++row;
    combo.insertItem(row, text);
    MarkModified();
    // The stored list is replaced as a whole by the combo's items, so the combo has to hold the
    // complete thesaurus by now.
    QList<CTQProperty> userList;
    userList.reserve(combo.count());
    for (int i = 0; i < combo.count(); ++i)
        userList.append(Value(combo.itemText(i)));
    if (CPSIPTC* sheet = GetSheet())
        sheet->Record()->SetUserList(dataset, userList);
    MarkModified();
    combo.setCurrentIndex(row);
    return row;
}

void CPPIPTCKeywords::OnAddAllKeywords() {
    const CWaitCursor wait;
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    QList<CTQProperty> userList;
    const bool exists = sheet->Record()->GetUserList(DsKeywords, userList);
    std::set<CTQProperty> known(userList.begin(), userList.end());
    for (int i = 0; i < m_keywords.count(); ++i) {
        const CTQProperty keyword = Value(m_keywords.item(i)->text());
        // Without a user list the short circuit appends each keyword as it comes. With one, insert
        // both tests and records the keyword, so a known one is skipped and new ones go to the end
        // in list order.
        if (!exists || known.insert(keyword).second)
            userList.append(keyword);
    }
    sheet->Record()->SetUserList(DsKeywords, userList);
    MarkModified();
}

// Offers the thesaurus together with the list's own entries and returns the entries with their
// ticks. No sheet, no user list and a cancelled dialog all give nullopt, which the callers take as
// a sign to leave their list alone; withSynonyms is set only when the dialog is accepted.
std::optional<std::vector<CDlgAssign::SEntry>> CPPIPTCKeywords::ChooseElements(CKWListBox& list, uint32_t dataset,
                                                                                bool synonymsOption,
                                                                                bool& withSynonyms) {
    const CWaitCursor wait;
    CPSIPTC* sheet = GetSheet();
    QList<CTQProperty> userList;
    if (!sheet || !sheet->Record()->GetUserList(dataset, userList))
        return std::nullopt;
    std::vector<CDlgAssign::SEntry> entries;
    entries.reserve(size_t(userList.size() + list.count()));
    std::set<CTQProperty> elements;
    for (const CTQProperty& entry : userList) {
        // A thesaurus entry starts ticked if the list holds it, so accepting without a change
        // keeps it.
        entries.push_back({entry, list.Contains(entry.String())});
        elements.insert(entry);
    }
    // Entries of the list that the thesaurus lacks are added ticked. The callers rebuild the list
    // from the ticked entries, so without this step those would be lost.
    for (int i = 0; i < list.count(); ++i)
        if (const CTQProperty keyword = Value(list.item(i)->text()); elements.insert(keyword).second)
            entries.push_back({keyword, true});
    CDlgAssign dialog(dataset, std::move(entries), QString(), synonymsOption, sheet->Record(), this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    withSynonyms = dialog.m_nIncludeSynonyms != 0;
    return dialog.Entries();
}

void CPPIPTCKeywords::OnSelectKeywords() {
    bool withSynonyms = false;
    // The choice has to come before the list is cleared, because ChooseElements reads the current
    // rows.
    const auto chosen = ChooseElements(m_keywords, DsKeywords, true, withSynonyms);
    if (!chosen)
        return;
    MarkModified();
    m_keywords.clear();
    // With synonyms on, a keyword may already have been listed as the synonym of an earlier one;
    // AddKeyword then finds its row and doesn't add it again.
    for (const CDlgAssign::SEntry& entry : *chosen)
        if (entry.checked)
            AddKeyword(entry.value.String(), withSynonyms);
}

void CPPIPTCKeywords::OnSelectCategories() {
    bool withSynonyms = false;
    const auto chosen = ChooseElements(m_categories, DsSupplementalCategory, false, withSynonyms);
    if (!chosen)
        return;
    MarkModified();
    m_categories.clear();
    for (const CDlgAssign::SEntry& entry : *chosen)
        if (entry.checked)
            AddCategory(entry.value.String());
}

void CPPIPTCKeywords::OnThesaurusButton(uint32_t buttonId) {
    // The table links the button to a dataset and a combo; a button without an entry, or whose
    // combo is not found, does nothing.
    for (const SThesaurus& thesaurus : ThesaurusButtons())
        if (thesaurus.buttonId == buttonId)
            if (QComboBox* combo = Combo(thesaurus.comboId))
                return ManageThesaurus(thesaurus.dataset, *combo);
}

// Lets the user edit the thesaurus of one field, then brings the combo, the record and, after a
// double click, the page's list into line with the result. Cancelling leaves all three as they
// were.
void CPPIPTCKeywords::ManageThesaurus(uint32_t dataset, QComboBox& combo) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    QList<CTQProperty> userList;
    // The result is not tested: unlike in ChooseElements, a field without a user list still opens
    // the dialog.
    sheet->Record()->GetUserList(dataset, userList);
    CIPTC::SynonymMap synonyms;
    const bool withMap = sheet->Record()->GetSynonymList(dataset, synonyms);
    CDlgIPTCTextPreset dialog(userList, combo.currentText(), false, withMap ? &synonyms : nullptr, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Read before the combo is cleared, as clearing also empties the typing field.
    const QString before = combo.currentText();
    {
        const CWaitCursor wait;
        combo.clear();
        std::unordered_set<QString> seen;
        QStringList texts;
        // Equal texts are taken once, with case counting: "Rome" and "rome" both stay.
        for (const CTQProperty& entry : dialog.GetEntries())
            if (const QString text = entry.String(); seen.insert(text).second)
                texts.append(text);
        AppendTexts(combo, std::move(texts));
    }
    const QString chosen = dialog.GetText();
    // Case has to match because the list may hold both spellings. A text that is not an item goes
    // into the typing field instead.
    if (const int index = combo.findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive); index >= 0)
        combo.setCurrentIndex(index);
    else
        combo.setEditText(chosen);
    if (combo.currentText() != before)
        MarkModified();
    if (dialog.IsListChanged()) {
        sheet->Record()->SetUserList(dataset, dialog.GetEntries());
        // The dialog was given a pointer to this same map, so it is stored along with the list. If
        // the record had no synonym list, none is written.
        if (withMap)
            sheet->Record()->SetSynonymList(dataset, synonyms);
    }
    // Accepting in the ordinary way ends here. A double click also enters the text in the page's
    // list when the combo is the keyword or category entry; for other combos it just marks the
    // record modified.
    if (!dialog.IsPickedByDoubleClick())
        return;
    MarkModified();
    if (&combo == &m_keywordEntry) {
        if (!m_keywords.Contains(chosen))
            AddKeyword(chosen, true);
        m_keywords.Select(m_keywords.FindExact(chosen));
    } else if (&combo == &m_categoryEntry) {
        EnterCategory(chosen, true);
    }
}

} // namespace tqeditors
