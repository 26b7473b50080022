// The keyword list and the entry combo of the Image Information page: Delete with and
// without a selection, Enter and Ctrl+Enter with and without text, the arrows while the
// list is closed, and completion from the items as the user types.
#include "editors/iptc/IPTCCombo.h"
#include "editors/iptc/IPTCComboEdit.h"
#include "editors/iptc/KWListBox.h"

#include "DialogLayout.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <memory>

using tqeditors::CIPTCCombo;
using tqeditors::CKWListBox;
using tqeditors::SKeywordNotify;

namespace {

// Holds copies of one notification's fields, so a test can check them after the handler has
// returned.
struct SSent {
    uint32_t message;
    int id;
    uint16_t action;
    QString text;
};

// The dialog is declared first and so destroyed last: the button, combo and list are members and
// also its children, and each must detach itself before the dialog would delete its remaining
// children.
struct KeywordControlsTest : ::testing::Test {
    void SetUp() override {
        // Both controls report into the same log, so a test that sends more than once clears it
        // between rounds.
        const auto record = [this](uint32_t message, const SKeywordNotify& notify) {
            sent.push_back({message, notify.id, notify.action, notify.text});
            return 0;
        };
        list.SetNotifyHandler(record);
        // The list's notifications are expected to carry this dataset number as their id, not the
        // control id 1006; the combo's carry its control id 1052.
        list.SetDataset(25);
        combo.SetNotifyHandler(record);
        DialogLayout::PlaceControl(&dialog, &combo, 1052, QRect(4, 4, 100, 12));
        DialogLayout::PlaceControl(&dialog, &list, 1006, QRect(4, 20, 100, 60));
        // With a default button that accepts the dialog, an Enter key that got past the combo
        // would close it, which the Enter tests would notice.
        ok.setDefault(true);
        QObject::connect(&ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
    }
    void TypeInCombo(const QString& keys) {
        combo.Edit()->setFocus();
        QTest::keyClicks(combo.Edit(), keys);
    }

    QDialog dialog;
    QPushButton ok{u"OK"_qs, &dialog};
    CIPTCCombo combo{&dialog};
    CKWListBox list{&dialog};
    std::vector<SSent> sent;
};

TEST_F(KeywordControlsTest, DeleteRemovesTheSelectedItemSelectsItsPlaceAndNotifies) {
    struct SCase {
        QStringList items;
        int selected;
        QStringList left;
        int selectedAfter;
    };
    // Taking index 1 of three leaves "Sun" at index 1, so 1 stays selected; taking the last, index
    // 2, falls back to 1; taking the only item leaves -1.
    const SCase cases[] = {
        {{u"Sea"_qs}, 0, {}, -1},
        {{u"Beach"_qs, u"Sea"_qs, u"Sun"_qs}, 1, {u"Beach"_qs, u"Sun"_qs}, 1},
        {{u"Beach"_qs, u"Sea"_qs, u"Sun"_qs}, 2, {u"Beach"_qs, u"Sea"_qs}, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.selected);
        list.clear();
        sent.clear();
        for (const QString& item : c.items)
            list.AddText(item);
        // Read before the key press, because the item is gone afterwards and the notification must
        // still carry its text.
        const QString removed = list.item(c.selected)->text();
        list.Select(c.selected);
        QTest::keyClick(&list, Qt::Key_Delete);
        QStringList left;
        for (int i = 0; i < list.count(); ++i)
            left.append(list.item(i)->text());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(list.Selected(), c.selectedAfter);
        // An assertion rather than an expectation, since the next lines read the first entry and
        // would run past an empty log.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message, tqeditors::WM_KEYWORD_REMOVED);
        EXPECT_EQ(sent[0].id, 25);
        EXPECT_EQ(sent[0].action, SKeywordNotify::ActionDone);
        EXPECT_EQ(sent[0].text, removed);
    }
}

TEST_F(KeywordControlsTest, DeleteWithoutSelectionSendsNothing) {
    list.AddText(u"Sea"_qs);
    list.AddText(u"Sky"_qs);
    list.Select(-1);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(sent.empty());
}

// Added texts take their place whatever the case; the exact search ignores case.
TEST_F(KeywordControlsTest, AddedTextsGoInLetterOrderAndAreFoundWhateverTheCase) {
    // The mixed case matters: ordering by character code would put "Beach" and "Sea" before
    // "apple".
    for (const QString& text : {u"sun"_qs, u"Beach"_qs, u"apple"_qs, u"Sea"_qs})
        list.AddText(text);
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    EXPECT_EQ(texts, (QStringList{u"apple"_qs, u"Beach"_qs, u"Sea"_qs, u"sun"_qs}));
    EXPECT_EQ(list.FindExact(u"SEA"_qs), 2);
    // A mere beginning of "Sea" is no match; the whole text has to agree.
    EXPECT_EQ(list.FindExact(u"Se"_qs), -1);
    // takeItem hands the item over to the caller, so the pointer deletes it; index 2 is "Sea".
    const std::unique_ptr<QListWidgetItem> removed(list.takeItem(2));
    EXPECT_FALSE(list.Contains(u"sea"_qs));
    // The text changes on the item itself, not through AddText, and the search must still find the
    // new text and drop the old one.
    list.item(0)->setText(u"Pear"_qs);
    EXPECT_TRUE(list.Contains(u"pear"_qs));
    EXPECT_FALSE(list.Contains(u"apple"_qs));
}

TEST_F(KeywordControlsTest, EnterInAnEmptyComboSendsNothingAndKeepsTheDialogOpen) {
    combo.Edit()->setFocus();
    QTest::keyClick(combo.Edit(), Qt::Key_Return);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(dialog.isVisible());
    // The result of a dialog that was never closed is 0, the same as after a rejection, so the
    // visibility check above is needed as well.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(KeywordControlsTest, EnterAndCtrlEnterSendTheTextAndNeverReachTheDialog) {
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                  Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        sent.clear();
        combo.setEditText(u"sky; sea"_qs);
        combo.Edit()->setFocus();
        QTest::keyClick(combo.Edit(), Qt::Key_Return, modifiers);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].message, tqeditors::WM_KEYWORD_ENTERED);
        EXPECT_EQ(sent[0].id, 1052);
        // The text arrives whole; the combo does not split it at the semicolon.
        EXPECT_EQ(sent[0].text, u"sky; sea"_qs);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(combo.currentText(), u"sky; sea"_qs);
    }
}

