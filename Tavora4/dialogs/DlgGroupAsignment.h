#pragma once

#include "BitVector.h"
#include "CheckTreeCtrl.h"
#include "ResizableDialog.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDlgGroupAsignmentNew;
class CTQGroup;
class CTQWinEngine;
struct STQEngineNotification;

// " Category Assignments": a tri-state tree of every category for the selected files
// (checked when a category holds all of them, mixed when it holds some). Toggles are
// written at once in immediate mode, or collected and applied together (with "&Assign" or
// when the selection changes) in deferred mode. The document keeps one modeless dialog
// that follows the thumbnail selection; callers with a fixed list run one modally.
class CDlgGroupAsignment : public CResizableDialog {
public:
    static constexpr uint32_t TemplateId = 159;
    enum EControl : uint32_t {
        IdCount = 1008,
        IdAssign = 1306,
        IdTree = 1056,
        IdFindLabel = 8186,
        IdText = 1317,
        IdNext = 1061,
        IdNew = 906,
        IdFollowSelection = 3461,
    };
    // The one debounce timer and what it does when it fires.
    static constexpr int TimerId = 8872;
    enum ETimerAction : int { ActionNone = 0, ActionSearch = 1, ActionRefresh = 2, ActionNext = 3 };
    static constexpr int DelayMs = 500;
    static constexpr uint32_t GripBitmapId = 742;
    static constexpr uint32_t CountString = 1005;
    static constexpr uint32_t DuplicateNameString = 10001;
    static constexpr uint32_t InvalidNameString = 10002;
    static constexpr uint32_t ErrorHelpId = 19;
    // The hint code of an engine notification, and the notification code of the category area.
    static constexpr intptr_t EngineHint = 3;
    static constexpr uint32_t CategoryArea = 13;

    CDlgGroupAsignment(bool modal, CTQWinEngine* engine, QWidget* owner);
    ~CDlgGroupAsignment() override;

    // The number of "Tavora_DlgGroupAssign", sent to the owner: wParam 0 closed, 1 an
    // apply run ended (lParam 1 success, 0 failure).
    static uint32_t Message();
    // The modeless dialog of a document; null (and a log line) when it cannot be made.
    static std::unique_ptr<CDlgGroupAsignment> CreateModeless(CTQWinEngine* engine, QWidget* owner);
    // Makes the window without showing it; false (and a log line) when that failed.
    bool Create();
    bool WindowExists() const { return m_bWindowExists; }

    void SetImmediateMode(bool immediate);
    bool IsImmediateMode() const { return m_bImmediate; }
    void SetSelectedFiles(const std::vector<uint32_t>& files);
    const std::vector<uint32_t>& SelectedFiles() const { return m_files; }
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }
    void OnEngineNotification(intptr_t hintCode, const STQEngineNotification* hint);
    QObject* GetOwner() const { return m_owner; }
    void SetOwner(QObject* owner) { m_owner = owner; }
    void SetRememberPlacement(bool remember) { m_bRememberPlacement = remember; }
    // A read-only dialog shows the states but never offers "&Assign".
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    bool IsReady() const { return m_bReady; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    bool IsBusy() const { return m_bBusy; }
    void MarkTreeDirty() { m_bTreeDirty = true; }
    bool IsTreeDirty() const { return m_bTreeDirty; }
    bool IsPending() const { return m_bPending; }
    const CBitVector& ChangedCategories() const { return m_changed; }

    // Applies the collected toggles to the selected files ("&Assign").
    void ApplyChanges();
    // Creates a category named by the edit below the selected item ("&New").
    void OnNewCategory();
    // Refills the tree from the database and sets the states for the selected files.
    void RebuildTree();

    void reject() override;

    CCheckTreeCtrl& Tree() { return m_tree; }
    QLabel& CountText() { return m_count; }
    QPushButton& AssignButton() { return m_assign; }
    QLineEdit& TextEdit() { return m_edit; }
    QPushButton& NextButton() { return m_next; }
    QPushButton& NewButton() { return m_new; }
    QCheckBox& FollowSelection() { return m_follow; }
    QTimer& RequestTimer() { return m_timer; }

protected:
    void OnInitDialog() override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The category reads and writes of the dialog; tests put failures in here.
    virtual uint32_t ReadGroup(uint32_t id, CTQGroup& group);
    virtual uint32_t WriteGroup(const CTQGroup& group);
    // Runs the name dialog of "&New"; its result.
    virtual int RunNameDialog(CDlgGroupAsignmentNew& dialog);

private:
    void BuildControls();
    void PlaceWindow();
    void ShowImmediateMode();
    void ShowCount();
    void UpdateAssignButton();
    void EnableSelectionControls(bool enable);
    QImage GripImage() const;

    // The answer to a toggle of the tree: 0 keeps the new state, 1 refuses it.
    intptr_t OnToggle(uintptr_t wParam, QTreeWidgetItem* item);
    intptr_t ToggleDeferred(QTreeWidgetItem* item);
    intptr_t ToggleImmediate(QTreeWidgetItem* item);
    // The immediate toggle's read and write; refresh is set for a category with an action bit.
    intptr_t WriteImmediate(QTreeWidgetItem* item, bool& refresh);
    // Writes the selected files into or out of the category as the item's state says.
    uint32_t WriteToggle(QTreeWidgetItem* item, CTQGroup& group);
    // Gives the item the state that its category's files give.
    void ShowStoredState(QTreeWidgetItem* item);
    // Every box from what is stored; the tree is trusted again.
    void ShowStoredStates();
    // Walks the tree, children before their parent, collecting the changed categories;
    // the code of a category that cannot be read ends it.
    uint32_t CollectChanges(QTreeWidgetItem* item, std::map<uint32_t, CTQGroup>& changed,
                            uint32_t& failure);
    uint32_t CollectItem(QTreeWidgetItem* item, std::map<uint32_t, CTQGroup>& changed,
                         uint32_t& failure);
    void ApplyRun();
    void NewCategory();
    uint32_t CheckNewName(const QString& name, uint32_t parent);
    void Request(ETimerAction action, int delayMs);
    void OnTimer();
    void OnTextChanged();
    void FindNext();
    void SendToOwner(uintptr_t wParam, intptr_t lParam);
    void ShowError(uint32_t code);
    void LogError(uint32_t code, int line, const QString& text = QString());
    void LogCaught(int line, const std::exception* e);

    bool m_bModal;
    bool m_bPending = false;
    bool m_bImmediate = false;
    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_files;
    QPointer<QObject> m_owner;
    bool m_bReady = true;
    bool m_bRememberPlacement = true;
    bool m_bReadOnly = false;
    QImage m_grip;
    bool m_bActive = false;
    bool m_bBusy = false;
    bool m_bTreeDirty = false;
    bool m_bWindowExists = false;
    CBitVector m_changed;
    ETimerAction m_action = ActionNone;
    QTimer m_timer;

    QLabel m_count;
    QPushButton m_assign;
    CCheckTreeCtrl m_tree;
    QLabel m_findLabel;
    QLineEdit m_edit;
    QPushButton m_next;
    QPushButton m_new;
    QCheckBox m_follow;
};
