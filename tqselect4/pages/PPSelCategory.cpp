/*
 * Keeps the page's controls and its SSelCategories record in step. Reset and Load put the record
 * into the int members, and UpdateData(false) carries those to the controls through
 * DoDataExchange; Store runs the other way and folds the scope and the tick box into one Mode. The
 * ticked categories bypass this exchange: FillTree puts the record's list into the tree, and Store
 * reads it back only once the tree is filled. Showing the page or clicking the selected-categories
 * button triggers the fill, while OnCmdMsg disables the controls that the current choice makes
 * meaningless.
 */
#include "pages/PPSelCategory.h"

#include "DataExchange.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "builder/SelPageTable.h"
#include "builder/SelectLog.h"
#include "builder/SelectStrings.h"
#include "pages/CheckTreeAnswer.h"

#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

constexpr QStringView kSource = u"PPSelCategory";

enum EScope { ScopeActive = 0, ScopeSelected = 1 };
enum EMode { ModeOriginals = 0, ModeListed = 1, ModeActive = 2 };

// The initialiser does the work: it registers Make under the record's key during static
// initialisation, and the variable only gives that call a place to run.
[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelCategories::Key), {&CPPSelCategory::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelCategory::CPPSelCategory(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactiveBox(QStringLiteral("&Interactive Mode "), this),
      m_activeCategory(QStringLiteral("Files in the active category"), this),
      m_selectedCategories(QStringLiteral("Files in selected categories: "), this),
      m_sameAsOriginals(QStringLiteral("&Same categories as original image(s) "), this),
      m_tree(this), m_combineBox(QStringLiteral(" &Combine categories using: "), this),
      m_or(QStringLiteral("Logical &Or "), &m_combineBox),
      m_and(QStringLiteral("Logical &And"), &m_combineBox) {
    // DDX_Check and OnCmdMsg know controls by id, so the ids must be set before OnInitDialog
    // starts the first exchange.
    const std::pair<QWidget*, uint32_t> ids[] = {{&m_interactiveBox, InteractiveId},
                                                 {&m_activeCategory, ActiveCategoryId},
                                                 {&m_selectedCategories, SelectedCategoriesId},
                                                 {&m_sameAsOriginals, SameAsOriginalsId},
                                                 {&m_tree, TreeId},
                                                 {&m_or, OrId},
                                                 {&m_and, AndId}};
    for (const auto& [widget, id] : ids)
        CTQWnd::SetDlgCtrlID(widget, id);
    // Added in EScope's order: the active category is 0, the selected categories 1.
    m_scopeGroup.addButton(&m_activeCategory);
    m_scopeGroup.addButton(&m_selectedCategories);
    m_combineGroup.addButton(&m_or);
    m_combineGroup.addButton(&m_and);
    m_tree.setHeaderHidden(true);

    auto* combine = new QHBoxLayout(&m_combineBox);
    combine->addWidget(&m_or);
    combine->addWidget(&m_and);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_interactiveBox);
    layout->addWidget(&m_activeCategory);
    layout->addWidget(&m_selectedCategories);
    layout->addWidget(&m_sameAsOriginals);
    layout->addWidget(&m_tree, 1);
    layout->addWidget(&m_combineBox);

    // The clicked signal comes from the user's click and not from setChecked, so a Reset or Load
    // that sets this button does not fill the tree by it.
    connect(&m_selectedCategories, &QAbstractButton::clicked, this, [this] { FillTree(); });
    OnInitDialog();
}

// The controls are members that also have a Qt parent. Members are destroyed before the QWidget
// base deletes its remaining children, and each leaves its parent as it goes, so nothing is
// deleted twice. m_or and m_and must stay declared after m_combineBox, their parent, to be
// destroyed before it.
CPPSelCategory::~CPPSelCategory() = default;

std::unique_ptr<CPPSelBase> CPPSelCategory::Make(QWidget* parent) {
    return std::make_unique<CPPSelCategory>(parent);
}

QString CPPSelCategory::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelCategory::GetKey() const {
    return QString::fromUtf16(SSelCategories::Key);
}

void CPPSelCategory::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

uint32_t CPPSelCategory::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    // Makes the next FillTree tick the tree from the record again. m_treeEngine and m_treeStamp
    // stay, so items that are still current need not be rebuilt.
    m_treeFilled = false;
    m_combine = m_record.Operator;
    m_sameChecked = m_record.Mode == ModeOriginals ? 1 : 0;
    // The scope follows the mode, so that a fresh page shows the choice it stores.
    m_scope = m_record.Mode == ModeActive ? ScopeActive : ScopeSelected;
    m_interactive = IsInterActive() ? 1 : 0;
    UpdateData(false);
    return code;
}

