/*
 * Works the file name page as a user does: choosing a type, typing a pattern, opening the help and
 * trying to leave for another page. The chosen type governs the rest: whether the pattern can be
 * edited, which help text belongs to it, whether the pattern is checked, and whether the originals
 * are needed. Warnings are gathered in m_boxes, which the tests clear before they count. A refused
 * leave keeps the page showing, while a passed one means the page has to be shown again before the
 * next step.
 */
#include "BasicPagesFixture.h"

#include "SelFileName.h"
#include "TQRegExp.h"
#include "builder/DlgHelp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

// The file name page in the master: the defaults, the help button by type and the text it
// opens, the checks of a typed pattern by type and interactive mode (refused once, refused
// every time, passed), where the focus goes, the invert box, what asks for the originals,
// and the bytes a fresh page stores.
class FileNamePageTest : public BasicPagesTest {
protected:
    using P = CPPSelFileName;

    // The page is made last, once the base fixture is known to be ready.
    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(FileName);
    }
    QComboBox& TypeList() { return Control<QComboBox>(Names(), P::TypeId); }
    QLineEdit& Pattern() { return Control<QLineEdit>(Names(), P::PatternId); }
    QPushButton& HelpButton() { return Control<QPushButton>(Names(), P::HelpId); }
    QCheckBox& Box(uint32_t id) { return Control<QCheckBox>(Names(), id); }
    // Opens the help with the button; the text id of the dialog it showed, 0 for none.
    uint32_t HelpShown() {
        uint32_t shown = 0;
        // Starts as the host so that the check below fails both when no help dialog was seen and
        // when the dialog had a parent.
        QWidget* parent = this->m_host.get();
        // The click does not return while the modal dialog runs, so this is queued beforehand and
        // is carried out by the dialog's own event loop. It reads the number and the parent, then
        // rejects the dialog to let the click return.
        QTimer::singleShot(0, [&] {
            if (auto* help = dynamic_cast<CDlgHelp*>(QApplication::activeModalWidget())) {
                shown = help->TextId();
                parent = help->parentWidget();
                help->reject();
            }
        });
        Click(HelpButton());
        EXPECT_EQ(parent, nullptr);
        return shown;
    }
    // Asks the expression class itself for its reason, so the expected warning follows the wording
    // of the pattern library.
    static QString ErrorOf(const QString& pattern) {
        CTQRegExp expression;
        QString error;
        EXPECT_EQ(expression.SetPattern(pattern, &error), CTQRegExp::Invalid);
        return error;
    }
};

