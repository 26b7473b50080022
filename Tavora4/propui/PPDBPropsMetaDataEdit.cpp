/*
 * Runs the designer page: a tree of property sets with their properties, and a panel showing the
 * selected property. BuildTree fills the tree and records in m_nodes which set and property an
 * item stands for. When the current item changes, a modified panel is saved first and OnSelChanged
 * then loads the new property from the database; leaving the page is refused while that save
 * fails. m_shown and m_selectedKind tell what the panel holds, and m_bModified whether it has
 * unsaved changes. The database has to be set before OnInitDialog, which otherwise closes the
 * sheet.
 */
#include "propui/PPDBPropsMetaDataEdit.h"

#include "DialogBase.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQPropertySheet.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "propui/PropWndDateTime.h"
#include "propui/PropUIStrings.h"

#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <new>

namespace {

constexpr QRect PageSize(0, 0, 412, 217);
constexpr QRect TreePlace(7, 7, 190, 178);
constexpr QRect PlaceholderPlace(7, 187, 190, 24);
constexpr QRect ResetPlace(355, 196, 50, 14);
constexpr uint32_t HelpDatabaseError = 19;
constexpr uint32_t ReadFailed = 10002;
constexpr uint32_t FrameworkFailure = 10003;

// The tree's pictures, 16 pixels wide: the image property set (a set with a photograph),
// any other set (a stack of sheets) and a property (one line of a sheet).
QIcon TreePicture(int image) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QColor ink(0x30, 0x30, 0x30);
    painter.setPen(ink);
    if (image == 2) {
        painter.fillRect(2, 5, 12, 6, Qt::white);
        painter.drawRect(2, 5, 11, 5);
        painter.drawLine(4, 8, 11, 8);
        return QIcon(picture);
    }
    // The back sheet is painted first so that the front one covers it. An outline drawn with a
    // one-pixel pen spans one pixel more than its stated size, so the 10 by 12 frame fits the 11
    // by 13 fill.
    painter.fillRect(3, 1, 11, 13, QColor(0xF0, 0xE0, 0xA0));
    painter.drawRect(3, 1, 10, 12);
    painter.drawRect(1, 3, 10, 12);
    painter.fillRect(2, 4, 9, 11, Qt::white);
    if (image == 0)
        painter.fillRect(3, 6, 6, 5, QColor(0x30, 0x80, 0xC0));
    else
        for (int y = 6; y <= 12; y += 3)
            painter.drawLine(3, y, 9, y);
    return QIcon(picture);
}

const QIcon& TreeImage(int image) {
    // The pictures are drawn on the first call and not at program start, because a QPixmap needs
    // the application object to exist. The index is not checked and must be 0, 1 or 2.
    static const QIcon images[] = {TreePicture(0), TreePicture(1), TreePicture(2)};
    return images[image];
}

} // namespace

CPPDBPropsMetaDataEdit::CPPDBPropsMetaDataEdit()
    : CPropertyPageBase(TemplateId), m_placeholder(this), m_tree(this),
      m_labelDelegate(
          MaxLabelLength, [this](const QModelIndex& index) { return CanEditLabel(index); },
          [this](const QModelIndex& index, const QString& text) { OnEndLabelEdit(index, text); }),
      m_reset(this), m_typeLabel(this), m_typeName(this),
      m_descriptionLabel(this), m_description(this), m_defaultLabel(this), m_defaultText(this),
      m_defaultBool(this), m_heightLabel(this), m_heightEdit(this), m_heightSpin(Qt::Vertical, this),
      m_currencyLabel(this), m_currency(this), m_setLabel(this), m_setList(this), m_linkLabel(this),
      m_linkList(this), m_recordLabel(this), m_recordList(this) {
    SetCaption(u"Metadata Designer"_qs);
    PropUIString(0);
    MakeControls();
    MakePanelControls();
}

CPPDBPropsMetaDataEdit::~CPPDBPropsMetaDataEdit() {
    // The tree does not own its delegate, which is a member of this page, so it is detached before
    // the members are destroyed.
    m_tree.setItemDelegate(nullptr);
}

void CPPDBPropsMetaDataEdit::SetDatabase(CTQWinEngine* engine, CTQPropDB* db) {
    m_pEngine = engine;
    m_pDB = db;
}

