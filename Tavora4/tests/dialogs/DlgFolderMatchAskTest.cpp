/*
 * Drives the folder dialog through its radio buttons and checks that m_nRadio follows the clicked
 * button on accept but keeps its old value on reject.
 */
#include "GuiTestApplication.h"
#include "dialogs/DlgFolderMatchAsk.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

QRadioButton* Radio(CDlgFolderMatchAsk& dialog, const QString& text) {
    // The captions are compared with their ampersands, so the constants below must match the
    // button texts to the letter.
    for (QRadioButton* radio : dialog.findChildren<QRadioButton*>())
        if (radio->text() == text)
            return radio;
    return nullptr;
}

const QString OnlyFolder = u"Consider &only files in the selected folder"_qs;
const QString Recursive = u"&Recursive, including sub-folders"_qs;

TEST(DlgFolderMatchAskTest, OpensOnRecursiveAndGivesTheChoiceAtOk) {
    GuiTestApplication();
    const struct {
        int32_t preset;
        const QString* click;
        int32_t expected;
    } cases[] = {
        {1, nullptr, 1},
        {1, &OnlyFolder, 0},
        {0, nullptr, 0},
        {0, &Recursive, 1},
    };
    for (const auto& c : cases) {
        CDlgFolderMatchAsk dialog;
        // Rows with preset 1 leave m_nRadio alone and so test the dialog's own initial value. The
        // row 0, Recursive, 1 opens on OnlyFolder, is clicked over to Recursive and must give 1
        // after accept().
        if (c.preset != 1)
            dialog.m_nRadio = c.preset;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"Run Folder Selection"_qs);
        EXPECT_EQ(Radio(dialog, Recursive)->isChecked(), c.preset == 1);
        EXPECT_EQ(Radio(dialog, OnlyFolder)->isChecked(), c.preset == 0);
        if (c.click)
            QTest::mouseClick(Radio(dialog, *c.click), Qt::LeftButton);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nRadio, c.expected);
    }
}

TEST(DlgFolderMatchAskTest, CancelKeepsTheChoice) {
    GuiTestApplication();
    CDlgFolderMatchAsk dialog;
    dialog.show();
    QTest::mouseClick(Radio(dialog, OnlyFolder), Qt::LeftButton);
    // The click has already moved the button; only accept() may carry that into m_nRadio.
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_nRadio, 1);
}

} // namespace
