#pragma once

#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CBitVector;
class CGroupTreeDelegate;
class CGroupTreeDropTarget;
class CTQOleDataSource;
class CTQToolTip;
class CGroupTreeItem;
class CTQGroup;
class CTQWinEngine;
class IGroupTreeHost;
struct CDocHint;

// The tree of the "Categories" tab: the all-images category at the root, every category of
// the database below it with its picture, colour and, on request, its file count; it keeps
// in step with the engine's notifications, shows the selected category's files half a
// second after the selection rests, and runs the category commands and the program's file
// commands on the selected category.
class CGroupTree : public QTreeWidget {
public:
    static constexpr uint32_t AllImages = 0xFFFFEFFF;
    static constexpr int SelectionDelayMs = 500;
    static constexpr int SortChildrenMessage = 1204;
    static constexpr uint32_t IdSwitchPanes = 32818;
    enum ECommand : uint32_t {
        IdAddChild = 32789, IdAddSibling = 33094, IdFind = 34318, IdRunSelection = 32918,
        IdRename = 32803, IdSmartRename = 32979, IdReview = 34120, IdProperties = 32791,
        IdRestoreOrder = 34312, IdRemove = 32790, IdSlideShow = 32969, IdRefreshDynamic = 35379,
        IdRefreshAllDynamic = 35405, IdSplashers = 32958, IdImportExport = 32976,
        IdBatch = 34244, IdContactSheet = 34245, IdIptcImport = 34252, IdExifImport = 34253,
        IdRefreshXmp = 35373, IdShowCounts = 34249, IdCopy = 57634, IdCut = 57635, IdPaste = 57637,
    };
    // The import and export modules the file commands run.
    enum EModule { ModuleBatch = 1, ModuleContactSheet = 2, ModuleIptcImport = 3, ModuleExifImport = 4 };
    static constexpr uint32_t CategoryContext = 40503;
    // The item's index in the picture strip.
    static constexpr int ImageRole = Qt::UserRole + 1;

    explicit CGroupTree(IGroupTreeHost& host, QWidget* parent = nullptr);
    ~CGroupTree() override;

    bool LoadTree(CTQWinEngine* engine);
    QTreeWidgetItem* InsertOrUpdateCategory(uint32_t oid, uint32_t parentOid, QTreeWidgetItem* parentItem,
                                            bool update, bool sortParent);
    QTreeWidgetItem* FindCategoryItem(uint32_t oid) const;
    void SelectCategory(uint32_t oid);
    uint32_t GetSelectedCategory() const;
    QTreeWidgetItem* RootItem() const { return m_pRoot; }

    bool IsCategoryNameFree(const QString& name, uint32_t parentOid, bool report);
    bool MakeNewCategoryName(QString& name, uint32_t parentOid);
    bool CreateCategory(const QString& name, uint32_t parentOid, const QString& expression);
    bool CreateCategoryFromExpression(const QString& expression);

    // The command route: whether the tree answers the command, and with what state.
    bool HandlesCommand(uint32_t id) const;
    bool IsCommandEnabled(uint32_t id);
    void RunCommand(uint32_t id);

    void OnDocumentUpdate(intptr_t hint, const CDocHint* object);
    bool ShowsCounts() const { return m_bShowCounts; }
    bool IsEditingLabel() const { return state() == EditingState; }

    // What an item shows, kept on the item until a change of the catalog makes it stale.
    struct SItemView {
        QString text;
        bool inError = false;
        bool colorCoded = false;
        uint32_t color = 0;
        bool whiteText = false;
    };
    SItemView ItemView(uint32_t oid);
    uint64_t ViewGeneration() const { return m_nGeneration; }
    // The category's name for label editing; empty when it cannot be read.
    QString EditName(uint32_t oid);
    // Takes an edited label; false when it is refused.
    bool EndLabelEdit(QTreeWidgetItem* item, const QString& text);
    QString ToolTipText(uint32_t oid);
    // The tip's request for its text at the cursor ("TQPMTooltipo", wParam 0): 1 with the
    // text and the category as the tip's value, 0 for no tip.
    intptr_t OnToolTipMessage(uintptr_t code, intptr_t record);
    CTQToolTip& ToolTip() const { return *m_pToolTip; }
    // The picture of a category in the strip.
    int ImageIndex(uint32_t oid, const CTQGroup& group) const;

    // Timer 2: tests fire it in place of waiting.
    void OnSelectionTimer();
    bool IsSelectionTimerActive() const { return m_selectionTimer.isActive(); }
    uint32_t PendingCategory() const { return m_nShowCategory; }
    // Builds the context menu for the point of the viewport, which selects the item there.
    std::unique_ptr<QMenu> BuildContextMenu(const QPoint& point);
    // The counts a category asked for are evaluated through this into the category's set
    // of files, whose bits are counted; tests count the calls.
    using Evaluator = std::function<uint32_t(const CTQGroup&, CBitVector&)>;
    void SetEvaluator(Evaluator evaluator) { m_evaluate = std::move(evaluator); }

