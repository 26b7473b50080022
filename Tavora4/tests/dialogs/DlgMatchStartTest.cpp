/*
 * Checks the match start dialog against templates stored in an engine: what its list offers, when
 * Run is enabled, and which action, source and template id a button leaves behind. The fixture
 * stores three templates before each test, and the dialog is built on the engine or on an access
 * that fails on demand. Widgets are found by their TQCtrlId property, and a dialog has to be
 * opened before its visibility or contents are read. The last used template lives in Settings(),
 * which carries it from one dialog to the next.
 */
#include "SelectionDialogFixture.h"
#include "dialogs/DlgMatchStart.h"
#include "shell/Settings.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class DlgMatchStartTest : public SelectionDialogFixture {
protected:
    DlgMatchStartTest() {
        // Stored as a, B, Originals but listed as B, Originals, a: the ordinal comparison puts
        // capitals before small letters.
        m_a = AddTemplate(u"a"_qs);
        m_b = AddTemplate(u"B"_qs);
        // The flag makes this template need original images, so it is left out of the list when
        // the dialog is opened without them.
        m_originals = AddTemplate(u"Originals"_qs, true);
    }
    static QComboBox* List(CDlgMatchStart& dialog) { return dialog.findChild<QComboBox*>(); }
    static QPushButton* Button(CDlgMatchStart& dialog, int32_t id) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->property("TQCtrlId").toInt() == id)
                return button;
        return nullptr;
    }
    static QLabel* Control(CDlgMatchStart& dialog, int32_t id) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->property("TQCtrlId").toInt() == id)
                return label;
        return nullptr;
    }
    static QStringList Texts(QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }
    // Shows the dialog and lets a queued end of its start-up happen.
    static void Open(CDlgMatchStart& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
    }

    uint32_t m_a = 0;
    uint32_t m_b = 0;
    uint32_t m_originals = 0;
};

