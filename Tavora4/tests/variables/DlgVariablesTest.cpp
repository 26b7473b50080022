/*
 * Tests the user variable editor, which works on a table of its own and changes the caller's only
 * in OnOK. List items show names without the "User." prefix and carry the name of their variable
 * as item data. Typed values and descriptions wait in the edit controls until the selection moves,
 * a rename starts or OK is pressed, so the order of those calls decides what is stored. Most
 * outcomes are checked by comparing snapshots of the user table.
 */
#include "variables/DlgVariables.h"
#include "GuiTestApplication.h"
#include "ShellTestEnvironment.h"
#include "TQWnd.h"
#include "VarTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using Snapshot = std::map<QString, std::pair<QString, QString>>;

// Name -> (value text, description) of every variable of the table.
Snapshot Snap(CTQVarTable& table) {
    Snapshot snapshot;
    // Values are taken as text, so tables that hold different objects with equal content give
    // equal snapshots.
    for (const auto& [name, var] : table.GetVarMap())
        snapshot[name] = {var->GetValue().String(), var->GetDescription()};
    return snapshot;
}

// Keeps the row order, so that a comparison checks the sorting along with the names.
QStringList Labels(QListWidget& list) {
    QStringList labels;
    for (int row = 0; row < list.count(); ++row)
        labels << list.item(row)->text();
    return labels;
}

// A dialog whose copies for the user table fail from the one with the given name on.
class FailingDialog : public CDlgVariables {
public:
    FailingDialog(CTQVarTable* table, const QString& failAt) : CDlgVariables(table, nullptr), m_failAt(failAt) {}

protected:
    std::unique_ptr<CTQVar> MakeUserCopy(CTQVar& var) override {
        // Compared with the variable's own name as the dialog passes it, such as "User.Shoot", not
        // with the label in the list.
        if (var.GetName() == m_failAt)
            throw std::runtime_error("copy failed");
        return CDlgVariables::MakeUserCopy(var);
    }

private:
    QString m_failAt;
};

class DlgVariablesTest : public testing::Test {
protected:
    DlgVariablesTest() : m_user(u"User"_qs) {
        // Qt allows no widget before there is an application object, so this comes ahead of any
        // dialog.
        GuiTestApplication();
        m_user.SetVar(TextVar(u"User.Client"_qs, u"ACME"_qs));
        m_user.SetVar(TextVar(u"User.Shoot"_qs, u"Spring"_qs));
        // Has no prefix, so that tests can watch OK turn it into "User.Plain".
        m_user.SetVar(TextVar(u"Plain"_qs, u"no prefix"_qs));
    }
    ~DlgVariablesTest() override { DropDefaultInputDevices(); }

