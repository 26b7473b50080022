/*
 * Runs the criteria builder: a tree of criteria, the container with the chosen page, and the
 * loading and storing of a selector through the pages. A page that can be put off is represented
 * by a slot, which answers for its state and keeps its feature until MakeSlotPage turns it into a
 * page. A tree selection goes through OnSelChanging to the container, which may refuse to leave
 * the current page. Loading brings the branches up to date, hands features to slots, loads the
 * made pages and only then chooses what to show; storing gathers from pages and slots alike.
 */
#include "builder/SelDefMaster.h"

#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "builder/PPSelBase.h"
#include "builder/SelectLog.h"
#include "builder/SelectStrings.h"
#include "pages/PPSelMask.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QTimer>
#include <algorithm>

namespace {

constexpr char16_t kSource[] = u"SelDefMaster";
constexpr uint32_t kStreamSize = 4096;

bool AnyActive(const CSelDefMaster::PageMap& pages) {
    return std::any_of(pages.begin(), pages.end(), [](const auto& p) { return p.second->IsActive(); });
}

} // namespace

CSelDefMaster::CSelDefMaster(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TQSelMaster"));
}

CSelDefMaster::~CSelDefMaster() {
    // The container lets go of the shown page before pages are destroyed. The pages are owned by
    // the maps although the container is their Qt parent, so clearing the maps first keeps the
    // container from deleting them as its children.
    m_container.DropPage();
    m_plugInPages.clear();
    m_propPages.clear();
    // The values are iterators into m_slots, so this map is emptied first.
    m_slotOfItem.clear();
    m_slots.clear();
}

bool CSelDefMaster::Create() {
    m_tracker.OnDragged = [this](int offset) {
        // Stopped at 0, because RecalcLayout takes a negative splitter for one never placed and
        // would jump to the middle.
        m_splitter = std::max(0, m_splitter + offset);
        RecalcLayout();
    };
    m_tracker.OnDoubleClicked = [this] { FitSplitter(DefaultTreeWidth); };
    m_caption.OnSwitched = [this](bool enable) { OnEnableSwitched(enable); };
    m_caption.SetCheck(false);
    m_container.SetEngine(m_engine);
    // Installed before BuildTree, whose first selection already has to pass through OnSelChanging
    // to get its page made and shown.
    m_tree.Selection().SetAsker([this](const QModelIndex& next) { return OnSelChanging(next); });
    QObject::connect(&m_tree, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item, int) { OnDoubleClick(item); });
    // The caption is as tall as three lines of the GUI font and a little more.
    m_captionHeight = 4 + 3 * QFontInfo(font()).pixelSize();
    m_splitter = -1;
    CreateFixedPages();
    BuildTree();
    return true;
}

// A kind that can tell its stored form waits until its page is shown, as the property
// pages do: making the pages with their controls and tearing them down again was a fifth
// of the builder's opening.
void CSelDefMaster::CreateFixedPages() {
    for (const SSelPageEntry* entry : CSelPageTable::LoadOrder()) {
        const QString key = QString::fromUtf16(entry->key);
        CSelPageTable::SFixedMaker maker = CSelPageTable::MakerFor(key);
        if (!maker)
            continue;
        // The entry takes its place in m_fixed with a null page, which MakeSlotPage fills later.
        // The made pages thus keep the load order however late each one is made. The slot has no
        // tree item yet; BuildTree gives it one.
        if (maker.keep) {
            m_fixed.push_back({entry, nullptr});
            SPageSlot slot;
            slot.entry = entry;
            slot.fixed = std::move(maker);
            AddSlot(key, std::move(slot));
            continue;
        }
        if (std::unique_ptr<CPPSelBase> page = MakeFixedPage(maker.make))
            m_fixed.push_back({entry, std::move(page)});
    }
}

std::unique_ptr<CPPSelBase> CSelDefMaster::MakeFixedPage(const CSelPageTable::Maker& maker) {
    std::unique_ptr<CPPSelBase> page = maker(&m_container);
    if (!page)
        return nullptr;
    page->hide();
    page->OnInitDialog();
    // The area of interest is painted over the first original.
    if (auto* mask = dynamic_cast<CPPSelMask*>(page.get()); mask && m_originals && !m_originals->isEmpty())
        mask->SetOriginalImage(m_originals->front());
    return page;
}

