/*
 * Works the XMP page through its controls and then looks at what is left behind: the stored record
 * or its bytes, the message boxes collected in m_boxes, and the recent patterns in the profile.
 * The recent list is read when a page is made and written when it is destroyed, so tests drop
 * m_master before they look at the profile. Several steps build on the state left by the step
 * before, such as the placeholder that lets a second attempt to leave succeed.
 */
#include "BasicPagesFixture.h"

#include "MRUComboBox.h"
#include "SelXMP.h"
#include "TQXMPDB.h"
#include "builder/DlgHelp.h"
#include "TQProfile.h"
#include "controls/DropDownCombo.h"
#include "pages/PPSelXMP.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

// The XMP data page in the master: the placeholders of empty patterns, the field list
// filled from the full-text index, the recent patterns kept in the profile, the bytes the
// page stores and damaged features.
class XMPDataPageTest : public BasicPagesTest {
protected:
    using P = CPPSelXMP;
    static inline const QString XMP = QStringLiteral("TQSELXMP");
    static inline const QString Section = QStringLiteral("Settings\\MRU");
    static inline const QString Description = QStringLiteral("http://purl.org/dc/elements/1.1/dc:description");
    static inline const QString Subject = QStringLiteral("http://purl.org/dc/elements/1.1/dc:subject");

    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(XMP, &CPPSelXMP::Make);
        MakeShowing(XMP);
        Enable();
    }
    // Fetched on each call and not kept, because RemakeWithHistory replaces the master and its
    // pages.
    P& Page() { return PageOf<P>(); }
    CDropDownCombo& Fields() { return Control<CDropDownCombo>(Page(), P::FieldId); }
    CMRUComboBox& Patterns() { return Control<CMRUComboBox>(Page(), P::PatternId); }
    QAbstractButton& Button(uint32_t id) { return Control<QAbstractButton>(Page(), id); }
    void Pick(uint32_t id) {
        Click(Button(id));
        QApplication::processEvents();
    }
    static void TypeInto(QComboBox& list, const QString& text) { Type(*list.lineEdit(), text); }
    // The user opens the field list and closes it again.
    void DropFields() {
        // Opening the list is the moment at which the page may fill it.
        Fields().showPopup();
        Fields().hidePopup();
    }
    static QStringList Items(const QComboBox& list) {
        QStringList items;
        for (int i = 0; i < list.count(); ++i)
            items.push_back(list.itemText(i));
        return items;
    }
    static QStringList Stored() {
        QStringList stored;
        // Entries are numbered from 0 without gaps, so the first missing number ends the list.
        for (int i = 0; CTQProfile::Contains(Section, u"DlgSearchXMPPat\\MRU"_qs + QString::number(i)); ++i)
            stored.push_back(CTQProfile::GetString(Section, u"DlgSearchXMPPat\\MRU"_qs + QString::number(i)));
        return stored;
    }
    // The page made again over recent patterns in the profile, switched on.
    void RemakeWithHistory(const QStringList& patterns) {
        // The old master goes first: its page writes its own recent list on destruction and would
        // otherwise overwrite the entries set here.
        m_master.reset();
        for (qsizetype i = 0; i < patterns.size(); ++i)
            CTQProfile::WriteString(Section, u"DlgSearchXMPPat\\MRU"_qs + QString::number(i), patterns[i]);
        MakeShowing(XMP);
        Enable();
    }
    SSelXMP StoredXMP() { return StoredRecord<SSelXMP>(XMP); }
};

