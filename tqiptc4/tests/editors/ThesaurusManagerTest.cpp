// The thesaurus dialog over a field's preset entries and synonyms, its reorderable list
// and its options dialog.
#include "SynonymMapFixtures.h"

#include "KSWindowMessageEvent.h"
#include "TQMessageBox.h"
#include "editors/common/EditorBeep.h"
#include "editors/common/EditorHelp.h"
#include "editors/iptc/DlgIPTCTextPreset.h"
#include "editors/iptc/DlgThesaurusManager.h"
#include "editors/iptc/PPIPTCBase.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using tqeditors::CDlgIPTCTextPreset;
using tqeditors::CDlgThesaurusManager;
using namespace synonymfixtures;

namespace {

// A window that keeps the topic of every help request sent to it.
class CHelpOwner : public QWidget {
public:
    std::vector<intptr_t> topics;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            auto* message = static_cast<KSWindowMessageEvent*>(event);
            if (message->Message() == tqeditors::CEditorHelp::Message())
                topics.push_back(message->LParam());
            return true;
        }
        return QWidget::event(event);
    }
};

class ThesaurusManagerTest : public testing::Test {
protected:
    void SetUp() override {
        m_oldSound = tqeditors::CEditorBeep::SetSound([this] { ++m_beeps; });
        m_oldBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            m_boxes.emplace_back(text, style);
            return IDOK;
        });
    }
    void TearDown() override {
        tqeditors::CEditorBeep::SetSound(m_oldSound);
        TQMessageBox::SetHandler(m_oldBox);
    }

    // The dialog over the entries, opened (not modal).
    std::unique_ptr<CDlgIPTCTextPreset> Open(const QStringList& entries, const QString& text = QString(),
                                             CIPTC::SynonymMap* synonyms = nullptr, QWidget* parent = nullptr) {
        auto dialog = std::make_unique<CDlgIPTCTextPreset>(Values(entries), text, false, synonyms, parent);
        dialog->show();
        return dialog;
    }
    static QStringList Shown(CDlgIPTCTextPreset& dialog) {
        QStringList texts;
        for (int row = 0; row < dialog.List()->count(); ++row)
            texts.append(dialog.List()->item(row)->text());
        return texts;
    }
    static int SelectedRow(CDlgIPTCTextPreset& dialog) {
        const QListWidgetItem* item = dialog.List()->currentItem();
        return item && item->isSelected() ? dialog.List()->currentRow() : -1;
    }
    static bool Enabled(CDlgIPTCTextPreset& dialog, uint32_t id) { return dialog.Button(id)->isEnabled(); }
    // Reorder and Actions with the options chosen in its dialog.
    static void Reorder(CDlgIPTCTextPreset& dialog, int action, int treatment) {
        QTimer::singleShot(0, [action, treatment] {
            auto* options = dynamic_cast<CDlgThesaurusManager*>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            options->ActionButton(action)->setChecked(true);
            options->CaseButton(treatment)->setChecked(true);
            options->accept();
        });
        dialog.OnCommand(CDlgIPTCTextPreset::IdReorder);
    }

    int m_beeps = 0;
    std::vector<std::pair<QString, uint32_t>> m_boxes;
    tqeditors::CEditorBeep::Sound m_oldSound;
    TQMessageBox::Handler m_oldBox;
};

} // namespace

// Opening selects the last entry equal to the current text, or the first one; the edit
// shows the current text, or the selected entry when there is none; OK returns it.
TEST_F(ThesaurusManagerTest, OpeningPicksTheCurrentTextOrTheFirstEntry) {
    const QStringList entries = {u"Green"_qs, u"Red"_qs, u"Green"_qs};
    struct SCase {
        QString text;
        int row;
        QString edit;
    };
    for (const SCase& c : std::vector<SCase>{{QString(), 0, u"Green"_qs}, {u"Green"_qs, 2, u"Green"_qs},
                                             {u"green"_qs, 0, u"green"_qs}, {u"Blue"_qs, 0, u"Blue"_qs}}) {
        SCOPED_TRACE(c.text.toStdString());
        auto dialog = Open(entries, c.text);
        EXPECT_EQ(SelectedRow(*dialog), c.row);
        EXPECT_EQ(dialog->Edit()->text(), c.edit);
        EXPECT_FALSE(dialog->Button(CDlgIPTCTextPreset::IdEditSynonyms)->isEnabled());
        QTest::mouseClick(dialog->Button(CDlgIPTCTextPreset::IdOK), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetText(), entries[c.row]);
        EXPECT_FALSE(dialog->IsListChanged());
        EXPECT_FALSE(dialog->IsPickedByDoubleClick());
    }
}