    // Searches by label, the name without its prefix. Null means that no row has it, which tests
    // use to prove a deletion.
    static QListWidgetItem* Item(CDlgVariables& dialog, const QString& label) {
        const QList<QListWidgetItem*> found = dialog.List().findItems(label, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void Select(CDlgVariables& dialog, const QString& label) {
        dialog.List().setCurrentItem(Item(dialog, label));
    }
    // What a user typing into the value edit leaves there.
    static void TypeValue(CDlgVariables& dialog, const QString& text) {
        dialog.ValueEdit().setText(text);
        // Must follow setText, which clears the modified flag; real typing would leave it set.
        dialog.ValueEdit().setModified(true);
    }
    // Types into the open label editor and presses Enter.
    static void TypeLabel(CDlgVariables& dialog, const QString& text) {
        // Opening the label editor may be queued, so pending events run before the search. Those
        // after Enter let the view commit the text before the caller looks at the result.
        QCoreApplication::processEvents();
        auto* editor = dialog.List().viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
    }

    ShellTestEnvironment m_env;
    CTQVarTable m_user;
};

TEST_F(DlgVariablesTest, ListShowsNamesWithoutPrefixSortedByFullName) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.OnInitDialog();
    // "Plain" lacks the prefix, so its full name sorts before "User.".
    EXPECT_EQ(Labels(dialog.List()), (QStringList{u"Plain"_qs, u"Client"_qs, u"Shoot"_qs}));
    for (uint32_t id : {1u, 2u, 57670u, CDlgVariables::IdList, CDlgVariables::IdAdd, CDlgVariables::IdRename,
                        CDlgVariables::IdDelete, CDlgVariables::IdValue, CDlgVariables::IdDescription})
        EXPECT_NE(CTQWnd::GetDlgItem(&dialog, id), nullptr) << id;
}

TEST_F(DlgVariablesTest, AddTakesTheFirstNameNoItemHasWhateverItsCase) {
    struct Case {
        QStringList existing;
        int adds;
        QStringList added;
    };
    // Names are compared without regard to case, and a gap is filled first. With "NEW VARIABLE 2"
    // taken, two adds give 1 and then 3.
    const Case cases[] = {
        {{}, 3, {u"New Variable 1"_qs, u"New Variable 2"_qs, u"New Variable 3"_qs}},
        {{u"User.new variable 1"_qs}, 1, {u"New Variable 2"_qs}},
        {{u"User.NEW VARIABLE 2"_qs}, 2, {u"New Variable 1"_qs, u"New Variable 3"_qs}},
    };
    for (const Case& c : cases) {
        CTQVarTable table(u"User"_qs);
        for (const QString& name : c.existing)
            table.SetVar(TextVar(name, QString()));
        CDlgVariables dialog(&table, nullptr);
        dialog.OnInitDialog();
        for (int i = 0; i < c.adds; ++i)
            dialog.OnAdd();
        for (const QString& name : c.added) {
            EXPECT_NE(Item(dialog, name), nullptr) << name.toStdString();
            // A new variable is found under its bare label: the prefix is not there until OK
            // stores it.
            EXPECT_NE(dialog.WorkingTable().GetVar(name), nullptr) << name.toStdString();
        }
        EXPECT_EQ(dialog.List().count(), c.existing.size() + c.adds);
        EXPECT_EQ(dialog.List().currentItem()->text(), c.added.back());
        EXPECT_TRUE(dialog.List().currentItem()->isSelected());
    }
}

TEST_F(DlgVariablesTest, LabelEditsCleanTheNameAndRefuseNamesInUse) {
    struct Case {
        QString typed;
        bool accepted;
        QString label;
    };
    // Outer spaces and all dots are removed first, so " a.b.c " becomes "abc" and "..." leaves
    // nothing to use. The check for names in use sees the cleaned text, which is why "Sho.ot"
    // collides with "Shoot".
    const Case cases[] = {
        {u" a.b.c "_qs, true, u"abc"_qs},
        {u"..."_qs, false, u"Client"_qs},
        {u"   "_qs, false, u"Client"_qs},
        {u"Shoot"_qs, false, u"Client"_qs},
        {u"Sho.ot"_qs, false, u"Client"_qs},
    };
    for (const Case& c : cases) {
        // An accepted rename changes this dialog's working table alone, so each case starts again
        // from the untouched m_user.
        CDlgVariables dialog(&m_user, nullptr);
        dialog.OnInitDialog();
        QListWidgetItem* item = Item(dialog, u"Client"_qs);
        EXPECT_EQ(dialog.OnEndLabelEdit(item, c.typed), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(item->text(), c.label);
        // The old name must be gone after an accepted edit and still there after a refused one.
        EXPECT_EQ(dialog.WorkingTable().GetVar(u"User.Client"_qs) == nullptr, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.WorkingTable().GetVar(u"User."_qs + c.label)->GetText(), u"ACME"_qs);
        }
        EXPECT_EQ(dialog.WorkingTable().GetCount(), 3u);
    }
}

TEST_F(DlgVariablesTest, NameTypedRightAfterAddRenamesTheNewItem) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.show();
    // Another item is current before the add, so a rename that hit the old selection would show up
    // as a lost "Shoot".
    Select(dialog, u"Shoot"_qs);
    // OnAdd opens the label editor itself, so the text can be typed without calling OnRename.
    dialog.OnAdd();
    TypeLabel(dialog, u"Fresh"_qs);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Snap(m_user), (Snapshot{{u"User.Client"_qs, {u"ACME"_qs, {}}},
                                      {u"User.Fresh"_qs, {}},
                                      {u"User.Plain"_qs, {u"no prefix"_qs, {}}},
                                      {u"User.Shoot"_qs, {u"Spring"_qs, {}}}}));
}

TEST_F(DlgVariablesTest, RenameSavesTheEditsBeforeTheLabelChanges) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.show();
    Select(dialog, u"Client"_qs);
    TypeValue(dialog, u"Initech"_qs);
    dialog.DescriptionEdit().setPlainText(u"Who pays"_qs);
    // The typed value and description have to be stored under "User.Client" before its name
    // changes; saved later, they would look for a variable that no longer exists.
    dialog.OnRename();
    TypeLabel(dialog, u"Customer"_qs);
    CTQVar* renamed = dialog.WorkingTable().GetVar(u"User.Customer"_qs);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->GetText(), u"Initech"_qs);
    EXPECT_EQ(renamed->GetDescription(), u"Who pays"_qs);
    EXPECT_EQ(dialog.WorkingTable().GetVar(u"User.Client"_qs), nullptr);
    EXPECT_EQ(Labels(dialog.List()), (QStringList{u"Plain"_qs, u"Customer"_qs, u"Shoot"_qs}));
}

