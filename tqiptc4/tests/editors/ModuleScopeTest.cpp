// An editor's run makes the editors' library the resource module: its strings win over
// the program's for an id both define, and its coach messages keep their own shown list.
#include "DialogBase.h"
#include "DlgPrompt.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

// Both ids are defined in both tables with different texts, so the text that comes back tells
// which table answered.
constexpr uint32_t SharedId = 13001;
constexpr uint32_t CoachId = 13002;

class ModuleScopeTest : public ::testing::Test {
protected:
    ModuleScopeTest() {
        // The editors' library is loaded before the program registers its own table.
        static const TQStringTable::Registrar editors(u"tqiptc4"_qs, {
            {SharedId, u"The editor's tip."},
            {CoachId, u"The editor's hint."},
        });
        static const TQStringTable::Registrar program(u"Tavora4"_qs, {
            {SharedId, u"The program's tip."},
            {CoachId, u"The program's hint."},
        });
        // A profile in the test's own folder keeps the shown messages of one test from silencing
        // those of another.
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        // Stands in for the user: it records the prompt's text and answers OK at once, so no test
        // waits for a click.
        m_previousRunner = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            dialog.show();
            m_texts.push_back(dialog.GetText());
            dialog.hide();
            return IDOK;
        });
    }
    // The runner captures this fixture and the profile lies in its folder, so both are reset here,
    // before the members are destroyed.
    ~ModuleScopeTest() override {
        CDlgPrompt::SetRunner(m_previousRunner);
        CTQProfile::SetFile(QString());
    }
    // Builds a new dialog and button on each call, so the tip is looked up under the scope in
    // force at that moment.
    static QString Tip() {
        CDialogBase dialog(100, nullptr);
        QPushButton button(&dialog);
        CTQWnd::SetDlgCtrlID(&button, SharedId);
        dialog.AddToolTip(&button);
        return button.toolTip();
    }

    TempFolder m_folder;
    CDlgPrompt::Runner m_previousRunner;
    QStringList m_texts;
};

TEST_F(ModuleScopeTest, TipsComeFromTheScopesTable) {
    EXPECT_EQ(Tip(), u"The program's tip."_qs);
    {
        const TQStringTable::ModuleScope scope(u"tqiptc4"_qs);
        EXPECT_EQ(Tip(), u"The editor's tip."_qs);
        {
            // Scopes nest: the inner one wins while it lives, and its end brings back the editors'
            // scope rather than none.
            const TQStringTable::ModuleScope inner(u"Tavora4"_qs);
            EXPECT_EQ(Tip(), u"The program's tip."_qs);
        }
        EXPECT_EQ(Tip(), u"The editor's tip."_qs);
    }
    EXPECT_EQ(Tip(), u"The program's tip."_qs);
    EXPECT_TRUE(TQStringTable::ModuleScope::Current().isEmpty());
}

TEST_F(ModuleScopeTest, EachModuleKeepsItsOwnShownCoachMessages) {
    // One registry id serves for both modules, so only the module can keep their shown lists
    // apart.
    constexpr uint32_t RegistryId = 7;
    {
        const TQStringTable::ModuleScope scope(u"tqiptc4"_qs);
        ShowCoachMessage(CoachId, CDlgPrompt::IconInformation, RegistryId);
    }
    ShowCoachMessage(CoachId, CDlgPrompt::IconInformation, RegistryId);
    {
        const TQStringTable::ModuleScope scope(u"tqiptc4"_qs);
        ShowCoachMessage(CoachId, CDlgPrompt::IconInformation, RegistryId);
    }
    ShowCoachMessage(CoachId, CDlgPrompt::IconInformation, RegistryId);
    // Four calls give two texts: the first call in each module shows its hint, and the repeat in
    // the same module stays silent.
    EXPECT_EQ(m_texts, QStringList({u"The editor's hint."_qs, u"The program's hint."_qs}));
}

} // namespace