CPPSelBase* CSelDefMaster::FixedPage(const SSelPageEntry& entry) const {
    // Entries are matched by address, not by key, so LoadOrder and Fixed must refer to the same
    // table objects. Null means either that the entry is not in m_fixed or that its page is still
    // waiting in a slot.
    const auto found = std::find_if(m_fixed.begin(), m_fixed.end(),
                                    [&](const SFixedPage& f) { return f.entry == &entry; });
    return found == m_fixed.end() ? nullptr : found->page.get();
}

QTreeWidgetItem* CSelDefMaster::AddGroup(ESelGroup group, uint32_t titleId, int image) {
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{SelectStrings::Load(titleId)});
    item->setIcon(0, m_tree.Image(image));
    m_groups[size_t(group)] = item.get();
    m_tree.addTopLevelItem(item.release());
    // QTreeWidgetItem::setExpanded has no effect on an item outside a tree, so this follows the
    // insertion.
    m_groups[size_t(group)]->setExpanded(true);
    return m_groups[size_t(group)];
}

QTreeWidgetItem* CSelDefMaster::AddItem(QTreeWidgetItem* parent, const QString& text, int image,
                                        CPPSelBase* page) {
    auto item = std::make_unique<QTreeWidgetItem>(QStringList{text});
    item->setIcon(0, m_tree.Image(image));
    CSelDefTree::SetPage(item.get(), page);
    QTreeWidgetItem* added = item.get();
    parent->addChild(item.release());
    return added;
}

void CSelDefMaster::BuildTree() {
    QTreeWidgetItem* first = nullptr;
    QTreeWidgetItem* start = nullptr;
    const auto addGroup = [&](ESelGroup group, uint32_t titleId, int image) {
        QTreeWidgetItem* groupItem = AddGroup(group, titleId, image);
        for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
            if (entry.group != group)
                continue;
            QTreeWidgetItem* item = nullptr;
            if (CPPSelBase* page = FixedPage(entry)) {
                item = AddItem(groupItem, page->GetTitle(), entry.image, page);
            } else if (const auto slot = m_slots.find(QString::fromUtf16(entry.key));
                       slot != m_slots.end() && slot->second.entry == &entry) {
                // There is no page to ask for its title, so the text comes from the string with
                // the template's id.
                item = AddItem(groupItem, SelectStrings::Load(entry.templateId), entry.image, nullptr);
                slot->second.item = item;
                m_slotOfItem[item] = slot;
            } else {
                continue;
            }
            // The item was given either a page or a slot just above, so StateOf has a value here.
            const SItemState state = *StateOf(item);
            if (!first && state.active && state.interActive)
                first = item;
            // The first item is the fallback until one with the remembered key replaces it. An
            // item that is active and interactive goes before both: with the remembered page third
            // and such an item fifth, the fifth is selected.
            if (!start || state.key == m_startPage)
                start = item;
        }
    };
    addGroup(ESelGroup::PreSelectors, SelectStrings::PreSelectors, 0);
    addGroup(ESelGroup::BasicSelectors, SelectStrings::BasicSelectors, 0);
    addGroup(ESelGroup::ImageSelectors, SelectStrings::ImageSelectors, 0);
    // These two groups start empty; an empty group is what makes BuildPropertyBranch and
    // BuildPlugInBranch fill it even without force.
    AddGroup(ESelGroup::UserDefinedProperties, SelectStrings::UserDefinedProperties, 2);
    AddGroup(ESelGroup::PlugInSelectors, SelectStrings::PlugInSelectors, 4);
    if (QTreeWidgetItem* shown = first ? first : start)
        SelectItem(shown);
}

std::vector<CPPSelBase*> CSelDefMaster::Pages() {
    // Makes every page still waiting, which costs what the slots were meant to save. Code that
    // only needs the pages that exist uses MadePages.
    MakeSlotPages([](const SPageSlot&) { return true; });
    return MadePages();
}

const CSelDefMaster::PageMap& CSelDefMaster::PropertyPages() {
    // A slot without a table entry belongs to a property column, so fixed pages go on waiting.
    MakeSlotPages([](const SPageSlot& slot) { return !slot.entry; });
    return m_propPages;
}