    // What a category dropped on another becomes.
    enum ECategoryOperation : int { OpCopy = 0, OpReference = 1, OpMove = 2, OpAbove = 3, OpBelow = 4 };
    // Copies the source with its sub-tree below the target, makes a reference to it there,
    // moves it there, or puts it above or below the target among its siblings; true when
    // the operation ran to its end. A failure is shown once and leaves the root selected.
    bool MoveCopyCategory(uint32_t source, uint32_t target, int operation);
    // The drag source of the selected category with its files; null, with a beep where the
    // category cannot be dragged, or when the database cannot change.
    std::unique_ptr<CTQOleDataSource> MakeDragSource();
    // The category of the tree's own drag while it runs, 0 outside it.
    uint32_t GetDraggedCategory() const { return m_nDragged; }
    void SetDraggedCategory(uint32_t oid) { m_nDragged = oid; }
    // The category whose item shows the drop highlight, 0 for none.
    uint32_t GetDropHilite() const { return m_nDropHilite; }
    void SetDropHilite(uint32_t oid);
    CGroupTreeDropTarget& DropTarget() const { return *m_pDropTarget; }
    IGroupTreeHost& Host() const { return m_host; }
    CTQWinEngine* Engine() const { return m_pEngine; }
    // The item of the category, the root item for the all-images category.
    QTreeWidgetItem* ItemOf(uint32_t oid) const { return oid == AllImages ? m_pRoot : FindCategoryItem(oid); }
    uint32_t OidOf(const QTreeWidgetItem* item) const { return ItemOid(item); }
    // How the tree and its drops add (add true) and save categories; an empty one brings
    // back the engine's. Tests count the writes or fail one.
    using GroupWriter = std::function<uint32_t(CTQWinEngine& engine, CTQGroup& group, bool add)>;
    static void SetGroupWriter(GroupWriter writer);
    uint32_t WriteGroup(CTQGroup& group, bool add);

protected:
    bool event(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    CGroupTreeItem* NewItem(uint32_t oid, const CTQGroup& group);
    QTreeWidgetItem* InsertBranch(uint32_t oid, const CTQGroup& group, QTreeWidgetItem* parent);
    void InsertChildren(const CTQGroup& group, QTreeWidgetItem* item);
    // What an item shows of its category's record: its picture, sort place and children.
    struct SShownRecord {
        int image = 0;
        int32_t position = 0;
        QString name;
        std::vector<uint32_t> children;
    };
    bool ReadShownRecord(uint32_t oid, SShownRecord& shown) const;
    QTreeWidgetItem* UpdateCategory(QTreeWidgetItem* item, bool sortParent);
    void RefreshItem(QTreeWidgetItem* item, const SShownRecord& shown);
    void SetImage(QTreeWidgetItem* item, int image);
    void ForgetBranch(QTreeWidgetItem* item);
    void SortChildren(QTreeWidgetItem* item);
    uint32_t ItemOid(const QTreeWidgetItem* item) const;
    bool ReadGroup(uint32_t oid, CTQGroup& group) const;
    void MarkViewsStale() { ++m_nGeneration; }
    uint32_t Evaluate(const CTQGroup& group, CBitVector& files);
    QString CountText(const CTQGroup& group, bool counts);

    // Notifications.
    void OnCatalogChange(int32_t code, uint32_t oid);
    void OnCategoryAdded(uint32_t oid);
    void PostSortChildren(QTreeWidgetItem* item);
    // The slide show's report of the file it shows: its folder and file in the right pane.
    void OnSlideShow(uintptr_t wParam, intptr_t lParam);

    // Commands.
    bool CanAddUnder(uint32_t oid);
    void AddCategory(uint32_t parent);
    void AddSibling();
    void Remove();
    void RefreshDynamic(bool all);
    void RestoreOrder();
    void ToggleCounts();
    void RunOnFiles(uint32_t id);
    bool FilesOfSelected(std::vector<uint32_t>& files, uint32_t& category, bool emptyFailureTold);
    void SortFiles(std::vector<uint32_t>& files);
    void ShowError(uint32_t code) const;
    void AddScripts(QMenu& menu);

    // The category operations.
    void CopyCategory(const CTQGroup& source, uint32_t target, uint32_t parent);
    void ReferenceCategory(const CTQGroup& source, uint32_t target, uint32_t parent);
    void MoveCategory(CTQGroup& source, CTQGroup& target, uint32_t parent);
    void SelectAndSort(uint32_t oid, uint32_t target);
    void ResetAfterFailure();
    void LogFailure(uint32_t code, int line) const;

    IGroupTreeHost& m_host;
    CTQWinEngine* m_pEngine = nullptr;
    std::unique_ptr<CGroupTreeDelegate> m_pDelegate;
    std::unique_ptr<CTQToolTip> m_pToolTip;
    std::vector<QIcon> m_icons;
    bool m_bSelfUpdate = false;
    bool m_bLoading = false;
    QTreeWidgetItem* m_pRoot = nullptr;
    bool m_bPendingRename = false;
    bool m_bShowCounts = false;
    uint32_t m_nShowCategory = 0;
    QTimer m_selectionTimer;
    // The item of each category, kept with the tree so that lookups need no walk.
    std::unordered_map<uint32_t, QTreeWidgetItem*> m_items;
    uint64_t m_nGeneration = 1;
    Evaluator m_evaluate;
    std::unique_ptr<CGroupTreeDropTarget> m_pDropTarget;
    uint32_t m_nDragged = 0;
    uint32_t m_nDropHilite = 0;
};
