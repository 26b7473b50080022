// The IPTC pages' common base: the exchange of edits, combos and lists with the sheet's
// record, the duplicate question, the page protocol, F1 help and the tool tips.
#include "IPTCSheetFixture.h"

#include "DataExchange.h"
#include "TQCmdUI.h"
#include "TQStringTable.h"
#include "TQWnd.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t DsObjectName = 5;
constexpr uint32_t DsCaption = 120;

// A page with one edit (the caption), one combo (the object name) and one list (a dataset
// the test chooses, keywords unless told).
class CExchangePage : public tqeditors::CPPIPTCBase {
public:
    CExchangePage() : CPPIPTCBase(129, u"Description"_qs), edit(this), combo(this), list(this) {
        combo.setEditable(true);
        combo.addItem(u"Alpha"_qs);
    }
    bool UpdateData(bool save) override {
        if (!bound) {
            InitEditField(edit, DsCaption);
            bound = true;
        }
        ExchangeEditText(edit, save);
        ExchangeComboText(combo, DsObjectName, save, true);
        ExchangeListItems(list, listDataset, save, &dropped);
        (save ? saves : loads)++;
        return !save || !refuse;
    }

    QLineEdit edit;
    QComboBox combo;
    QListWidget list;
    uint32_t listDataset = CPSIPTC::DsKeywords;
    bool bound = false;
    bool dropped = false;
    bool refuse = false;
    int saves = 0;
    int loads = 0;
};

enum class EControl { Edit, Combo, List };

struct SExchangeCase {
    const char* name;
    std::optional<QStringList> stored; // no value: the dataset is absent
    EControl control;
    bool touched;
    QStringList expected;
};

class IPTCPageBaseTest : public IPTCSheetTest {
protected:
    void SetUp() override {
        IPTCSheetTest::SetUp();
        m_files = AddImages(1);
        m_sheet = std::make_unique<CTestSheet>(&m_record, &m_engine, m_files, m_files[0], CPSIPTC::CaptionId,
                                               nullptr);
        m_sheet->SetPages(&m_page, &m_information, &m_extended);
        for (tqeditors::CPPIPTCBase* page : Pages())
            m_sheet->AddPage(page);
    }
    void TearDown() override {
        // The pages are the test's: the sheet's stack gives them back before it goes.
        for (tqeditors::CPPIPTCBase* page : Pages())
            page->setParent(nullptr);
        m_sheet.reset();
        IPTCSheetTest::TearDown();
    }

    std::vector<tqeditors::CPPIPTCBase*> Pages() { return {&m_page, &m_information, &m_extended}; }
    void Store(uint32_t dataset, const std::optional<QStringList>& texts) {
        QList<CTQProperty> values;
        for (const QString& text : texts.value_or(QStringList()))
            values.append(iptcfixtures::Text(text));
        m_record.SetField(dataset, values);
    }

    std::vector<uint32_t> m_files;
    CExchangePage m_page;
    CRecordingPage m_information{130, u"Image Information"_qs};
    CRecordingPage m_extended{131, u"Other Fields and Options"_qs};
    std::unique_ptr<CTestSheet> m_sheet;
};

uint32_t DatasetOf(EControl control) {
    switch (control) {
    case EControl::Edit: return DsCaption;
    case EControl::Combo: return DsObjectName;
    case EControl::List: return CPSIPTC::DsKeywords;
    }
    return 0;
}

} // namespace