std::vector<CPPSelBase*> CSelDefMaster::MadePages() const {
    std::vector<CPPSelBase*> pages;
    pages.reserve(m_fixed.size() + m_propPages.size() + m_plugInPages.size());
    for (const SFixedPage& fixed : m_fixed)
        if (fixed.page)
            pages.push_back(fixed.page.get());
    for (const auto& [key, page] : m_propPages)
        pages.push_back(page.get());
    for (const auto& [key, page] : m_plugInPages)
        pages.push_back(page.get());
    return pages;
}

void CSelDefMaster::SelectItem(QTreeWidgetItem* item) {
    m_tree.setCurrentItem(item);
    // The container may have refused to leave its page, and then the current item has not changed
    // and the view stays where it is.
    if (item && m_tree.currentItem() == item)
        m_tree.scrollToItem(item);
}

bool CSelDefMaster::OnSelChanging(const QModelIndex& next) {
    QTreeWidgetItem* item = next.isValid() ? m_tree.itemFromIndex(next) : nullptr;
    // A group has neither page nor slot, so PageForItem gives null: the container shows nothing
    // and the caption shows only the group's name.
    return SelectPage(PageForItem(item), item ? item->text(0) : QString());
}

CPPSelBase* CSelDefMaster::PageForItem(QTreeWidgetItem* item) {
    if (CPPSelBase* page = CSelDefTree::PageOf(item))
        return page;
    const auto slot = m_slotOfItem.find(item);
    // The first request for a waiting page makes it here; from then on the item itself carries the
    // page.
    return slot == m_slotOfItem.end() ? nullptr : MakeSlotPage(slot->second);
}

std::optional<CSelDefMaster::SItemState> CSelDefMaster::StateOf(const QTreeWidgetItem* item) const {
    // Answers from the page or else from the slot, so marking and storing can read a criterion's
    // state without making its page. Groups and property items without a page give nullopt.
    if (const CPPSelBase* page = CSelDefTree::PageOf(item))
        return SItemState{page->IsActive(), page->IsInterActive(), page->GetKey()};
    const auto found = m_slotOfItem.find(item);
    if (found == m_slotOfItem.end())
        return std::nullopt;
    const auto& [key, slot] = *found->second;
    return SItemState{slot.common.Active, slot.common.InterActive, key};
}

bool CSelDefMaster::SelectPage(CPPSelBase* page, const QString& title) {
    if (!m_container.ShowPage(page)) {
        RefocusRefusedPage();
        return false;
    }
    ShowCaptionOf(page, title);
    return true;
}

void CSelDefMaster::RefocusRefusedPage() {
    // The focus travels back to the control that refused its value.
    QTimer::singleShot(0, this, [this] {
        if (CPPSelBase* shown = m_container.CurrentPage())
            shown->setFocus(Qt::OtherFocusReason);
    });
}

void CSelDefMaster::ShowCaptionOf(CPPSelBase* page, const QString& title) {
    if (page) {
        // Passing the page's own state changes nothing in the criterion; it brings container, page
        // and controls into line with it.
        m_container.EnablePage(page->IsActive());
        m_caption.SetCheck(page->IsActive());
        m_caption.ShowCheck(true);
        m_caption.SetCaptionText(title);
        // The new page may need a different width, so the split between tree and page is fitted
        // again.
        FitSplitter();
    } else {
        m_caption.SetCheck(false);
        m_caption.ShowCheck(false);
        m_caption.SetCaptionText(title);
    }
}

void CSelDefMaster::OnEnableSwitched(bool enable) {
    m_container.EnablePage(enable);
    if (QTreeWidgetItem* item = m_tree.currentItem())
        CSelDefTree::SetBold(item, enable);
}

void CSelDefMaster::OnDoubleClick(QTreeWidgetItem*) {
    // The current item is used and not the clicked one: when a page refuses to be left, the click
    // does not move the selection, and EnablePage acts on the page the container shows.
    QTreeWidgetItem* item = m_tree.currentItem();
    CPPSelBase* page = PageForItem(item);
    if (!page)
        return;
    const bool active = !page->IsActive();
    CSelDefTree::SetBold(item, active);
    m_caption.SetCheck(active);
    m_container.EnablePage(active);
}

