/*
 * Keeps the working state in the list widget: each row carries a whole SOCCItem under Qt::UserRole
 * beside its visible text. FillList loads the rows from m_items and accept rebuilds m_items from
 * them. MakeItem and Repoint turn a choice from m_pickers into item data, branching on m_kind.
 * Writing to a row makes the list report itemChanged, which OnCaptionEdited would take for typing,
 * so m_filling tells it when to ignore the report.
 */
#include "thumbs/DlgBtnListConfigure.h"

#include "DialogLayout.h"
#include "TQFolder.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQWinEngine.h"
#include "foundation/ColorButton.h"
#include "thumbs/OCCCategoryPicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr QSize kAddPicker(240, 300);
constexpr QSize kEditPicker(200, 200);
constexpr uint32_t kGroupColorCoded = 0x01;

// colour is both the starting value and the result. QColorDialog returns an invalid colour on
// Cancel, and colour then keeps its value.
bool ChooseWithDialog(QColor& colour, QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(colour, parent);
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

// Holds the one chooser shared by all instances of the dialog. Returning a reference lets
// SetColorChooser replace it in place.
CDlgBtnListConfigure::ColorChooser& Chooser() {
    static CDlgBtnListConfigure::ColorChooser chooser = ChooseWithDialog;
    return chooser;
}

void ShowInformation(uint32_t id) {
    TQMessageBox::Show(TQStringTable::Lookup(id).value_or(QString()), MB_OK | MB_ICONINFORMATION, id);
}

} // namespace

// m_ownPickers is declared before m_pickers and so is set first, which lets m_pickers point at it.
// It stays null when the caller passes pickers; those remain the caller's and must outlive the
// dialog.
CDlgBtnListConfigure::CDlgBtnListConfigure(CTQWinEngine* engine, const std::vector<SOCCItem>& items,
                                           EOCCKind kind, QWidget* parent, IOCCTargetPickers* pickers)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_items(items), m_kind(kind),
      m_ownPickers(pickers ? nullptr : std::make_unique<COCCCategoryPicker>(engine)),
      m_pickers(pickers ? pickers : m_ownPickers.get()), m_list(new QListWidget),
      m_add(new QPushButton(QStringLiteral("&Add"))), m_edit(new QPushButton(QStringLiteral("&Edit"))),
      m_up(new QPushButton(QStringLiteral("&Up"))), m_dn(new QPushButton(QStringLiteral("&Dn"))),
      m_remove(new QPushButton(QStringLiteral("&Remove"))), m_background(new CColorButton),
      m_textColor(new CColorButton) {
    setWindowTitle(QStringLiteral("One-Click Configuration"));
    CreateControls();
}

// Defaulted here and not in the header, where IOCCTargetPickers is only forward declared and
// m_ownPickers could not delete it.
CDlgBtnListConfigure::~CDlgBtnListConfigure() = default;

// The old chooser is copied out before it is overwritten, so a caller can put it back later. An
// empty chooser restores ChooseWithDialog.
CDlgBtnListConfigure::ColorChooser CDlgBtnListConfigure::SetColorChooser(ColorChooser chooser) {
    ColorChooser old = Chooser();
    Chooser() = chooser ? std::move(chooser) : ChooseWithDialog;
    return old;
}