void CPPDBPropsMetaDataEdit::MakeControls() {
    const QFont& f = font();
    // The sheet grows to hold the page's template.
    setMinimumSize(CDialogBase::MapDialogRect(PageSize, f).size());
    PlaceControls({{&m_tree, TreePlace, IdTree},
                   {&m_placeholder, PlaceholderPlace, IdToolBarPlaceholder},
                   {&m_reset, ResetPlace, IdReset}});
    m_placeholder.hide();
    m_placeholder.setEnabled(false);
    m_reset.setText(u"&Reset"_qs);
    m_tree.setHeaderHidden(true);
    m_tree.setRootIsDecorated(true);
    m_tree.setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree.setSelectionMode(QAbstractItemView::SingleSelection);
    // A label edit opens with a click on an item that is already selected or with the platform's
    // edit key, so a first click merely selects.
    m_tree.setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_tree.setItemDelegate(&m_labelDelegate);
    connect(&m_tree, &QTreeWidget::currentItemChanged, this,
            [this] { OnCurrentItemChanged(); });
    connect(&m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
}

void CPPDBPropsMetaDataEdit::PlaceControls(std::initializer_list<SPlace> controls) {
    for (const SPlace& c : controls) {
        c.control->setGeometry(CDialogBase::MapDialogRect(c.place, font()));
        CTQWnd::SetDlgCtrlID(c.control, c.id);
    }
}

bool CPPDBPropsMetaDataEdit::OnInitDialog() {
    CPropertyPageBase::OnInitDialog();
    // The state is reset before BuildTree, whose closing OnSelChanged works on the same fields.
    m_bModified = false;
    m_selectedKind = NodeNone;
    m_bRecordListFilled = false;
    m_heightSpin.setRange(MinDisplayHeight, MaxDisplayHeight);
    ClearColumn();
    // The tree is not built when the toolbar has failed; either failure cancels the sheet.
    if (CMDEToolbar::CreatePageToolBar(*this, m_toolBar, CMDEToolbar::DesignerToolBar, IdRebar,
                                       IdToolBarPlaceholder) != 0 ||
        !BuildTree()) {
        if (auto* sheet = GetSheet())
            sheet->done(IDCANCEL);
    }
    return true;
}

bool CPPDBPropsMetaDataEdit::OnKillActive() {
    if (m_bModified && m_selectedKind == NodeProperty && !SaveColumn())
        return false;
    uint32_t height = 0;
    // The height must be readable even when nothing was modified. The number itself is not used
    // here, as the call serves as a check.
    if (m_selectedKind == NodeProperty && !ReadDisplayHeight(height))
        return false;
    return CPropertyPageBase::OnKillActive();
}

// Sorts a copy, so the set keeps its own order. Columns with equal display order stay as stored: A
// with 2, B with 1 and C with 1 come out as B, C, A.
std::vector<CTQTable::STQColumn> CPPDBPropsMetaDataEdit::InDisplayOrder(const CTQTable& set) {
    std::vector<CTQTable::STQColumn> columns = set.Properties().columns;
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto& a, const auto& b) { return a.displayOrder < b.displayOrder; });
    return columns;
}

// The sets are built apart from the tree and handed to it at once, so that the view
// takes in every item in one step instead of one insertion per property.
bool CPPDBPropsMetaDataEdit::BuildTree() {
    // Clearing the tree would otherwise signal a change of the current item and run the save and
    // reload while the tree is half built.
    const QSignalBlocker block(m_tree);
    m_tree.clear();
    // The map's keys are the items just deleted, so it has to be emptied together with the tree.
    m_nodes.clear();
    uint32_t code = 10001;
    // The roots belong to this vector until the tree takes them, so an exception during reading
    // leaks no item.
    std::vector<std::unique_ptr<QTreeWidgetItem>> roots;
    try {
        std::vector<uint32_t> sets;
        code = m_pDB ? m_pDB->GetTables(sets) : CTQPropDB::ErrNotOpen;
        roots.reserve(sets.size());
        // When the list of sets could not be read, code already holds the error and the loop does
        // not start.
        for (size_t i = 0; code == 10001 && i < sets.size(); ++i) {
            CTQTable set(sets[i]);
            code = ReadSet(set);
            if (code != 10001)
                break;
            roots.push_back(std::make_unique<QTreeWidgetItem>(QStringList{set.Properties().name}));
            QTreeWidgetItem& root = *roots.back();
            root.setIcon(0, TreeImage(sets[i] == CTQPropDB::ImageSet ? 0 : 1));
            root.setFlags(root.flags() | Qt::ItemIsEditable);
            // Property 0 marks the set itself, so FindItem(set, 0) looks for the root item.
            m_nodes[&root] = {NodeSet, sets[i], 0};
            // A root outside the tree takes its children without telling any view.
            for (const CTQTable::STQColumn& column : InDisplayOrder(set)) {
                auto child = std::make_unique<QTreeWidgetItem>(QStringList{column.name});
                child->setIcon(0, TreeImage(2));
                child->setFlags(child->flags() | Qt::ItemIsEditable);
                m_nodes[child.get()] = {NodeProperty, sets[i], column.columnOid};
                // The root owns the child from here on and deletes it along with itself.
                root.addChild(child.release());
            }
        }
    } catch (const CTQException& e) {
        code = e.GetCode();
    } catch (const std::bad_alloc&) {
        code = FrameworkFailure;
    } catch (...) {
        code = ReadFailed;
    }
    // Sets read before a failure are still handed over: if the third of five fails, the tree shows
    // two and the function returns false. Reserving first means the push_back calls below need no
    // memory after an item has been released.
    QList<QTreeWidgetItem*> top;
    top.reserve(qsizetype(roots.size()));
    for (auto& root : roots)
        top.push_back(root.release());
    m_tree.addTopLevelItems(top);
    // Expanding works only on items that already belong to a tree, so it cannot be done while the
    // roots are being built.
    for (QTreeWidgetItem* root : top)
        root->setExpanded(true);
    // The tree's signals are still blocked, so the panel is brought into line by hand.
    OnSelChanged();
    if (code != 10001) {
        ShowError(code);
        return false;
    }
    return true;
}