TEST_F(XMPDataPageTest, EmptyPatternsOfAnActivePageAreRefusedOnceWithAPlaceholder) {
    EXPECT_EQ(Page().GetTitle(), u"XMP Data"_qs);
    EXPECT_FALSE(Leave(XMP, Limits));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Please enter a search pattern"_qs);
    EXPECT_EQ(m_boxes[0].helpId, 152u);
    EXPECT_EQ(Patterns().currentText(), u"%pattern%"_qs);
    // The placeholder from the refused attempt now counts as a pattern, so the same call passes
    // and adds no second box.
    EXPECT_TRUE(Leave(XMP, Limits));
    EXPECT_EQ(m_boxes.size(), 1u);
    // All fields: an empty field pattern passes and is stored empty.
    const SSelXMP all = StoredXMP();
    EXPECT_EQ(all.Query, u"%pattern%"_qs);
    EXPECT_TRUE(all.Tag.isEmpty());
    EXPECT_EQ(all.UseTag, 0);

    Show(XMP);
    Pick(P::FieldModeId);
    EXPECT_TRUE(Fields().isEnabled());
    // The search pattern still holds its placeholder, so the empty field pattern is the one thing
    // left to refuse.
    EXPECT_FALSE(Leave(XMP, Limits));
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[1].text, u"Please enter a field pattern"_qs);
    EXPECT_EQ(m_boxes[1].helpId, 151u);
    EXPECT_EQ(Fields().currentText(), u"%description%"_qs);
    EXPECT_TRUE(Leave(XMP, Limits));
    EXPECT_EQ(StoredXMP().Tag, u"%description%"_qs);
}

TEST_F(XMPDataPageTest, AnInteractivePageStoresEmptyPatternsWithoutAWarning) {
    Pick(P::FieldModeId);
    Pick(P::InteractiveId);
    EXPECT_TRUE(Leave(XMP, Limits));
    const SSelXMP stored = StoredXMP();
    // Looked at after the record was stored, so it covers storing as well as leaving.
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(stored.InterActive);
    EXPECT_TRUE(stored.Query.isEmpty());
    EXPECT_TRUE(stored.Tag.isEmpty());
    // The choice of a single field is stored even though the field pattern is empty.
    EXPECT_EQ(stored.UseTag, 1);
}

TEST_F(XMPDataPageTest, TheFieldListFillsOnceFromTheIndexWhileADatabaseIsOpen) {
    ASSERT_EQ(m_engine.SetXMPFTI(1, Description + u"[1]"_qs, u"a beach"_qs, u"a beach"_qs), TQErr::Ok);
    ASSERT_EQ(m_engine.SetXMPFTI(2, Subject + u"[1]"_qs, u"sun"_qs, u"sun"_qs), TQErr::Ok);
    ASSERT_EQ(m_engine.SetXMPFTI(2, Subject + u"[2]"_qs, u"sea"_qs, u"sea"_qs), TQErr::Ok);
    std::vector<SFTITag> tags;
    // The expected list comes from the engine's own answer, with each tag once and in sorted
    // order, so the test does not prescribe how the engine writes a tag.
    ASSERT_EQ(m_engine.GetXMPFTITags(tags, true), TQErr::Ok);
    QStringList expected;
    for (const SFTITag& tag : tags)
        if (!expected.contains(tag.tag))
            expected.push_back(tag.tag);
    expected.sort();
    ASSERT_FALSE(expected.isEmpty());

    Pick(P::FieldModeId);
    // Opening the list while the database is closed leaves it empty and must not count as the one
    // filling, or the list would stay empty after the database is opened again.
    ASSERT_EQ(m_engine.Close(), TQErr::Ok);
    DropFields();
    EXPECT_EQ(Fields().count(), 0);
    ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
    TypeInto(Fields(), u"typed"_qs);
    DropFields();
    EXPECT_EQ(Items(Fields()), expected);
    // Filling the list must not replace what the user has already typed.
    EXPECT_EQ(Fields().currentText(), u"typed"_qs);

    // A tag added after the filling does not appear: the list is not read again when it is opened
    // another time.
    ASSERT_EQ(m_engine.SetXMPFTI(3, u"http://ns.adobe.com/photoshop/1.0/photoshop:City"_qs, u"x"_qs, u"x"_qs), TQErr::Ok);
    DropFields();
    EXPECT_EQ(Items(Fields()), expected);
}