// Adding a text listed in other letter case selects the listed entry and beeps, and Add is
// disabled while the edit holds it; a new text is appended and becomes a term.
TEST_F(ThesaurusManagerTest, AddSelectsAnEntryListedInOtherCase) {
    CIPTC::SynonymMap synonyms = Map({{u"Tree"_qs, {u"Oak"_qs}}});
    auto dialog = Open({u"Tree"_qs, u"Bush"_qs}, u"Bush"_qs, &synonyms);
    EXPECT_EQ(SelectedRow(*dialog), 1);
    dialog->Edit()->setText(u"tree"_qs);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    dialog->OnCommand(CDlgIPTCTextPreset::IdAdd);
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(SelectedRow(*dialog), 0);
    EXPECT_EQ(dialog->Edit()->text(), u"Tree"_qs);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    EXPECT_EQ(Shown(*dialog), (QStringList{u"Tree"_qs, u"Bush"_qs}));
    QTest::keyClicks(dialog->Edit(), u"s"_qs);
    EXPECT_TRUE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    QTest::mouseClick(dialog->Button(CDlgIPTCTextPreset::IdAdd), Qt::LeftButton);
    EXPECT_EQ(Shown(*dialog), (QStringList{u"Tree"_qs, u"Bush"_qs, u"Trees"_qs}));
    EXPECT_EQ(SelectedRow(*dialog), 2);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    EXPECT_TRUE(dialog->IsListChanged());
    dialog->Edit()->clear();
    dialog->List()->setCurrentRow(-1);
    dialog->OnCommand(CDlgIPTCTextPreset::IdAdd);
    EXPECT_EQ(m_beeps, 2);
    // Nothing picked and no text: OK waits for one.
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdOK));
    dialog->List()->setCurrentRow(0);
    QTest::mouseClick(dialog->Button(CDlgIPTCTextPreset::IdOK), Qt::LeftButton);
    EXPECT_EQ(Listed(synonyms), (Synonyms{{u"Tree"_qs, {u"Oak"_qs}}, {u"Trees"_qs, {}}}));
    EXPECT_EQ(TextsOf(dialog->GetEntries()), (QStringList{u"Tree"_qs, u"Bush"_qs, u"Trees"_qs}));
}

// Add stays disabled for a text while any entry still matches it, after deletes and
// renames of others that matched it too, and after a clean-up.
TEST_F(ThesaurusManagerTest, AddStateFollowsDeletesRenamesAndCleanUps) {
    auto dialog = Open({u"Tree"_qs, u"tree"_qs, u"TREE"_qs, u"Bush"_qs});
    dialog->List()->setCurrentRow(1);
    dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
    dialog->Edit()->setText(u"tReE"_qs);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    dialog->List()->setCurrentRow(1);
    dialog->Edit()->setText(u"Elm"_qs);
    dialog->OnCommand(CDlgIPTCTextPreset::IdUpdate);
    EXPECT_EQ(Shown(*dialog), (QStringList{u"Tree"_qs, u"Elm"_qs, u"Bush"_qs}));
    dialog->Edit()->setText(u"tReE"_qs);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    dialog->List()->setCurrentRow(0);
    dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
    dialog->Edit()->setText(u"tReE"_qs);
    EXPECT_TRUE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    dialog->Edit()->setText(u"elm"_qs);
    Reorder(*dialog, CDlgThesaurusManager::ActionCleanUp, CDlgThesaurusManager::CaseInsensitive);
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
    dialog->Edit()->setText(u"Oak"_qs);
    EXPECT_TRUE(Enabled(*dialog, CDlgIPTCTextPreset::IdAdd));
}