void CSelDefMaster::MarkItem(QTreeWidgetItem* item, bool select) {
    if (const std::optional<SItemState> state = StateOf(item)) {
        if (state->active) {
            CSelDefTree::SetBold(item, true);
            if (QTreeWidgetItem* parent = item->parent())
                parent->setExpanded(true);
            // Any active criterion is taken while nothing is selected, and after that only
            // interactive ones, each replacing the one before. With A active, B active and
            // interactive, and C active, A is selected first, then B, and C leaves B in place.
            // TQSELLimits is never chosen.
            if (select && state->key != u"TQSELLimits" && (!m_tree.currentItem() || state->interActive))
                SelectItem(item);
        } else {
            CSelDefTree::SetBold(item, false);
        }
    }
    for (int i = 0; i < item->childCount(); ++i)
        MarkItem(item->child(i), select);
}

void CSelDefMaster::MarkActiveItems(QTreeWidgetItem* first, bool select) {
    if (!first)
        return;
    const int start = m_tree.indexOfTopLevelItem(first);
    // Begins at the given top-level item; an item that is not top-level has index -1 and the walk
    // then begins at 0.
    for (int i = std::max(0, start); i < m_tree.topLevelItemCount(); ++i)
        MarkItem(m_tree.topLevelItem(i), select);
}

void CSelDefMaster::ResetAll(size_t from, const std::vector<CPPSelBase*>& pages) {
    for (size_t i = from; i < pages.size(); ++i) {
        // Each page has its own try, so one that fails to reset does not keep the following ones
        // from it.
        try {
            pages[i]->Reset();
        } catch (...) {
            SelectLog::CurrentException(m_engine, kSource, __LINE__);
        }
    }
}

uint32_t CSelDefMaster::LoadSelector(const CTQSelector& selector) {
    const CWaitCursor wait;
    std::vector<CPPSelBase*> pages;
    size_t loaded = 0;
    try {
        m_container.DropPage();
        // The marks follow the load, once.
        BuildPropertyBranch(true);
        BuildPlugInBranch(false);
        // Has to come after both branches are built, since slots may have been replaced there, and
        // before MadePages, since a slot whose feature it cannot keep becomes a made page that the
        // loop below must load.
        KeepFeatures(selector);
        CTQMemFile file(false, kStreamSize, kStreamSize);
        pages = MadePages();
        for (; loaded < pages.size(); ++loaded) {
            CPPSelBase* page = pages[loaded];
            // A page without a feature in the selector is only reset, so nothing of the previous
            // selector stays in it.
            CTQMemFile* feature = selector.GetFeature(page->GetKey(), file) ? &file : nullptr;
            if (const uint32_t code = page->ResetAndLoad(feature); code != TQErr::Ok)
                throw CTQException(code, 0, QString::fromUtf16(kSource), __LINE__, false);
        }
        // Criteria still waiting in slots count as active too; otherwise the group would close
        // over an active criterion whose page was never opened.
        if (!AnyActive(m_propPages) &&
            std::none_of(m_slots.begin(), m_slots.end(),
                         [](const auto& s) { return !s.second.entry && s.second.common.Active; }))
            GroupItem(ESelGroup::UserDefinedProperties)->setExpanded(false);
        if (!AnyActive(m_plugInPages))
            GroupItem(ESelGroup::PlugInSelectors)->setExpanded(false);
        // Taken only now, because building the branches may have deleted items. With no current
        // item MarkActiveItems can choose by the new selector alone; the remembered item comes
        // back when it chose none.
        QTreeWidgetItem* remembered = m_tree.currentItem();
        m_tree.setCurrentItem(nullptr);
        // Only a shown page that refused to be left is still shown here.
        const bool refused = m_container.CurrentPage() != nullptr;
        MarkActiveItems(m_tree.topLevelItem(0), true);
        if (!m_tree.currentItem())
            SelectItem(remembered);
        QTreeWidgetItem* selected = m_tree.currentItem();
        if (selected)
            m_tree.scrollToItem(selected);
        // A page the selection above showed is up to date; showing it again would only
        // validate, hide and enable it once more.
        CPPSelBase* page = CSelDefTree::PageOf(selected);
        if (page && (refused || page != m_container.CurrentPage())) {
            m_caption.SetCheck(page->IsActive());
            m_container.EnablePage(page->IsActive());
            SelectPage(page, selected->text(0));
        }
        if (selected)
            m_caption.SetCaptionText(selected->text(0));
        // A page LoadTemplate left on screen is hidden only if nothing has been shown in its
        // place.
        m_container.HideReleasedPage();
        return TQErr::Ok;
    } catch (...) {
        m_container.HideReleasedPage();
        const uint32_t code = SelectLog::CurrentException(m_engine, kSource, __LINE__);
        // Nothing of the previous selector may survive in the pages the load did not reach,
        // and no page is left with this one's criteria while others lost theirs.
        ResetAll(loaded + 1, pages);
        ForgetFeatures();
        return code;
    }
}