void CDlgBtnListConfigure::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 232, 170);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the selected row or the edit key opens the name for typing. Double click is left
    // out of the triggers because it runs OnEdit.
    m_list->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    PlaceControl(this, m_list, IdList, QRect(7, 7, 158, 124));
    PlaceControl(this, m_add, IdAdd, QRect(171, 7, 54, 14));
    PlaceControl(this, m_edit, IdEdit, QRect(171, 25, 54, 14));
    PlaceControl(this, m_up, IdUp, QRect(171, 43, 54, 14));
    PlaceControl(this, m_dn, IdDn, QRect(171, 61, 54, 14));
    PlaceControl(this, m_remove, IdRemove, QRect(171, 79, 54, 14));
    m_background->setText(QStringLiteral("&Background Color..."));
    m_textColor->setText(QStringLiteral("&Text Color..."));
    PlaceControl(this, m_background, IdBackground, QRect(7, 135, 78, 14));
    PlaceControl(this, m_textColor, IdTextColor, QRect(89, 135, 76, 14));
    auto* hint = new QLabel(QStringLiteral("Click on an item to change its name"));
    hint->setWordWrap(true);
    PlaceControl(this, hint, -1, QRect(171, 99, 54, 32));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"));
    PlaceControl(this, ok, IDOK, QRect(59, 152, 54, 14));
    PlaceControl(this, cancel, 2, QRect(117, 152, 54, 14));
    PlaceControl(this, help, IdHelp, QRect(175, 152, 50, 14));

    connect(m_add, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnEdit);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDlgBtnListConfigure::OnEdit);
    connect(m_remove, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnRemove);
    connect(m_up, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnUp);
    connect(m_dn, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnDn);
    connect(m_background, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnBackgroundColor);
    connect(m_textColor, &QPushButton::clicked, this, &CDlgBtnListConfigure::OnTextColor);
    connect(m_list, &QListWidget::currentRowChanged, this, &CDlgBtnListConfigure::OnSelectionChanged);
    connect(m_list, &QListWidget::itemChanged, this, &CDlgBtnListConfigure::OnCaptionEdited);
    connect(ok, &QPushButton::clicked, this, &CDlgBtnListConfigure::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The help key's way: the dialog's own help page.
    connect(help, &QPushButton::clicked, help, [help] {
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(help, &f1);
    });
}

void CDlgBtnListConfigure::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_lastFolder = 0;
    m_lastCategory = 0;
    FillList();
    // FillList leaves no row current, so the colour buttons show the defaults until one is
    // selected.
    m_background->m_clrColor = SOCCItem::DefaultBackground();
    m_textColor->m_clrColor = SOCCItem::DefaultTextColor();
    UpdateButtons();
}

void CDlgBtnListConfigure::FillList() {
    m_list->clear();
    for (const SOCCItem& item : m_items)
        AppendRow(item);
}

// Building the item with m_list as parent inserts it at once, so setting its flags and data
// already raises itemChanged. m_filling keeps OnCaptionEdited from reading the row before its
// SOCCItem is stored.
void CDlgBtnListConfigure::AppendRow(const SOCCItem& item) {
    m_filling = true;
    auto* row = new QListWidgetItem(item.Name, m_list);
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    SetItemOf(row, item);
    m_filling = false;
}

SOCCItem CDlgBtnListConfigure::ItemOf(const QListWidgetItem* row) { return row->data(Qt::UserRole).value<SOCCItem>(); }

void CDlgBtnListConfigure::SetItemOf(QListWidgetItem* row, const SOCCItem& item) {
    row->setData(Qt::UserRole, QVariant::fromValue(item));
}

void CDlgBtnListConfigure::accept() {
    m_items.clear();
    for (int row = 0; row < m_list->count(); ++row)
        m_items.push_back(ItemOf(m_list->item(row)));
    CDialogBase::accept();
}

// Calls UpdateButtons itself because currentRowChanged is silent when the row number stays the
// same, while a changed row count can still alter the state of Dn.
void CDlgBtnListConfigure::SelectRow(int row) {
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_list->setFocus();
    UpdateButtons();
}

// Loads the row's colours into the colour buttons, where ChooseColor later finds its starting
// value. With no current row they keep the last colours shown and are disabled.
void CDlgBtnListConfigure::OnSelectionChanged() {
    if (const QListWidgetItem* row = m_list->currentItem()) {
        const SOCCItem item = ItemOf(row);
        m_background->m_clrColor = item.Background;
        m_textColor->m_clrColor = item.TextColor;
        m_background->update();
        m_textColor->update();
    }
    UpdateButtons();
}

// The row keeps the text as typed; the button's name drops the blanks around it. An empty
// text is refused and the row shows the name again.
void CDlgBtnListConfigure::OnCaptionEdited(QListWidgetItem* row) {
    if (m_filling)
        return;
    SOCCItem item = ItemOf(row);
    const QString typed = row->text();
    // setText and SetItemOf raise itemChanged again; the flag ends that nested call at once.
    m_filling = true;
    if (typed.trimmed().isEmpty()) {
        row->setText(item.Name);
    } else if (typed != item.Name) {
        item.Name = typed.trimmed();
        SetItemOf(row, item);
    }
    m_filling = false;
}

