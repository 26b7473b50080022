// The XMP grid's commands: their states, the context menu, the keys the grid answers, the
// clipboard and the commands that delete and add properties, languages and chosen items.
#include "editors/xmp/XMPWnd.h"

#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQGUIMessages.h"
#include "TQIPTC.h"
#include "TQProfile.h"
#include "TQXMP.h"
#include "WidgetCmdUI.h"
#include "XMP_Error.h"
#include "editors/common/EditorBeep.h"
#include "editors/xmp/DlgAddLang.h"
#include "editors/xmp/DlgXMPAddElement.h"
#include "editors/xmp/XMPPropertyTraits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <algorithm>
#include <exception>

namespace tqeditors {

namespace {

// The three hooks are function-local statics: each is built empty on first use and shared by every
// grid in the process. They are returned by reference so that the setters can swap them in place.
CXMPWnd::DialogRunner& Dialogs() {
    static CXMPWnd::DialogRunner runner;
    return runner;
}
CXMPWnd::Chooser& Choosers() {
    static CXMPWnd::Chooser chooser;
    return chooser;
}
CXMPWnd::MenuRunner& Menus() {
    static CXMPWnd::MenuRunner runner;
    return runner;
}

// The editor's whole text: a length no text reaches.
constexpr int32_t kWholeText = 100000000;
constexpr int16_t kTab = 9;
constexpr int16_t kEnd = 35;
constexpr int16_t kHome = 36;
constexpr int16_t kRightButton = 2;

// The table does double duty: BuildMenu draws the menu from it, and OnCmdMsg takes its ids as the
// list of commands the grid knows. A command added only to the switches below would never be
// reached through OnCmdMsg. The key names after the tab are display text; BuildMenu sets no
// shortcut from them.
struct SMenuEntry {
    uint32_t id;
    const char* text;
};
// The menu in its order; id 0 is a separator.
constexpr SMenuEntry kMenu[] = {
    {CXMPWnd::IdEdit, "&Edit\tF2"},
    {CXMPWnd::IdCopy, "Copy\tCtrl+C"},
    {CXMPWnd::IdCopyAsVariable, "Copy as &Variable\tCtrl+U"},
    {CXMPWnd::IdPaste, "&Paste\tCtrl+V"},
    {0, nullptr},
    {CXMPWnd::IdThesaurus, "&Thesaurus...\tCtrl+T"},
    {CXMPWnd::IdAddProperty, "&Add Property...\tIns"},
    {CXMPWnd::IdAddLanguage, "Add &Language Alternative...\tCtrl+L"},
    {0, nullptr},
    {CXMPWnd::IdDelete, "&Delete\tDel"},
    {0, nullptr},
    {CXMPWnd::IdSelectAll, "Select A&ll\tCtrl+A"},
};

// The array of an item path: the path before its first "[" unless that opens it.
std::string ArrayName(const std::string& path) {
    // "dc:title[1]" gives "dc:title", and "a[1]/b[2]" gives "a", since the first bracket decides.
    // A path without a bracket comes back whole.
    const size_t bracket = path.find('[');
    return bracket == std::string::npos || bracket == 0 ? path : path.substr(0, bracket);
}

} // namespace

// The hook that was set before is returned, so a caller can put it back when done; the other two
// setters work the same way.
CXMPWnd::DialogRunner CXMPWnd::SetDialogRunner(DialogRunner runner) {
    return std::exchange(Dialogs(), std::move(runner));
}

CXMPWnd::Chooser CXMPWnd::SetChooser(Chooser chooser) {
    return std::exchange(Choosers(), std::move(chooser));
}

CXMPWnd::MenuRunner CXMPWnd::SetMenuRunner(MenuRunner runner) {
    return std::exchange(Menus(), std::move(runner));
}

int CXMPWnd::RunDialog(QDialog& dialog) {
    return Dialogs() ? Dialogs()(dialog) : dialog.exec();
}

// Window messages reach the grid as a Qt event of a registered type, so the type is tested before
// the cast. Messages that none of the branches takes go on to the base grid.
bool CXMPWnd::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == kPrivateMessage) {
            message->SetReply(0);
            return true;
        }
        if (message->Message() == CTQGUIMessages::Command()) {
            // The null item marks this as a command to carry out rather than a state to report.
            // The event counts as handled even when the id is unknown, because the result is not
            // used.
            OnCmdMsg(uint32_t(message->WParam()), CN_COMMAND, nullptr);
            return true;
        }
        if (CWidgetCmdUI::AnswerUpdateCmdUI(event, [this](uint32_t id, int code, CCmdUI* ui) {
                return OnCmdMsg(id, code, ui);
            }))
            return true;
    }
    return CVSFlexGrid::event(event);
}