uint32_t CSelDefMaster::StoreSelector(CTQSelector& selector) {
    uint32_t result = TQErr::Ok;
    selector.Clear();
    try {
        // One stream for every page, emptied before each: a feature holds its own
        // record only, never the tail of a longer one stored before it.
        CTQMemFile file(false, kStreamSize, kStreamSize);
        for (CPPSelBase* page : MadePages()) {
            file.Rewind();
            file.SetEndOfFile();
            // An inactive criterion leaves no feature, which a later load reads as the page's
            // defaults.
            if (!page->IsActive())
                continue;
            page->Store(file);
            selector.SetFeature(page->GetKey(), file);
            selector.Properties().NeedsOriginals = selector.Properties().NeedsOriginals || page->NeedsOriginals();
        }
        // A page never made would store its feature exactly as it was kept.
        for (const auto& [key, slot] : m_slots) {
            // A slot without a kept feature stands for defaults and stores nothing; a kept one is
            // written back without its page ever being made.
            if (!slot.feature || !slot.common.Active)
                continue;
            selector.SetFeature(key, *slot.feature);
            selector.Properties().NeedsOriginals = selector.Properties().NeedsOriginals || slot.common.NeedsOriginals;
        }
    } catch (...) {
        result = SelectLog::CurrentException(m_engine, kSource, __LINE__);
        // The caller gets a complete selector or an empty one, never the part gathered before the
        // failure.
        selector.Clear();
    }
    if (const QTreeWidgetItem* item = m_tree.currentItem()) {
        const std::optional<SItemState> state = StateOf(item);
        // BuildTree falls back on this key for its first selection. A group has no state and
        // leaves it empty.
        m_startPage = state ? state->key : QString();
    }
    return result;
}

uint32_t CSelDefMaster::LoadTemplate(uint32_t oid) {
    const CWaitCursor wait;
    try {
        // No page is selected while the template loads; the one shown stays on screen
        // until the load has chosen what to show.
        if (m_container.ReleasePage())
            ShowCaptionOf(nullptr, QString());
        else
            RefocusRefusedPage();
        CTQSelector selector;
        // Reached even when the page refused to be left: the refusal only returns the focus, and
        // LoadSelector later drops the page without asking it.
        const uint32_t code = m_engine ? m_engine->GetSelectionTemplate(oid, selector) : TQErr::Error;
        if (code == TQErr::Ok)
            return LoadSelector(selector);
        SelectLog::Error(m_engine, code, kSource, __LINE__);
        // An empty selector puts all criteria back to their defaults, so the previous ones do not
        // pass for the template that failed. The template's code is returned, not that of this
        // second load.
        LoadSelector(CTQSelector());
        return code;
    } catch (...) {
        m_container.HideReleasedPage();
        return SelectLog::CurrentException(m_engine, kSource, __LINE__);
    }
}

void CSelDefMaster::DestroyPages(PageMap& pages, QTreeWidgetItem* group) {
    // A page about to be destroyed is dropped first, without validation, so the container does not
    // go on to validate or hide it later.
    if (CPPSelBase* shown = m_container.CurrentPage();
        shown && std::any_of(pages.begin(), pages.end(), [&](const auto& p) { return p.second.get() == shown; }))
        m_container.DropPage();
    // The items go before the pages, so that no item in the tree points to a destroyed page.
    for (QTreeWidgetItem* child : group->takeChildren())
        std::unique_ptr<QTreeWidgetItem> owned(child);
    pages.clear();
}