// Takes the Add button's lower left corner in screen coordinates; OnEdit's picker opens there too.
QRect CDlgBtnListConfigure::PickerRect(QSize size) const {
    return QRect(m_add->mapToGlobal(QPoint(0, m_add->height())), size);
}

void CDlgBtnListConfigure::OnAdd() {
    if (!m_pickers->HasPicker(m_kind))
        return;
    SOCCItem item;
    if (!MakeItem(item))
        return;
    AppendRow(item);
    SelectRow(m_list->count() - 1);
}

// A new button for what the kind's picker gives; false when nothing fit.
bool CDlgBtnListConfigure::MakeItem(SOCCItem& item) {
    const QRect rect = PickerRect(kAddPicker);
    switch (m_kind) {
    case EOCCKind::Copy:
    case EOCCKind::Move: {
        uint32_t oid = m_lastFolder;
        CTQFolder folder;
        // The tests run left to right, so GetFolder is asked only for a nonzero id that the picker
        // returned. m_lastFolder changes only once the folder is found, so a failed pick keeps the
        // earlier one.
        if (!m_pickers->PickFolder(rect, this, oid) || oid == 0 || m_engine->GetFolder(oid, folder) != TQErr::Ok)
            return false;
        m_lastFolder = oid;
        item = SOCCItem(folder.URI().LastName(), oid, QString());
        return true;
    }
    case EOCCKind::Assign: {
        uint32_t oid = m_lastCategory;
        if (!m_pickers->PickCategory(rect, this, oid))
            return false;
        // Remembered before the checks, unlike m_lastFolder, so even a category refused below is
        // passed to the next picker.
        m_lastCategory = oid;
        CTQGroup group;
        if (oid == 0 || m_engine->GetGroup(oid, group) != TQErr::Ok)
            return false;
        if (group.Flags() & (CTQGroup::GroupSystem | CTQGroup::GroupSealed)) {
            ShowInformation(SealedCategoryMessage);
            return false;
        }
        item = SOCCItem(group.Name(), oid, QString());
        // Without this flag the item keeps the background its constructor gave it.
        if (group.Flags() & kGroupColorCoded)
            item.Background = group.Color();
        return true;
    }
    case EOCCKind::Splash: {
        if (m_engine->GroupSplashers().empty()) {
            ShowInformation(NoSplashersMessage);
            return false;
        }
        QString name;
        if (!m_pickers->PickSplasher(rect, this, name) || name.isEmpty())
            return false;
        // The picker returns just a name, which counts only if the engine lists a splasher called
        // exactly that. The name is also the target, so the id is 0.
        for (const CTQWinEngine::SGroupSplasher& splasher : m_engine->GroupSplashers())
            if (splasher.Name == name) {
                item = SOCCItem(name, 0, splasher.Name);
                return true;
            }
        return false;
    }
    case EOCCKind::Script: {
        QString path;
        QString title;
        if (!m_pickers->PickScript(rect, this, path, title) || path.isEmpty())
            return false;
        item = SOCCItem(title, 0, path);
        return true;
    }
    }
    // Reached only when m_kind matches none of the cases, since each of them returns.
    return false;
}

void CDlgBtnListConfigure::OnEdit() {
    QListWidgetItem* row = m_list->currentItem();
    if (!row || !m_pickers->HasPicker(m_kind))
        return;
    SOCCItem item = ItemOf(row);
    if (!Repoint(item))
        return;
    SetItemOf(row, item);
    m_filling = true;
    row->setText(item.Name);
    m_filling = false;
}