TEST_F(FileNamePageTest, AFreshPageShowsTheSmartMatchWithAClosedEmptyPatternAndNoHelp) {
    EXPECT_EQ(Names().GetTitle(), u"File Name"_qs);
    EXPECT_EQ(TypeList().currentText(), u"Smart File Name"_qs);
    EXPECT_EQ(TypeList().itemText(1), u"Partitial File Name (Substring Scan)"_qs);
    EXPECT_TRUE(Pattern().text().isEmpty());
    EXPECT_FALSE(Pattern().isEnabled());
    EXPECT_TRUE(HelpButton().isHidden());
    EXPECT_FALSE(Box(P::InteractiveId).isChecked());
    EXPECT_FALSE(Box(P::InvertId).isChecked());
    Enable();
    // Enabling the page does not open the pattern field; under the smart match it stays closed
    // because of the type.
    EXPECT_FALSE(Pattern().isEnabled());
    EXPECT_EQ(StoredBytes(FileName).toHex(),
              (Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SFN") + Int(0) + Text("") + Int(0)).toHex());
}

TEST_F(FileNamePageTest, TheHelpButtonAndThePatternFollowTheChosenType) {
    Enable();
    struct Case {
        int type;
        uint32_t help;
    };
    // Types with and without help alternate, so the button has to appear and disappear again and
    // cannot pass by keeping its first state.
    for (const Case c : {Case{2, 14303}, Case{0, 0}, Case{3, 14302}, Case{1, 0}}) {
        SCOPED_TRACE(c.type);
        Choose(TypeList(), c.type);
        EXPECT_EQ(HelpButton().isHidden(), c.help == 0);
        EXPECT_EQ(Pattern().isEnabled(), c.type >= 2);
        EXPECT_EQ(Names().HelpTextId(), c.help);
        // Without a help text the button is hidden, so there is nothing to click.
        if (c.help != 0) {
            EXPECT_EQ(HelpShown(), c.help);
        }
        const SSelFileName stored = StoredRecord<SSelFileName>(FileName);
        EXPECT_EQ(stored.Mode, c.type);
        // Types 0 and 1 need the originals, 2 and 3 do not.
        EXPECT_EQ(stored.NeedsOriginals, c.type < 2);
    }
}

TEST_F(FileNamePageTest, TypedPatternsAreCheckedByTypeAndInteractiveMode) {
    Enable();
    struct Case {
        int type;
        QString pattern;
        bool interactive;
        // The leaves refused before one passes; -1: every one is refused.
        int refusals;
        uint32_t box;
    };
    const QString reason = ErrorOf(u"[a-"_qs);
    EXPECT_TRUE(reason.contains(u"missing terminating ]"_qs)) << reason.toStdString();
    // Under type 2 blanks are refused once and then let through, a broken pattern is refused every
    // time in either interactive mode, and an empty one passes in interactive mode. Types 1 and 3
    // take the same broken text without a warning, since it is not compiled for them.
    const Case cases[] = {
        {2, u"   "_qs, false, 1, 14003},  {3, u"   "_qs, false, 0, 0},     {2, u"[a-"_qs, false, -1, 14017},
        {2, u"[a-"_qs, true, -1, 14017},  {2, QString(), true, 0, 0},      {2, u"\\.png"_qs, false, 0, 0},
        {3, u"[a-"_qs, false, 0, 0},      {1, u"[a-"_qs, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " '" << c.pattern.toStdString() << "' " << c.interactive);
        m_boxes.clear();
        // Type 2 comes first because the pattern field is closed under type 1; the text is typed
        // and the type of the case is chosen afterwards.
        Choose(TypeList(), 2);
        Type(Pattern(), c.pattern);
        Choose(TypeList(), c.type);
        // A click toggles the box, so it is made just when the state left by the previous case
        // differs.
        if (Box(P::InteractiveId).isChecked() != c.interactive)
            Click(Box(P::InteractiveId));
        // One try more than the refusals, to see the leave that passes: 1 refusal gives 2 tries, 0
        // gives 1. For -1 three refusals in a row stand for all.
        const int tries = c.refusals < 0 ? 3 : c.refusals + 1;
        for (int i = 0; i < tries; ++i) {
            const bool refused = c.refusals < 0 || i < c.refusals;
            ASSERT_EQ(Leave(FileName, DateTime), !refused) << i;
            if (!refused)
                break;
            // One new warning for each refused leave, neither none nor two.
            ASSERT_EQ(m_boxes.size(), size_t(i + 1));
            EXPECT_EQ(m_boxes.back().helpId, c.box);
            EXPECT_EQ(m_boxes.back().style & MB_ICONWARNING, uint32_t(MB_ICONWARNING));
            EXPECT_TRUE(Names().Refused());
            EXPECT_EQ(Names().ErrorControl(), &Pattern());
            // After the warning the focus is back in the field to be corrected.
            EXPECT_EQ(m_host->focusWidget(), &Pattern());
            const QString text = c.box == 14003 ? u"The file name mask must not be empty!"_qs
                                                : u"This pattern is invald:\n\n'"_qs + reason + u"'\n\n"_qs;
            EXPECT_EQ(m_boxes.back().text, text);
        }
        if (c.refusals >= 0) {
            EXPECT_EQ(m_boxes.size(), size_t(c.refusals));
            EXPECT_FALSE(Names().Refused());
            // The passed leave went to the date page, so this one is brought back before its
            // record is read.
            Show(FileName);
            // What passed is stored as typed, blanks and all.
            const SSelFileName stored = StoredRecord<SSelFileName>(FileName);
            EXPECT_EQ(stored.Pattern, c.pattern);
            EXPECT_EQ(stored.Mode, c.type);
            EXPECT_EQ(stored.InterActive, c.interactive);
            // The store's own check passes as the leave did: no second warning.
            EXPECT_EQ(m_boxes.size(), size_t(c.refusals));
        } else {
            // A store while the page refuses writes a pattern that compiles.
            m_boxes.clear();
            const SSelFileName stored = StoredRecord<SSelFileName>(FileName);
            EXPECT_EQ(stored.Pattern, u"[a-z]*"_qs);
            // The store runs the check once more, which gives this one warning, and leaves the
            // page no longer refusing.
            EXPECT_EQ(m_boxes.size(), 1u);
            EXPECT_FALSE(Names().Refused());
        }
    }
}

TEST_F(FileNamePageTest, InvertIsStoredAsOneAndAnyStoredNonZeroTicksTheBox) {
    Enable();
    Click(Box(P::InvertId));
    EXPECT_EQ(StoredRecord<SSelFileName>(FileName).Negate, 1);
    // Any value but zero ticks the box, and the store brings it down to 1: 7 and -1 both come back
    // as 1, 0 stays 0.
    for (const int32_t stored : {7, -1, 0}) {
        SCOPED_TRACE(stored);
        SSelFileName record;
        record.Reset();
        record.Mode = 3;
        record.Pattern = u"+beach -night"_qs;
        record.Negate = stored;
        LoadRecord(FileName, record);
        EXPECT_EQ(Box(P::InvertId).isChecked(), stored != 0);
        EXPECT_EQ(Pattern().text(), u"+beach -night"_qs);
        EXPECT_FALSE(HelpButton().isHidden());
        EXPECT_EQ(StoredRecord<SSelFileName>(FileName).Negate, stored != 0 ? 1 : 0);
    }
}

TEST_F(FileNamePageTest, LongAndHostilePatternsAreCheckedWithoutHanging) {
    Enable();
    Choose(TypeList(), 2);
    struct Case {
        QString pattern;
        // Empty: the pattern compiles.
        const char16_t* reason;
    };
    // The first two patterns run into the library's limits on size and nesting, the last into its
    // rule on lookbehinds of open length. The nested repeat is costly to match but quick to
    // compile, and it is only compiled here, so it passes.
    const Case cases[] = {{QString(100000, u'a'), u"too large"},
                          {QString(50000, u'(') + QString(50000, u')'), u"too deeply nested"},
                          {u"(a+)+b"_qs, nullptr},
                          {u"(?<=a+)b"_qs, u"lookbehind"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.left(12).toStdString());
        m_boxes.clear();
        // Set in one go, since typing 100000 characters would send as many key events.
        Pattern().setText(c.pattern);
        EXPECT_EQ(Leave(FileName, DateTime), c.reason == nullptr);
        if (!c.reason) {
            EXPECT_TRUE(m_boxes.empty());
            // Brings the page back for the store and for the next case; a refused case never left
            // it.
            Show(FileName);
            EXPECT_EQ(StoredRecord<SSelFileName>(FileName).Pattern, c.pattern);
            continue;
        }
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_TRUE(m_boxes[0].text.contains(QString::fromUtf16(c.reason))) << m_boxes[0].text.left(80).toStdString();
    }
}

TEST_F(FileNamePageTest, AStoredPatternComesBackWholeHoweverLong) {
    SSelFileName record;
    record.Reset();
    // Type 3 is not compiled as one pattern, so the length meets no size limit of the library.
    record.Mode = 3;
    record.Pattern = QString(100000, u'w') + u" +x"_qs;
    LoadRecord(FileName, record);
    // QLineEdit cuts its text at 32767 characters unless told otherwise, so the 100003 characters
    // here arrive whole only if the page raises that limit.
    EXPECT_EQ(Pattern().text().size(), record.Pattern.size());
    EXPECT_EQ(StoredRecord<SSelFileName>(FileName).Pattern, record.Pattern);
}