// The pages are made again only when the image set's columns differ from those they were
// made for: a load resets every page before it reads its feature, so pages kept over the
// same columns show what new ones would, and making some 255 pages with their controls was
// nearly all of a load's cost.
void CSelDefMaster::InitFromPropDB(bool force) {
    BuildPropertyBranch(force);
    MarkActiveItems(m_tree.topLevelItem(0), true);
}

void CSelDefMaster::BuildPropertyBranch(bool force) {
    QTreeWidgetItem* group = GroupItem(ESelGroup::UserDefinedProperties);
    // Force only makes the engine be asked again. With the same columns the existing pages and
    // slots stay as they are; a failed request empties the branch, and the empty group makes the
    // next call try again.
    if (force || group->childCount() == 0) {
        CTQTable set;
        const uint32_t code = m_engine ? m_engine->GetImagePropertiesTable(set) : TQErr::Error;
        if (code != TQErr::Ok) {
            DestroyPropertyPages();
            m_propSet = CTQTable();
            SelectLog::Error(m_engine, code, kSource, __LINE__);
        } else if (group->childCount() == 0 || set.Columns() != m_propSet.Columns()) {
            DestroyPropertyPages();
            // Kept beyond this call, both for comparing columns next time and because pages made
            // later from their slots are initialised from it.
            m_propSet = set;
            MakePropertyPages(group, m_propSet);
        }
    }
}

// Making some 255 pages with their controls was nearly all of the builder's opening and
// of a load: a kind that knows its key and its stored form waits until it is shown.
void CSelDefMaster::MakePropertyPages(QTreeWidgetItem* group, const CTQTable& set) {
    // Slots point into this array, so it must not be refilled while property slots exist;
    // DestroyPropertyPages has removed them before this runs.
    for (int type = 0; type < CSelPageTable::PropertyTypes; ++type)
        m_propMakers[size_t(type)] = CSelPageTable::PropertyMakerFor(CTQProperty::EType(type));
    for (const STQTableColumn& column : set.Columns()) {
        // Each column gets an item, even one whose value type has no maker. Selecting such an item
        // shows its name in the caption and no page.
        QTreeWidgetItem* item = AddItem(group, column.name, 3, nullptr);
        if (column.valueType < 0 || column.valueType >= CSelPageTable::PropertyTypes)
            continue;
        const CSelPageTable::SPropertyMaker& maker = m_propMakers[size_t(column.valueType)];
        if (!maker.make)
            continue;
        // A column that fails is logged and passed over, and the others still get their pages.
        try {
            if (maker.key && maker.keep) {
                SPageSlot slot;
                slot.column = column;
                slot.property = &maker;
                slot.item = item;
                AddSlot(maker.key(set, column), std::move(slot));
                continue;
            }
            std::unique_ptr<CPPSelBase> page = MakePropertyPage(column, maker);
            if (!page)
                continue;
            CSelDefTree::SetPage(item, page.get());
            const QString key = page->GetKey();
            m_propPages.insert_or_assign(key, std::move(page));
        } catch (...) {
            SelectLog::CurrentException(m_engine, kSource, __LINE__);
        }
    }
}

std::unique_ptr<CPPSelBase> CSelDefMaster::MakePropertyPage(const STQTableColumn& column,
                                                            const CSelPageTable::SPropertyMaker& maker) {
    std::unique_ptr<CPPSelBase> page = maker.make(&m_container);
    if (!page)
        return nullptr;
    page->hide();
    page->OnInitDialog();
    // Runs after OnInitDialog. When it reports failure the page is destroyed on return, and the
    // column's item stays without one.
    if (maker.init && !maker.init(*page, m_propSet, column, m_engine)) {
        SelectLog::Error(m_engine, u"Error adding property page in call to InitFromPropDB", kSource, __LINE__);
        return nullptr;
    }
    return page;
}

void CSelDefMaster::AddSlot(const QString& key, SPageSlot slot) {
    const auto [found, added] = m_slots.try_emplace(key);
    // A second slot with the same key replaces the first, whose item then has no slot to make a
    // page from.
    if (!added)
        m_slotOfItem.erase(found->second.item);
    found->second = std::move(slot);
    // Fixed slots arrive here without an item and are entered by BuildTree once theirs exists.
    if (found->second.item)
        m_slotOfItem[found->second.item] = found;
}