TEST_F(KeywordControlsTest, ArrowsDoNotStepThroughTheItemsWhileTheListIsClosed) {
    combo.addItems({u"Beach"_qs, u"Sea"_qs, u"Sun"_qs});
    // Starting in the middle leaves room both ways: a step down would give 2, a step up 0.
    combo.setCurrentIndex(1);
    combo.Edit()->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        QTest::keyClick(combo.Edit(), key);
        EXPECT_EQ(combo.currentIndex(), 1);
    }
}

// The prefix test counts letter case: "bea" is not how "Beach" begins.
TEST_F(KeywordControlsTest, TypingCompletesToTheFirstItemBeginningWithTheText) {
    combo.addItems({u"Beach"_qs, u"beach ball"_qs});
    // Qt makes the first item current when an empty combo is filled, so the index and the text are
    // reset before typing.
    combo.setCurrentIndex(-1);
    combo.setEditText(QString());
    TypeInCombo(u"bea"_qs);
    EXPECT_EQ(combo.Edit()->text(), u"beach ball"_qs);
    // The three typed letters stay unselected and the added rest is selected, so the next key
    // typed replaces it.
    EXPECT_EQ(combo.Edit()->selectedText(), u"ch ball"_qs);
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.hidePopup();
}

TEST_F(KeywordControlsTest, DotAndBackspaceNeverComplete) {
    struct SCase {
        QString item;
        QString typed;
        Qt::Key last;
        QString expected;
    };
    // "x" completes to "x.y", and the period replaces the selected ".y", giving "x." without a new
    // completion. "se" completes to "sea"; Backspace must leave "s", although "sea" begins with
    // it.
    const SCase cases[] = {
        {u"x.y"_qs, u"x"_qs, Qt::Key_Period, u"x."_qs},
        {u"sea"_qs, u"se"_qs, Qt::Key_Backspace, u"s"_qs},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        combo.clear();
        combo.addItem(c.item);
        combo.setCurrentIndex(-1);
        combo.setEditText(QString());
        TypeInCombo(c.typed);
        // Shows that completion did work for the typed text, so the later check really tests the
        // last key.
        EXPECT_EQ(combo.Edit()->text(), c.item);
        // Widens the selection by one typed letter: for "se" it starts at 1 and Qt cuts its length
        // at the end of the text, so "ea" is deleted.
        if (c.last == Qt::Key_Backspace)
            combo.Edit()->setSelection(int(c.typed.size()) - 1, int(c.item.size()));
        QTest::keyClick(combo.Edit(), c.last, Qt::NoModifier);
        EXPECT_EQ(combo.Edit()->text(), c.expected);
        combo.hidePopup();
    }
}

} // namespace

namespace {

// Many items, half of them removed one by one and some added again: the index answers as
// a walk over the items would.
TEST_F(KeywordControlsTest, ExactSearchFollowsManyInsertsAndRemovals) {
    for (int i = 0; i < 600; ++i)
        combo.addItem(QStringLiteral("Entry %1").arg(i));
    EXPECT_TRUE(combo.Contains(u"entry 599"_qs));
    // Removes the 300 even entries, looking up each index afresh because earlier removals shift
    // the positions.
    for (int i = 598; i >= 0; i -= 2)
        combo.removeItem(combo.findText(QStringLiteral("Entry %1").arg(i)));
    // Brings back the 100 multiples of 6 in capitals, so "entry 6" must be found again while
    // "entry 2" must not.
    for (int i = 0; i < 600; i += 6)
        combo.addItem(QStringLiteral("ENTRY %1").arg(i));
    for (int i = 0; i < 600; ++i) {
        const QString text = QStringLiteral("entry %1").arg(i);
        // findText with MatchFixedString ignores case and serves as the reference answer for every
        // number.
        EXPECT_EQ(combo.Contains(text), combo.findText(text, Qt::MatchFixedString) >= 0) << i;
    }
    const QString renamed = combo.itemText(1);
    combo.setItemText(1, u"Renamed"_qs);
    EXPECT_TRUE(combo.Contains(u"renamed"_qs));
    EXPECT_FALSE(combo.Contains(renamed));
    combo.clear();
    // Entry 599 is odd and was never removed above, so only the clearing can make it disappear.
    EXPECT_FALSE(combo.Contains(u"entry 599"_qs));
}

} // namespace