void CPPSelCategory::Load(CTQMemFile& file) {
    CPPSelBase::Load(file);
    m_record.Load(&file, false);
    m_combine = m_record.Operator;
    m_sameChecked = 0;
    m_interactive = IsInterActive() ? 1 : 0;
    // One Mode sets two controls: 0 gives the selected scope with the box ticked, 2 the active
    // scope, and any other value the selected scope with the box clear.
    switch (m_record.Mode) {
    case ModeOriginals:
        m_scope = ScopeSelected;
        m_sameChecked = 1;
        break;
    case ModeActive:
        m_scope = ScopeActive;
        break;
    default:
        m_scope = ScopeSelected;
        break;
    }
    UpdateData(false);
}

void CPPSelCategory::Store(CTQMemFile& file) {
    // Must come first: the lines below read the members it fills, and with the active scope it
    // also zeroes m_sameChecked.
    UpdateData(true);
    CPPSelBase::Store(file);
    // Before the first fill the tree has no ticks to read; the list in the record is then written
    // back as it is.
    if (m_treeFilled)
        m_tree.GetCheckedItems(m_record.Categories);
    m_record.Operator = m_combine;
    if (m_scope == ScopeActive)
        m_record.Mode = ModeActive;
    else
        m_record.Mode = m_sameChecked ? ModeOriginals : ModeListed;
    m_record.Store(&file, false);
}

void CPPSelCategory::OnShowPage() {
    FillTree();
    CPPSelBase::OnShowPage();
}

bool CPPSelCategory::SameAsOriginals() const {
    return m_sameAsOriginals.isChecked() && !m_activeCategory.isChecked();
}

void CPPSelCategory::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_combineGroup, m_combine);
    DDX_Radio(dx, m_scopeGroup, m_scope);
    DDX_Check(dx, InteractiveId, m_interactive);
    DDX_Check(dx, SameAsOriginalsId, m_sameChecked);
    if (!dx.m_bSaveAndValidate)
        return;
    // The box keeps its tick for the other scope, but with the active category it
    // neither counts nor asks for originals.
    if (m_scope == ScopeActive)
        m_sameChecked = 0;
    // An inactive page leaves the interactive mode and the need for originals as they are.
    if (IsActive()) {
        SetInterActive(m_interactive == 1);
        SetNeedsOriginals(m_sameChecked == 1);
    }
}

bool CPPSelCategory::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    switch (id) {
    case SameAsOriginalsId:
        ui->Enable(IsActive() && !m_activeCategory.isChecked());
        return true;
    case TreeId:
    case OrId:
    case AndId:
        // With the selected scope and the box ticked, the box itself stays usable but the tree, Or
        // and And do not, as the originals then supply the categories.
        ui->Enable(IsActive() && !m_activeCategory.isChecked() && !m_sameAsOriginals.isChecked());
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}

bool CPPSelCategory::event(QEvent* event) {
    // Every check change in the tree stands as the user made it.
    return CheckTreeAnswer::LetChangeStand(event) || CPPSelBase::event(event);
}

void CPPSelCategory::FillTree() {
    if (m_treeFilled || !m_selectedCategories.isChecked())
        return;
    const CWaitCursor wait;
    CTQWinEngine* const engine = GetEngine();
    if (TreeShowsCategoriesOf(engine)) {
        ShowTreeAsFilled();
    } else {
        // Forgotten before the attempt, so that a failed fill is never taken for a reusable tree.
        m_treeEngine = nullptr;
        std::vector<uint32_t> ids;
        const uint32_t code = engine ? engine->GetGroups(ids) : TQErr::Error;
        if (code == TQErr::Ok) {
            // Read before the items are made: if the categories change after this, the kept stamp
            // is out of date and the next fill rebuilds the tree.
            const uint64_t stamp = engine->GroupsStamp();
            if (const uint32_t filled = m_tree.FillCategories(engine, ids, false, true, false); filled != TQErr::Ok) {
                SelectLog::Error(engine, filled, u"CPPSelCategory", kSource, __LINE__);
            } else {
                m_treeEngine = engine;
                m_treeStamp = stamp;
            }
        } else {
            SelectLog::Error(engine, code, kSource, __LINE__);
        }
    }
    // Both paths end here, so a reused tree also gets the ticks of the current record.
    m_tree.SetCheckedItems(m_record.Categories, false);
    m_treeFilled = true;
}

bool CPPSelCategory::TreeShowsCategoriesOf(const CTQWinEngine* engine) const {
    // The null check is needed because m_treeEngine is null too until a fill succeeds; two nulls
    // would compare equal and the stamp would be read through a null pointer.
    return engine && engine == m_treeEngine && engine->GroupsStamp() == m_treeStamp;
}

void CPPSelCategory::ShowTreeAsFilled() {
    // Collapsing lays the whole tree out again at once, also when nothing is open.
    for (QTreeWidgetItemIterator item(&m_tree); *item; ++item) {
        if ((*item)->isExpanded()) {
            m_tree.collapseAll();
            break;
        }
    }
    // Making an item current can scroll the view, so the scroll positions are set after it.
    m_tree.setCurrentItem(m_tree.topLevelItem(0));
    m_tree.scrollToTop();
    m_tree.horizontalScrollBar()->setValue(m_tree.horizontalScrollBar()->minimum());
}