CPPSelBase* CSelDefMaster::MakeSlotPage(SlotMap::iterator found) {
    const QString key = found->first;
    // Key and slot are taken out before the erase, which invalidates the iterator. From here on
    // the item leads to no slot, so the same page cannot be made twice, and a making that fails is
    // not tried again.
    SPageSlot slot = std::move(found->second);
    m_slotOfItem.erase(slot.item);
    m_slots.erase(found);
    try {
        std::unique_ptr<CPPSelBase> page =
            slot.entry ? MakeFixedPage(slot.fixed.make) : MakePropertyPage(slot.column, *slot.property);
        if (!page)
            return nullptr;
        CPPSelBase* made = page.get();
        CSelDefTree::SetPage(slot.item, made);
        const auto fixed = std::find_if(m_fixed.begin(), m_fixed.end(),
                                        [&](const SFixedPage& f) { return slot.entry && f.entry == slot.entry; });
        if (fixed != m_fixed.end())
            fixed->page = std::move(page);
        else
            m_propPages.insert_or_assign(key, std::move(page));
        // Whether the feature can be kept was decided by reading it, so the page's load has to
        // start again from the beginning.
        if (slot.feature)
            slot.feature->Rewind();
        // Catches up on the load the page missed. A kept feature is loaded; after a load without
        // one, the page is reset as a made page would have been. A slot from before any load gets
        // neither, nor does one KeepFeatures gave up, because LoadSelector loads that page itself.
        if (slot.feature || slot.loaded) {
            const uint32_t code = made->ResetAndLoad(slot.feature ? &*slot.feature : nullptr);
            if (code != TQErr::Ok)
                SelectLog::Error(m_engine, code, kSource, __LINE__);
        }
        return made;
    } catch (...) {
        SelectLog::CurrentException(m_engine, kSource, __LINE__);
        // Null when making the page failed; when only its load threw, the page is already on the
        // item and is still returned.
        return CSelDefTree::PageOf(slot.item);
    }
}

void CSelDefMaster::MakeSlotPages(const std::function<bool(const SPageSlot&)>& which) {
    for (auto slot = m_slots.begin(); slot != m_slots.end();) {
        // MakeSlotPage erases the slot it is given, so the next one is found beforehand.
        const auto next = std::next(slot);
        if (which(slot->second))
            MakeSlotPage(slot);
        slot = next;
    }
}

void CSelDefMaster::KeepFeatures(const CTQSelector& selector) {
    ForgetFeatures();
    std::vector<QString> unkept;
    // Slots and features are both in key order: one walk pairs them.
    const CTQSelector::FeatureMap& features = selector.Properties().Features;
    auto feature = features.begin();
    for (auto& [key, slot] : m_slots) {
        // With slots B and D and features A, B and C, the walk skips A, pairs B, then skips C and
        // ends with D unpaired. This depends on KeyLess being the order of both maps.
        while (feature != features.end() && CTQSelector::KeyLess()(feature->first, key))
            ++feature;
        if (feature == features.end())
            break;
        if (feature->first != key)
            continue;
        slot.feature = feature->second;
        bool kept = false;
        try {
            // The test also fills the slot's common data, from which StateOf and StoreSelector
            // answer while the page is waiting.
            kept = slot.entry ? slot.fixed.keep(*slot.feature, slot.common)
                              : slot.property->keep(slot.column, *slot.feature, slot.common);
        } catch (...) {
            // A feature that cannot be read is the page's to load, as a made page would.
        }
        if (!kept) {
            slot.feature.reset();
            // Only noted here, because making the page would erase the slot the loop stands on.
            unkept.push_back(key);
        }
    }
    // Made without their features: the load that follows gives them theirs.
    for (const QString& key : unkept) {
        const auto found = m_slots.find(key);
        // A test that failed or threw may have left part of the feature in the common data.
        found->second.common.Reset();
        found->second.loaded = false;
        MakeSlotPage(found);
    }
}

void CSelDefMaster::ForgetFeatures() {
    for (auto& [key, slot] : m_slots) {
        slot.feature.reset();
        slot.common = SSelCoreData();
        // Marks the slot as having been through a load, so that a page made later is reset even
        // though it has no feature. KeepFeatures starts from this state for every slot.
        slot.loaded = true;
    }
}