TEST_F(XMPDataPageTest, AStoredPatternGoesOnTopOfTheRecentListWithoutADuplicate) {
    RemakeWithHistory({u"beach"_qs, u"sunset"_qs});
    EXPECT_EQ(Items(Patterns()), (QStringList{u"beach"_qs, u"sunset"_qs}));
    TypeInto(Patterns(), u"sunset"_qs);
    // Called for its effect: storing the page is what moves the pattern to the top. The returned
    // record is not needed.
    StoredXMP();
    EXPECT_EQ(Items(Patterns()), (QStringList{u"sunset"_qs, u"beach"_qs}));
    // Destroying the page writes the list to the profile, so Stored() is read after this.
    m_master.reset();
    EXPECT_EQ(Stored(), (QStringList{u"sunset"_qs, u"beach"_qs}));
}

TEST_F(XMPDataPageTest, AnEmptyStoredPatternKeepsTheEarlierRecentPatterns) {
    RemakeWithHistory({u"beach"_qs, u"sunset"_qs});
    // An active page that is not interactive would refuse the blank pattern and put the
    // placeholder in its place, so the blanks would never be stored.
    Pick(P::InteractiveId);
    TypeInto(Patterns(), u"  "_qs);
    EXPECT_TRUE(StoredXMP().Query.trimmed().isEmpty());
    EXPECT_EQ(Items(Patterns()), (QStringList{u"beach"_qs, u"sunset"_qs}));
    m_master.reset();
    EXPECT_EQ(Stored(), (QStringList{u"beach"_qs, u"sunset"_qs}));
    // A newly made page reads the list back, which shows that no blank entry was left in the
    // profile.
    MakeShowing(XMP);
    EXPECT_EQ(Items(Patterns()), (QStringList{u"beach"_qs, u"sunset"_qs}));
}

TEST_F(XMPDataPageTest, APageStoresItsFieldsInTheStoredOrder) {
    Pick(P::FieldModeId);
    TypeInto(Fields(), u"%description%"_qs);
    TypeInto(Patterns(), u"%beach%"_qs);
    Pick(P::RegExpId);
    Pick(P::InvertId);
    // The field pattern precedes the search pattern in the bytes. Both sides are compared as hex,
    // so a failure prints readable text.
    EXPECT_EQ(StoredBytes(XMP).toHex(), (Common(true, false, 0) + QByteArray::fromHex("1000") + Text("SDXM") +
                                         Int(1) + Int(0) + Text("%description%") + Text("%beach%") + Int(1) + Int(1))
                                            .toHex());
}

TEST_F(XMPDataPageTest, DamagedXMPFeaturesEndWithACode) {
    SSelXMP record;
    record.Reset();
    record.UseTag = 1;
    record.Tag = u"%description%"_qs;
    record.Query = u"%beach%"_qs;
    const qsizetype own = CommonSize() + 2 + 4;
    const qsizetype texts = own + 4 + 8 + 8;
    // The 26 is the 13 characters of %description% at two bytes each, so this offset has to follow
    // any change to Tag.
    LoadDamaged(XMP, Valid(record), Limits, {2 + 4, own, texts, texts + 4 + 4 + 26});
}

TEST_F(XMPDataPageTest, TheHelpButtonOpensTheRegularExpressionHelpWithoutAnOwner) {
    uint32_t shown = 0;
    // Starts as a widget that is not null, so the null at the end proves that the timer's function
    // found the dialog and read its parent.
    QWidget* owner = m_host.get();
    // Queued before the click, because the click does not return while the modal help is open. For
    // the same reason the locals captured by reference are still alive when this runs.
    QTimer::singleShot(0, [&] {
        if (auto* help = dynamic_cast<CDlgHelp*>(QApplication::activeModalWidget())) {
            shown = help->TextId();
            owner = help->parentWidget();
            // Closes the help, which lets the click below return.
            help->reject();
        }
    });
    Click(Control<QPushButton>(Page(), P::HelpId));
    EXPECT_EQ(shown, CDlgHelp::TextIdOf(CDlgHelp::eXMPSearch));
    EXPECT_EQ(owner, nullptr);
}