// Renaming keeps the synonyms under the new name, and renaming onto an existing term
// merges both terms' synonyms; the caller's map changes only with OK, and a Delete that is
// cancelled loses nothing.
TEST_F(ThesaurusManagerTest, SynonymsFollowRenamesAndReachTheCallerOnlyWithOK) {
    const Synonyms start = {{u"A"_qs, {u"x"_qs, u"y"_qs}}, {u"B"_qs, {u"y"_qs, u"z"_qs}}, {u"C"_qs, {u"w"_qs}}};
    struct SCase {
        const char* name;
        int row;
        QString text; // empty: delete
        bool ok;
        Synonyms expected;
    };
    const std::vector<SCase> cases = {
        {"rename", 2, u"D"_qs, true, {{u"A"_qs, {u"x"_qs, u"y"_qs}}, {u"B"_qs, {u"y"_qs, u"z"_qs}}, {u"D"_qs, {u"w"_qs}}}},
        {"rename onto a term", 1, u"A"_qs, true, {{u"A"_qs, {u"x"_qs, u"y"_qs, u"z"_qs}}, {u"C"_qs, {u"w"_qs}}}},
        {"rename, cancelled", 2, u"D"_qs, false, start},
        {"delete", 0, QString(), true, {{u"B"_qs, {u"y"_qs, u"z"_qs}}, {u"C"_qs, {u"w"_qs}}}},
        {"delete, cancelled", 0, QString(), false, start},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CIPTC::SynonymMap synonyms = Map(start);
        auto dialog = Open({u"A"_qs, u"B"_qs, u"C"_qs}, QString(), &synonyms);
        EXPECT_TRUE(dialog->Button(CDlgIPTCTextPreset::IdEditSynonyms)->isEnabled());
        dialog->List()->setCurrentRow(c.row);
        if (c.text.isEmpty()) {
            dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
        } else {
            dialog->Edit()->setText(c.text);
            dialog->OnCommand(CDlgIPTCTextPreset::IdUpdate);
            EXPECT_EQ(dialog->List()->item(c.row)->text(), c.text);
        }
        EXPECT_EQ(Listed(synonyms), start);
        if (c.ok)
            dialog->accept();
        else
            dialog->reject();
        EXPECT_EQ(Listed(synonyms), c.expected);
    }
}

// Deleting selects the entry now at the same place, or the last one.
TEST_F(ThesaurusManagerTest, DeleteSelectsTheNextOrTheLastEntry) {
    auto dialog = Open({u"a"_qs, u"b"_qs, u"c"_qs});
    dialog->List()->setCurrentRow(1);
    dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
    EXPECT_EQ(Shown(*dialog), (QStringList{u"a"_qs, u"c"_qs}));
    EXPECT_EQ(SelectedRow(*dialog), 1);
    EXPECT_EQ(dialog->Edit()->text(), u"c"_qs);
    dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
    EXPECT_EQ(SelectedRow(*dialog), 0);
    dialog->OnCommand(CDlgIPTCTextPreset::IdDelete);
    EXPECT_TRUE(Shown(*dialog).isEmpty());
    EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdDelete));
    EXPECT_EQ(m_beeps, 0);
}

// The bulk actions over the list: sorting exactly or case-blind, cleaning up (the first of
// equal entries stays in its place, the count is reported) and capitalising; after each
// refill no entry is selected and Up and Down are disabled.
TEST_F(ThesaurusManagerTest, ReorderAndActionsRefillTheList) {
    struct SCase {
        const char* name;
        QStringList entries;
        int action;
        int treatment;
        QStringList expected;
        QString report;
    };
    const std::vector<SCase> cases = {
        {"sort exact", {u"b"_qs, u"B"_qs, u"a"_qs, u"A"_qs}, 0, 0, {u"A"_qs, u"B"_qs, u"a"_qs, u"b"_qs}, {}},
        {"sort case-blind", {u"b"_qs, u"B"_qs, u"a"_qs, u"A"_qs}, 0, 1, {u"a"_qs, u"A"_qs, u"b"_qs, u"B"_qs}, {}},
        {"clean up case-blind", {u"Blue"_qs, u"blue"_qs, u"Red"_qs}, 1, 1, {u"Blue"_qs, u"Red"_qs},
         u"The cleanup has removed 1 item(s)."_qs},
        {"clean up exact", {u"Blue"_qs, u"blue"_qs, u"Red"_qs, u"Blue"_qs}, 1, 0,
         {u"Blue"_qs, u"blue"_qs, u"Red"_qs}, u"The cleanup has removed 1 item(s)."_qs},
        {"capitalise", {u"ABC"_qs, u"abc"_qs, u"dEF x"_qs, u"Def x"_qs, u"q"_qs}, 2, 0,
         {u"Abc"_qs, u"Def x"_qs, u"Q"_qs}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        auto dialog = Open(c.entries);
        dialog->List()->setCurrentRow(1);
        EXPECT_TRUE(Enabled(*dialog, CDlgIPTCTextPreset::IdUp));
        Reorder(*dialog, c.action, c.treatment);
        EXPECT_EQ(Shown(*dialog), c.expected);
        EXPECT_EQ(SelectedRow(*dialog), -1);
        EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdUp));
        EXPECT_FALSE(Enabled(*dialog, CDlgIPTCTextPreset::IdDown));
        EXPECT_TRUE(dialog->IsListChanged());
        if (c.report.isEmpty()) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0].first, c.report);
            EXPECT_EQ(m_boxes[0].second, uint32_t(MB_OK | MB_ICONINFORMATION));
        }
    }
}