void CSelDefMaster::DestroyPropertyPages() {
    for (auto slot = m_slots.begin(); slot != m_slots.end();) {
        // Slots with a table entry are fixed criteria and outlast a change of columns. The others
        // leave both maps before DestroyPages deletes their items, so m_slotOfItem holds no
        // deleted item.
        if (slot->second.entry) {
            ++slot;
            continue;
        }
        m_slotOfItem.erase(slot->second.item);
        slot = m_slots.erase(slot);
    }
    DestroyPages(m_propPages, GroupItem(ESelGroup::UserDefinedProperties));
}

void CSelDefMaster::InitPlugIns(bool force) {
    BuildPlugInBranch(force);
    // Marks the active criteria but leaves the user's selection alone, unlike InitFromPropDB,
    // which may move it.
    MarkActiveItems(m_tree.topLevelItem(0), false);
}

void CSelDefMaster::BuildPlugInBranch(bool force) {
    QTreeWidgetItem* group = GroupItem(ESelGroup::PlugInSelectors);
    const CSelPageTable::PlugInMaker maker = CSelPageTable::PlugInMakerFor();
    // Without an engine or a maker the branch stays as it is and existing pages are not destroyed.
    if ((force || group->childCount() == 0) && m_engine && maker) {
        DestroyPages(m_plugInPages, group);
        const size_t count = m_engine->GetMatchPlugIns().size();
        for (size_t i = 0; i < count; ++i) {
            try {
                std::unique_ptr<CPPSelBase> page = maker(&m_container, *m_engine, i);
                if (!page)
                    continue;
                page->hide();
                page->OnInitDialog();
                AddItem(group, page->GetTitle(), 1, page.get());
                const QString key = page->GetKey();
                m_plugInPages.insert_or_assign(key, std::move(page));
            } catch (...) {
                SelectLog::CurrentException(m_engine, kSource, __LINE__);
            }
        }
    }
}

void CSelDefMaster::RecalcLayout() {
    const int w = width();
    const int h = height();
    // Only a split never placed starts in the middle; a bar dragged to the left edge stays.
    if (m_splitter < 0)
        m_splitter = w / 2;
    const int s = m_splitter;
    // The tree takes the first s pixels, the bar the next Width, and caption and container share
    // the rest, one above the other.
    const int right = s + CSDTrackBar::Width;
    m_tracker.setGeometry(s, 0, CSDTrackBar::Width, h);
    m_tree.setGeometry(0, 0, s, h);
    m_caption.setGeometry(right, 0, w - right, m_captionHeight);
    m_container.setGeometry(right, m_captionHeight, w - right, h - m_captionHeight);
}

void CSelDefMaster::FitSplitter(int minimum) {
    if (minimum < 0)
        minimum = DefaultTreeWidth;
    int pageWidth = 0;
    int pageHeight = 0;
    // The page gets its own width and the tree the remainder, but at least the minimum. In a
    // window 1000 wide a page of 600 leaves the tree 400 less the bar's width; when that is below
    // the minimum, the page's area is narrowed instead.
    if (m_container.GetPageSize(pageWidth, pageHeight))
        m_splitter = std::max(minimum, width() - pageWidth - CSDTrackBar::Width);
    else
        m_splitter = minimum;
    RecalcLayout();
}

void CSelDefMaster::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Laid out once before fitting, so that the container knows its new height and GetPageSize
    // counts the scroll bar correctly. The fitting replaces a split the user dragged.
    RecalcLayout();
    FitSplitter(DefaultTreeWidth);
}

void CSelDefMaster::focusInEvent(QFocusEvent*) {
    // First step of a chain: the container passes the focus to its page, and the page to the
    // control that refused its value, if there is one.
    m_container.setFocus(Qt::OtherFocusReason);
}

void CSelDefMaster::closeEvent(QCloseEvent* event) {
    // Closing does not validate the shown page. Property and plug-in pages are destroyed and their
    // groups left empty, so the next build fills them again; the fixed pages stay.
    m_container.DropPage();
    DestroyPropertyPages();
    DestroyPages(m_plugInPages, GroupItem(ESelGroup::PlugInSelectors));
    QWidget::closeEvent(event);
}
