/*
 * Checks how a selector is saved as a template: opening on its own template, a new name, a name
 * already in use, an invalid name and failing storage. The dialog works on the caller's selector,
 * so a successful save shows in its name and id, and a failed one must leave it as it was. Tests
 * compare it with what Stored() reads back from the engine. Message boxes are recorded in m_boxes
 * and answered from m_answers, which has to be filled before Save is pressed.
 */
#include "SelectionDialogFixture.h"
#include "dialogs/DlgSaveSelTemplate.h"
#include "res/Tavora4Strings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class DlgSaveSelTemplateTest : public SelectionDialogFixture {
protected:
    DlgSaveSelTemplateTest() {
        m_holiday = AddTemplate(u"Holiday"_qs, false, 1);
        m_sunset = AddTemplate(u"Sunset"_qs, true, 2);
        // The selector behind the result: loaded from Sunset, then changed.
        m_selector = Selector(u"Sunset"_qs, 0);
        // The id ties the selector to Sunset. By it the dialog selects the entry at the start and
        // overwrites that template without asking.
        m_selector.Oid() = m_sunset;
    }
    static QPushButton* Save(CDlgSaveSelTemplate& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->property("TQCtrlId").toInt() == CDlgSaveSelTemplate::IdSave)
                return button;
        return nullptr;
    }
    static void Open(CDlgSaveSelTemplate& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
    }
    // Types the text into the name field as the user does.
    static void Type(CDlgSaveSelTemplate& dialog, const QString& text) {
        // Real key events are needed because Save follows the user's edits; setting the text by
        // code is not an edit. An empty text sends no keys after Delete and so leaves the field
        // empty.
        QLineEdit* edit = dialog.TemplateList()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void PressSave(CDlgSaveSelTemplate& dialog) { QTest::mouseClick(Save(dialog), Qt::LeftButton); }
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const SShownBox& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }

    uint32_t m_holiday = 0;
    uint32_t m_sunset = 0;
    CTQSelector m_selector;
};

TEST_F(DlgSaveSelTemplateTest, OpensOnTheSelectorsOwnTemplateWithSaveEnabledByTyping) {
    {
        CDlgSaveSelTemplate dialog(m_engine, m_selector);
        Open(dialog);
        QComboBox* list = dialog.TemplateList();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), u"Holiday"_qs);
        EXPECT_EQ(list->itemText(1), u"Sunset"_qs);
        EXPECT_EQ(list->itemData(1).toUInt(), m_sunset);
        // The two templates differ in their need for original images, and their icons must show
        // it.
        EXPECT_NE(list->itemIcon(0).pixmap(16, 16).toImage(), list->itemIcon(1).pixmap(16, 16).toImage());
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(list->currentText(), u"Sunset"_qs);
        // Enabled without typing, because the selector already has a template to save to.
        EXPECT_TRUE(Save(dialog)->isEnabled());
        Type(dialog, QString());
        EXPECT_FALSE(Save(dialog)->isEnabled());
        Type(dialog, u"N"_qs);
        EXPECT_TRUE(Save(dialog)->isEnabled());
    }
    // A selector of no template: nothing selected, nothing to save, and picking an entry
    // from the list is no edit.
    CTQSelector fresh = Selector(u"x"_qs, 0);
    CDlgSaveSelTemplate dialog(m_engine, fresh);
    Open(dialog);
    EXPECT_EQ(dialog.TemplateList()->currentIndex(), -1);
    EXPECT_FALSE(Save(dialog)->isEnabled());
    dialog.TemplateList()->setCurrentIndex(0);
    EXPECT_FALSE(Save(dialog)->isEnabled());
}

TEST_F(DlgSaveSelTemplateTest, ANewNameIsSavedWithoutItsBlanks) {
    // A copy from before the save, to prove that storing under a new name leaves the template the
    // selector came from alone.
    const CTQSelector sunset = Stored(m_sunset);
    CDlgSaveSelTemplate dialog(m_engine, m_selector);
    Open(dialog);
    Type(dialog, u"  Beach  "_qs);
    PressSave(dialog);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_selector.Properties().Name, u"Beach"_qs);
    // A new name gives a new template, so the selector must no longer carry Sunset's id.
    EXPECT_NE(m_selector.Oid(), m_sunset);
    EXPECT_EQ(Stored(m_selector.Oid()), m_selector);
    EXPECT_EQ(Stored(m_sunset), sunset);
}

