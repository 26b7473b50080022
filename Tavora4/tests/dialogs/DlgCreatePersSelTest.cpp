/*
 * Shows the dialog with a proposed name in m_strName, optionally types over it, and checks that OK
 * is enabled just while there is a name and that it puts the final text back into m_strName. The
 * name must be set before show, which fills the edit field from it.
 */
#include "GuiTestApplication.h"
#include "dialogs/DlgCreatePersSel.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(DlgCreatePersSelTest, TheProposedNameIsSelectedWholeAndOkNeedsAName) {
    GuiTestApplication();
    const struct {
        QString proposed;
        QString typed; // replaces the text when not null
        bool okEnabled;
        QString result;
    } cases[] = {
        {u"Results for 'Beach' [12]"_qs, QString(), true, u"Results for 'Beach' [12]"_qs},
        {u"Old"_qs, u"Kept"_qs, true, u"Kept"_qs},
        {QString(), QString(), false, QString()},
        {u"Old"_qs, u""_qs, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        CDlgCreatePersSel dialog;
        dialog.m_strName = c.proposed;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), u"Create Persistant Selection"_qs);
        QLineEdit* edit = dialog.NameEdit();
        EXPECT_EQ(edit->text(), c.proposed);
        EXPECT_EQ(edit->selectedText(), c.proposed);
        // Null and empty differ here: a null string leaves the proposal alone, while an empty one
        // deletes it and types nothing, leaving OK disabled. A single Delete is enough because the
        // whole text is selected.
        if (!c.typed.isNull()) {
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, c.typed);
        }
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.okEnabled);
        if (!c.okEnabled)
            continue;
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_strName, c.result);
    }
}

} // namespace
