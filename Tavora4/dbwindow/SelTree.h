#pragma once

#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CTQPersistantSelection;
class CTQSelector;
class CTQWinEngine;
class ISelTreeHost;
class QLineEdit;
class QMenu;
struct CDocHint;

// The tree of the "Selections" tab: the bookmarks, the stored selection templates, the
// persistent results and the result sets of this session. It keeps in step with the
// engine's notifications and the document's hints, shows the selected item in the right
// pane and runs the commands on templates, stored results and result windows.
class CSelTree : public QTreeWidget {
public:
    static constexpr uint32_t TreeId = 2672;
    static constexpr uint32_t IdSwitchPanes = 32818;
    static constexpr uint32_t HelpContext = 166005;
    enum ECommand : uint32_t {
        IdRun = 32905, IdNewTemplate = 32891, IdDuplicate = 33086, IdRenameTemplate = 32893,
        IdDeleteTemplate = 32892, IdOpenResult = 32942, IdCloseResult = 32943, IdCloseAllResults = 32948,
        IdRenameResult = 32947, IdUpdateResult = 32944, IdUpdateAllResults = 32945, IdDeleteResult = 32946,
        IdOpenResultSet = 32904, IdCloseResultSet = 32911, IdCloseAllResultSets = 32912,
        IdClearHistory = 34121, IdSlideShow = 32969, IdImportExport = 32976,
    };
    // The editor's own commands while a label is edited.
    enum EEditCommand : uint32_t {
        IdEditClear = 57632, IdEditCopy = 57634, IdEditCut = 57635, IdEditPaste = 57637,
        IdEditSelectAll = 57642, IdEditUndo = 57643,
    };
    // The item's data: a template's or a persistent result's OID, a history entry's id.
    static constexpr int DataRole = Qt::UserRole;
    // The item's index in the picture strip.
    static constexpr int ImageRole = Qt::UserRole + 1;
    enum EImage {
        ImageBookmarks = 0, ImageTemplates = 1, ImagePersistentRoot = 2, ImageTemplate = 3, ImageNeedsImages = 5,
        ImageHistoryRoot = 6, ImageHistory = 7, ImageHistoryOpen = 8, ImagePersistent = 9, ImageDirty = 10,
        ImagePersistentOpen = 11, ImageDirtyOpen = 12,
    };
    enum EKind { KindNone, KindBookmarks, KindTemplates, KindTemplate, KindPersistentRoot, KindPersistent,
                 KindHistoryRoot, KindHistory };

    explicit CSelTree(ISelTreeHost& host, QWidget* parent = nullptr);
    ~CSelTree() override;

    // Fills the tree from the engine; false (and an empty tree) when that failed.
    bool LoadState();
    void SelectPersistentResult(uint32_t oid);
    // The first item below parent, depth first in tree order, whose data is the value.
    QTreeWidgetItem* FindChildByData(const QTreeWidgetItem* parent, uint32_t data) const;

    QTreeWidgetItem* BookmarksItem() const { return m_pBookmarks; }
    QTreeWidgetItem* TemplatesItem() const { return m_pTemplates; }
    QTreeWidgetItem* PersistentItem() const { return m_pPersistent; }
    QTreeWidgetItem* HistoryItem() const { return m_pHistory; }
    EKind KindOf(const QTreeWidgetItem* item) const;
    bool IsBookmarksSelected() const;
    int32_t GetSelectedHistoryEntry() const;
    uint32_t GetSelectedPersistentSelection() const;

    // The command route: whether the tree answers the command, its state, its run.
    bool HandlesCommand(uint32_t id) const;
    void UpdateCommand(uint32_t id, CCmdUI& ui);
    bool IsCommandEnabled(uint32_t id);
    void RunCommand(uint32_t id);

    void OnDocumentUpdate(intptr_t hint, const CDocHint* object);

    // Label editing in an editor over the item; it ends with Return, Escape or focus loss.
    void EditLabel(QTreeWidgetItem* item);
    bool IsEditingLabel() const { return m_pLabelEdit != nullptr; }
    QLineEdit* LabelEditor() const { return m_pLabelEdit.get(); }
    void EndLabelEdit(bool cancelled);

