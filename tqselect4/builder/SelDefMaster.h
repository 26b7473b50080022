#pragma once

#include "SDTrackBar.h"
#include "SelCoreData.h"
#include "TQMemFile.h"
#include "TQSelector.h"
#include "TQTable.h"
#include "TQTableColumn.h"
#include "builder/SelCaption.h"
#include "builder/SelDefContainer.h"
#include "builder/SelDefTree.h"
#include "builder/SelPageTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CPPSelBase;
class CTQWinEngine;

// The editor of one selector: the criteria tree on the left, the caption with the
// criterion's title and its "Enable" box on the right above the page container, and the
// tracker bar between them. It owns every criterion page, loads a selector into them and
// stores the switched-on ones back.
class CSelDefMaster : public QWidget {
public:
    using PageMap = std::map<QString, std::unique_ptr<CPPSelBase>, CTQSelector::KeyLess>;
    static constexpr int DefaultTreeWidth = 200;

    explicit CSelDefMaster(QWidget* parent);
    ~CSelDefMaster() override;

    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }
    void SetOriginals(const QStringList* originals) { m_originals = originals; }
    // Makes the children, the fixed pages and the tree, and shows the start page; false
    // when a child cannot be made.
    bool Create();

    // Fills every page from the selector; 10001 or the code that stopped the load.
    uint32_t LoadSelector(const CTQSelector& selector);
    // Writes the switched-on pages into the selector (cleared first; cleared again when
    // the store fails).
    uint32_t StoreSelector(CTQSelector& selector);
    // Reads a stored selection template through the engine and loads it.
    uint32_t LoadTemplate(uint32_t oid);
    void InitFromPropDB(bool force);
    void InitPlugIns(bool force);

    const QString& StartPage() const { return m_startPage; }
    void SetStartPage(const QString& key) { m_startPage = key; }

    // Shows page (or a group's title without page); false when the shown page refuses.
    bool SelectPage(CPPSelBase* page, const QString& title);
    // The split moves so that the shown page fits, with at least minimum for the tree.
    void FitSplitter(int minimum = -1);
    void RecalcLayout();

    CSelDefTree& Tree() { return m_tree; }
    CSelCaption& Caption() { return m_caption; }
    CSelDefContainer& Container() { return m_container; }
    CSDTrackBar& TrackBar() { return m_tracker; }
    int SplitterPosition() const { return m_splitter; }
    int CaptionHeight() const { return m_captionHeight; }
    QTreeWidgetItem* GroupItem(ESelGroup group) const { return m_groups[size_t(group)]; }
    // Every page in load order: the fixed ones, the property and the plug-in pages. The
    // pages not made yet are made here, loaded from their kept features.
    std::vector<CPPSelBase*> Pages();
    // The property pages by feature key, each made by now.
    const PageMap& PropertyPages();
    // The page of a tree item, made now when it was still kept as its feature.
    CPPSelBase* PageForItem(QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct SFixedPage {
        const SSelPageEntry* entry;
        std::unique_ptr<CPPSelBase> page;
    };

    // A page not made yet: how it is made (a fixed entry's maker, or a property column
    // and its kind's maker), its item, its feature as stored and the common part read
    // from it, which gives the tree its state.
    struct SPageSlot {
        const SSelPageEntry* entry = nullptr;
        CSelPageTable::SFixedMaker fixed;
        STQTableColumn column;
        const CSelPageTable::SPropertyMaker* property = nullptr;
        QTreeWidgetItem* item = nullptr;
        std::optional<CTQMemFile> feature;
        SSelCoreData common;
        // A load reached the slot: a page made without a feature starts from a reset.
        bool loaded = false;
    };
    using SlotMap = std::map<QString, SPageSlot, CTQSelector::KeyLess>;
    // What the tree shows of an item's criterion.
    struct SItemState {
        bool active = false;
        bool interActive = false;
        QString key;
    };

    void CreateFixedPages();
    std::unique_ptr<CPPSelBase> MakeFixedPage(const CSelPageTable::Maker& maker);
    std::vector<CPPSelBase*> MadePages() const;
    std::optional<SItemState> StateOf(const QTreeWidgetItem* item) const;
    std::unique_ptr<CPPSelBase> MakePropertyPage(const STQTableColumn& column,
                                                 const CSelPageTable::SPropertyMaker& maker);
    void AddSlot(const QString& key, SPageSlot slot);
    CPPSelBase* MakeSlotPage(SlotMap::iterator slot);
    // Makes the pages of the slots for which which answers true.
    void MakeSlotPages(const std::function<bool(const SPageSlot&)>& which);
    // Keeps each slot's feature from the selector, or makes the page whose feature is not
    // in the form it would store; the slots lose what an earlier load kept.
    void KeepFeatures(const CTQSelector& selector);
    void ForgetFeatures();
    void DestroyPropertyPages();
    void BuildTree();
    QTreeWidgetItem* AddGroup(ESelGroup group, uint32_t titleId, int image);
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, int image, CPPSelBase* page);
    CPPSelBase* FixedPage(const SSelPageEntry& entry) const;
    void MarkActiveItems(QTreeWidgetItem* first, bool select);
    void MarkItem(QTreeWidgetItem* item, bool select);
    void SelectItem(QTreeWidgetItem* item);
    void RefocusRefusedPage();
    // The caption of a shown page (its check box, title and state) or of none.
    void ShowCaptionOf(CPPSelBase* page, const QString& title);
    bool OnSelChanging(const QModelIndex& next);
    void OnEnableSwitched(bool enable);
    void OnDoubleClick(QTreeWidgetItem* item);
    void ResetAll(size_t from, const std::vector<CPPSelBase*>& pages);
    void DestroyPages(PageMap& pages, QTreeWidgetItem* group);
    void MakePropertyPages(QTreeWidgetItem* group, const CTQTable& set);
    // The branches without the tree's marks.
    void BuildPropertyBranch(bool force);
    void BuildPlugInBranch(bool force);

    CTQWinEngine* m_engine = nullptr;
    const QStringList* m_originals = nullptr;
    CSDTrackBar m_tracker{this};
    CSelDefTree m_tree{this};
    CSelCaption m_caption{this};
    CSelDefContainer m_container{this};
    int m_splitter = -1;
    int m_captionHeight = 0;
    std::vector<SFixedPage> m_fixed;
    PageMap m_propPages;
    SlotMap m_slots;
    std::unordered_map<const QTreeWidgetItem*, SlotMap::iterator> m_slotOfItem;
    // The image set the property pages are made for, and its kinds' makers.
    CTQTable m_propSet;
    std::array<CSelPageTable::SPropertyMaker, CSelPageTable::PropertyTypes> m_propMakers;
    PageMap m_plugInPages;
    std::array<QTreeWidgetItem*, 5> m_groups{};
    QString m_startPage;
};