TEST_F(DlgVariablesTest, OkStoresEditsAndPrefixesEveryName) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.OnInitDialog();
    dialog.OnAdd();
    Select(dialog, u"Client"_qs);
    TypeValue(dialog, u"Globex"_qs);
    dialog.DescriptionEdit().setPlainText(u"Who pays"_qs);
    // Moving the selection stores the edits for Client and loads Shoot's value into the same
    // controls.
    Select(dialog, u"Shoot"_qs);
    EXPECT_EQ(dialog.ValueEdit().text(), u"Spring"_qs);
    TypeValue(dialog, u"Autumn"_qs);
    // "Autumn" is still only in the edit control, as the selection has not moved since, so OnOK
    // must store it first.
    dialog.OnOK();
    EXPECT_EQ(Snap(m_user), (Snapshot{{u"User.Client"_qs, {u"Globex"_qs, u"Who pays"_qs}},
                                      {u"User.New Variable 1"_qs, {}},
                                      {u"User.Plain"_qs, {u"no prefix"_qs, {}}},
                                      {u"User.Shoot"_qs, {u"Autumn"_qs, {}}}}));
}

TEST_F(DlgVariablesTest, CancelLeavesTheUserTableAsItWas) {
    const Snapshot before = Snap(m_user);
    {
        CDlgVariables dialog(&m_user, nullptr);
        dialog.OnInitDialog();
        // Adds, renames, edits and deletes, so that each kind of change is shown to stay in the
        // working table.
        dialog.OnAdd();
        dialog.OnEndLabelEdit(Item(dialog, u"Client"_qs), u"Customer"_qs);
        Select(dialog, u"Shoot"_qs);
        TypeValue(dialog, u"changed"_qs);
        dialog.OnDelete();
        dialog.reject();
    }
    EXPECT_EQ(Snap(m_user), before);
}

TEST_F(DlgVariablesTest, DeletingTheSelectedItemWithAModifiedValueSavesNothing) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.OnInitDialog();
    Select(dialog, u"Client"_qs);
    TypeValue(dialog, u"typed"_qs);
    // The deletion moves the selection while an edit is pending. That edit must not bring the
    // deleted variable back, nor end up in the item selected next; the final snapshot still has
    // "Spring" for Shoot.
    dialog.OnDelete();
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(dialog, u"Client"_qs), nullptr);
    EXPECT_EQ(dialog.WorkingTable().GetVar(u"User.Client"_qs), nullptr);
    // Every item left still finds its variable.
    for (int row = 0; row < dialog.List().count(); ++row)
        EXPECT_NE(dialog.WorkingTable().GetVar(dialog.List().item(row)->data(Qt::UserRole).toString()), nullptr);
    Select(dialog, u"Plain"_qs);
    dialog.OnDelete();
    dialog.OnOK();
    EXPECT_EQ(Snap(m_user), (Snapshot{{u"User.Shoot"_qs, {u"Spring"_qs, {}}}}));
}

TEST_F(DlgVariablesTest, UpdateRuleEnablesTheItemControlsOnlyWithASelection) {
    CDlgVariables dialog(&m_user, nullptr);
    dialog.show();
    const auto enabled = [&](uint32_t id) { return CTQWnd::GetDlgItem(&dialog, id)->isEnabled(); };
    // Goes there and back, to show that the controls are disabled again too. clearSelection keeps
    // the current item, so the last round proves that the selection counts and not the current
    // item.
    for (bool selected : {false, true, false}) {
        if (selected)
            Select(dialog, u"Shoot"_qs);
        else
            dialog.List().clearSelection();
        // The controls are updated on a key release in the list; Shift triggers that without
        // moving the selection.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QApplication::sendEvent(&dialog.List(), &release);
        for (uint32_t id : {CDlgVariables::IdRename, CDlgVariables::IdDelete, CDlgVariables::IdValue,
                            CDlgVariables::IdDescription})
            EXPECT_EQ(enabled(id), selected) << id;
        EXPECT_TRUE(enabled(CDlgVariables::IdAdd));
    }
}

TEST_F(DlgVariablesTest, AFailingCopyAtOkLeavesTheUserTableAsItWas) {
    const Snapshot before = Snap(m_user);
    // One of four variables fails to copy, so copies of others may already exist at that moment;
    // none of them may reach the user table.
    FailingDialog dialog(&m_user, u"User.Shoot"_qs);
    dialog.OnInitDialog();
    dialog.OnAdd();
    dialog.OnOK();
    // The dialog closes as accepted even so, and the failure is reported by one message box and a
    // log entry.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Snap(m_user), before);
    EXPECT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_TRUE(m_env.LogText().contains(u"DlgVariables"_qs));
}

} // namespace