// Ctrl+Up and Ctrl+Down in the list do what Up and Down do; the arrows alone only move
// the selection.
TEST_F(ThesaurusManagerTest, ControlArrowsMoveTheEntryAsTheButtonsDo) {
    auto byKeys = Open({u"a"_qs, u"b"_qs, u"c"_qs}, u"c"_qs);
    auto byButtons = Open({u"a"_qs, u"b"_qs, u"c"_qs}, u"c"_qs);
    QTest::keyClick(byKeys->List(), Qt::Key_Up, Qt::ControlModifier);
    QTest::mouseClick(byButtons->Button(CDlgIPTCTextPreset::IdUp), Qt::LeftButton);
    for (CDlgIPTCTextPreset* dialog : {byKeys.get(), byButtons.get()}) {
        EXPECT_EQ(Shown(*dialog), (QStringList{u"a"_qs, u"c"_qs, u"b"_qs}));
        EXPECT_EQ(SelectedRow(*dialog), 1);
        EXPECT_TRUE(dialog->IsListChanged());
    }
    QTest::keyClick(byKeys->List(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Shown(*byKeys), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    EXPECT_EQ(SelectedRow(*byKeys), 2);
    EXPECT_FALSE(Enabled(*byKeys, CDlgIPTCTextPreset::IdDown));

    auto plain = Open({u"a"_qs, u"b"_qs, u"c"_qs}, u"c"_qs);
    plain->List()->setFocus();
    QTest::keyClick(plain->List(), Qt::Key_Up);
    EXPECT_EQ(Shown(*plain), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    EXPECT_EQ(SelectedRow(*plain), 1);
    EXPECT_EQ(plain->Edit()->text(), u"b"_qs);
    EXPECT_FALSE(plain->IsListChanged());
}

// A double-click picks the entry and closes the dialog.
TEST_F(ThesaurusManagerTest, DoubleClickPicksTheEntry) {
    auto dialog = Open({u"a"_qs, u"b"_qs});
    QListWidget* list = dialog->List();
    const QRect rect = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->IsPickedByDoubleClick());
    EXPECT_EQ(dialog->GetText(), u"b"_qs);
}

// Help goes to the page that opened the dialog, which asks the editor's owner.
TEST_F(ThesaurusManagerTest, HelpReachesTheOwnerThroughThePage) {
    CHelpOwner owner;
    tqeditors::CPPIPTCBase page(129, u"Description"_qs);
    page.SetHelpTarget(&owner);
    auto dialog = Open({u"a"_qs}, QString(), nullptr, &page);
    QTest::mouseClick(dialog->Button(CDlgIPTCTextPreset::IdHelp), Qt::LeftButton);
    EXPECT_EQ(owner.topics, std::vector<intptr_t>{166008});
}

// The options open on sorting, case-sensitive; the user's choices come back as numbers.
TEST(ThesaurusOptionsTest, OpensOnSortAndGivesTheChoices) {
    CDlgThesaurusManager options;
    EXPECT_EQ(options.m_nAction, 0);
    EXPECT_EQ(options.m_nCase, 0);
    options.show();
    EXPECT_TRUE(options.ActionButton(0)->isChecked());
    EXPECT_EQ(options.ActionButton(0)->text(), u"&Restore alphabetical sort order"_qs);
    EXPECT_TRUE(options.CaseButton(0)->isChecked());
    EXPECT_EQ(options.CaseButton(0)->text(), u"Case-&sensitive ( A < a )"_qs);
    QTest::mouseClick(options.ActionButton(2), Qt::LeftButton);
    QTest::mouseClick(options.CaseButton(1), Qt::LeftButton);
    EXPECT_EQ(options.m_nAction, 0);
    options.accept();
    EXPECT_EQ(options.m_nAction, 2);
    EXPECT_EQ(options.m_nCase, 1);
    EXPECT_EQ(options.result(), QDialog::Accepted);
}
