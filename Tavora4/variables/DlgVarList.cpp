/*
 * Shows the parser's variables in a two-level tree, tables above their variables, and hands the
 * chosen one to the caller or the clipboard. Tree items hold names, not pointers to variables;
 * VarOf looks the variable up again whenever a tip or OK needs it. Typing in the filter starts a
 * timer, which stores the selection and rebuilds the tree. The stored name is what carries the
 * selection over a rebuild and from one run of the dialog to the next.
 */
#include "variables/DlgVarList.h"

#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQProfile.h"
#include "WaitCursor.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <memory>

namespace {

constexpr char16_t Section[] = u"Settings\\VarDlg";
constexpr char16_t LastSelKey[] = u"LastSel";
constexpr uint32_t CopyTextId = 220;
constexpr uint32_t NoValueId = 221;
constexpr uint32_t IdOk = 1;
// A child's variable name; table nodes hold none.
constexpr int VarNameRole = Qt::UserRole;

// Counts the dots that separate levels of a name. A dot before a space is taken as punctuation:
// "A.B. C" has one significant dot, not two. A dot at the very end counts.
qsizetype SignificantDots(const QString& name) {
    qsizetype dots = 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == u'.' && (i + 1 == name.size() || name[i + 1] != u' '))
            ++dots;
    return dots;
}

// Values come from files and users; a tip shows them as they are, never as markup that Qt
// would otherwise guess at.
QString PlainTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip))
        return tip;
    // Escaping comes before the line breaks are put in; the other way round, the break tags would
    // be escaped too and show as text.
    return u"<qt>"_qs + tip.toHtmlEscaped().replace(u'\n', u"<br>"_qs) + u"</qt>"_qs;
}

CTQVarParser* AppParser() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetVarParser() : nullptr;
}


} // namespace

// A tree item whose tip is asked of the dialog when it shows, so a date variable's tip
// holds the current moment; children sort by CompareVarNames.
class CDlgVarList::CItem : public QTreeWidgetItem {
public:
    CItem(const CDlgVarList& dialog, const QString& text) : m_dialog(dialog) { setText(0, text); }

    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole)
            return PlainTip(m_dialog.GetInfoTip(this));
        return QTreeWidgetItem::data(column, role);
    }
    bool operator<(const QTreeWidgetItem& other) const override {
        return CompareVarNames(text(0), other.text(0));
    }

private:
    const CDlgVarList& m_dialog;
};

CDlgVarList::CDlgVarList(bool copyMode, const std::vector<QString>* excluded, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_copyMode(copyMode), m_layout(this), m_tree(this),
      m_filterLabel(QStringLiteral("&Limit to variable names containing: "), this), m_filter(this),
      m_hint(QStringLiteral("Click 'Copy' to copy the selected variable to the Windows clipboard"), this),
      m_buttons(*this, QStringLiteral("Select")) {
    m_bUpdateControls = true;
    // Copied, so the caller's list need not outlive the constructor; null excludes no table.
    if (excluded)
        m_excluded = *excluded;
    setWindowTitle(QStringLiteral("Variables"));
    CVarDialogButtons::SetId(m_tree, IdTree);
    CVarDialogButtons::SetId(m_filter, IdFilter);
    CVarDialogButtons::SetId(m_hint, IdHint);
    m_tree.setHeaderHidden(true);
    m_tree.setRootIsDecorated(true);
    m_tree.setDragDropMode(QAbstractItemView::NoDragDrop);
    m_filterLabel.setBuddy(&m_filter);
    m_hint.hide();

    m_layout.addWidget(&m_tree, 1);
    m_layout.addLayout(&m_filterRow);
    m_filterRow.addWidget(&m_filterLabel);
    m_filterRow.addWidget(&m_filter, 1);
    m_layout.addWidget(&m_hint);
    m_layout.addLayout(&m_buttonRow);
    m_buttons.AddTo(m_buttonRow);
    CVarDialogButtons::SizeFromTemplate(*this, 376, 255);

    m_timer.setSingleShot(true);
    m_timer.setInterval(FilterDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CDlgVarList::OnTimer);
    // Each change restarts the single-shot timer, so a quickly typed word causes one rebuild,
    // FilterDelayMs after its last letter.
    connect(&m_filter, &QLineEdit::textChanged, this, [this] { m_timer.start(); });
    connect(&m_buttons.m_ok, &QPushButton::clicked, this, &CDlgVarList::OnOK);
    connect(&m_tree, &QTreeWidget::itemDoubleClicked, this, &CDlgVarList::OnOK);
}

CDlgVarList::~CDlgVarList() = default;

void CDlgVarList::OnInitDialog() {
    CDialogBase::OnInitDialog();
    if (m_copyMode) {
        m_buttons.m_ok.setText(LoadTavora4String(CopyTextId));
        m_hint.show();
    }
    FillTree();
}

bool CDlgVarList::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdOk || code != CN_UPDATE_COMMAND_UI)
        return CDialogBase::OnCmdMsg(id, code, ui);
    // Any selected item enables the button, a table node too; OnOK makes the finer check.
    ui->Enable(SelectedItem() != nullptr);
    return true;
}

void CDlgVarList::done(int result) {
    // Stopped first, so that no pending filter change rebuilds the tree of a closing dialog. The
    // selection is stored whatever the result is.
    m_timer.stop();
    StoreLastSel();
    CDialogBase::done(result);
}

