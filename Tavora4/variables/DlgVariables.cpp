/*
 * Lets the user edit a private copy of the user variables and writes it back in one go at OK. The
 * constructor copies the variables into m_working, OnInitDialog lists them, and from then on a
 * list item and its variable are tied only by the full name stored in the item, so a rename or
 * delete has to change both sides. Text typed in the two edits moves into the working variable
 * when the current item changes, when a label editor opens and at OK. Opening the editor for a new
 * item and sorting after a rename are posted with zero timers, so they run after the event that
 * caused them.
 */
#include "variables/DlgVariables.h"

#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQProperty.h"
#include "res/Tavora4Strings.h"
#include "shell/TavoraApp.h"
#include "variables/TQVar.h"

#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <vector>

namespace {

constexpr char16_t Source[] = u"DlgVariables";
constexpr char16_t UserPrefix[] = u"User.";
constexpr uint32_t NewVariableId = 222;
// The visible text of an item lacks the prefix, so look-ups in the working table have to use the
// name stored under this role.
constexpr int FullNameRole = Qt::UserRole;

// The view of UserPrefix ends before the terminating zero, so its size is 5 and "User.Size" gives
// "Size". A name without the prefix is returned whole.
QString LabelOf(const QString& fullName) {
    return fullName.startsWith(UserPrefix) ? fullName.mid(QStringView(UserPrefix).size()) : fullName;
}

} // namespace

// A list item ordered by its variable's full name, code unit by code unit.
class CDlgVariables::CItem : public QListWidgetItem {
public:
    // List items are not editable by default; without the flag neither a key, a click nor editItem
    // would open the label editor.
    explicit CItem(const QString& fullName) : QListWidgetItem(LabelOf(fullName)) {
        setData(FullNameRole, fullName);
        setFlags(flags() | Qt::ItemIsEditable);
    }
    // sortItems calls this, so capitals come before small letters: "User.Zoom" sorts ahead of
    // "User.area" because Z is 0x5A and a is 0x61.
    bool operator<(const QListWidgetItem& other) const override {
        return data(FullNameRole).toString() < other.data(FullNameRole).toString();
    }
};

// The label editor of the list: the edits are saved when it opens, and the dialog decides
// whether the typed label is taken.
class CDlgVariables::CLabelDelegate : public QStyledItemDelegate {
public:
    explicit CLabelDelegate(CDlgVariables& dialog) : m_dialog(dialog) {}

    // Saving here covers each way an editor can open, by button, key or click. It must happen
    // before the rename, since OnEndLabelEdit replaces the variable with a copy of its present
    // state.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        m_dialog.SaveEdits(m_dialog.VarOf(m_dialog.m_list.item(index.row())));
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The base method is not called, so the typed text reaches the item only through
    // OnEndLabelEdit; a refused label leaves the item as it was.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            m_dialog.OnEndLabelEdit(m_dialog.m_list.item(index.row()), line->text());
    }

private:
    CDlgVariables& m_dialog;
};