TEST_F(DlgSaveSelTemplateTest, ANameOfAStoredTemplateInOtherLettersAsksUnlessItIsTheSelectorsOwn) {
    const QString question = LoadTavora4String(5100);
    // In the last column 0 means nothing was written, 1 that Sunset was and 2 that Holiday was. A
    // result of 0 means the dialog is still open.
    const struct {
        QString typed;
        std::deque<int> answers;
        std::vector<QString> boxes;
        int result;
        uint32_t written;
    } cases[] = {
        // Its own template: written at once, under the selector's own name.
        {u"SUNSET"_qs, {}, {}, IDOK, 1},
        {u"  holiday"_qs, {IDNO}, {question}, 0, 0},
        {u"HOLIDAY"_qs, {IDYES}, {question}, IDOK, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        m_boxes.clear();
        m_answers = c.answers;
        // The dialog changes its selector, so each row works on a copy and m_selector stays the
        // same for the next row.
        CTQSelector selector = m_selector;
        // Read again in each row, since the earlier rows may have overwritten a template.
        const CTQSelector holiday = Stored(m_holiday);
        const CTQSelector sunset = Stored(m_sunset);
        CDlgSaveSelTemplate dialog(m_engine, selector);
        Open(dialog);
        Type(dialog, c.typed);
        PressSave(dialog);
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(dialog.isVisible(), c.result == 0);
        // An overwrite does not take over the typed spelling: after SUNSET or HOLIDAY the selector
        // is still named Sunset.
        EXPECT_EQ(selector.Properties().Name, u"Sunset"_qs);
        if (c.written == 0) {
            EXPECT_EQ(Stored(m_holiday), holiday);
            EXPECT_EQ(Stored(m_sunset), sunset);
            // After No the field keeps what was typed, blanks included, so the user can correct it
            // and try again.
            EXPECT_EQ(dialog.TemplateList()->currentText(), c.typed);
        } else {
            const uint32_t target = c.written == 1 ? m_sunset : m_holiday;
            EXPECT_EQ(selector.Oid(), target);
            EXPECT_EQ(Stored(target), selector);
        }
    }
}

TEST_F(DlgSaveSelTemplateTest, AnInvalidNameIsRefusedAndKept) {
    const QString invalid = LoadTavora4String(5101);
    for (const QString& name : {u"a|b"_qs, u"at@home"_qs, QString(10000, u'x')}) {
        SCOPED_TRACE(name.left(10).toStdString());
        m_boxes.clear();
        CTQSelector selector = m_selector;
        CDlgSaveSelTemplate dialog(m_engine, selector);
        Open(dialog);
        // Set by code, as typing 10000 letters would be slow. This is no edit, but Save can still
        // be pressed because it was enabled from the start by the selector's own template.
        dialog.TemplateList()->setEditText(name);
        PressSave(dialog);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, invalid);
        EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(m_boxes[0].help, 5101u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.TemplateList()->currentText(), name);
        // A refused name must not reach the selector, not even for a moment that outlasts the
        // message.
        EXPECT_EQ(selector, m_selector);
    }
    // Counts the stored templates after the refusals: still only Holiday and Sunset.
    std::vector<uint32_t> ids;
    m_engine.GetSelectionTemplates(ids);
    EXPECT_EQ(ids.size(), 2u);
}

TEST_F(DlgSaveSelTemplateTest, ATemplateStoredAfterTheListWasMadeIsFoundAndAsked) {
    CDlgSaveSelTemplate dialog(m_engine, m_selector);
    Open(dialog);
    // Stored once the dialog is open and so not in its list. The save has to search the engine
    // again, or it would create a second Late without asking.
    const uint32_t late = AddTemplate(u"Late"_qs, false, 1);
    m_answers = {IDYES};
    Type(dialog, u"Late"_qs);
    PressSave(dialog);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{LoadTavora4String(5100)});
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(m_selector.Oid(), late);
    EXPECT_EQ(Stored(late), m_selector);
    // A name differing in letters only is a template of its own.
    CTQSelector other = Selector(u"x"_qs, 0);
    CDlgSaveSelTemplate second(m_engine, other);
    Open(second);
    // Also missing from the list of the open dialog, so only the search in the engine can find it,
    // and there the case of the letters counts. An overwrite would have kept the selector's name
    // x; the name night shows that a new template was made.
    AddTemplate(u"Night"_qs);
    Type(second, u"night"_qs);
    PressSave(second);
    EXPECT_EQ(second.result(), IDOK);
    EXPECT_EQ(Stored(other.Oid()).Properties().Name, u"night"_qs);
}