uint32_t CPPDBPropsMetaDataEdit::ReadSet(CTQTable& set) {
    // There is no null test here: BuildTree gets this far only after GetTables has succeeded on
    // the same database.
    return m_pDB->GetTable(set);
}

CPPDBPropsMetaDataEdit::SMetaDataNode CPPDBPropsMetaDataEdit::GetSelectedNode() const {
    // With no current item the lookup finds nothing, and a default node is returned.
    const auto found = m_nodes.find(m_tree.currentItem());
    return found == m_nodes.end() ? SMetaDataNode{} : found->second;
}

QTreeWidgetItem* CPPDBPropsMetaDataEdit::FindItem(uint32_t set, uint32_t property) const {
    // Searches all nodes, as the map leads from item to node and not back. The keys are pointers
    // to const, hence the cast.
    for (const auto& [item, node] : m_nodes)
        if (node.set == set && node.property == property)
            return const_cast<QTreeWidgetItem*>(item);
    return nullptr;
}

void CPPDBPropsMetaDataEdit::Select(QTreeWidgetItem* item) {
    // A null item is ignored, so a result of FindItem can be passed straight in. Changing the
    // current item signals OnCurrentItemChanged, which saves a modified panel first.
    if (item)
        m_tree.setCurrentItem(item);
}

void CPPDBPropsMetaDataEdit::ShowError(uint32_t code) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, HelpDatabaseError);
}

// The tree has no veto before the current item changes: the panel is saved when it has
// changed, and when that fails the old item comes back as current without a signal, so
// the panel and the tree never disagree.
void CPPDBPropsMetaDataEdit::OnCurrentItemChanged() {
    if (m_bModified && m_selectedKind == NodeProperty && !SaveColumn()) {
        const QSignalBlocker block(m_tree);
        // m_shown still names the property in the panel, while the tree's current item is already
        // the new one.
        m_tree.setCurrentItem(FindItem(m_shown.set, m_shown.property));
        return;
    }
    OnSelChanged();
}

void CPPDBPropsMetaDataEdit::OnSelChanged() {
    const SMetaDataNode node = GetSelectedNode();
    CTQTable::STQColumn column;
    // The column is read afresh from the database, not taken from the tree. A selected set, an
    // empty selection and a failed read all fall through to the cleared panel.
    if (node.kind == NodeProperty && m_pDB && m_pDB->TableGetColumn(node.set, node.property, column) == 10001) {
        m_shown = node;
        ShowColumn(column, node.set);
        m_selectedKind = NodeProperty;
        return;
    }
    m_shown = {};
    m_selectedKind = NodeNone;
    MarkModified(false);
    ClearColumn();
}

void CPPDBPropsMetaDataEdit::OnReset() {
    const SMetaDataNode node = GetSelectedNode();
    CTQTable::STQColumn column;
    // Puts the stored column back over whatever the panel holds and writes nothing; if the read
    // fails, the panel stays as it is.
    if (node.kind == NodeProperty && m_pDB && m_pDB->TableGetColumn(node.set, node.property, column) == 10001)
        ShowColumn(column, node.set);
}

bool CPPDBPropsMetaDataEdit::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for key events. While a label
    // is being edited its keys are left alone, and a key that OnTreeKey declines goes on to the
    // base class.
    if (watched == &m_tree && event->type() == QEvent::KeyPress && !m_labelDelegate.IsEditing() &&
        OnTreeKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return CPropertyPageBase::eventFilter(watched, event);
}
