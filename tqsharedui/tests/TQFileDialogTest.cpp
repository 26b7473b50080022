/*
 * Checks how filter strings become Qt name filters and how the folder chooser behaves. No dialog
 * waits for a user: the handler given to SetHandler receives the prepared dialog, inspects it,
 * selects a folder and returns the result code.
 */
#include "TQFileDialog.h"
#include "TempFolder.h"

#include <QDialog>
#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(TQFileDialogTest, StringTableFiltersBecomeQtNameFilters) {
    struct Case {
        QString filter;
        QStringList names;
    };
    // Label and pattern alternate between bars. "Images" gains its patterns in brackets, with the
    // semicolon turned into a space, while a label that already ends in its pattern is not given
    // it twice. "Cut|" has no pattern and yields nothing.
    const Case cases[] = {
        {u"Tavora Databases (*.tqd4)|*.tqd4||"_qs, {u"Tavora Databases (*.tqd4)"_qs}},
        {u"Images|*.jpg;*.png|All Files (*.*)|*.*||"_qs,
         {u"Images (*.jpg *.png)"_qs, u"All Files (*.*)"_qs}},
        {u"Cut|"_qs, {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQFileDialog::ConvertFilter(c.filter), c.names) << c.filter.toStdString();
}

// The folder chooser opens on the start folder, offers folders only, and gives the chosen
// folder without its trailing separator, or nothing when cancelled.
TEST(TQFileDialogTest, ChooseFolderGivesTheChosenFolderOrNothing) {
    TempFolder tmp;
    // The folder must exist, since canonicalPath is empty for a missing one and two empty paths
    // would compare equal.
    ASSERT_TRUE(QDir(tmp.Folder()).mkpath(u"sub"_qs));
    int answer = QDialog::Accepted;
    // Captures answer by reference, so the same handler later plays the cancel.
    const auto previous = TQFileDialog::SetHandler([&](TQFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.windowTitle(), u"Pick"_qs);
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(tmp.Folder()).canonicalPath());
        // The trailing slash is there on purpose, for the check that the result has none.
        dialog.selectFile(u"sub/"_qs);
        return answer;
    });
    const QString chosen = TQFileDialog::ChooseFolder(nullptr, u"Pick"_qs, tmp.Folder());
    EXPECT_EQ(QDir(chosen).canonicalPath(), QDir(tmp.Folder() + u"/sub"_qs).canonicalPath());
    EXPECT_FALSE(chosen.endsWith(u'/'));
    answer = QDialog::Rejected;
    EXPECT_TRUE(TQFileDialog::ChooseFolder(nullptr, u"Pick"_qs, tmp.Folder()).isEmpty());
    // The handler refers to locals of this test and must not stay installed after it.
    TQFileDialog::SetHandler(previous);
}

} // namespace