TEST_F(DlgSaveSelTemplateTest, AFailedOverwriteChangesNoTemplateAndRestoresTheSelector) {
    // The user overwrites Holiday with the result's selector, which came from Sunset; the
    // write of Holiday fails.
    const CTQSelector holiday = Stored(m_holiday);
    const CTQSelector sunset = Stored(m_sunset);
    auto access = Access();
    access->m_unwritable = {m_holiday};
    // Taken before the access is moved into the dialog. The object itself stays where it is, so
    // the counter can be read as long as the dialog lives.
    CFailingTemplateAccess& calls = *access;
    // The dialog is given m_selector itself, so only a copy can show whether it was restored.
    const CTQSelector before = m_selector;
    CDlgSaveSelTemplate dialog(std::move(access), m_selector);
    Open(dialog);
    m_answers = {IDYES};
    Type(dialog, u"Holiday"_qs);
    PressSave(dialog);
    EXPECT_EQ(dialog.result(), IDCANCEL);
    // The first box is the question about overwriting, answered with Yes; the second reports the
    // failed write.
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, CTQWinEngine::GetErrorMessage(CFailingTemplateAccess::Failure));
    EXPECT_EQ(m_boxes[1].help, 19u);
    // One attempt and no more: the failure must not lead to a write of another template.
    EXPECT_EQ(calls.m_writes, 1);
    EXPECT_EQ(m_selector, before);
    // With Holiday's id left in it, the selector would overwrite that template without a question
    // at the next save.
    EXPECT_EQ(m_selector.Oid(), m_sunset);
    EXPECT_EQ(Stored(m_holiday), holiday);
    EXPECT_EQ(Stored(m_sunset), sunset);
    EXPECT_TRUE(EngineLog().contains(u"DlgSaveSelTemplate"_qs));
}

TEST_F(DlgSaveSelTemplateTest, UnreadableTemplatesAreReported) {
    {
        // The list alone: logged, and the dialog opens empty and saves under a new name.
        auto access = Access();
        access->m_listFailures = 1;
        CDlgSaveSelTemplate dialog(std::move(access), m_selector);
        Open(dialog);
        // The dialog needs the list only as an offer, so it goes on without one, unlike
        // CDlgMatchStart, which cancels.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.TemplateList()->count(), 0);
        EXPECT_TRUE(m_boxes.empty());
        Type(dialog, u"Fresh"_qs);
        PressSave(dialog);
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_EQ(Stored(m_selector.Oid()).Properties().Name, u"Fresh"_qs);
    }
    {
        // One template at start-up: reported, and the dialog ends.
        m_boxes.clear();
        auto access = Access();
        access->m_unreadable = {m_holiday};
        CTQSelector selector = m_selector;
        CDlgSaveSelTemplate dialog(std::move(access), selector);
        // No button is pressed, so exec() returns only because the failure ends the dialog.
        EXPECT_EQ(dialog.exec(), IDCANCEL);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(CFailingTemplateAccess::Failure));
        EXPECT_EQ(m_boxes[0].help, 19u);
    }
    {
        // One template while a new name is looked for: reported, the selector as it was.
        m_boxes.clear();
        auto access = Access();
        access->m_unreadable = {m_sunset};
        access->m_readFailures = 0;
        CFailingTemplateAccess& calls = *access;
        CTQSelector selector = m_selector;
        CDlgSaveSelTemplate dialog(std::move(access), selector);
        // Sunset is readable while the dialog opens, so the start-up succeeds. It is made
        // unreadable again after that, which leaves the search during the save as the place that
        // fails.
        calls.m_unreadable.clear();
        Open(dialog);
        calls.m_unreadable = {m_sunset};
        Type(dialog, u"Other"_qs);
        PressSave(dialog);
        EXPECT_EQ(dialog.result(), IDCANCEL);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(CFailingTemplateAccess::Failure));
        EXPECT_EQ(selector, m_selector);
        // The search comes before the write, so a template that can't be read stops the save with
        // nothing written.
        EXPECT_EQ(calls.m_writes, 0);
    }
}

} // namespace
