// The keyword tool's dialog: typing keywords in, removing them, and ticking them in the
// keyword thesaurus with their synonyms.
#include "SynonymMapFixtures.h"
#include "TQIPTCFixtures.h"

#include "editors/iptc/DlgAssign.h"
#include "editors/iptc/DlgToolDelKeywords.h"
#include "editors/iptc/PSIPTC.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace synonymfixtures;
using tqeditors::CDlgAssign;
using tqeditors::CDlgToolDelKeywords;

namespace {

constexpr uint32_t Keywords = 25;

class KeywordToolDialogTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder.Init(m_record);
        ASSERT_TRUE(m_record.SetUserList(Keywords, Values({u"Tree"_qs, u"Kite"_qs, u"Apple"_qs})));
        ASSERT_TRUE(m_record.SetSynonymList(Keywords, Map({{u"Kite"_qs, {u"S1"_qs, u"S2"_qs}}})));
        m_sheet = std::make_unique<tqeditors::CPSIPTC>(&m_record, nullptr, std::vector<uint32_t>{}, 0, 103, nullptr);
        Reopen();
    }
    void Reopen() {
        m_dialog = std::make_unique<CDlgToolDelKeywords>(m_sheet.get(), 0, std::vector<uint32_t>{1, 2}, nullptr);
        m_dialog->show();
    }

    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < m_dialog->List()->count(); ++row)
            lines.append(m_dialog->List()->item(row)->text());
        return lines;
    }
    int SelectedRow() const {
        const QList<QListWidgetItem*> selected = m_dialog->List()->selectedItems();
        return selected.isEmpty() ? -1 : m_dialog->List()->row(selected.front());
    }
    bool Enabled(uint32_t id) const { return m_dialog->Button(id)->isEnabled(); }
    void Add(const QString& text) {
        QTest::keyClicks(m_dialog->Edit(), text);
        QTest::mouseClick(m_dialog->Button(CDlgToolDelKeywords::IdAdd), Qt::LeftButton);
    }
    // The chooser from the drop button, answered by script inside its loop.
    void Choose(const std::function<void(CDlgAssign&)>& script) {
        QTimer::singleShot(0, [script] {
            auto* chooser = dynamic_cast<CDlgAssign*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            script(*chooser);
        });
        QTest::mouseClick(m_dialog->Button(CDlgToolDelKeywords::IdDrop), Qt::LeftButton);
    }
    static void Tick(CDlgAssign& chooser, const QString& text, bool checked) {
        const QList<QListWidgetItem*> found = chooser.List()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.front()->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }

    iptcfixtures::CIPTCFolder m_folder;
    CIPTC m_record;
    std::unique_ptr<tqeditors::CPSIPTC> m_sheet;
    std::unique_ptr<CDlgToolDelKeywords> m_dialog;
};

} // namespace

// OK waits for a keyword, Add for a text, Remove for a selected line; the images button
// is not offered.
TEST_F(KeywordToolDialogTest, TheButtonsFollowTheList) {
    EXPECT_FALSE(Enabled(CDlgToolDelKeywords::IdOK));
    EXPECT_FALSE(Enabled(CDlgToolDelKeywords::IdAdd));
    EXPECT_FALSE(Enabled(CDlgToolDelKeywords::IdRemove));
    EXPECT_FALSE(m_dialog->Button(CDlgToolDelKeywords::IdFromImages)->isVisible());
    EXPECT_FALSE(Enabled(CDlgToolDelKeywords::IdFromImages));
    QTest::keyClicks(m_dialog->Edit(), u"Sea"_qs);
    EXPECT_TRUE(Enabled(CDlgToolDelKeywords::IdAdd));
    QTest::mouseClick(m_dialog->Button(CDlgToolDelKeywords::IdAdd), Qt::LeftButton);
    EXPECT_TRUE(m_dialog->Edit()->text().isEmpty());
    EXPECT_TRUE(Enabled(CDlgToolDelKeywords::IdOK));
    EXPECT_TRUE(Enabled(CDlgToolDelKeywords::IdRemove));
    EXPECT_FALSE(Enabled(CDlgToolDelKeywords::IdAdd));
}