// What the record holds after a load and a save, over the dataset's contents, the control
// and whether the user changed it. A control left as shown keeps its dataset as it was.
TEST_F(IPTCPageBaseTest, SaveWritesOnlyWhatTheUserChanged) {
    const QStringList two = {u"One"_qs, u"Two"_qs};
    const std::vector<SExchangeCase> cases = {
        {"edit, absent, untouched", std::nullopt, EControl::Edit, false, {}},
        {"edit, absent, touched", std::nullopt, EControl::Edit, true, {u"New"_qs}},
        {"edit, one, untouched", QStringList{u"One"_qs}, EControl::Edit, false, {u"One"_qs}},
        {"edit, one, touched", QStringList{u"One"_qs}, EControl::Edit, true, {u"New"_qs}},
        {"edit, two, untouched", two, EControl::Edit, false, two},
        {"edit, two, touched", two, EControl::Edit, true, {u"New"_qs}},
        {"edit, empty, untouched", QStringList{QString()}, EControl::Edit, false, {QString()}},
        {"edit, empty, touched", QStringList{QString()}, EControl::Edit, true, {u"New"_qs}},
        {"combo, absent, untouched", std::nullopt, EControl::Combo, false, {}},
        {"combo, absent, touched", std::nullopt, EControl::Combo, true, {u"New"_qs}},
        {"combo, one, untouched", QStringList{u"One"_qs}, EControl::Combo, false, {u"One"_qs}},
        {"combo, one, touched", QStringList{u"One"_qs}, EControl::Combo, true, {u"New"_qs}},
        {"combo, two, untouched", two, EControl::Combo, false, two},
        {"combo, two, touched", two, EControl::Combo, true, {u"New"_qs}},
        {"combo, empty, untouched", QStringList{QString()}, EControl::Combo, false, {QString()}},
        {"combo, empty, touched", QStringList{QString()}, EControl::Combo, true, {u"New"_qs}},
        {"list, absent, untouched", std::nullopt, EControl::List, false, {}},
        {"list, absent, touched", std::nullopt, EControl::List, true, {u"New"_qs}},
        {"list, one, untouched", QStringList{u"One"_qs}, EControl::List, false, {u"One"_qs}},
        {"list, one, touched", QStringList{u"One"_qs}, EControl::List, true, {u"One"_qs, u"New"_qs}},
        {"list, two, untouched", two, EControl::List, false, two},
        {"list, two, touched", two, EControl::List, true, {u"One"_qs, u"Two"_qs, u"New"_qs}},
        {"list, empty, untouched", QStringList{QString()}, EControl::List, false, {}},
        {"list, empty, touched", QStringList{QString()}, EControl::List, true, {u"New"_qs}},
    };
    for (const SExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t dataset : {DsCaption, DsObjectName, uint32_t(CPSIPTC::DsKeywords)})
            Store(dataset, std::nullopt);
        const uint32_t dataset = DatasetOf(c.control);
        Store(dataset, c.stored);
        ASSERT_TRUE(m_page.UpdateData(false));
        const QString first = c.stored && !c.stored->isEmpty() ? c.stored->front() : QString();
        switch (c.control) {
        case EControl::Edit:
            EXPECT_EQ(m_page.edit.text(), first);
            if (c.touched)
                m_page.edit.setText(u"New"_qs);
            break;
        case EControl::Combo:
            EXPECT_EQ(m_page.combo.currentText(), first);
            if (c.touched) {
                m_page.combo.setCurrentIndex(-1);
                m_page.combo.setEditText(u"New"_qs);
            }
            break;
        case EControl::List:
            EXPECT_EQ(m_page.list.count(), c.stored ? c.stored->size() : 0);
            if (c.touched)
                m_page.list.addItem(u"New"_qs);
            break;
        }
        ASSERT_TRUE(m_page.UpdateData(true));
        EXPECT_EQ(iptcfixtures::Texts(m_record, dataset), c.expected);
        for (uint32_t other : {DsCaption, DsObjectName, uint32_t(CPSIPTC::DsKeywords)})
            if (other != dataset) {
                EXPECT_TRUE(iptcfixtures::Texts(m_record, other).isEmpty()) << other;
            }
    }
}