TEST_F(DlgMatchStartTest, ListsTheFixedEntriesAndTheTemplatesInOrdinalOrder) {
    // The warning shows exactly in the rows without originals. Entry 0 is selected in each row, so
    // Run is enabled only where that entry is the current settings and not the new interactive
    // selection.
    const struct {
        bool originals;
        bool offerCurrent;
        QStringList texts;
        bool warning;
        int selected;
        bool runEnabled;
    } cases[] = {
        {false, false, {u"New interactive selection..."_qs, u"B"_qs, u"a"_qs}, true, 0, false},
        {true, false, {u"New interactive selection..."_qs, u"B"_qs, u"Originals"_qs, u"a"_qs}, false, 0, false},
        {true, true,
         {u"Use current settings"_qs, u"New interactive selection..."_qs, u"B"_qs, u"Originals"_qs, u"a"_qs},
         false, 0, true},
        {false, true, {u"Use current settings"_qs, u"New interactive selection..."_qs, u"B"_qs, u"a"_qs}, true, 0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.originals << c.offerCurrent);
        CDlgMatchStart dialog(m_engine, c.originals, c.offerCurrent);
        Open(dialog);
        QComboBox* list = List(dialog);
        EXPECT_EQ(Texts(list), c.texts);
        // isVisible() is true only when the parents are shown as well, so this check needs the
        // Open() above.
        EXPECT_EQ(Control(dialog, CDlgMatchStart::IdNoOriginalsText)->isVisible(), c.warning);
        EXPECT_EQ(Control(dialog, CDlgMatchStart::IdNoOriginalsIcon)->isVisible(), c.warning);
        EXPECT_EQ(list->currentIndex(), c.selected);
        EXPECT_EQ(Button(dialog, CDlgMatchStart::IdRun)->isEnabled(), c.runEnabled);
        EXPECT_TRUE(Button(dialog, CDlgMatchStart::IdEdit)->isEnabled());
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(DlgMatchStartTest, TheWarningAndTheTemplateImagesShow) {
    CDlgMatchStart dialog(m_engine, false, false);
    Open(dialog);
    EXPECT_EQ(Control(dialog, CDlgMatchStart::IdNoOriginalsText)->text(),
              u"No original images (source images) selected. You can only run selections that do not "
              u"require a set of original images."_qs);
    EXPECT_FALSE(Control(dialog, CDlgMatchStart::IdNoOriginalsIcon)->pixmap().isNull());
    QComboBox* list = List(dialog);
    // The current settings are not offered here, so entry 0 is the fixed new selection and entry 1
    // is the first template, B.
    const QImage fixed = list->itemIcon(0).pixmap(16, 16).toImage();
    const QImage plain = list->itemIcon(1).pixmap(16, 16).toImage();
    EXPECT_FALSE(fixed.isNull());
    EXPECT_FALSE(plain.isNull());
    EXPECT_NE(fixed, plain);
    // The window shows the warning text: its pixels differ from a dialog without it.
    CDlgMatchStart without(m_engine, true, false);
    Open(without);
    EXPECT_NE(dialog.grab().toImage(), without.grab().toImage());
}

TEST_F(DlgMatchStartTest, RunIsEnabledForEveryEntryButTheNewInteractiveSelection) {
    for (const bool offerCurrent : {false, true}) {
        CDlgMatchStart dialog(m_engine, true, offerCurrent);
        Open(dialog);
        QComboBox* list = List(dialog);
        QPushButton* run = Button(dialog, CDlgMatchStart::IdRun);
        // The offered current settings take index 0 and push the new interactive selection to
        // index 1.
        const int newSelection = offerCurrent ? 1 : 0;
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentIndex(i);
            EXPECT_EQ(run->isEnabled(), i != newSelection) << offerCurrent << " " << i;
        }
    }
}

TEST_F(DlgMatchStartTest, TheButtonsGiveActionTemplateAndSource) {
    // Read from the rows: action 1 is Run and 2 is Edit; source 0 is a new selection, 1 the
    // current settings and 2 a template.
    const struct {
        bool offerCurrent;
        QString entry;
        int32_t button;
        int32_t action;
        int32_t source;
        bool template_;
    } cases[] = {
        {false, u"B"_qs, CDlgMatchStart::IdEdit, 2, 2, true},
        {false, u"a"_qs, CDlgMatchStart::IdRun, 1, 2, true},
        {false, u"New interactive selection..."_qs, CDlgMatchStart::IdEdit, 2, 0, false},
        {true, u"Use current settings"_qs, CDlgMatchStart::IdRun, 1, 1, false},
        {true, u"Use current settings"_qs, CDlgMatchStart::IdEdit, 2, 1, false},
        {true, u"New interactive selection..."_qs, CDlgMatchStart::IdEdit, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        CDlgMatchStart dialog(m_engine, true, c.offerCurrent);
        Open(dialog);
        // findText() gives -1 for a missing entry, which would clear the selection, so the texts
        // must match the list exactly.
        List(dialog)->setCurrentIndex(List(dialog)->findText(c.entry));
        QTest::mouseClick(Button(dialog, c.button), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.m_nAction, c.action);
        EXPECT_EQ(dialog.m_nSource, c.source);
        // The template id must be 0 for the two fixed entries; the only template rows are B and a.
        EXPECT_EQ(dialog.m_nTemplateId, c.template_ ? (c.entry == u"B"_qs ? m_b : m_a) : 0u);
    }
}

TEST_F(DlgMatchStartTest, TheLastUsedTemplateIsKeptOnlyWithoutTheCurrentSettings) {
    {
        // The block ends this dialog before the setting is read and the next dialog is made, so B
        // can reach the second one only through Settings().
        CDlgMatchStart dialog(m_engine, true, false);
        Open(dialog);
        List(dialog)->setCurrentIndex(List(dialog)->findText(u"B"_qs));
        QTest::mouseClick(Button(dialog, CDlgMatchStart::IdRun), Qt::LeftButton);
    }
    EXPECT_EQ(Settings().Data.LastSelectionTemplate, int32_t(m_b));
    {
        CDlgMatchStart dialog(m_engine, true, false);
        Open(dialog);
        EXPECT_EQ(List(dialog)->currentText(), u"B"_qs);
        EXPECT_TRUE(Button(dialog, CDlgMatchStart::IdRun)->isEnabled());
    }
    {
        // Offered, the current settings come first and the choice is not stored.
        CDlgMatchStart dialog(m_engine, true, true);
        Open(dialog);
        EXPECT_EQ(List(dialog)->currentIndex(), 0);
        List(dialog)->setCurrentIndex(List(dialog)->findText(u"a"_qs));
        QTest::mouseClick(Button(dialog, CDlgMatchStart::IdRun), Qt::LeftButton);
        EXPECT_EQ(dialog.m_nTemplateId, m_a);
    }
    // The run of a in the block above gave m_a to the caller, yet the stored value must still be
    // B.
    EXPECT_EQ(Settings().Data.LastSelectionTemplate, int32_t(m_b));
    // A template that is gone leaves entry 0 selected.
    ASSERT_EQ(m_engine.RemoveSelectionTemplate(m_b), TQErr::Ok);
    CDlgMatchStart dialog(m_engine, true, false);
    Open(dialog);
    EXPECT_EQ(List(dialog)->currentIndex(), 0);
}

TEST_F(DlgMatchStartTest, AnUnreadableListOrTemplateIsReportedAndCancels) {
    // The first round makes the list itself fail, the second only the reading of B. The user must
    // see the same single message in both.
    for (const bool wholeList : {true, false}) {
        SCOPED_TRACE(wholeList);
        // The boxes are counted from zero in each round, as the check expects exactly one.
        m_boxes.clear();
        auto access = Access();
        if (wholeList)
            access->m_listFailures = 0;
        else
            access->m_unreadable = {m_b};
        CDlgMatchStart dialog(std::move(access), true, false);
        // Nothing is clicked here: exec() returns only because the dialog ends itself after the
        // failure. A dialog that stayed open would block the test.
        EXPECT_EQ(dialog.exec(), IDCANCEL);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(CFailingTemplateAccess::Failure));
        EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(m_boxes[0].help, 19u);
        EXPECT_TRUE(EngineLog().contains(u"DlgMatchStart"_qs));
    }
}

} // namespace