// Add sorts a new keyword in and selects it; a listed one is only selected; OK returns
// the lines in order with the case option.
TEST_F(KeywordToolDialogTest, AddSortsInOrSelects) {
    for (const QString& text : {u"Sea"_qs, u"beach"_qs, u"Tree"_qs})
        Add(text);
    EXPECT_EQ(Lines(), (QStringList{u"beach"_qs, u"Sea"_qs, u"Tree"_qs}));
    Add(u"Sea"_qs);
    EXPECT_EQ(Lines(), (QStringList{u"beach"_qs, u"Sea"_qs, u"Tree"_qs}));
    EXPECT_EQ(SelectedRow(), 1);
    m_dialog->IgnoreCaseBox()->setChecked(true);
    QTest::mouseClick(m_dialog->Button(CDlgToolDelKeywords::IdOK), Qt::LeftButton);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(TextsOf(QList<CTQProperty>(m_dialog->Keywords().begin(), m_dialog->Keywords().end())),
              (QStringList{u"beach"_qs, u"Sea"_qs, u"Tree"_qs}));
    EXPECT_EQ(m_dialog->m_nIgnoreCase, 1);
}

// Remove selects the line now at the same place, the new last line after the last one,
// and nothing once the list is empty.
TEST_F(KeywordToolDialogTest, RemoveSelectsTheNextLine) {
    struct SCase {
        QStringList lines;
        int removed;
        QStringList left;
        int selected;
    };
    for (const SCase& c : std::vector<SCase>{{{u"A"_qs, u"B"_qs, u"C"_qs}, 0, {u"B"_qs, u"C"_qs}, 0},
                                             {{u"A"_qs, u"B"_qs, u"C"_qs}, 2, {u"A"_qs, u"B"_qs}, 1},
                                             {{u"A"_qs}, 0, {}, -1}}) {
        SCOPED_TRACE(c.removed);
        Reopen();
        for (const QString& text : c.lines)
            Add(text);
        m_dialog->List()->clearSelection();
        m_dialog->List()->item(c.removed)->setSelected(true);
        QTest::mouseClick(m_dialog->Button(CDlgToolDelKeywords::IdRemove), Qt::LeftButton);
        EXPECT_EQ(Lines(), c.left);
        EXPECT_EQ(SelectedRow(), c.selected);
        EXPECT_EQ(Enabled(CDlgToolDelKeywords::IdOK), !c.left.isEmpty());
    }
}

// The chooser shows the thesaurus with the listed keywords ticked and the listed ones it
// lacks; a ticked keyword comes with its synonyms right after it, in reverse order.
TEST_F(KeywordToolDialogTest, ThePickBringsSynonymsAfterTheirKeyword) {
    Add(u"Own"_qs);
    Choose([](CDlgAssign& chooser) {
        std::vector<std::pair<QString, bool>> flags;
        for (const CDlgAssign::SEntry& entry : chooser.Entries())
            flags.emplace_back(entry.value.String(), entry.checked);
        EXPECT_EQ(flags, (std::vector<std::pair<QString, bool>>{
                             {u"Tree"_qs, false}, {u"Kite"_qs, false}, {u"Apple"_qs, false}, {u"Own"_qs, true}}));
        EXPECT_TRUE(chooser.SynonymsBox()->isVisible());
        chooser.SynonymsBox()->setChecked(true);
        Tick(chooser, u"Kite"_qs, true);
        Tick(chooser, u"Apple"_qs, true);
        chooser.OnCommand(CDlgAssign::IdOK);
    });
    EXPECT_EQ(Lines(), (QStringList{u"Apple"_qs, u"Kite"_qs, u"S2"_qs, u"S1"_qs, u"Own"_qs}));
}

// Without the synonyms box only the ticked keywords come; unticking a listed keyword
// removes its line, and Cancel leaves the list as it was.
TEST_F(KeywordToolDialogTest, UntickingRemovesTheLine) {
    Add(u"Kite"_qs);
    Add(u"Tree"_qs);
    Choose([](CDlgAssign& chooser) {
        chooser.SynonymsBox()->setChecked(false);
        Tick(chooser, u"Tree"_qs, false);
        chooser.OnCommand(CDlgAssign::IdOK);
    });
    EXPECT_EQ(Lines(), QStringList{u"Kite"_qs});
    Choose([](CDlgAssign& chooser) {
        Tick(chooser, u"Kite"_qs, false);
        chooser.reject();
    });
    EXPECT_EQ(Lines(), QStringList{u"Kite"_qs});
}
