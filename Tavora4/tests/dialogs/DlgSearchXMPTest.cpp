/*
 * Checks the XMP search: which tags the field list offers, how a stored tag is shown again, and
 * what OK writes to the record and the profile. SetUp gives three files one tag each and a fourth
 * none, and Open() returns a dialog that has read the profile but was not accepted. Tests
 * therefore write profile values before Open() and set controls after it.
 */
#include "SearchDialogFixture.h"

#include "SelXMP.h"
#include "dialogs/DlgSearchXMP.h"

#include <QAbstractItemView>
#include <QRadioButton>

namespace {

const QString Section = u"Settings\\QuickSearch"_qs;

class SearchXMPTest : public SearchDialogTest {
protected:
    void SetUp() override {
        SearchDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        SetXmp(AddNamed(u"obrien.jpg"_qs), "dc:creator", "O'Brien");
        SetXmp(AddNamed(u"smith.jpg"_qs), "dc:creator", "Smith");
        SetXmp(AddNamed(u"title.jpg"_qs), "dc:title", "O'Brien at the sea");
        AddNamed(u"none.jpg"_qs);
    }
    std::unique_ptr<CDlgSearchXMP> Open() {
        auto dialog = std::make_unique<CDlgSearchXMP>(&m_document);
        dialog->OnInitDialog();
        return dialog;
    }
    SSelXMP Record(const CDlgSearchXMP& dialog) {
        SSelXMP record;
        EXPECT_TRUE(Feature(dialog.Selector(), QString::fromUtf16(SSelXMP::Key), record));
        return record;
    }

    // Built from the engine of the base class, which exists before the members of this class. As a
    // fixture member it also outlives the dialogs that the tests create with a pointer to it.
    EngineDocument m_document{m_engine};
};

TEST_F(SearchXMPTest, TheFieldListHoldsEachIndexedTagOnce) {
    std::unique_ptr<CDlgSearchXMP> dialog = Open();
    QComboBox& tags = dialog->TagCombo();
    std::vector<QString> listed;
    for (int i = 0; i < tags.count(); ++i)
        listed.push_back(tags.itemText(i));
    // Two files carry dc:creator, so a list filled file by file without removing duplicates would
    // give 2 here.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), u"dc:creator"_qs), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), u"dc:title"_qs), 1);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    EXPECT_GE(dialog->PatternCombo().view()->minimumWidth(), 500);
    // "all fields" is checked: the field list waits.
    EXPECT_FALSE(tags.isEnabled());
}

TEST_F(SearchXMPTest, AStoredTagShowsAsChosenOrAsTypedText) {
    // "dc:title" is in the catalog and becomes the current entry. "xmp:Gone" is on no file, so it
    // is shown as plain text with a current index of -1 and still counts as a chosen field.
    // Without a stored tag the dialog goes to "all fields" and disables the list.
    const struct {
        QString stored;
        int type;
        bool listed;
        bool allFields;
    } cases[] = {{u"dc:title"_qs, 1, true, false}, {u"xmp:Gone"_qs, 5, false, false}, {QString(), 0, false, true}};
    for (const auto& c : cases) {
        CTQProfile::WriteString(Section, u"XMPTag"_qs, c.stored);
        CTQProfile::WriteInt(Section, u"XMPTagType"_qs, c.type);
        std::unique_ptr<CDlgSearchXMP> dialog = Open();
        EXPECT_EQ(dialog->TagCombo().currentText(), c.stored);
        EXPECT_EQ(dialog->TagCombo().currentIndex() >= 0, c.listed) << c.stored.toStdString();
        EXPECT_EQ(Control<QRadioButton>(*dialog, CDlgSearchXMP::IdAllFields).isChecked(), c.allFields);
        EXPECT_EQ(dialog->TagCombo().isEnabled(), !c.allFields);
    }
}

TEST_F(SearchXMPTest, AnEmptyPatternKeepsTheDialogOpenAndTheProfileAsItWas) {
    CTQProfile::WriteString(Section, u"XMPPattern"_qs, u"kept"_qs);
    std::unique_ptr<CDlgSearchXMP> dialog = Open();
    dialog->PatternCombo().setEditText(QString());
    Control<QCheckBox>(*dialog, CDlgSearchXMP::IdUseRegExp).setChecked(true);
    dialog->accept();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, u"Please enter a search pattern!"_qs);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONWARNING);
    // 0 is the result of a dialog that has not ended, neither IDOK nor IDCANCEL. The checks after
    // it show that the pattern is tested before anything is stored: the ticked regular expression
    // box is not in the profile, and the selector does not even have its limits.
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(CTQProfile::GetString(Section, u"XMPPattern"_qs, QString()), u"kept"_qs);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"XMPRE"_qs, -1), -1);
    EXPECT_TRUE(Keys(dialog->Selector()).empty());
}

TEST_F(SearchXMPTest, OkWritesTheRecordAndEveryProfileValue) {
    std::unique_ptr<CDlgSearchXMP> dialog = Open();
    Control<QRadioButton>(*dialog, CDlgSearchXMP::IdSomeFields).setChecked(true);
    // The tag is set as text and not picked by index, yet it is stored with tag type 1, the type
    // that goes with the listed "dc:title" above.
    dialog->TagCombo().setEditText(u"dc:creator"_qs);
    dialog->PatternCombo().setEditText(u"O'Brien"_qs);
    Control<QCheckBox>(*dialog, CDlgSearchXMP::IdInvert).setChecked(true);
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    const SSelXMP record = Record(*dialog);
    EXPECT_EQ(record.UseTag, 1);
    EXPECT_EQ(record.Tag, u"dc:creator"_qs);
    EXPECT_EQ(record.Query, u"O'Brien"_qs);
    EXPECT_EQ(record.RegularExpression, 0);
    EXPECT_EQ(record.Invert, 1);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"XMPTagType"_qs, -1), 1);
    EXPECT_EQ(CTQProfile::GetString(Section, u"XMPTag"_qs, QString()), u"dc:creator"_qs);
    EXPECT_EQ(CTQProfile::GetString(Section, u"XMPPattern"_qs, QString()), u"O'Brien"_qs);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"XMPRE"_qs, -1), 0);
    EXPECT_EQ(CTQProfile::GetInt(Section, u"XMPINV"_qs, -1), 1);
    EXPECT_EQ(dialog->PatternCombo().itemText(0), u"O'Brien"_qs);
}

TEST_F(SearchXMPTest, AQuoteInThePatternFindsTheFileHoldingIt) {
    std::unique_ptr<CDlgSearchXMP> dialog = Open();
    dialog->PatternCombo().setEditText(u"O'Brien"_qs);
    dialog->accept();
    ASSERT_EQ(dialog->result(), IDOK);
    uint32_t code = 0;
    // An apostrophe put unescaped into a quoted SQL literal would end it early and break the
    // statement, so the code and the log are checked besides the result. The expected list is
    // obrien.jpg alone; title.jpg, where the same words begin a longer title, is not in it.
    EXPECT_EQ(Run(dialog->Selector(), &code), std::vector<QString>{u"obrien.jpg"_qs});
    EXPECT_EQ(code, TQErr::Ok);
    EXPECT_FALSE(LogText().contains(u"SQL"_qs, Qt::CaseInsensitive));
}

} // namespace