CDlgVariables::CDlgVariables(CTQVarTable* userTable, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_userTable(userTable), m_layout(this),
      m_listLabel(QStringLiteral("&Variables: "), this), m_list(this),
      m_add(QStringLiteral("&Add.."), this), m_rename(QStringLiteral("&Rename..."), this),
      m_delete(QStringLiteral("&Delete"), this), m_valueLabel(QStringLiteral("Value: "), this),
      m_valueEdit(this), m_descriptionLabel(QStringLiteral("&Description: "), this),
      m_descriptionEdit(this), m_buttons(*this, QStringLiteral("OK")),
      m_delegate(std::make_unique<CLabelDelegate>(*this)) {
    m_bUpdateControls = true;
    setWindowTitle(QStringLiteral("User Variables"));
    // These are deep copies, so no edit touches the caller's table before OK. With a null table
    // the dialog starts empty and OnOK writes nothing back.
    if (m_userTable)
        for (const auto& [name, var] : m_userTable->GetVarMap())
            m_working.SetVar(std::make_unique<CTQVar>(*var));

    CVarDialogButtons::SetId(m_list, IdList);
    CVarDialogButtons::SetId(m_add, IdAdd);
    CVarDialogButtons::SetId(m_rename, IdRename);
    CVarDialogButtons::SetId(m_delete, IdDelete);
    CVarDialogButtons::SetId(m_valueEdit, IdValue);
    CVarDialogButtons::SetId(m_descriptionEdit, IdDescription);
    m_listLabel.setBuddy(&m_list);
    m_descriptionLabel.setBuddy(&m_descriptionEdit);
    m_list.setViewMode(QListView::ListMode);
    m_list.setFlow(QListView::TopToBottom);
    m_list.setWrapping(true);
    m_list.setResizeMode(QListView::Adjust);
    m_list.setWordWrap(false);
    m_list.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // A view does not take ownership of its delegate; m_delegate keeps it alive.
    m_list.setItemDelegate(m_delegate.get());

    m_layout.addWidget(&m_listLabel);
    m_layout.addLayout(&m_listRow);
    m_listRow.addWidget(&m_list, 1);
    m_listRow.addLayout(&m_listButtons);
    m_listButtons.addWidget(&m_add);
    m_listButtons.addWidget(&m_rename);
    m_listButtons.addWidget(&m_delete);
    m_listButtons.addStretch();
    m_layout.addWidget(&m_valueLabel);
    m_layout.addWidget(&m_valueEdit);
    m_layout.addWidget(&m_descriptionLabel);
    m_layout.addWidget(&m_descriptionEdit);
    m_layout.addLayout(&m_buttonRow);
    m_buttons.AddTo(m_buttonRow);
    CVarDialogButtons::SizeFromTemplate(*this, 276, 213);

    connect(&m_add, &QPushButton::clicked, this, &CDlgVariables::OnAdd);
    connect(&m_rename, &QPushButton::clicked, this, &CDlgVariables::OnRename);
    connect(&m_delete, &QPushButton::clicked, this, &CDlgVariables::OnDelete);
    connect(&m_buttons.m_ok, &QPushButton::clicked, this, &CDlgVariables::OnOK);
    connect(&m_list, &QListWidget::currentItemChanged, this, &CDlgVariables::OnItemChanged);
}

// Members are destroyed in reverse order of declaration, so m_delegate, declared last, goes while
// m_list still exists.
CDlgVariables::~CDlgVariables() {
    // The list goes before the delegate it draws with.
    m_list.setItemDelegate(nullptr);
}

void CDlgVariables::OnInitDialog() {
    CDialogBase::OnInitDialog();
    for (const auto& entry : m_working.GetVarMap())
        AppendItem(entry.first);
    // Sorting is done by explicit calls and not switched on for the list, so OnAdd can rely on its
    // new item being in the last row.
    m_list.sortItems();
}

// Relies on the ids from IdRename to IdDescription (14603 to 14606) being one unbroken run: these
// four need a selected item, while Add and the list go to the base. ui must be set when the code
// is CN_UPDATE_COMMAND_UI.
bool CDlgVariables::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || id < IdRename || id > IdDescription)
        return CDialogBase::OnCmdMsg(id, code, ui);
    ui->Enable(SelectedItem() != nullptr);
    return true;
}

// selectedItems promises no order, so the topmost row is searched for; null when nothing is
// selected.
QListWidgetItem* CDlgVariables::SelectedItem() const {
    QListWidgetItem* first = nullptr;
    for (QListWidgetItem* item : m_list.selectedItems())
        if (!first || m_list.row(item) < m_list.row(first))
            first = item;
    return first;
}

// The result belongs to m_working and must not be used once that variable has been removed or
// replaced.
CTQVar* CDlgVariables::VarOf(const QListWidgetItem* item) {
    return item ? m_working.GetVar(item->data(FullNameRole).toString()) : nullptr;
}

QListWidgetItem* CDlgVariables::ItemOfName(const QString& fullName) const {
    for (int row = 0; row < m_list.count(); ++row)
        if (m_list.item(row)->data(FullNameRole).toString() == fullName)
            return m_list.item(row);
    return nullptr;
}

void CDlgVariables::AppendItem(const QString& fullName) {
    // The list widget takes ownership of the released item.
    m_list.addItem(std::make_unique<CItem>(fullName).release());
}

// Without a variable and without a selection nothing is saved. The modified flags stay as they
// are; a caller that needs them cleared does so itself.
void CDlgVariables::SaveEdits(CTQVar* var) {
    if (!var)
        var = VarOf(SelectedItem());
    if (!var)
        return;
    m_valueText = m_valueEdit.text();
    m_descriptionText = m_descriptionEdit.toPlainText();
    CTQProperty value;
    value.SetString(m_valueText);
    var->SetValue(value);
    var->SetDescription(m_descriptionText);
}

// The previous variable is saved first, because loading the current one overwrites both edits.
// Either item can be null, at the first selection or when the last item goes, and VarOf then skips
// that half.
void CDlgVariables::OnItemChanged(QListWidgetItem* current, QListWidgetItem* previous) {
    if (CTQVar* var = VarOf(previous)) {
        if (m_valueEdit.isModified() || m_descriptionEdit.document()->isModified())
            SaveEdits(var);
        m_valueEdit.setModified(false);
    }
    if (CTQVar* var = VarOf(current)) {
        m_valueEdit.setText(var->GetValue().String());
        m_descriptionEdit.setPlainText(var->GetDescription());
        m_valueEdit.setModified(false);
    }
    m_descriptionEdit.document()->setModified(false);
}