// A combo finds the value among its items whatever the case, and appends a missing one.
TEST_F(IPTCPageBaseTest, ComboSelectsItemIgnoringCaseOrAppendsIt) {
    Store(DsObjectName, QStringList{u"alpha"_qs});
    m_page.UpdateData(false);
    EXPECT_EQ(m_page.combo.currentIndex(), 0);
    EXPECT_EQ(m_page.combo.count(), 1);
    Store(DsObjectName, QStringList{u"Beta"_qs});
    m_page.UpdateData(false);
    EXPECT_EQ(m_page.combo.count(), 2);
    EXPECT_EQ(m_page.combo.currentText(), u"Beta"_qs);
}

struct SDuplicateCase {
    const char* name;
    uint32_t dataset;
    std::optional<int> answer; // no value: no question is expected
    QString question;
    QStringList expected;
    bool dropped;
};

// Duplicates in a keyword or category list ask once per save; No keeps them, Yes drops
// them; any other dataset keeps them without a question.
TEST_F(IPTCPageBaseTest, DuplicatesAskOncePerSave) {
    const QString keywords = TQStringTable::Lookup(u"tqiptc4"_qs, 105).value();
    const QString categories = TQStringTable::Lookup(u"tqiptc4"_qs, 106).value();
    EXPECT_TRUE(keywords.startsWith(u"Duplicate keywords have been found."_qs));
    EXPECT_TRUE(categories.startsWith(u"Duplicate categories have been found."_qs));
    const QStringList all = {u"a"_qs, u"b"_qs, u"a"_qs, QString(), u"b"_qs, u"a"_qs};
    const std::vector<SDuplicateCase> cases = {
        {"keywords, No", CPSIPTC::DsKeywords, IDNO, keywords, {u"a"_qs, u"b"_qs, u"a"_qs, u"b"_qs, u"a"_qs}, false},
        {"keywords, Yes", CPSIPTC::DsKeywords, IDYES, keywords, {u"a"_qs, u"b"_qs}, true},
        {"categories, Yes", CPSIPTC::DsSupplementalCategory, IDYES, categories, {u"a"_qs, u"b"_qs}, true},
        {"caption", DsCaption, std::nullopt, QString(), {u"a"_qs, u"b"_qs, u"a"_qs, u"b"_qs, u"a"_qs}, false},
    };
    for (const SDuplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers.clear();
        if (c.answer)
            m_answers.push_back(*c.answer);
        m_page.listDataset = c.dataset;
        m_page.list.clear();
        m_page.list.addItems(all);
        m_page.dropped = !c.dropped;
        m_page.UpdateData(true);
        EXPECT_EQ(iptcfixtures::Texts(m_record, c.dataset), c.expected);
        EXPECT_EQ(m_page.dropped, c.dropped);
        ASSERT_EQ(m_boxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(m_boxes[0].text, c.question);
            EXPECT_EQ(m_boxes[0].style, uint32_t(MB_YESNO | MB_ICONQUESTION));
        }
    }
}

// Leaving the page stores it (a refusal keeps the page); coming back shows the record
// again; the sheet's reload after another file loads the page once.
TEST_F(IPTCPageBaseTest, LeavingStoresAndReturningReloads) {
    Store(DsCaption, QStringList{u"First"_qs});
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    EXPECT_EQ(m_page.loads, 1);
    EXPECT_EQ(m_page.edit.text(), u"First"_qs);
    m_page.edit.setText(u"Typed"_qs);
    m_page.refuse = true;
    EXPECT_FALSE(m_sheet->SetActivePage(1));
    EXPECT_EQ(m_sheet->GetActiveIndex(), 0);
    m_page.refuse = false;
    ASSERT_TRUE(m_sheet->SetActivePage(1));
    EXPECT_EQ(m_page.saves, 2);
    EXPECT_EQ(iptcfixtures::Texts(m_record, DsCaption), QStringList{u"Typed"_qs});
    Store(DsCaption, QStringList{u"Changed elsewhere"_qs});
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    EXPECT_EQ(m_page.loads, 2);
    EXPECT_EQ(m_page.edit.text(), u"Changed elsewhere"_qs);
    m_page.Reload();
    EXPECT_EQ(m_page.loads, 3);
}