    // The context menu for the point of the viewport, with the item there selected as the
    // menus ask; null where no menu opens.
    std::unique_ptr<QMenu> BuildContextMenu(const QPoint& point);
    void OnDoubleClick();
    // New templates and duplicates are stored through this; tests give a store that fails.
    using TemplateStore = std::function<uint32_t(CTQSelector&)>;
    void SetTemplateStore(TemplateStore store) { m_addTemplate = std::move(store); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on the selected item's label and F2 open the tree's own editor.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Items.
    QTreeWidgetItem* AddTopItem(uint32_t textId, int image);
    QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const QString& text, int image, uint32_t data);
    std::unique_ptr<QTreeWidgetItem> MakeChild(const QString& text, int image, uint32_t data);
    // Adds the items in one insert, sorted first when asked.
    static void AddChildren(QTreeWidgetItem* parent, std::vector<std::unique_ptr<QTreeWidgetItem>>& items,
                            bool sort);
    void SetImage(QTreeWidgetItem* item, int image);
    void DeleteChildren(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem* item);
    uint32_t DataOf(const QTreeWidgetItem* item) const;
    int ImageOf(const QTreeWidgetItem* item) const;
    void SortChildren(QTreeWidgetItem* item);
    void PostSortChildren(QTreeWidgetItem* item);
    void FillTemplates(CTQWinEngine& engine);
    void FillPersistent(CTQWinEngine& engine);
    QTreeWidgetItem* AddTemplateItem(const CTQSelector& selector, bool select);
    void UpdateTemplateItem(const CTQSelector& selector, bool select);
    QTreeWidgetItem* AddPersistentItem(const CTQPersistantSelection& selection);
    int PersistentImage(const CTQPersistantSelection& selection) const;
    void RefreshPersistentIcons();
    void RebuildHistory();
    bool AnyDirtyShown() const;

    // Notifications.
    void OnEngineChange(int32_t code, uint32_t oid);
    void OnTemplateAdded(uint32_t oid);
    void OnPersistentAdded(uint32_t oid);
    void OnResultWindowOpened(const CDocHint* object);
    void PassToResultWindows(intptr_t hint, const CDocHint* object);
    void ApplyColors();
    void OnSelectionChanged(QTreeWidgetItem* item);

    // Commands.
    bool MayChange();
    QTreeWidgetItem* Selected(EKind kind) const;
    bool EditCommand(uint32_t id, bool run);
    void AddNumberedTemplate(CTQSelector& selector, const std::function<QString(uint32_t)>& name);
    void NewTemplate();
    void DuplicateTemplate();
    void DeleteTemplate();
    void DeleteResult();
    void UpdateAllResults();
    void RunSelected();
    void SlideShow();
    void ImportExport();
    bool AskYesNo(uint32_t textId);
    void ShowError(uint32_t code) const;
    void Log(const QString& text, int line) const;
    uint32_t MenuFor(const QTreeWidgetItem* item) const;

    // Label editing.
    bool LabelEditFilter(QEvent* event);
    bool AcceptLabel(QTreeWidgetItem* item, const QString& text);
    bool RenameTemplate(uint32_t oid, const QString& text);
    bool RenamePersistent(uint32_t oid, const QString& text);
    bool IsNameTaken(const QTreeWidgetItem* parent, const QTreeWidgetItem* item, const QString& text) const;

    ISelTreeHost& m_host;
    std::vector<QIcon> m_icons;
    QTreeWidgetItem* m_pBookmarks = nullptr;
    QTreeWidgetItem* m_pPersistent = nullptr;
    QTreeWidgetItem* m_pTemplates = nullptr;
    QTreeWidgetItem* m_pHistory = nullptr;
    // The next template the engine reports as added goes into label editing.
    bool m_bNewTemplate = false;
    // The persistent results' icons are refreshed on the next idle hint.
    bool m_bPersistentRefresh = false;
    bool m_bFilling = false;
    bool m_bHandlingSelection = false;
    std::unique_ptr<QLineEdit> m_pLabelEdit;
    // The edited item, found again by its parent and data when the editor closes.
    QTreeWidgetItem* m_pEditParent = nullptr;
    uint32_t m_nEditData = 0;
    TemplateStore m_addTemplate;
};