bool CXMPWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    const auto known = std::find_if(std::begin(kMenu), std::end(kMenu),
                                    [id](const SMenuEntry& entry) { return entry.id == id; });
    // Separators carry id 0 in the table, so the search would find one for id 0; the explicit test
    // keeps that from passing as a command.
    if (id == 0 || known == std::end(kMenu))
        return false;
    // The code and the item must agree. A known id with any other pairing does nothing but still
    // returns true.
    if (code == CN_UPDATE_COMMAND_UI && ui)
        UpdateCommand(id, *ui);
    else if (code == CN_COMMAND && !ui)
        OnCommand(id);
    return true;
}

bool CXMPWnd::UpdateCommand(uint32_t id, CCmdUI& ui) {
    const int32_t row = Row();
    switch (id) {
    case IdEdit: {
        // The current row may lie outside the grid, for instance when it is empty, so the bounded
        // lookup is used and a null record disables the command.
        const SXMPGridRow* record = FindRowRecord(row, Bounded);
        ui.Enable(record && record->kind == SXMPGridRow::KindValue);
        return true;
    }
    case IdCopyAsVariable: ui.Enable(!IsEditing()); return true;
    case IdThesaurus: ui.Enable(ThesaurusRecord() != nullptr); return true;
    case IdAddProperty:
    case IdAddLanguage: {
        // FindParentRecord has no bounded form, so the row is checked against the grid first.
        const SXMPGridRow* parent = row >= 0 && row < Rows() ? FindParentRecord(row) : nullptr;
        const bool alternative = parent && parent->kind == SXMPGridRow::KindAlternative;
        // Exactly one of the two commands is enabled when there is a parent record: below a
        // language alternative that is Add Language, below anything else Add Property. Without a
        // parent record both are disabled.
        ui.Enable(parent && (id == IdAddLanguage) == alternative);
        return true;
    }
    case IdCopy:
    case IdPaste:
    case IdDelete:
    case IdSelectAll: ui.Enable(true); return true;
    default: return false;
    }
}

void CXMPWnd::OnCommand(uint32_t id) {
    switch (id) {
    case IdEdit: OnEdit(); break;
    case IdCopy: OnCopy(); break;
    case IdCopyAsVariable:
        // OnCmdMsg runs a command without asking UpdateCommand first, so the state of this one is
        // tested again here.
        if (!IsEditing())
            CopyRows(true);
        break;
    case IdPaste: OnPaste(); break;
    case IdThesaurus: OnThesaurus(); break;
    case IdAddProperty: OnAddProperty(); break;
    case IdAddLanguage: OnAddLanguage(); break;
    case IdDelete: OnDelete(); break;
    case IdSelectAll: OnSelectAll(); break;
    default: break;
    }
}

void CXMPWnd::OnEdit() {
    SetCol(1);
    EditCell();
}

void CXMPWnd::OnPaste() {
    // The grid has no paste of its own: the value cell's editor opens with the clipboard's
    // first line, and the edit is committed as any other.
    const QString first = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).remove(u'\r');
    // The clipboard has already been read into a local by now, so nothing that opening the editor
    // does can change the text to be pasted.
    OnEdit();
    // The edit can be refused, in which case no editor is open and the paste ends without a
    // change. For a clipboard of "a\r\nb" the editor receives "a".
    if (IsEditing())
        SetEditText(first);
}

