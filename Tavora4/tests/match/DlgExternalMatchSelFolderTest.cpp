/*
 * Checks the dialog that asks for a folder and whether to include its sub-folders. The tests type
 * into the path edit or answer through a replaced folder browser, then compare the edit, the OK
 * button and the public result members. The path member follows the text at once as a cleaned full
 * path, while the check box is read out when the dialog is accepted.
 */
#include "GuiTestApplication.h"
#include "TempFolder.h"
#include "match/DlgExternalMatchSelFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class DlgExternalMatchSelFolderTest : public testing::Test {
protected:
    // Qt needs its application object before the first widget is created, so it is set up here,
    // ahead of the test bodies.
    DlgExternalMatchSelFolderTest() { GuiTestApplication(); }
    // The browser hook is static and outlives the dialog. A test's hook refers to that test's
    // local variables, so it must be taken out before the next test.
    ~DlgExternalMatchSelFolderTest() override { CDlgExternalMatchSelFolder::SetBrowser({}); }
};

TEST_F(DlgExternalMatchSelFolderTest, OKWaitsForAPathAndTakesItAsAFullPath) {
    const QString current = QDir::currentPath();
    // Empty text disables OK and leaves the path as it was, so the first case still expects
    // /start. Relative text is resolved against the current directory, and /photos/a/../b becomes
    // /photos/b.
    const struct {
        const char* name;
        QString typed;
        bool enabled;
        QString path;
    } cases[] = {
        {"empty", QString(), false, u"/start"_qs},
        {"absolute", u"/photos/2024"_qs, true, u"/photos/2024"_qs},
        {"relative", u"trips/alps"_qs, true, current + u"/trips/alps"_qs},
        {"dots resolved", u"/photos/a/../b"_qs, true, u"/photos/b"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgExternalMatchSelFolder dialog(nullptr, nullptr);
        // The start path is set before OnInitDialog, which shows it without its closing slash.
        dialog.m_strPath = u"/start/"_qs;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.PathEdit().text(), u"/start"_qs);
        EXPECT_TRUE(dialog.OKButton().isEnabled());
        dialog.PathEdit().setText(c.typed);
        EXPECT_EQ(dialog.OKButton().isEnabled(), c.enabled);
        EXPECT_EQ(dialog.m_strPath, c.path);
    }
}

TEST_F(DlgExternalMatchSelFolderTest, AnEmptyStartKeepsOKDisabled) {
    CDlgExternalMatchSelFolder dialog(nullptr, nullptr);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.PathEdit().text().isEmpty());
    EXPECT_FALSE(dialog.OKButton().isEnabled());
}

TEST_F(DlgExternalMatchSelFolderTest, TheBrowserStartsAtTheTypedFolderAndGivesTheChosenOne) {
    QString started;
    bool choose = true;
    CDlgExternalMatchSelFolder::SetBrowser([&](QObject*, const QString& start, const QString& title, QString& chosen) {
        started = start;
        EXPECT_TRUE(title.isEmpty());
        // The answer ends in a slash to show that a chosen folder is cleaned just as typed text
        // is.
        chosen = u"/picked/folder/"_qs;
        return choose;
    });
    CDlgExternalMatchSelFolder dialog(nullptr, nullptr);
    dialog.OnInitDialog();
    // The browser must get the cleaned path: /typed/x/.. starts it at /typed.
    dialog.PathEdit().setText(u"/typed/x/.."_qs);
    dialog.OnBrowse();
    EXPECT_EQ(started, u"/typed"_qs);
    EXPECT_EQ(dialog.PathEdit().text(), u"/picked/folder"_qs);
    EXPECT_EQ(dialog.m_strPath, u"/picked/folder"_qs);
    EXPECT_TRUE(dialog.OKButton().isEnabled());
    // The hook still fills in a folder but now returns false, so the dialog must ignore that
    // folder and keep /other.
    choose = false;
    dialog.PathEdit().setText(u"/other"_qs);
    dialog.OnBrowse();
    EXPECT_EQ(dialog.PathEdit().text(), u"/other"_qs);
}

TEST_F(DlgExternalMatchSelFolderTest, OKHandsTheCheckBoxAndTheEditText) {
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive);
        CDlgExternalMatchSelFolder dialog(nullptr, nullptr);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_nIncludeSubFolders, 0);
        EXPECT_FALSE(dialog.RecursiveBox().isChecked());
        dialog.PathEdit().setText(u"/photos"_qs);
        dialog.RecursiveBox().setChecked(recursive);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The box starts unchecked with the member at 0, and accept turns its state into 0 or 1.
        EXPECT_EQ(dialog.m_nIncludeSubFolders, recursive ? 1 : 0);
        EXPECT_EQ(dialog.m_strEditText, u"/photos"_qs);
        EXPECT_EQ(dialog.m_strPath, u"/photos"_qs);
    }
}

} // namespace
