/*
 * Shows the caller's synonym map as a two-level tree, terms above their synonyms, where it can be
 * edited and searched. OnInitDialog fills the tree from the map, and from then on edits touch only
 * the tree until accept rebuilds the map from it. Button clicks and tree keys meet in OnCommand,
 * which runs the handler and then refreshes the control states. Add, Edit and Delete go through
 * Touch, which sets the flag accept checks before writing and sends the next search back to the
 * top.
 */
#include "DlgSynonymEditor.h"

#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "editors/common/DlgWaitModal.h"
#include "editors/common/EditorBeep.h"
#include "editors/common/EditorBitmaps.h"
#include "editors/common/EditorHelp.h"

#include <QBitmap>
#include <QPixmap>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <memory>
#include <vector>

namespace tqeditors {

namespace {

constexpr int KindRole = Qt::UserRole;
constexpr int ImageWidth = 16;

// Letter by letter, as the labels are compared: a letter's upper case never grows into two.
QString Upper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

// Expects the second text already folded by Upper and folds only the label, so "Paris" matches
// "PA". An empty text would match every label; OnNext turns it away first.
bool StartsWithUpper(QStringView label, QStringView upper) {
    if (label.size() < upper.size())
        return false;
    for (qsizetype i = 0; i < upper.size(); ++i)
        if (label[i].toUpper() != upper[i])
            return false;
    return true;
}

// Labels go back into the map through here, so a rebuilt property carries the label's text and
// nothing else of the loaded one.
CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

} // namespace

CDlgSynonymEditor::CDlgSynonymEditor(CIPTC::SynonymMap* synonyms, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_pSynonyms(synonyms) {
    m_bUpdateControls = true;
    setWindowTitle(QStringLiteral("Synonym Editor"));
    QPixmap strip = QPixmap::fromImage(LoadEditorBitmap(Bitmap));
    // The mask must be set before the strip is cut, so that both icons get their transparent
    // background with the copy. Image 0 starts at x = 0 and image 1 at x = 16, matching KindTerm
    // and KindSynonym.
    strip.setMask(strip.createMaskFromColor(QColor(0, 128, 128)));
    for (int i = 0; i < 2; ++i)
        m_images[i] = QIcon(strip.copy(i * ImageWidth, 0, ImageWidth, strip.height()));
    m_timer.setSingleShot(true);
    m_timer.setInterval(SearchDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnNext(); });
    BuildControls();
}

void CDlgSynonymEditor::BuildControls() {
    DialogLayout::SizeDialog(this, 260, 220);
    DialogLayout::PlaceControl(this, &m_tree, IdTree, QRect(7, 7, 180, 170));
    DialogLayout::PlaceControl(this, &m_search, IdSearch, QRect(7, 182, 130, 12));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_next, IdNext, u"&Next", QRect(140, 181, 47, 14)},
        {&m_add, IdAdd, u"&Add", QRect(196, 7, 57, 14)},
        {&m_edit, IdEdit, u"&Edit", QRect(196, 25, 57, 14)},
        {&m_delete, IdDelete, u"&Delete", QRect(196, 43, 57, 14)},
        {&m_expand, IdExpand, u"E&xpand", QRect(196, 67, 57, 14)},
        {&m_collapse, IdCollapse, u"Colla&pse", QRect(196, 85, 57, 14)},
        {&m_help, IdHelp, u"Help", QRect(196, 163, 57, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        // The id is copied into the lambda because the binding refers to the local table, which is
        // gone once this method returns.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    m_ok.setText(QStringLiteral("OK"));
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(140, 200, 55, 14));
    m_cancel.setText(QStringLiteral("Cancel"));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(198, 200, 55, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Each keystroke restarts the single-shot timer, so the search runs once typing has paused for
    // SearchDelayMs. Clearing the position makes a changed text search from the top, not from the
    // last match.
    connect(&m_search, &QLineEdit::textChanged, this, [this] {
        m_pSearchPos = nullptr;
        m_timer.start();
    });
    m_tree.setIconSize(QSize(ImageWidth, ImageWidth));
    m_tree.SetKeyHandler([this](int code) { OnTreeKey(code); });
    m_tree.SetEditHandler([this](bool accepted) {
        if (accepted)
            m_bModified = true;
    });
}

QPushButton* CDlgSynonymEditor::Button(uint32_t id) {
    for (QPushButton* button : {&m_next, &m_edit, &m_expand, &m_delete, &m_collapse, &m_add, &m_ok, &m_cancel, &m_help})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

// Without an item the result is -1, which equals neither kind, so callers can pass currentItem()
// unchecked.
int CDlgSynonymEditor::Kind(const QTreeWidgetItem* item) {
    return item ? item->data(0, KindRole).toInt() : -1;
}

// The kind is also the index into m_images, so it must be 0 or 1. The caller owns the item until
// it releases it to a parent or the tree.
std::unique_ptr<QTreeWidgetItem> CDlgSynonymEditor::MakeItem(const QString& text, int kind) const {
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
    item->setIcon(0, m_images[kind]);
    item->setData(0, KindRole, kind);
    // Tree items are not editable by default, and editItem would open no editor without this flag.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void CDlgSynonymEditor::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const CWaitCursor wait;
    m_tree.hide();
    m_tree.setUpdatesEnabled(false);
    Load();
    m_tree.setUpdatesEnabled(true);
    m_tree.show();
}

// The items are made off the tree and sorted once; the tree takes them in one call.
void CDlgSynonymEditor::Load() {
    if (!m_pSynonyms)
        return;
    const int count = int(m_pSynonyms->size());
    std::unique_ptr<CDlgWaitModal> progress;
    // Exactly 1000 terms still load without the progress window; 1001 show it.
    if (count > ProgressTerms)
        progress = CreateWaitDialog(TQStringTable::Lookup(QStringLiteral("tqiptc4"), LoadingText).value_or(QString()),
                                    0, count, nullptr, false);
    std::vector<std::unique_ptr<QTreeWidgetItem>> terms;
    terms.reserve(size_t(count));
    try {
        for (const auto& [term, synonyms] : *m_pSynonyms) {
            terms.push_back(MakeItem(term.String(), KindTerm));
            for (const CTQProperty& synonym : synonyms)
                terms.back()->addChild(MakeItem(synonym.String(), KindSynonym).release());
            if (progress)
                progress->SetProgress(int32_t(terms.size()));
        }
    } catch (...) {
        // The tree shows what could be made.
    }
    // Terms that differ only in letter case keep the map's order among themselves. Synonyms are
    // not sorted and stay as stored.
    std::stable_sort(terms.begin(), terms.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    QList<QTreeWidgetItem*> items;
    // Reserved before the first release, so that appending need not allocate while an item has no
    // owner.
    items.reserve(qsizetype(terms.size()));
    for (auto& term : terms)
        items.append(term.release());
    m_tree.addTopLevelItems(items);
}

bool CDlgSynonymEditor::IsEditableSynonym() const {
    return Kind(m_tree.currentItem()) == KindSynonym;
}

// Edit and Delete are enabled only on a synonym. This governs the controls alone: OnCommand does
// not ask it, so a tree key still reaches OnEdit on a term.
bool CDlgSynonymEditor::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdEdit && id != IdDelete)
        return false;
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(IsEditableSynonym());
    return true;
}

void CDlgSynonymEditor::OnCommand(uint32_t id) {
    switch (id) {
    case IdAdd: OnAdd(); break;
    case IdEdit: OnEdit(); break;
    case IdDelete: OnDelete(); break;
    case IdCollapse: m_tree.collapseAll(); break;
    case IdExpand: m_tree.expandAll(); break;
    case IdNext: OnNext(); break;
    case IdHelp: CEditorHelp::PassToParent(this); break;
    default: return;
    }
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgSynonymEditor::OnTreeKey(int code) {
    static constexpr uint32_t commands[] = {IdEdit, IdAdd, IdDelete};
    if (code >= 0 && code < 3)
        OnCommand(commands[code]);
}

// The stored position is dropped along with setting the flag, since OnDelete may be about to free
// the very item it points to.
void CDlgSynonymEditor::Touch() {
    m_bModified = true;
    m_pSearchPos = nullptr;
}

// A term can be renamed only while it has no synonyms; one with children is left alone, as is a
// null item.
void CDlgSynonymEditor::BeginLabelEdit(QTreeWidgetItem* item) {
    if (!item || (Kind(item) == KindTerm && item->childCount() > 0))
        return;
    m_tree.setCurrentItem(item);
    m_tree.editItem(item, 0);
}

void CDlgSynonymEditor::OnAdd() {
    Touch();
    QTreeWidgetItem* selected = m_tree.currentItem();
    if (!selected)
        return;
    QTreeWidgetItem* term = Kind(selected) == KindSynonym ? selected->parent() : selected;
    // The new item goes right behind a selected synonym, or first under a selected term: with the
    // synonym at index 1 selected it lands at 2, with the term selected at 0.
    const int index = Kind(selected) == KindSynonym ? term->indexOfChild(selected) + 1 : 0;
    QTreeWidgetItem* item = MakeItem(QStringLiteral("New Item"), KindSynonym).release();
    term->insertChild(index, item);
    term->setExpanded(true);
    m_tree.setCurrentItem(item);
    // After the command, as the user's own edit would start.
    QTimer::singleShot(0, this, [this, item = QPersistentModelIndex(m_tree.indexFromItem(item))] {
        // If the item is deleted before the timer fires, the persistent index turns invalid, the
        // lookup gives null and BeginLabelEdit returns.
        BeginLabelEdit(m_tree.itemFromIndex(item));
    });
}

void CDlgSynonymEditor::OnEdit() {
    Touch();
    BeginLabelEdit(m_tree.currentItem());
}

void CDlgSynonymEditor::OnDelete() {
    Touch();
    QTreeWidgetItem* selected = m_tree.currentItem();
    if (Kind(selected) != KindSynonym)
        return;
    // takeChild hands over ownership, so the item is freed on return. A term that loses its last
    // synonym stays in the tree and is written back with an empty list.
    const std::unique_ptr<QTreeWidgetItem> removed(selected->parent()->takeChild(selected->parent()->indexOfChild(selected)));
}

// Labels are searched in tree order from the selected item on; after the last match the
// next search starts at the top again.
void CDlgSynonymEditor::OnNext() {
    // Next may be pressed while the typing delay still runs; stopping the timer avoids a second
    // search that would move on by one more match.
    m_timer.stop();
    const QString text = Upper(m_search.text());
    if (text.isEmpty()) {
        CEditorBeep::Beep();
        return;
    }
    const CWaitCursor wait;
    QTreeWidgetItem* selected = m_tree.currentItem();
    // The position only tells whether a search is under way; the walk itself continues behind the
    // current item, so selecting another item moves the starting point. With "Car" and "Cat" and
    // the text "ca", successive searches give Car, Cat, a beep, then Car again.
    const bool skip = m_pSearchPos && selected;
    QTreeWidgetItem* start = skip ? selected : m_tree.topLevelItem(0);
    m_pSearchPos = start;
    QTreeWidgetItemIterator it(start);
    if (skip)
        ++it;
    for (; start && *it; ++it)
        if (StartsWithUpper((*it)->text(0), text)) {
            m_tree.setCurrentItem(*it);
            m_tree.scrollToItem(*it);
            m_pSearchPos = *it;
            return;
        }
    m_pSearchPos = nullptr;
    CEditorBeep::Beep();
}

// Terms that came to share a label share their synonyms: the later term's join the
// first one's, in tree order, those it already holds once.
void CDlgSynonymEditor::accept() {
    // OK during a label edit only ends that edit, keeping the text, and the dialog stays open;
    // another OK is needed to write the map.
    if (m_tree.IsEditing()) {
        m_tree.EndLabelEdit(true);
        CEditorBeep::Beep();
        return;
    }
    // The map is rebuilt whole because a renamed term is a new key. Without a change it is left
    // untouched.
    if (m_bModified && m_pSynonyms) {
        m_pSynonyms->clear();
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* term = m_tree.topLevelItem(i);
            auto [entry, first] = m_pSynonyms->try_emplace(Text(term->text(0)));
            QList<CTQProperty>& synonyms = entry->second;
            for (int j = 0; j < term->childCount(); ++j) {
                const CTQProperty synonym = Text(term->child(j)->text(0));
                // Two terms "A" holding x, y and y, z become one "A" with x, y, z. The check is
                // skipped for the first term of a label, so repeats within its own list are kept.
                if (first || !synonyms.contains(synonym))
                    synonyms.append(synonym);
            }
        }
    }
    CDialogBase::accept();
}

// Cancel during a label edit drops just that edit; the dialog closes on the next one, with the map
// as it was.
void CDlgSynonymEditor::reject() {
    if (m_tree.IsEditing()) {
        m_tree.EndLabelEdit(false);
        CEditorBeep::Beep();
        return;
    }
    CDialogBase::reject();
}

} // namespace tqeditors