void CXMPWnd::OnCopy() {
    // While a cell is being edited, Copy means the text selected in the editor, not the selected
    // rows.
    if (IsEditing())
        EditCopy();
    else
        CopyRows(false);
}

void CXMPWnd::OnSelectAll() {
    if (IsEditing()) {
        SetEditSelStart(0);
        // The length is deliberately far beyond any text, which spares asking the editor how long
        // its text is.
        SetEditSelLength(kWholeText);
    } else if (Rows() > FixedRows()) {
        // The selection runs from the first row below the headers to the last cell. The test above
        // keeps the range from being reversed when there are no data rows.
        Select(FixedRows(), 0, Rows() - 1, Cols() - 1);
    }
}

// The lines are gathered in a local string and the clipboard is set once at the end. A conversion
// that throws, or a selection without records, therefore leaves the clipboard as it was.
void CXMPWnd::CopyRows(bool asVariables) {
    QString text;
    try {
        for (int32_t row = FixedRows(); row < Rows(); ++row) {
            if (!IsSelected(row))
                continue;
            const SXMPGridRow* record = FindRowRecord(row, Bounded);
            if (!record)
                continue;
            const QString schema = CTQXMP::UTF82Unicode(record->schema);
            if (asVariables) {
                // The variable is made of the schema URI followed directly by varPath, which is a
                // different field from the path used for plain text.
                text += QStringLiteral("{Image.XMP.") + schema + CTQXMP::UTF82Unicode(record->varPath) +
                        QStringLiteral("}\r\n");
                continue;
            }
            // The value comes from the cell, so it is copied as formatted for display, not as
            // stored in the packet.
            const QString value = TextMatrix(row, 1);
            text += schema + CTQXMP::UTF82Unicode(record->path);
            // The tab is written only when a value follows, so a container row with an empty cell
            // becomes a line with just its name.
            text += value.isEmpty() ? QStringLiteral("\r\n") : u'\t' + value + QStringLiteral("\r\n");
        }
    } catch (const CTQException&) {
        return;
    } catch (const std::exception&) {
        return;
    }
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CXMPWnd::KeyDownFG(int16_t* keyCode, int16_t) {
    int32_t target = 0;
    switch (*keyCode) {
    case kTab:
        target = Row() < Rows() - FixedRows() ? Row() : std::max(FixedRows() - 1, 0);
        break;
    case kHome: target = FixedRows() - 1 >= 1 ? FixedRows() - 1 : 1; break;
    case kEnd: target = Rows() - 1; break;
    default: return;
    }
    // Catches targets that do not exist: End gives -1 in a grid without rows, and Home gives row 1
    // even when only row 0 is there.
    if (target < 0 || target >= Rows())
        return;
    SetCol(1);
    SetRow(target);
    // The current cell is in column 1, but the row is brought into view by its name cell.
    ShowCell(target, 0);
}

void CXMPWnd::BeforeMouseDownFG(int16_t button, int16_t, float x, float y, int32_t* cancel) {
    *cancel = 0;
    // During an edit the right button is left to the grid and its editor. With cancel at 0, the
    // grid goes on to process the click in either case.
    if (button != kRightButton || IsEditing())
        return;
    ShowMenu(x, y);
}

void CXMPWnd::BuildMenu(QMenu& menu) {
    for (const SMenuEntry& entry : kMenu) {
        if (entry.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
        // Each entry's state is worked out once, while the menu is built, by the same
        // UpdateCommand that answers state requests from outside, so the two cannot disagree.
        CCmdUI ui;
        ui.m_nID = entry.id;
        UpdateCommand(entry.id, ui);
        action->setEnabled(ui.IsEnabled());
        // The id is captured by value because the action fires after the loop has moved on. With
        // the grid as context object, Qt drops the connection if the grid is destroyed.
        connect(action, &QAction::triggered, this, [this, id = entry.id] { OnCommand(id); });
    }
}

void CXMPWnd::ShowMenu(float x, float y) {
    // Mouse positions arrive in twips, while Qt wants pixels. At 15 twips per pixel an x of 307
    // becomes 20, the fraction being cut off.
    const QPoint inGrid(int(x) / TwipsPerPixelX(), int(y) / TwipsPerPixelY());
    const QPoint screen = mapToGlobal(inGrid);
    // The menu lives on the stack, so a runner must be finished with it, and must not keep a
    // reference, when it returns.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menu%1").arg(kMenuId));
    BuildMenu(menu);
    if (Menus())
        Menus()(menu, screen);
    else
        menu.exec(screen);
}

void CXMPWnd::OnDelete() {
    if (IsEditing())
        return;
    const int32_t row = Row();
    const SXMPGridRow* record = FindRowRecord(row, Bounded);
    if (!record)
        return;
    // Containers are not deleted from here: the grid beeps and leaves the data and the modified
    // flag alone.
    if (record->role & SXMPGridRow::RoleContainer) {
        CEditorBeep::Beep();
        return;
    }
    if (!m_xmp->Remove(record->schema, record->path))
        return;
    m_modified = true;
    // The row number is reused on purpose: after the removal it belongs to whatever moved up, and
    // Refill clamps it if the last row went. The record pointer must not be used from here on,
    // since the refill rebuilds the records.
    Refill(row, 0);
}

void CXMPWnd::OnAddProperty() {
    const int32_t row = Row();
    const SXMPGridRow* record = FindRowRecord(row, Bounded);
    if (!record)
        return;
    // Copied because LoadRows rebuilds the records, and the schema is still needed afterwards to
    // find the new row.
    const std::string schema = record->schema;
    CDlgXMPAddElement dialog(schema, record->path, m_xmp, this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    m_modified = true;
    const int32_t top = TopRow();
    LoadRows(m_xmp, m_qualifiedNamespaces, false);
    // std::clamp needs its lower bound not to exceed its upper one, which fails when no data row
    // is left.
    if (Rows() <= FixedRows())
        return;
    // The fallback position: it stands if the search below finds no row for the new property, for
    // example because a filter hides it.
    SetRow(std::clamp(row, FixedRows(), Rows() - 1));
    const std::string added = CTQXMP::ToUTF8(dialog.Name());
    for (int32_t at = FixedRows(); at < Rows(); ++at) {
        const SXMPGridRow* found = FindRowRecord(at);
        // Schema and path are compared together, because only the pair identifies a property.
        if (found && found->schema == schema && found->path == added) {
            SetRow(at);
            SetCol(0);
            ShowCell(at, 0);
            break;
        }
    }
    SetTopRow(std::min(top, Rows() - 1));
}

void CXMPWnd::OnAddLanguage() {
    const int32_t row = Row();
    const SXMPGridRow* record = FindRowRecord(row, Bounded);
    if (!record)
        return;
    const std::string schema = record->schema;
    // SetLocalizedText wants the array itself, while the current row may be one of its items:
    // "dc:title[2]" has to become "dc:title".
    const std::string array = ArrayName(record->path);
    CDlgAddLang dialog(CTQXMP::UTF82Unicode(schema), CTQXMP::UTF82Unicode(record->path), m_xmp,
                       this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    QString generic;
    QString specific;
    dialog.GetLanguageParts(generic, specific);
    // An accepted dialog with no language at all changes nothing, and the modified flag stays as
    // it is.
    if (generic.isEmpty() && specific.isEmpty())
        return;
    try {
        // The toolkit reports failure by throwing. The flag is set and the rows are reloaded only
        // after the call returns, so a refused text leaves both the flag and the rows alone.
        m_xmp->XMPMeta().SetLocalizedText(schema.c_str(), array.c_str(),
                                          CTQXMP::ToUTF8(generic).c_str(),
                                          CTQXMP::ToUTF8(specific).c_str(),
                                          CTQXMP::ToUTF8(dialog.Value()).c_str(), 0);
        m_modified = true;
        const int32_t top = TopRow();
        LoadRows(m_xmp, m_qualifiedNamespaces, false);
        if (Rows() > FixedRows()) {
            SetRow(std::clamp(row, FixedRows(), Rows() - 1));
            SetTopRow(std::min(top, Rows() - 1));
        }
    } catch (const XMP_Error&) {
    }
}

SXMPGridRow* CXMPWnd::ThesaurusRecord(uint32_t* dataset) {
    const int32_t row = Row();
    if (row < 0 || row >= Rows())
        return nullptr;
    // The row itself is tried before its parent, so the command also works from a single item of
    // an array: the item has no exact traits of its own and the array's record is returned. The
    // bounded lookup covers a row that has no parent.
    for (const int32_t at : {row, GetNodeRow(row, flexNTParent)}) {
        SXMPGridRow* record = FindRowRecord(at, Bounded);
        const SXMPPropertyTraits* traits =
            record ? SXMPPropertyTraits::Exact(record->schema, record->path) : nullptr;
        if (traits && traits->thesaurus) {
            // The dataset is written only on success, so the caller must initialise it.
            // UpdateCommand passes none, as it needs only the yes or no.
            if (dataset)
                *dataset = traits->userList;
            return record;
        }
    }
    return nullptr;
}

QList<CXMPWnd::SChoice> CXMPWnd::BuildChoices(const QList<CTQProperty>& userList,
                                              const std::string& schema,
                                              const std::string& path) const {
    QList<SChoice> choices;
    choices.reserve(userList.size());
    // The first entry of each text: every item finds its entry without a scan of the list.
    // Items are texts, and only an entry that is a text equals one.
    QHash<QString, qsizetype> first;
    first.reserve(userList.size());
    for (const CTQProperty& value : userList) {
        CTQProperty text;
        text.SetString(value.Text());
        // The comparison fails for an entry that is not a text, which keeps it out of the index
        // even if it prints the same. Of equal texts only the first is indexed, so a later
        // duplicate is never marked.
        if (text == value && !first.contains(value.Text()))
            first.insert(value.Text(), choices.size());
        choices.append({value, false});
    }
    // With the list "sea", "sky" and the items "sky", "sun", the result is "sea" unmarked, "sky"
    // marked and "sun" added marked.
    const auto mark = [&](const std::string& utf8) {
        const QString text = CTQXMP::UTF82Unicode(utf8);
        const auto found = first.constFind(text);
        if (found != first.constEnd()) {
            choices[*found].marked = true;
            return;
        }
        // The new entry is indexed under the position it is about to take, so an item that occurs
        // twice is added once. Positions are kept rather than pointers, as appending can move the
        // entries.
        first.insert(text, choices.size());
        CTQProperty value;
        value.SetString(text);
        choices.append({value, true});
    };
    XMP_OptionBits options = 0;
    std::string current;
    const SXMPMeta& meta = m_xmp->XMPMeta();
    // A property that does not exist yet is no error: the whole user list is offered with nothing
    // marked.
    if (!meta.GetProperty(schema.c_str(), path.c_str(), &current, &options))
        return choices;
    if (!(options & kXMP_PropValueIsArray)) {
        mark(current);
        return choices;
    }
    // Only direct children are visited, so the nodes below an item are not taken for items.
    SXMPIterator items(meta, schema.c_str(), path.c_str(), kXMP_IterJustChildren);
    std::string itemSchema, itemPath, itemValue;
    while (items.Next(&itemSchema, &itemPath, &itemValue))
        mark(itemValue);
    return choices;
}

void CXMPWnd::OnThesaurus() {
    const int32_t row = Row();
    uint32_t dataset = 0;
    try {
        const SXMPGridRow* record = ThesaurusRecord(&dataset);
        QList<CTQProperty> userList;
        // A dataset of 0 means the traits name no user list. The test of m_iptc here is also what
        // StoreChoices relies on when it asks for synonyms.
        if (record && dataset != 0 && m_iptc && m_iptc->GetUserList(dataset, userList)) {
            // A copy, since the chooser runs code of its own while it is open and the record
            // belongs to a map that a reload rebuilds.
            const SXMPGridRow target = *record;
            QList<SChoice> choices = BuildChoices(userList, target.schema, target.path);
            bool addSynonyms = false;
            if (Choosers() && Choosers()(dataset, choices, addSynonyms, this))
                StoreChoices(target, dataset, choices, addSynonyms);
        }
    } catch (const XMP_Error&) {
    } catch (const CTQException&) {
    }
    // The grid is refilled on every path, including a cancelled choice and a caught error, so the
    // rows show what the packet now holds.
    Refill(row, 0);
}

void CXMPWnd::StoreChoices(const SXMPGridRow& record, uint32_t dataset,
                           const QList<SChoice>& entries, bool addSynonyms) {
    SXMPMeta& meta = m_xmp->XMPMeta();
    XMP_OptionBits options = 0;
    // When the property is missing, options stays 0 and the code below goes on to create an array;
    // only an existing simple property takes the short way out.
    const bool exists = meta.GetProperty(record.schema.c_str(), record.path.c_str(), nullptr, &options);
    QStringList marked;
    for (const SChoice& entry : entries) {
        if (entry.marked)
            marked.append(entry.value.Text());
    }
    if (exists && !(options & kXMP_PropValueIsArray)) {
        // A simple property takes one value: the first one chosen.
        if (!marked.isEmpty()) {
            m_xmp->SetField(record.schema, record.path, CTQXMP::ToUTF8(marked.first()));
            m_modified = true;
        }
        return;
    }
    QStringList result = marked;
    if (addSynonyms) {
        QSet<QString> taken(marked.begin(), marked.end());
        QList<CTQProperty> synonyms;
        // The loop runs over the chosen texts while the synonyms go into result, so synonyms of
        // synonyms are not followed and the list being walked does not change.
        for (const QString& text : marked) {
            CTQProperty term;
            term.SetString(text);
            if (!m_iptc->GetSynonyms(dataset, term, synonyms))
                continue;
            for (const CTQProperty& synonym : synonyms) {
                const QString word = synonym.Text();
                // The set starts with the chosen texts, so a synonym that was also chosen, or that
                // two terms share, is added only once.
                if (!taken.contains(word)) {
                    taken.insert(word);
                    result.append(word);
                }
            }
        }
    }
    // Sorting is on unless the profile turns it off. QString compares by character code, so "Zoo"
    // comes before "apple".
    if (CTQProfile::GetInt(QString::fromUtf16(kSortSection), QStringLiteral("AutoSort"), 1) != 0)
        std::sort(result.begin(), result.end());
    // The items before stay in hand: a failed append puts them back, so a choice that
    // cannot be written never leaves the property with only part of its items.
    std::vector<std::string> before;
    // The old values have to be read before RemoveArray, after which there is nothing left to
    // iterate.
    SXMPIterator items(meta, record.schema.c_str(), record.path.c_str(), kXMP_IterJustChildren);
    std::string itemSchema, itemPath, itemValue;
    while (items.Next(&itemSchema, &itemPath, &itemValue))
        before.push_back(itemValue);
    // The array form is also saved before the removal. It is 0 when the property did not exist,
    // and the rollback then falls back to the plain array option.
    const auto form = XMP_OptionBits(options & kXMP_PropArrayFormMask);
    m_xmp->RemoveArray(record.schema, record.path);
    try {
        for (const QString& text : result) {
            AppendItem(record.schema, record.path, kXMP_PropValueIsArray, CTQXMP::ToUTF8(text));
            m_modified = true;
        }
    } catch (const XMP_Error&) {
        // Items written before the failure are cleared first, otherwise the old ones would be
        // appended behind them. An XMP_Error thrown while restoring leaves this handler and is
        // caught in OnThesaurus.
        m_xmp->RemoveArray(record.schema, record.path);
        for (const std::string& value : before)
            meta.AppendArrayItem(record.schema.c_str(), record.path.c_str(),
                                 form ? form : XMP_OptionBits(kXMP_PropValueIsArray), value.c_str(), 0);
    }
}

} // namespace tqeditors