// Points the button at what the picker gives; only a script changes its name as well.
bool CDlgBtnListConfigure::Repoint(SOCCItem& item) {
    const QRect rect = PickerRect(kEditPicker);
    switch (m_kind) {
    case EOCCKind::Copy:
    case EOCCKind::Move:
    case EOCCKind::Assign: {
        // The button's present target goes to the picker here, and m_lastFolder and m_lastCategory
        // stay as they are. The item changes only after a pick with a nonzero id.
        uint32_t oid = item.Id;
        const bool picked = m_kind == EOCCKind::Assign ? m_pickers->PickCategory(rect, this, oid)
                                                       : m_pickers->PickFolder(rect, this, oid);
        if (!picked || oid == 0)
            return false;
        item.Id = oid;
        return true;
    }
    case EOCCKind::Splash: {
        QString name;
        if (!m_pickers->PickSplasher(rect, this, name) || name.isEmpty())
            return false;
        for (const CTQWinEngine::SGroupSplasher& splasher : m_engine->GroupSplashers())
            if (splasher.Name == name) {
                item.Target = splasher.Name;
                return true;
            }
        return false;
    }
    case EOCCKind::Script: {
        QString path = item.Target;
        QString title;
        if (!m_pickers->PickScript(rect, this, path, title) || path.isEmpty())
            return false;
        item.Target = path;
        item.Name = title;
        return true;
    }
    }
    return false;
}

void CDlgBtnListConfigure::OnRemove() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // takeItem hands over ownership, and the unnamed unique_ptr deletes the item at the end of
    // this statement.
    std::unique_ptr<QListWidgetItem>(m_list->takeItem(row));
    // Selects the row that moved into the gap, or else the new last one: removing row 2 of 3
    // selects min(2, 1) = 1. An emptied list skips this, so UpdateButtons is called below.
    if (m_list->count() > 0)
        SelectRow(std::min(row, m_list->count() - 1));
    UpdateButtons();
}

// The two items stay in place and trade contents. Text and data are swapped separately because the
// text may carry blanks that the stored name lacks. SelectRow comes last, so the selection follows
// the moved button and OnSelectionChanged reads data already swapped.
void CDlgBtnListConfigure::Swap(int row, int other) {
    QListWidgetItem* a = m_list->item(row);
    QListWidgetItem* b = m_list->item(other);
    const SOCCItem first = ItemOf(a);
    const QString firstText = a->text();
    m_filling = true;
    a->setText(b->text());
    SetItemOf(a, ItemOf(b));
    b->setText(firstText);
    SetItemOf(b, first);
    m_filling = false;
    SelectRow(other);
}

void CDlgBtnListConfigure::OnUp() {
    const int row = m_list->currentRow();
    if (row > 0)
        Swap(row, row - 1);
}

void CDlgBtnListConfigure::OnDn() {
    const int row = m_list->currentRow();
    // The lower bound matters: without a selection row is -1, and in a filled list the second test
    // alone would pass.
    if (row >= 0 && row + 1 < m_list->count())
        Swap(row, row + 1);
}

void CDlgBtnListConfigure::OnBackgroundColor() { ChooseColor(m_background, true); }

void CDlgBtnListConfigure::OnTextColor() { ChooseColor(m_textColor, false); }

// After Cancel the row takes the colour the button already shows.
void CDlgBtnListConfigure::ChooseColor(CColorButton* button, bool background) {
    QListWidgetItem* row = m_list->currentItem();
    if (!row)
        return;
    QColor colour = QColorOf(button->m_clrColor);
    if (Chooser()(colour, this)) {
        button->m_clrColor = ColorRefOf(colour);
        button->update();
    }
    // Starts from the row's stored item and replaces one colour, so the name, the target and the
    // other colour survive.
    SOCCItem item = ItemOf(row);
    (background ? item.Background : item.TextColor) = button->m_clrColor;
    SetItemOf(row, item);
}

// Applies the limits of OnUp and OnDn, which check them again because they are public and can be
// called directly. With 3 rows and row 2 current, Up is enabled and Dn is not.
void CDlgBtnListConfigure::UpdateButtons() {
    const int row = m_list->currentItem() ? m_list->currentRow() : -1;
    const bool selected = row >= 0;
    const bool picker = m_pickers->HasPicker(m_kind);
    m_add->setEnabled(picker);
    m_edit->setEnabled(selected && picker);
    m_remove->setEnabled(selected);
    m_background->setEnabled(selected);
    m_textColor->setEnabled(selected);
    m_up->setEnabled(row > 0);
    m_dn->setEnabled(selected && row + 1 < m_list->count());
}