// A page's own exchange runs through UpdateData: a value it refuses keeps the user on the
// page, with the focus on the control.
TEST_F(IPTCPageBaseTest, ARefusedValueKeepsThePage) {
    class CNumberPage : public tqeditors::CPPIPTCBase {
    public:
        CNumberPage() : CPPIPTCBase(131, u"Other Fields and Options"_qs), edit(this) {}
        void DoDataExchange(CDataExchange& dx) override { DDX_Text(dx, edit, value); }
        QLineEdit edit;
        int32_t value = 7;
    };
    CNumberPage number;
    m_sheet->RemovePage(&m_extended);
    m_sheet->AddPage(&number);
    ASSERT_TRUE(m_sheet->SetActivePage(2));
    EXPECT_EQ(number.edit.text(), u"7"_qs);
    number.edit.setText(u"seven"_qs);
    EXPECT_FALSE(m_sheet->SetActivePage(0));
    EXPECT_EQ(m_sheet->GetActiveIndex(), 2);
    number.edit.setText(u"8"_qs);
    EXPECT_TRUE(m_sheet->SetActivePage(0));
    EXPECT_EQ(number.value, 8);
    number.setParent(nullptr);
    m_sheet->RemovePage(&number);
}

// F1 over a control asks the help target for the IPTC topic; without one nothing is sent.
TEST_F(IPTCPageBaseTest, F1SendsTheHelpTopicToTheTarget) {
    CRecordingOwner owner;
    CExchangePage page;
    page.show();
    page.edit.setFocus();
    QTest::keyClick(&page.edit, Qt::Key_F1);
    EXPECT_TRUE(owner.helpTopics.empty());
    page.SetHelpTarget(&owner);
    QTest::keyClick(&page.edit, Qt::Key_F1);
    EXPECT_EQ(owner.helpTopics, std::vector<intptr_t>{166008});
    // A nested dialog's Help command reaches the same target.
    QPushButton button(&page);
    QDialog nested(&page);
    tqeditors::CEditorHelp::PassToParent(&nested);
    EXPECT_EQ(owner.helpTopics, (std::vector<intptr_t>{166008, 166008}));
}

// A control whose id has a string of the library gets it as its tip, shown while it is
// disabled too; one without a string gets none.
TEST_F(IPTCPageBaseTest, ControlsWithStringIdsShowTipsAlsoWhenDisabled) {
    QPushButton close(&m_page);
    CTQWnd::SetDlgCtrlID(&close, 109);
    close.setEnabled(false);
    QPushButton plain(&m_page);
    CTQWnd::SetDlgCtrlID(&plain, 4242);
    m_page.show();
    m_page.OnInitDialog();
    EXPECT_EQ(close.toolTip(), u"Close"_qs);
    EXPECT_TRUE(plain.toolTip().isEmpty());
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), close.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&close, &help);
    EXPECT_EQ(QToolTip::text(), u"Close"_qs);
    QToolTip::hideText();
}

// The update pass before an input event asks the page's handlers and leaves a control
// without a handler enabled.
TEST_F(IPTCPageBaseTest, InputEventsUpdateTheControls) {
    class CHandlerPage : public CExchangePage {
    public:
        bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
            if (id != 7001 || code != CN_UPDATE_COMMAND_UI || !ui)
                return false;
            ui->Enable(enable);
            return true;
        }
        bool enable = false;
    };
    CHandlerPage page;
    page.m_bUpdateControls = true;
    QPushButton handled(&page), unhandled(&page);
    CTQWnd::SetDlgCtrlID(&handled, 7001);
    CTQWnd::SetDlgCtrlID(&unhandled, 7002);
    page.show();
    QTest::mouseMove(&page.edit);
    QTest::keyClick(&page.edit, Qt::Key_A);
    EXPECT_FALSE(handled.isEnabled());
    EXPECT_TRUE(unhandled.isEnabled());
    page.enable = true;
    QTest::keyClick(&page.edit, Qt::Key_B);
    EXPECT_TRUE(handled.isEnabled());
}