void CDlgVarList::FillTree() {
    const CWaitCursor wait;
    // Deletes all items, so a selection worth keeping must have been stored before, as OnTimer
    // does.
    m_tree.clear();
    const QString lastSel = CTQProfile::GetString(QString::fromUtf16(Section), QString::fromUtf16(LastSelKey));
    // Both sides are compared in upper case: the filter "ab" finds "Table".
    const QString filter = m_filter.text().toUpper();
    QTreeWidgetItem* remembered = nullptr;
    if (CTQVarParser* parser = AppParser())
        for (CTQVarTable* table : parser->GetTables())
            if (std::find(m_excluded.begin(), m_excluded.end(), table->GetName()) == m_excluded.end())
                FillTable(*table, filter, lastSel, remembered);
    // When the filter hides the remembered variable, nothing is selected here. StoreLastSel then
    // writes nothing, so the name survives and is selected again once the filter lets it through.
    if (remembered) {
        m_tree.setCurrentItem(remembered);
        m_tree.scrollToItem(remembered);
    }
}

// Adds one table and its matching variables. The table node appears even when none match. The
// remembered item is passed by reference through all tables, so if several hold a variable of the
// stored name, the last one is selected.
void CDlgVarList::FillTable(CTQVarTable& table, const QString& filter, const QString& lastSel,
                            QTreeWidgetItem*& remembered) {
    auto made = std::make_unique<CItem>(*this, table.GetName());
    CItem* node = made.get();
    m_tree.addTopLevelItem(made.release());
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    const QIcon varIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& [name, var] : table.GetVarMap()) {
        if (!filter.isEmpty() && !name.toUpper().contains(filter))
            continue;
        auto child = std::make_unique<CItem>(*this, name);
        child->setIcon(0, varIcon);
        child->setData(0, VarNameRole, name);
        if (name == lastSel)
            remembered = child.get();
        // The node takes ownership; the pointer in remembered stays good until the tree is
        // cleared.
        node->addChild(child.release());
    }
    // Sorts by CompareVarNames through the items' operator<, replacing the order of the map.
    node->sortChildren(0, Qt::AscendingOrder);
    if (!filter.isEmpty() && node->childCount() > 0)
        node->setExpanded(true);
}

// Names with fewer levels come first, whatever their letters: "Z" sorts before "A.B", with 0 dots
// against 1. Equal counts fall back to a case-sensitive comparison.
bool CDlgVarList::CompareVarNames(const QString& a, const QString& b) {
    const qsizetype dotsA = SignificantDots(a);
    const qsizetype dotsB = SignificantDots(b);
    if (dotsA != dotsB)
        return dotsA < dotsB;
    return a < b;
}

QTreeWidgetItem* CDlgVarList::SelectedItem() const {
    const QList<QTreeWidgetItem*> selected = m_tree.selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// An item without a parent is a table node and has no variable. For a child, the parent's text
// names the table and the item's own data the variable; null comes back if either is no longer
// found.
CTQVar* CDlgVarList::VarOf(const QTreeWidgetItem* item) const {
    CTQVarParser* parser = AppParser();
    if (!item || !item->parent() || !parser)
        return nullptr;
    CTQVarTable* table = parser->GetTable(item->parent()->text(0));
    if (!table)
        return nullptr;
    const auto found = table->GetVarMap().find(item->data(0, VarNameRole).toString());
    return found == table->GetVarMap().end() ? nullptr : found->second.get();
}

QString CDlgVarList::GetInfoTip(const QTreeWidgetItem* item) const {
    CTQVar* var = VarOf(item);
    if (!var)
        return {};
    const QString text = var->GetText();
    const QString& description = var->GetDescription();
    if (text.isEmpty() && description.isEmpty())
        return {};
    if (description.isEmpty())
        return TQFormat(u"'%s'", text);
    // With a description, the value decides and not the text: a null or empty value shows the
    // no-value string under the description, otherwise the text follows in quotes, such as Width
    // and below it '12'.
    const CTQProperty& value = var->GetValue();
    if (!value.IsNull() && !value.String().isEmpty())
        return TQFormat(u"%s\n'%s'", description, text);
    return TQFormat(u"%s\n%s", description, LoadTavora4String(NoValueId));
}

void CDlgVarList::OnTimer() {
    m_timer.stop();
    StoreLastSel();
    FillTree();
}

void CDlgVarList::StoreLastSel() {
    // Without a selection the stored name is left alone. A table node's name is stored as well,
    // but FillTable compares the name with variables only.
    if (const QTreeWidgetItem* item = SelectedItem())
        CTQProfile::WriteString(QString::fromUtf16(Section), QString::fromUtf16(LastSelKey), item->text(0));
}

void CDlgVarList::OnOK() {
    // OK without a chosen variable (a table node, or nothing at all) keeps the dialog
    // open, so no caller ever inserts an empty reference.
    CTQVar* var = VarOf(SelectedItem());
    if (!var)
        return;
    // The dialog keeps its own copy, so the caller's result does not depend on the parser's table.
    m_selected = *var;
    if (m_copyMode)
        QApplication::clipboard()->setText(u'{' + m_selected.GetName() + u'}');
    accept();
}
