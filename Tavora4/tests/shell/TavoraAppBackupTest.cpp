/*
 * Checks when the backup command runs its dialog. The application gets the dialog from a factory;
 * the fake one counts how often it was shown in a member of the fixture. Without a factory the
 * command is not handled, and with a document open it ends in a message box instead.
 */
#include "ShellAppFixture.h"

#include "admin/BackupDialog.h"

namespace {

class FakeBackupDialog : public IBackupDialog {
public:
    explicit FakeBackupDialog(int& shown) : m_shown(shown) {}
    int DoModal() override { return ++m_shown; }

private:
    // A reference, because the dialog belongs to the application through a unique_ptr while the
    // count has to outlive it.
    int& m_shown;
};

class TavoraAppBackupTest : public ShellAppFixture {
protected:
    void RegisterFake() {
        m_app->SetBackupDialogFactory([this] { return std::make_unique<FakeBackupDialog>(m_shown); });
    }
    int m_shown = 0;
};

const QString CloseFirst = u"Please close all database windows before you run the backup command."_qs;

TEST_F(TavoraAppBackupTest, WithoutABackupDialogTheCommandHasNoHandler) {
    EXPECT_FALSE(m_app->OnCmdMsg(34261, CN_COMMAND, nullptr));
    RegisterFake();
    EXPECT_TRUE(m_app->OnCmdMsg(34261, CN_COMMAND, nullptr));
    EXPECT_EQ(m_shown, 1);
    EXPECT_TRUE(m_env.Boxes().empty());
}

// Any open document, an image editor's too, refuses the backup with message 182.
TEST_F(TavoraAppBackupTest, AnOpenDocumentRefusesTheBackup) {
    AddTemplates();
    RegisterFake();
    for (const bool database : {false, true}) {
        SCOPED_TRACE(database);
        TQDocument* document = database ? static_cast<TQDocument*>(OpenDatabase())
                                        : static_cast<TQDocument*>(OpenImage());
        ASSERT_NE(document, nullptr);
        m_app->OnBackupDatabase();
        EXPECT_EQ(m_shown, 0);
        ASSERT_FALSE(m_env.Boxes().empty());
        EXPECT_TRUE(m_env.Boxes().back().startsWith(CloseFirst));
        // Closed before the next round, so that each kind of document refuses alone and the call
        // after the loop finds none open.
        document->OnCloseDocument();
    }
    m_app->OnBackupDatabase();
    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(m_env.Boxes().size(), 2u);
}

} // namespace