// The label " My.Size " is trimmed, loses its dot and becomes "MySize", stored as "User.MySize". A
// label of blanks or dots alone ends up empty and is refused.
bool CDlgVariables::OnEndLabelEdit(QListWidgetItem* item, const QString& label) {
    QString cleaned = label.trimmed();
    cleaned.remove(u'.');
    CTQVar* var = VarOf(item);
    if (cleaned.isEmpty() || !var)
        return false;
    const QString fullName = QString::fromUtf16(UserPrefix) + cleaned;
    // A name already in the table is refused, so no other variable is overwritten; confirming an
    // unchanged prefixed name also ends here, with nothing altered.
    if (m_working.GetVarMap().count(fullName))
        return false;
    // The map is keyed by name, so a rename is a removal and a new insertion. The copy has to
    // exist before RemoveVar, after which var is no longer usable.
    auto renamed = std::make_unique<CTQVar>(*var);
    m_working.RemoveVar(var->GetName());
    renamed->SetName(fullName);
    m_working.SetVar(std::move(renamed));
    item->setText(cleaned);
    item->setData(FullNameRole, fullName);
    // Sorting while the editor closes would move the item under it.
    QTimer::singleShot(0, this, [this] { m_list.sortItems(); });
    return true;
}

// Takes the lowest free number, ignoring case: with the names for 1 and 3 in the list, the one for
// 2 is returned. The loaded format must use the number, or the loop could not get past a taken
// name.
QString CDlgVariables::NewVariableName() const {
    QSet<QString> taken;
    for (int row = 0; row < m_list.count(); ++row)
        taken.insert(m_list.item(row)->text().toCaseFolded());
    const QString format = LoadTavora4String(NewVariableId);
    for (int n = 1;; ++n) {
        QString name = TQFormat(format, n);
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
}

void CDlgVariables::OnAdd() {
    try {
        const QString name = NewVariableName();
        AppendItem(name);
        QListWidgetItem* item = m_list.item(m_list.count() - 1);
        m_working.SetVar(std::make_unique<CTQVar>(name, CTQProperty(), QString(), vtValue, false));
        // If the table did not take the variable, the item is taken out again, so that none stays
        // listed without a variable.
        if (!m_working.GetVar(name)) {
            m_working.RemoveVar(name);
            const std::unique_ptr<QListWidgetItem> gone(m_list.takeItem(m_list.row(item)));
            return;
        }
        m_list.setFocus();
        // This triggers OnItemChanged, which loads the edits from the working variable, so the
        // variable has to be in the table by now.
        m_list.setCurrentItem(item);
        // Posted, so that the editor opens on the item once the button's click is over.
        QTimer::singleShot(0, this, [this, name] { StartLabelEdit(name); });
    } catch (...) {
        LogException(__LINE__);
    }
}

// Gets the name and not an item pointer because it runs later, when the item may be gone; then
// nothing happens.
void CDlgVariables::StartLabelEdit(const QString& fullName) {
    if (QListWidgetItem* item = ItemOfName(fullName))
        m_list.editItem(item);
}

void CDlgVariables::OnRename() {
    QListWidgetItem* item = SelectedItem();
    if (!VarOf(item))
        return;
    m_list.setFocus();
    m_list.editItem(item);
}

void CDlgVariables::OnDelete() {
    QListWidgetItem* item = SelectedItem();
    CTQVar* var = VarOf(item);
    if (!var)
        return;
    const QString name = var->GetName();
    // What was typed for a variable that goes is not saved into it on the way out.
    m_valueEdit.setModified(false);
    m_descriptionEdit.document()->setModified(false);
    // Taking the item out can make another one current and run OnItemChanged at once; with both
    // flags cleared it only loads the new variable. The name was copied beforehand because var
    // goes with RemoveVar.
    const std::unique_ptr<QListWidgetItem> gone(m_list.takeItem(m_list.row(item)));
    m_working.RemoveVar(name);
}

// OnOK calls this inside its try block, before the user table is touched, so an override may
// throw.
std::unique_ptr<CTQVar> CDlgVariables::MakeUserCopy(CTQVar& var) {
    return std::make_unique<CTQVar>(var);
}

void CDlgVariables::OnOK() {
    SaveEdits();
    // Every copy is made before the user table changes, so a failure leaves it whole.
    std::vector<std::unique_ptr<CTQVar>> copies;
    try {
        copies.reserve(m_working.GetCount());
        for (const auto& [name, var] : m_working.GetVarMap()) {
            std::unique_ptr<CTQVar> copy = MakeUserCopy(*var);
            // "Size" becomes "User.Size" here. Only the copy is renamed; the working variable
            // keeps its name, which is the key in the map being walked.
            if (!copy->GetName().contains(UserPrefix))
                copy->SetName(QString::fromUtf16(UserPrefix) + copy->GetName());
            copies.push_back(std::move(copy));
        }
    } catch (...) {
        LogException(__LINE__);
        copies.clear();
        accept();
        return;
    }
    if (m_userTable) {
        // Emptying the table first makes variables deleted or renamed in the dialog disappear from
        // it too. Pointers to its old variables are invalid afterwards.
        m_userTable->RemoveAll();
        for (std::unique_ptr<CTQVar>& copy : copies)
            m_userTable->SetVar(std::move(copy));
    }
    accept();
}

// Call it only from a catch handler: it rethrows the current exception to learn its type, and
// without one the program would terminate. A standard exception is also shown to the user, while
// others are only logged.
void CDlgVariables::LogException(int line) {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    try {
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, line, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (log)
            log->AddError(uint32_t(10002), line, Source);
    }
}
