#pragma once

#include "CheckTreeDelegate.h"
#include "GroupDialogFixture.h"
#include "dialogs/DlgGroupAsignment.h"
#include "dialogs/DlgGroupAsignmentNew.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

// The assignment dialog with failures a test puts into its category reads and writes,
// and a name dialog the test answers.
class TestGroupAsignment : public CDlgGroupAsignment {
public:
    using CDlgGroupAsignment::CDlgGroupAsignment;

    std::set<uint32_t> unreadable;
    // The number of the write that fails (0 the first), -1 for none.
    int failingWrite = -1;
    int writes = 0;
    std::function<int(CDlgGroupAsignmentNew&)> nameDialog;
    int nameDialogs = 0;

protected:
    uint32_t ReadGroup(uint32_t id, CTQGroup& group) override {
        return unreadable.count(id) ? TQErr::NotFound : CDlgGroupAsignment::ReadGroup(id, group);
    }
    uint32_t WriteGroup(const CTQGroup& group) override {
        return writes++ == failingWrite ? TQErr::NotFound : CDlgGroupAsignment::WriteGroup(group);
    }
    int RunNameDialog(CDlgGroupAsignmentNew& dialog) override {
        ++nameDialogs;
        return nameDialog ? nameDialog(dialog) : int(QDialog::Rejected);
    }
};

// Three files; "All three" holds them all, "Two" the first two, "None" none; "Sealed"
// holds the first, "System" none. The owner records "Tavora_DlgGroupAssign".
class GroupAsignmentTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        m_files = AddFiles(3);
        m_all = AddCategory(u"All three"_qs, {m_files[0], m_files[1], m_files[2]});
        m_two = AddCategory(u"Two"_qs, {m_files[0], m_files[1]});
        m_none = AddCategory(u"None"_qs);
        m_sealed = AddCategory(u"Sealed"_qs, {m_files[0]}, CTQGroup::GroupSealed);
        m_system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
    }

    // A shown modeless dialog (or a modal one, not yet run) for the files.
    std::unique_ptr<TestGroupAsignment> Open(bool immediate, std::vector<uint32_t> files, bool modal = false) {
        auto dialog = std::make_unique<TestGroupAsignment>(modal, &m_engine, &m_owner);
        dialog->SetImmediateMode(immediate);
        EXPECT_TRUE(dialog->Create());
        dialog->SetSelectedFiles(files);
        dialog->SetActive(true);
        if (!modal) {
            dialog->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        }
        return dialog;
    }
    std::unique_ptr<TestGroupAsignment> Open(bool immediate) { return Open(immediate, m_files); }

    static QTreeWidgetItem* Item(CDlgGroupAsignment& dialog, const QString& name) {
        const auto found = dialog.Tree().findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    static int32_t State(CDlgGroupAsignment& dialog, const QString& name) {
        QTreeWidgetItem* const item = Item(dialog, name);
        return item ? dialog.Tree().GetCheckState(item) : -1;
    }
    static void Click(CDlgGroupAsignment& dialog, const QString& name) {
        CCheckTreeCtrl& tree = dialog.Tree();
        QTreeWidgetItem* const item = Item(dialog, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        tree.scrollToItem(item);
        const QPoint at = CCheckTreeDelegate::StateImageRect(tree.visualItemRect(item)).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    }
    static void Space(CDlgGroupAsignment& dialog, const QString& name) {
        dialog.Tree().setCurrentItem(Item(dialog, name));
        QTest::keyClick(&dialog.Tree(), Qt::Key_Space);
    }
    static void Toggle(CDlgGroupAsignment& dialog, const QString& name, bool bySpace) {
        if (bySpace)
            Space(dialog, name);
        else
            Click(dialog, name);
    }
    // Fires the debounce timer as its time running out does.
    static bool FireTimer(CDlgGroupAsignment& dialog) { return GroupDialogTest::FireTimer(dialog, u"8872"_qs); }
    static void Select(CDlgGroupAsignment& dialog, const QString& name) {
        dialog.Tree().setCurrentItem(Item(dialog, name));
    }

    MessageRecorder m_owner{CDlgGroupAsignment::Message()};
    std::vector<uint32_t> m_files;
    uint32_t m_all = 0, m_two = 0, m_none = 0, m_sealed = 0, m_system = 0;
};
