// The Image Information page of the IPTC sheet over a catalogue of small JPEGs: what it
// shows of a file, what leaving it writes, the choices, dates, times and zones, the dates
// from EXIF, and the keywords and categories with their thesaurus and synonyms.
#include "IPTCSheetFixture.h"
#include "PinnedZone.h"

#include "TQProfile.h"
#include "TQStringTable.h"
#include "editors/exif/DlgEXIFTZ.h"
#include "editors/exif/EXIFClock.h"
#include "editors/iptc/DlgAssign.h"
#include "editors/iptc/DlgIPTCTextPreset.h"
#include "editors/iptc/IPTCComboEdit.h"
#include "editors/iptc/PPIPTCKeywords.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <random>

using tqeditors::CDlgAssign;
using tqeditors::CDlgIPTCTextPreset;
using tqeditors::CEXIFClock;
using tqeditors::CPPIPTCKeywords;

namespace {

using Datasets = std::vector<std::pair<uint32_t, QStringList>>;
// Dataset numbers, used as keys for the files' contents in AddImage and for reading them back with
// FileTexts and RecordTexts.
constexpr uint32_t Keywords = 25;
constexpr uint32_t Categories = 20;
constexpr uint32_t City = 90;
constexpr uint32_t Caption = 120;
// The datasets a visit of the page must leave as the file has them.
constexpr uint32_t Untouched[] = {100, 101, 10, 75, 55, 60, 30, 35};
// The doubled backslash is an escape, so the section's name holds a single one.
const QString kSection = u"Settings\\IPTCEdit"_qs;
// The EXIF tag number 0x9003 in decimal.
constexpr uint32_t DateTimeOriginal = 36867;

// An id the table lacks gives an empty text here, not a failure, so a comparison with a shown
// message then fails on that empty text.
QString ModuleString(uint32_t id) {
    return TQStringTable::Lookup(u"tqiptc4"_qs, id).value_or(QString());
}

// A coach message as its window shows it.
QString Coach(uint32_t id) {
    return ModuleString(id).replace(u"\n"_qs, u"<br>"_qs);
}

// The texts come in row order, so comparing the result checks the sorting of a list as well as its
// contents.
QStringList Items(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Puts the page in a known world: a fixed clock, a Ctrl key that the test holds, a default zone of
// +0100 and two country lists. A test adds its files, sets thesaurus or synonyms in the shared
// record if it needs them, and then calls RunOnPage. Edits in the page's controls reach m_record
// when the page is left or UpdateData(true) is called, so tests look at the record with
// RecordTexts after that, and at the files with FileTexts.
class ImageInformationPageTest : public IPTCSheetTest {
protected:
    // The base class goes first, because the profile and the record used below belong to it.
    void SetUp() override {
        IPTCSheetTest::SetUp();
        // The country lists come from the user's descriptors.
        m_profile->Write(u"tqiptcusr4.ipt",
                         "[Country/Primary Location Code]\nID=100\nNAME=Country/Primary Location Code\nTYPE=STRING\n"
                         "VALUE=DEU\nVALUE=FRA\nVALUE=USA\n"
                         "[Country/Primary Location Name]\nID=101\nNAME=Country/Primary Location Name\nTYPE=STRING\n"
                         "VALUE=Germany\nVALUE=France\nVALUE=United States\n");
        // The record is initialised again after the descriptor file is written, so that it takes
        // up the country lists.
        m_profile->Init(m_record);
        // The clock stands at 17 January 2024, 15:30. The expected quick dates, and the winter
        // offsets of the zones with summer time, follow from this moment.
        m_oldClock = CEXIFClock::SetNow([] { return QDateTime(QDate(2024, 1, 17), QTime(15, 30, 0)); });
        // The page asks this hook for the Ctrl key, so a test decides with m_ctrl and not the real
        // keyboard. The hook holds a pointer to this fixture and must not outlive it, which is why
        // TearDown puts the old one back.
        m_oldCtrl = CPPIPTCKeywords::SetCtrlState([this] { return m_ctrl; });
        // Minutes east of UTC: 60 shows as +0100. It is set afresh for each test, since one of
        // them changes the default to -0330.
        CIPTC::SetDefaultTZ(60);
    }
    // The hooks are put back before the base class takes its own part down, in the reverse of the
    // order in SetUp.
    void TearDown() override {
        CEXIFClock::SetNow(m_oldClock);
        CPPIPTCKeywords::SetCtrlState(m_oldCtrl);
        IPTCSheetTest::TearDown();
    }

    // The fixture's file: lists, a country not in the descriptors', an Urgency and an
    // Object Cycle the lists cannot show, a created time with a zone, a release time
    // without one, and an EXIF time stamp.
    uint32_t AddFixture(int i) {
        // The release time goes in as 120000, but the file's writer gives it a zone, so it reads
        // back as 120000+0000. Tests over this file expect the text with the zone. ATL and
        // Atlantis are outside the three countries of SetUp, 9 is outside the Urgency choices, and
        // m is none of the Object Cycle codes a, p and b.
        return AddImage(i,
                        {{Keywords, {u"beach"_qs, u"Blue"_qs}}, {Categories, {u"Travel"_qs}},
                         {100, {u"ATL"_qs}}, {101, {u"Atlantis"_qs}}, {10, {u"9"_qs}}, {75, {u"m"_qs}},
                         {55, {u"20230704"_qs}}, {60, {u"101500+0200"_qs}}, {30, {u"20240101"_qs}},
                         {35, {u"120000"_qs}}, {City, {u"Paris"_qs}}},
                        {{DateTimeOriginal, "2023:07:04 08:00:00"}});
    }
    // Page 1 is the one under test. The cast gives null if the sheet has no such page there, which
    // RunOnPage checks before it hands out a reference.
    static CPPIPTCKeywords* Page(CPSIPTC& sheet) {
        return dynamic_cast<CPPIPTCKeywords*>(sheet.GetPage(1));
    }
    // Runs the sheet over the files with the page active.
    void RunOnPage(const std::vector<uint32_t>& files, const std::function<void(CPSIPTC&, CPPIPTCKeywords&)>& script) {
        // The list must not be empty, as its first file becomes the current one. The sheet lives
        // for this call alone, so a script must not keep the page or its controls beyond its own
        // end.
        CTestSheet sheet(&m_record, &m_engine, files, files[0], CPSIPTC::CaptionId, nullptr);
        Run(sheet, [&] {
            // A failed ASSERT leaves this lambda only: the script is then skipped, but the test
            // goes on after RunOnPage. The same holds for an ASSERT inside a script.
            ASSERT_TRUE(sheet.SetActivePage(1));
            ASSERT_NE(Page(sheet), nullptr);
            script(sheet, *Page(sheet));
        });
    }
    // Reads the record in memory, not the file. The two differ from the moment a changed page is
    // left until the sheet is saved.
    QStringList RecordTexts(uint32_t dataset) const { return iptcfixtures::Texts(m_record, dataset); }
    // Answers the next modal dialog of type T by script.
    template <class T> static void Answer(const std::function<void(T&)>& script) {
        // Call this before the action that opens the dialog. That action blocks in the dialog's
        // own event loop, and the timer queued here fires inside that loop. The script is captured
        // by copy because the reference may be gone by then. It has to end with accept or reject,
        // or the action does not return.
        QTimer::singleShot(0, [script] {
            auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }
    void Enter(CPPIPTCKeywords& page, tqeditors::CIPTCCombo& entry, const QString& text, bool ctrl) {
        // The hook from SetUp answers with this value, and it stays until the next call of Enter.
        // The key event below carries the same modifier, so both ways of asking for Ctrl agree.
        m_ctrl = ctrl;
        // The whole text is set at once, with Return as the single key pressed, so semicolons in
        // it are handled when the entry is taken and not while typing.
        entry.setEditText(text);
        entry.Edit()->setFocus();
        QTest::keyClick(entry.Edit(), Qt::Key_Return, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        (void)page;
    }
    void SetSynonyms(uint32_t dataset, const std::vector<std::pair<QString, QStringList>>& terms) {
        CIPTC::SynonymMap map;
        for (const auto& [term, synonyms] : terms) {
            // Indexing creates the term's entry, so a term without synonyms would still be stored,
            // with an empty list.
            QList<CTQProperty>& list = map[iptcfixtures::Text(term)];
            for (const QString& synonym : synonyms)
                list.append(iptcfixtures::Text(synonym));
        }
        ASSERT_TRUE(m_record.SetSynonymList(dataset, map));
    }
    // Stores the thesaurus of a dataset in the given order. That order matters: tests compare it
    // with what the entry's drop-down list shows and with the list after additions.
    void SetUserList(uint32_t dataset, const QStringList& texts) {
        QList<CTQProperty> list;
        for (const QString& text : texts)
            list.append(iptcfixtures::Text(text));
        ASSERT_TRUE(m_record.SetUserList(dataset, list));
    }

    // The clock and the Ctrl hook found in SetUp, kept for TearDown.
    CEXIFClock::Now m_oldClock;
    CPPIPTCKeywords::CtrlState m_oldCtrl;
    // The state of the Ctrl key as the page sees it.
    bool m_ctrl = false;
};

} // namespace

TEST_F(ImageInformationPageTest, ShowsTheFileAndLeavingUntouchedKeepsItsDatasets) {
    const std::vector<uint32_t> files = {AddFixture(0)};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        EXPECT_EQ(Items(*page.KeywordList()), (QStringList{u"beach"_qs, u"Blue"_qs}));
        EXPECT_EQ(Items(*page.CategoryList()), QStringList{u"Travel"_qs});
        // A stored value without a matching choice shows as blank, or as None for the Urgency 9.
        // The end of this test checks that this display does not replace the stored value.
        EXPECT_EQ(page.Combo(CPPIPTCKeywords::IdCountry)->currentText(), QString());
        EXPECT_EQ(page.Combo(CPPIPTCKeywords::IdCountryCode)->currentText(), QString());
        EXPECT_EQ(page.Combo(CPPIPTCKeywords::IdUrgency)->currentText(), u"None"_qs);
        EXPECT_EQ(page.Combo(CPPIPTCKeywords::IdObjectCycle)->currentText(), QString());
        EXPECT_EQ(page.Combo(CPPIPTCKeywords::IdCity)->currentText(), u"Paris"_qs);
        const CPPIPTCKeywords::SPicker created = page.Picker(CPPIPTCKeywords::IdCreated);
        EXPECT_TRUE(created.value->isChecked());
        EXPECT_EQ(created.edit->date(), QDate(2023, 7, 4));
        // The time shows as stored, 10:15, with its zone +0200 beside it; it is not converted to
        // the default zone of +0100.
        EXPECT_EQ(page.Picker(CPPIPTCKeywords::IdCreatedTime).edit->time(), QTime(10, 15, 0));
        EXPECT_EQ(page.ZoneEdit(false)->text(), u"+0200"_qs);
        EXPECT_EQ(page.ZoneEdit(true)->text(), u"+0000"_qs);
        // Filling the controls must not count as an edit, or merely opening the page would ask for
        // a save.
        EXPECT_FALSE(sheet.IsModified());

        // What the page shows: the keywords in the list and the created date's box checked.
        const QImage shown = page.grab().toImage();
        const QRect list = page.KeywordList()->geometry();
        const QImage listPixels = shown.copy(list);
        // Compares a point near the top left, where the first keyword is drawn, with one three
        // pixels above the bottom edge, below the two rows. Equal colours would mean an empty
        // list. A different font or row height can move the text away from the first point.
        EXPECT_NE(listPixels.pixel(list.width() / 2, list.height() - 3),
                  listPixels.pixel(6, 6)) << "the list shows no text";
        const QImage checked = created.value->grab().toImage();
        created.value->setChecked(false);
        EXPECT_NE(created.value->grab().toImage(), checked);
        // The box has to be checked again before the page is left, as an unchecked picker writes
        // an empty text and the comparison below would fail for dataset 55.
        created.value->setChecked(true);

        // Going to another page makes this one write its controls to the record.
        ASSERT_TRUE(sheet.SetActivePage(0));
        for (uint32_t dataset : Untouched) {
            SCOPED_TRACE(dataset);
            // Nothing has been saved, so the file still holds the original texts and serves as the
            // reference.
            EXPECT_EQ(RecordTexts(dataset), FileTexts(FilePath(0), dataset));
        }
    });
}

// The sorting ignores letter case. By character codes Beach would come before apple, and Zoo
// before art.
TEST_F(ImageInformationPageTest, ListsShowTheFilesValuesInLetterOrder) {
    const std::vector<uint32_t> files = {
        AddImage(0, {{Keywords, {u"sun"_qs, u"Beach"_qs, u"apple"_qs}}, {Categories, {u"Zoo"_qs, u"art"_qs}}})};
    RunOnPage(files, [&](CPSIPTC&, CPPIPTCKeywords& page) {
        EXPECT_EQ(Items(*page.KeywordList()), (QStringList{u"apple"_qs, u"Beach"_qs, u"sun"_qs}));
        EXPECT_EQ(Items(*page.CategoryList()), (QStringList{u"art"_qs, u"Zoo"_qs}));
        EXPECT_TRUE(page.KeywordList()->Contains(u"BEACH"_qs));
    });
}

// The file's writer gives every time a zone; another program's record may hold none.
TEST_F(ImageInformationPageTest, ATimeWithoutZoneShowsTheDefaultAndStaysAsStored) {
    const std::vector<uint32_t> files = {AddFixture(0)};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        // The text goes straight into the record, past the file's writer, since that would add a
        // zone. Reload then fills the controls from the record.
        sheet.SetFieldText(35, u"120000"_qs);
        page.Reload();
        EXPECT_EQ(page.ZoneEdit(true)->text(), CIPTC::GetDefaultTZStr());
        // The literal beside the default's own text pins the format: 60 minutes give +0100.
        EXPECT_EQ(page.ZoneEdit(true)->text(), u"+0100"_qs);
        ASSERT_TRUE(sheet.SetActivePage(0));
        // The default zone is display only. If leaving the page wrote it, the record would hold
        // 120000+0100.
        EXPECT_EQ(RecordTexts(35), QStringList{u"120000"_qs});
    });
}

// A save over several files in update-modified mode, after nothing but a visit of the
// page, leaves the page's single datasets of every file as they were.
TEST_F(ImageInformationPageTest, MultiImageSaveAfterAVisitLeavesTheWorkFilesDatasets) {
    const std::vector<uint32_t> files = {
        AddFixture(0),
        AddImage(1, {{100, {u"FRA"_qs}}, {101, {u"France"_qs}}, {10, {u"3"_qs}}, {75, {u"p"_qs}},
                     {55, {u"20200101"_qs}}, {60, {u"080000-0500"_qs}}, {30, {u"20200202"_qs}}, {35, {u"090000"_qs}}}),
    };
    // Taken from the files after they were written, so zones added by the writer are in the
    // reference too.
    std::map<std::pair<int, uint32_t>, QStringList> before;
    for (int i : {0, 1})
        for (uint32_t dataset : Untouched)
            before[{i, dataset}] = FileTexts(FilePath(i), dataset);
    // Both modes are in the profile before RunOnPage builds the sheet, so they hold from its
    // start.
    CTQProfile::WriteInt(kSection, u"AllMode"_qs, 1);
    CTQProfile::WriteInt(kSection, u"WriteMode"_qs, CPSIPTC::WriteModified);
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords&) {
        // The page is left before the caption is edited. If the visit alone marked one of its
        // datasets as modified, the save would carry the first file's value to the second, such as
        // Urgency 9 over its 3.
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.SetFieldText(Caption, u"New"_qs);
        sheet.SetModified(true);
        EXPECT_EQ(sheet.SaveFiles(), 0);
    });
    for (int i : {0, 1}) {
        EXPECT_EQ(FileTexts(FilePath(i), Caption), QStringList{u"New"_qs});
        for (uint32_t dataset : Untouched) {
            SCOPED_TRACE(testing::Message() << "file " << i << " dataset " << dataset);
            // The inner parentheses are needed: the comma inside the braces would otherwise split
            // the macro's argument.
            EXPECT_EQ(FileTexts(FilePath(i), dataset), (before[{i, dataset}]));
        }
    }
}

TEST_F(ImageInformationPageTest, ChoicesShowAndWriteTheirCodes) {
    struct SCase {
        uint32_t dataset;
        QString stored;
        uint32_t combo;
        // Index the box has after loading the stored text.
        int shown;
        int chosen; // -1: left as shown
        QStringList written;
    };
    // The Object Cycle box holds a, p and b at 0 to 2 and a blank at 3. Case is ignored on
    // reading, so P shows at 1. The blank has two outcomes: shown for m and left alone it keeps m,
    // but chosen in place of a it writes an empty text. Urgency works alike with None at 0: a
    // stored 9 shows there and stays 9, while choosing None over 5 writes an empty text. The text
    // "3 x" reads as 3, and choosing 8 writes 8.
    const SCase cases[] = {
        {75, u"a"_qs, CPPIPTCKeywords::IdObjectCycle, 0, -1, {u"a"_qs}},
        {75, u"b"_qs, CPPIPTCKeywords::IdObjectCycle, 2, 0, {u"a"_qs}},
        {75, u"P"_qs, CPPIPTCKeywords::IdObjectCycle, 1, 2, {u"b"_qs}},
        {75, u"m"_qs, CPPIPTCKeywords::IdObjectCycle, 3, -1, {u"m"_qs}},
        {75, u"a"_qs, CPPIPTCKeywords::IdObjectCycle, 0, 3, {QString()}},
        {10, u"0"_qs, CPPIPTCKeywords::IdUrgency, 0, -1, {u"0"_qs}},
        {10, u"9"_qs, CPPIPTCKeywords::IdUrgency, 0, -1, {u"9"_qs}},
        {10, u"5"_qs, CPPIPTCKeywords::IdUrgency, 5, 0, {QString()}},
        {10, u"3 x"_qs, CPPIPTCKeywords::IdUrgency, 3, 8, {u"8"_qs}},
    };
    int next = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dataset << " " << c.stored.toStdString());
        // Each case adds a file under a new number, because the catalogue of one test serves all
        // its cases.
        const std::vector<uint32_t> files = {AddImage(next++, {{c.dataset, {c.stored}}})};
        RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
            QComboBox* combo = page.Combo(c.combo);
            EXPECT_EQ(combo->currentIndex(), c.shown);
            if (c.chosen >= 0)
                combo->setCurrentIndex(c.chosen);
            ASSERT_TRUE(sheet.SetActivePage(0));
            EXPECT_EQ(RecordTexts(c.dataset), c.written);
        });
    }
}

// The quick dates count whole days from now and check the picker; the menu opens below
// its button.
TEST_F(ImageInformationPageTest, QuickDatesAndTimesSetAndCheckThePickers) {
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        // Must match the clock set in SetUp.
        const QDateTime now(QDate(2024, 1, 17), QTime(15, 30, 0));
        EXPECT_FALSE(page.Picker(CPPIPTCKeywords::IdCreated).value->isChecked());
        QAbstractButton* button = page.Button(CPPIPTCKeywords::IdCreatedMenu);
        QPoint opened;
        // Queued before the command, since the menu keeps control in its own event loop until it
        // closes.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // The position is read while the menu is open and compared after the command has
            // returned.
            opened = menu->pos();
            for (QAction* action : menu->actions())
                if (action->text() == u"One week ago"_qs)
                    action->trigger();
            // Triggering an action from code does not close a popup, so the menu is closed by hand
            // to let the command return.
            menu->close();
        });
        page.OnCommand(CPPIPTCKeywords::IdCreatedMenu);
        EXPECT_EQ(opened, button->mapToGlobal(button->rect().bottomLeft()));
        EXPECT_TRUE(page.Picker(CPPIPTCKeywords::IdCreated).value->isChecked());
        // 604800 seconds are seven days: 17 January 15:30 becomes 10 January, stored below as
        // 20240110.
        EXPECT_EQ(page.Picker(CPPIPTCKeywords::IdCreated).edit->date(), now.addSecs(-604800).date());
        EXPECT_TRUE(sheet.IsModified());
        // An invalid date marks a command that sets a time. Two commands set the release date one
        // after the other, so the record ends with the later one: 17 January and 21 days give 7
        // February, 20240207.
        const std::tuple<uint32_t, uint32_t, QDate, QTime> commands[] = {
            {CPPIPTCKeywords::CmdReleaseTomorrow, CPPIPTCKeywords::IdRelease, QDate(2024, 1, 18), QTime()},
            {CPPIPTCKeywords::CmdReleaseThreeWeeks, CPPIPTCKeywords::IdRelease, QDate(2024, 2, 7), QTime()},
            {CPPIPTCKeywords::CmdCreatedNow, CPPIPTCKeywords::IdCreatedTime, QDate(), QTime(15, 30, 0)},
            {CPPIPTCKeywords::CmdReleaseNoon, CPPIPTCKeywords::IdReleaseTime, QDate(), QTime(12, 0, 0)},
        };
        for (const auto& [command, picker, date, time] : commands) {
            SCOPED_TRACE(command);
            page.OnCommand(command);
            const CPPIPTCKeywords::SPicker shown = page.Picker(picker);
            EXPECT_TRUE(shown.value->isChecked());
            if (date.isValid())
                EXPECT_EQ(shown.edit->date(), date);
            else
                EXPECT_EQ(shown.edit->time(), time);
        }
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(RecordTexts(55), QStringList{u"20240110"_qs});
        EXPECT_EQ(RecordTexts(30), QStringList{u"20240207"_qs});
        // The file had no time and hence no zone, so the default zone of SetUp is written with it.
        EXPECT_EQ(RecordTexts(60), QStringList{u"153000+0100"_qs});
        EXPECT_EQ(RecordTexts(35), QStringList{u"120000+0100"_qs});
    });
}

TEST_F(ImageInformationPageTest, TimesWriteTheirZonesAndNoneWritesEmpty) {
    const std::vector<uint32_t> files = {AddFixture(0)};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        page.ZoneEdit(false)->setText(QString());
        page.Picker(CPPIPTCKeywords::IdRelease).value->setChecked(false);
        page.Picker(CPPIPTCKeywords::IdReleaseTime).value->setChecked(false);
        ASSERT_TRUE(sheet.SetActivePage(0));
        // An emptied zone counts as UTC, not as the default +0100. The time itself stays 10:15 and
        // is not shifted from its former +0200.
        EXPECT_EQ(RecordTexts(60), QStringList{u"101500+0000"_qs});
        EXPECT_EQ(RecordTexts(55), QStringList{u"20230704"_qs});
        // An unchecked picker leaves one empty text in the record and does not drop the dataset.
        EXPECT_EQ(RecordTexts(30), QStringList{QString()});
        EXPECT_EQ(RecordTexts(35), QStringList{QString()});
    });
}

TEST_F(ImageInformationPageTest, AZoneThatDoesNotReadRefusesTheSave) {
    const std::vector<uint32_t> files = {AddFixture(0)};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        page.ZoneEdit(true)->setText(u"12345"_qs);
        // UpdateData(true) carries the controls to the record and returns false if one of them
        // cannot be read.
        EXPECT_FALSE(page.UpdateData(true));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, ModuleString(CPPIPTCKeywords::BadBias));
        // The mask leaves the icon bits of the style, so the buttons of the box do not matter
        // here.
        EXPECT_EQ(m_boxes[0].style & MB_ICONMASK, uint32_t(MB_ICONERROR));
        // Leaving the page runs into the same refusal: the sheet stays on page 1 and the record
        // keeps the zone it had. After a zone that reads, the same call writes it.
        EXPECT_FALSE(sheet.SetActivePage(0));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(RecordTexts(35), QStringList{u"120000+0000"_qs});
        page.ZoneEdit(true)->setText(u"-0330"_qs);
        EXPECT_TRUE(page.UpdateData(true));
        EXPECT_EQ(RecordTexts(35), QStringList{u"120000-0330"_qs});
    });
}

// The two boxes are paired by position, so the code and name lists in SetUp need the same order
// and length. The values start at index 1: Germany and DEU are 1, France and FRA are 2, United
// States and USA are 3.
TEST_F(ImageInformationPageTest, CountryNameAndCodeSelectEachOtherByIndex) {
    const std::vector<uint32_t> files = {AddImage(0, {{100, {u"DEU"_qs}}, {101, {u"Germany"_qs}}})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        QComboBox* code = page.Combo(CPPIPTCKeywords::IdCountryCode);
        QComboBox* name = page.Combo(CPPIPTCKeywords::IdCountry);
        EXPECT_EQ(code->currentText(), u"DEU"_qs);
        EXPECT_EQ(name->currentText(), u"Germany"_qs);
        name->setCurrentIndex(2);
        // Qt sends activated for a user's choice and not for setCurrentIndex, so the test sends it
        // itself.
        emit name->activated(2);
        EXPECT_EQ(code->currentText(), u"FRA"_qs);
        code->setCurrentIndex(3);
        emit code->activated(3);
        EXPECT_EQ(name->currentText(), u"United States"_qs);
        EXPECT_TRUE(sheet.IsModified());
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(RecordTexts(100), QStringList{u"USA"_qs});
        EXPECT_EQ(RecordTexts(101), QStringList{u"United States"_qs});
    });
}

// The camera's clock shifted by the difference of its zone and the local zone at the
// moment of the picture; the coach message comes first.
TEST_F(ImageInformationPageTest, SetFromEXIFShiftsByTheCameraAndLocalZones) {
    struct SCase {
        // The camera's zone in minutes with the sign turned round: -60 stands for one hour east of
        // UTC.
        int32_t camera;
        const char* zone;
        int minutes;
    };
    // The POSIX zone texts count west as positive, so -1 is one hour east and -5:45 is +0545. A
    // camera at +0100 in a local +0100 needs no shift. A camera on UTC turns 08:00 into 09:00 in
    // the first zone and, with 345 minutes, into 13:45 in the second.
    const SCase cases[] = {{-60, "<+01>-1", 0}, {0, "<+01>-1", 60}, {0, "<+0545>-5:45", 345}};
    int next = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.zone);
        // Named, so that the zone stays pinned to the end of this round.
        const CPinnedZone zone(c.zone);
        // Emptied for each case, so that the check below sees what this round showed.
        m_coach.clear();
        const std::vector<uint32_t> files = {AddImage(next++, {}, {{DateTimeOriginal, "2023:01:10 08:00:00"}})};
        RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
            page.SetEXIFBias(c.camera);
            // AddImage has already raised next by now, so it is 1 in the first case, the one that
            // shows the message.
            page.Button(CPPIPTCKeywords::IdCreatedFromEXIF)->click();
            // A coach message shows once in a run.
            EXPECT_EQ(m_coach, next == 1 ? QStringList{Coach(CPPIPTCKeywords::CoachFromEXIF)} : QStringList());
            const QDateTime expected = QDateTime(QDate(2023, 1, 10), QTime(8, 0, 0)).addSecs(c.minutes * 60);
            EXPECT_EQ(page.Picker(CPPIPTCKeywords::IdCreated).edit->date(), expected.date());
            EXPECT_EQ(page.Picker(CPPIPTCKeywords::IdCreatedTime).edit->time(), expected.time());
            EXPECT_TRUE(page.Picker(CPPIPTCKeywords::IdCreatedTime).value->isChecked());
            EXPECT_TRUE(sheet.IsModified());
        });
    }
}

TEST_F(ImageInformationPageTest, SetFromEXIFWithoutAStampSaysSoAndStaysChecked) {
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC&, CPPIPTCKeywords& page) {
        page.Button(CPPIPTCKeywords::IdReleaseFromEXIF)->click();
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, ModuleString(CPPIPTCKeywords::NoEXIFStamp));
        // The click checks the button, and finding no stamp does not undo that. The picker must
        // stay unchecked, as there is no date to show.
        EXPECT_TRUE(page.Button(CPPIPTCKeywords::IdReleaseFromEXIF)->isChecked());
        EXPECT_FALSE(page.Picker(CPPIPTCKeywords::IdRelease).value->isChecked());
    });
}

// The dialog's choice becomes the camera's zone for the next dates from EXIF; a cancelled
// dialog leaves it, and the sheet receives it at the next save.
TEST_F(ImageInformationPageTest, EXIFTimeZoneDialogSetsTheCameraZone) {
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        // Without a choice the page holds a value of its own for "not set", which differs from a
        // zone of 0, that is UTC.
        EXPECT_EQ(page.EXIFBias(), CPPIPTCKeywords::BiasNotSet);
        int32_t chosen = 0;
        // Capturing by reference works here because the dialog opens and closes within the click
        // below.
        Answer<tqeditors::CDlgEXIFTZ>([&](tqeditors::CDlgEXIFTZ& dialog) {
            dialog.List()->setCurrentIndex(5);
            chosen = dialog.List()->itemData(5).toInt();
            dialog.accept();
        });
        page.Button(CPPIPTCKeywords::IdEXIFZone)->click();
        EXPECT_EQ(page.EXIFBias(), chosen);
        Answer<tqeditors::CDlgEXIFTZ>([](tqeditors::CDlgEXIFTZ& dialog) {
            // Another row than the accepted one, so that a cancelled choice would show if it were
            // taken over.
            dialog.List()->setCurrentIndex(9);
            dialog.reject();
        });
        page.Button(CPPIPTCKeywords::IdEXIFZone)->click();
        EXPECT_EQ(page.EXIFBias(), chosen);
        ASSERT_TRUE(page.UpdateData(true));
        // Until UpdateData(true) the zone belongs to the page; this call hands it to the sheet.
        EXPECT_EQ(sheet.TimeZoneBias(), chosen);
    });
}

// The sign is that of the offset east of UTC, half hours included.
TEST_F(ImageInformationPageTest, LocalTimeZoneCommandWritesTheZoneOfNow) {
    // The clock of SetUp stands in January, so Berlin and New York have their winter offsets; in
    // July they would be +0200 and -0400. The zone of 30 minutes west checks the sign where the
    // hour is 0 and cannot carry it.
    const std::pair<const char*, QString> cases[] = {
        {"America/St_Johns", u"-0330"_qs}, {"Asia/Kathmandu", u"+0545"_qs},
        {"<-0030>0:30", u"-0030"_qs},      {"Europe/Berlin", u"+0100"_qs},
        {"America/New_York", u"-0500"_qs},
    };
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        for (const auto& [zone, text] : cases) {
            SCOPED_TRACE(zone);
            const CPinnedZone pinned(zone);
            // Reset in each round, so that the check after the command shows the effect of this
            // command and not of an earlier one.
            sheet.SetModified(false);
            page.OnCommand(CPPIPTCKeywords::CmdReleaseLocalZone);
            EXPECT_EQ(page.ZoneEdit(true)->text(), text);
            EXPECT_TRUE(sheet.IsModified());
        }
        page.ZoneEdit(false)->setText(u"-0330"_qs);
        // Cleared after the text is set, so the last check concerns the command alone. The default
        // zone is a setting and no part of a file, so changing it leaves the sheet unmodified.
        sheet.SetModified(false);
        page.OnCommand(CPPIPTCKeywords::CmdCreatedDefaultZone);
        EXPECT_EQ(m_coach.size(), 1u);
        EXPECT_EQ(CIPTC::GetDefaultTZStr(), u"-0330"_qs);
        EXPECT_FALSE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, KeywordEntrySplitsAtSemicolonsAndAddsSynonyms) {
    struct SCase {
        const char* name;
        QString typed;
        bool ctrl;
        QStringList list;
    };
    // The first case gives the pieces "sky", " sea", "" and " sun": the empty one is dropped, the
    // others keep their leading space and so sort first. With Ctrl, Sky brings Air and Cloud in
    // letter order right below it, outside the sorting of the list, while Blue is left out as
    // already present. Beach is in the list as beach and is not added twice, yet with Ctrl its
    // synonym sand still goes below it.
    const SCase cases[] = {
        {"pieces", u"sky; sea;; sun"_qs, false, {u" sea"_qs, u" sun"_qs, u"beach"_qs, u"Blue"_qs, u"sky"_qs}},
        {"synonyms", u"Sky"_qs, true, {u"beach"_qs, u"Blue"_qs, u"Sky"_qs, u"Air"_qs, u"Cloud"_qs}},
        {"no synonyms without ctrl", u"Sky"_qs, false, {u"beach"_qs, u"Blue"_qs, u"Sky"_qs}},
        {"case", u"Beach"_qs, true, {u"beach"_qs, u"sand"_qs, u"Blue"_qs}},
        {"case without ctrl", u"Beach"_qs, false, {u"beach"_qs, u"Blue"_qs}},
    };
    int next = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSynonyms(Keywords, {{u"Sky"_qs, {u"Cloud"_qs, u"Blue"_qs, u"Air"_qs}}, {u"Beach"_qs, {u"sand"_qs}}});
        const std::vector<uint32_t> files = {AddImage(next++, {{Keywords, {u"beach"_qs, u"Blue"_qs}}})};
        RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
            Enter(page, *page.KeywordEntry(), c.typed, c.ctrl);
            EXPECT_EQ(Items(*page.KeywordList()), c.list);
            EXPECT_EQ(page.KeywordEntry()->currentText(), c.typed);
            // Return is used up by the entry and does not move the sheet off its page.
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            ASSERT_TRUE(sheet.SetActivePage(0));
            // The record takes the order of the list, so synonyms stay behind their keyword and
            // are not sorted in.
            EXPECT_EQ(RecordTexts(Keywords), c.list);
        });
    }
}

// Many keywords in one entry end as if entered one by one: the list selects the last new
// keyword, and the entry list takes each text it lacks once, whatever its case, in the
// order typed.
TEST_F(ImageInformationPageTest, SemicolonEntrySelectsTheLastNewKeywordAndListsEachTextOnce) {
    SetUserList(Keywords, {u"Sea"_qs});
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"beach"_qs}}})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        // Of the four pieces sky and sea are new to the keyword list; Sky repeats sky and beach
        // was there before. The last new one is therefore sea, at row 1 of beach, sea, sky,
        // although two more pieces follow it.
        const QString typed = u"sky;sea;Sky;beach"_qs;
        Enter(page, *page.KeywordEntry(), typed, false);
        EXPECT_EQ(Items(*page.KeywordList()), (QStringList{u"beach"_qs, u"sea"_qs, u"sky"_qs}));
        EXPECT_EQ(page.KeywordList()->Selected(), 1);
        QStringList entries;
        for (int i = 0; i < page.KeywordEntry()->count(); ++i)
            entries.append(page.KeywordEntry()->itemText(i));
        // The entry list goes by its own contents. Its Sea covers the typed sea, and beach is
        // added to it although the keyword list already had it.
        EXPECT_EQ(entries, (QStringList{u"Sea"_qs, u"sky"_qs, u"beach"_qs}));
        EXPECT_EQ(page.KeywordEntry()->currentText(), typed);
        EXPECT_TRUE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, ChoosingFromTheEntryListAlwaysAddsSynonyms) {
    SetUserList(Keywords, {u"Sea"_qs, u"Sky"_qs});
    SetSynonyms(Keywords, {{u"Sky"_qs, {u"Cloud"_qs, u"Air"_qs}}});
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        ASSERT_EQ(page.KeywordEntry()->count(), 2);
        EXPECT_EQ(page.KeywordEntry()->itemText(1), u"Sky"_qs);
        // Sent without Enter, so m_ctrl is still false: unlike a typed keyword, one chosen from
        // the list brings its synonyms without Ctrl.
        emit page.KeywordEntry()->activated(1);
        EXPECT_EQ(Items(*page.KeywordList()), (QStringList{u"Sky"_qs, u"Air"_qs, u"Cloud"_qs}));
        // The selection goes to the chosen keyword, not to the last synonym added with it.
        EXPECT_EQ(page.KeywordList()->Selected(), 0);
        EXPECT_TRUE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, LongEntriesShowTheirAdviceAndAreAdded) {
    const QString keyword(65, u'k');
    const QString category(33, u'c');
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC&, CPPIPTCKeywords& page) {
        // 64 characters is the longest keyword without advice; the next entry has 65.
        Enter(page, *page.KeywordEntry(), QString(64, u'x'), false);
        EXPECT_TRUE(m_coach.isEmpty());
        Enter(page, *page.KeywordEntry(), keyword, false);
        EXPECT_EQ(m_coach, QStringList{Coach(CPPIPTCKeywords::CoachLongKeyword)});
        EXPECT_TRUE(page.KeywordList()->Contains(keyword));
        // Emptied so that the next comparison sees the category's message alone.
        m_coach.clear();
        Enter(page, *page.CategoryEntry(), category, false);
        EXPECT_EQ(m_coach, QStringList{Coach(CPPIPTCKeywords::CoachLongCategory)});
        EXPECT_EQ(Items(*page.CategoryList()), QStringList{category});
    });
}

TEST_F(ImageInformationPageTest, AddAllWithNoKeywordsAndNoThesaurusStoresAnEmptyOne) {
    const std::vector<uint32_t> files = {AddImage(0, {})};
    QList<CTQProperty> list;
    // GetUserList returns false when no list is stored and true with no entries when an empty one
    // is. The test rests on this difference, so it first makes sure that nothing is stored.
    ASSERT_FALSE(m_record.GetUserList(Keywords, list));
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        page.OnCommand(CPPIPTCKeywords::IdAddAllKeywords);
        EXPECT_TRUE(m_record.GetUserList(Keywords, list));
        EXPECT_TRUE(list.isEmpty());
        EXPECT_TRUE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, AddAllAppendsTheKeywordsTheThesaurusLacks) {
    SetUserList(Keywords, {u"Sea"_qs, u"beach"_qs});
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"beach"_qs, u"Blue"_qs, u"Sea"_qs}}})};
    RunOnPage(files, [&](CPSIPTC&, CPPIPTCKeywords& page) {
        page.OnCommand(CPPIPTCKeywords::IdAddAllKeywords);
        QList<CTQProperty> list;
        ASSERT_TRUE(m_record.GetUserList(Keywords, list));
        QStringList texts;
        for (const CTQProperty& value : list)
            texts.append(value.String());
        // Blue is the one keyword missing and goes to the end, with the existing order kept.
        // Adding a single selected keyword differs: it is put in its place by letter.
        EXPECT_EQ(texts, (QStringList{u"Sea"_qs, u"beach"_qs, u"Blue"_qs}));
    });
}

// The chooser shows the thesaurus checked where the list holds an entry, then the list's
// keywords it lacks; OK makes the checked entries the list.
TEST_F(ImageInformationPageTest, SelectKeywordsOffersTheThesaurusAndTheList) {
    SetUserList(Keywords, {u"Sea"_qs, u"Beach"_qs});
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"beach"_qs, u"Blue"_qs}}})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        std::vector<std::pair<QString, bool>> offered;
        // The states are recorded before Blue is unchecked, so they show what the dialog offered.
        Answer<CDlgAssign>([&](CDlgAssign& dialog) {
            for (int i = 0; i < dialog.List()->count(); ++i)
                offered.emplace_back(dialog.List()->item(i)->text(),
                                     dialog.List()->item(i)->checkState() == Qt::Checked);
            for (int i = 0; i < dialog.List()->count(); ++i)
                if (dialog.List()->item(i)->text() == u"Blue"_qs)
                    dialog.List()->item(i)->setCheckState(Qt::Unchecked);
            dialog.accept();
        });
        page.OnCommand(CPPIPTCKeywords::IdSelectKeywords);
        // Sorted so that the order in the dialog does not matter. QString compares by character
        // codes, hence beach comes after Sea.
        std::sort(offered.begin(), offered.end());
        // Two comparisons meet here. The check mark ignores case, so Beach of the thesaurus is
        // checked because of beach in the list. Whether the thesaurus lacks a keyword goes by
        // exact spelling, so beach is offered as well.
        const std::vector<std::pair<QString, bool>> expected = {
            {u"Beach"_qs, true}, {u"Blue"_qs, true}, {u"Sea"_qs, false}, {u"beach"_qs, true}};
        EXPECT_EQ(offered, expected);
        // Beach and beach are both still checked, but the list holds a keyword once whatever its
        // case, so one of them remains. Blue goes because it was unchecked.
        EXPECT_EQ(Items(*page.KeywordList()), (QStringList{u"Beach"_qs}));
        EXPECT_TRUE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, RemovingTheLastItemSelectsTheNewLastAndMarksModified) {
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"a"_qs, u"b"_qs, u"c"_qs}}})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        tqeditors::CKWListBox* list = page.KeywordList();
        // Row 2 is the last of three. After the removal that row no longer exists, so the
        // selection has to move up to row 1, and the command below then removes b from there.
        list->Select(2);
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(Items(*list), (QStringList{u"a"_qs, u"b"_qs}));
        EXPECT_EQ(list->Selected(), 1);
        EXPECT_TRUE(sheet.IsModified());
        // Cleared so that the command has to mark the sheet again by itself, apart from the Delete
        // key.
        sheet.SetModified(false);
        page.OnCommand(CPPIPTCKeywords::IdRemoveKeyword);
        EXPECT_EQ(Items(*list), QStringList{u"a"_qs});
        EXPECT_EQ(list->Selected(), 0);
        EXPECT_TRUE(sheet.IsModified());
    });
}

TEST_F(ImageInformationPageTest, AddingTheSelectedKeywordPutsItInTheThesaurusInOrder) {
    SetUserList(Keywords, {u"Apple"_qs, u"Sea"_qs});
    const std::vector<uint32_t> files = {AddImage(0, {{Keywords, {u"Pear"_qs}}})};
    RunOnPage(files, [&](CPSIPTC&, CPPIPTCKeywords& page) {
        page.KeywordList()->Select(0);
        page.OnCommand(CPPIPTCKeywords::IdAddKeyword);
        QStringList combo;
        for (int i = 0; i < page.KeywordEntry()->count(); ++i)
            combo.append(page.KeywordEntry()->itemText(i));
        // Pear is put between Apple and Sea, not at the end, and the entry's list and the stored
        // thesaurus show the same order.
        EXPECT_EQ(combo, (QStringList{u"Apple"_qs, u"Pear"_qs, u"Sea"_qs}));
        QList<CTQProperty> list;
        ASSERT_TRUE(m_record.GetUserList(Keywords, list));
        EXPECT_EQ(list.size(), 3);
        EXPECT_EQ(list[1].String(), u"Pear"_qs);
    });
}

// Renaming an entry in the thesaurus keeps its synonyms; the combo shows the new list and
// the chosen entry.
TEST_F(ImageInformationPageTest, ThesaurusButtonRenameKeepsSynonymsAndTheComboFollows) {
    SetUserList(City, {u"Lyon"_qs, u"Paris"_qs});
    SetSynonyms(City, {{u"Paris"_qs, {u"Seine"_qs}}});
    const std::vector<uint32_t> files = {AddImage(0, {{City, {u"Paris"_qs}}})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        sheet.SetModified(false);
        // The row of Paris is chosen before the text is changed, as the update applies to the
        // current row; accepting then makes the change count.
        Answer<CDlgIPTCTextPreset>([](CDlgIPTCTextPreset& dialog) {
            for (int i = 0; i < dialog.List()->count(); ++i)
                if (dialog.List()->item(i)->text() == u"Paris"_qs)
                    dialog.List()->setCurrentRow(i);
            dialog.Edit()->setText(u"Paris, FR"_qs);
            dialog.OnCommand(CDlgIPTCTextPreset::IdUpdate);
            dialog.accept();
        });
        page.Button(CPPIPTCKeywords::IdCityThesaurus)->click();
        QComboBox* city = page.Combo(CPPIPTCKeywords::IdCity);
        EXPECT_EQ(city->currentText(), u"Paris, FR"_qs);
        EXPECT_GE(city->findText(u"Paris, FR"_qs), 0);
        // An exact match, so the new "Paris, FR" is not taken for the old entry. A result below 0
        // means not found.
        EXPECT_LT(city->findText(u"Paris"_qs, Qt::MatchExactly | Qt::MatchCaseSensitive), 0);
        EXPECT_TRUE(sheet.IsModified());
        QList<CTQProperty> synonyms;
        // Synonyms are stored under their term, so a rename has to move them to the new one, or
        // the lookup would come back empty.
        EXPECT_TRUE(m_record.GetSynonyms(City, iptcfixtures::Text(u"Paris, FR"_qs), synonyms));
        ASSERT_EQ(synonyms.size(), 1);
        EXPECT_EQ(synonyms[0].String(), u"Seine"_qs);
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(RecordTexts(City), QStringList{u"Paris, FR"_qs});
    });
}

// Damaged dataset texts (fixed-seed flips, cuts and wild lengths of valid ones) load
// without harm, and leaving the page writes none of them back changed.
TEST_F(ImageInformationPageTest, DamagedFieldTextsLoadAndStayAsStored) {
    const std::pair<uint32_t, QString> valid[] = {
        {10, u"5"_qs},        {75, u"a"_qs},        {55, u"20230704"_qs},
        {60, u"101500+0200"_qs}, {30, u"20240101"_qs}, {35, u"235959-1130"_qs},
    };
    // The fixed seed repeats the same damage on each run, so a failing round can be found again by
    // its number.
    std::mt19937 random(142);
    const std::vector<uint32_t> files = {AddImage(0, {})};
    RunOnPage(files, [&](CPSIPTC& sheet, CPPIPTCKeywords& page) {
        // All rounds use one page, so Reload must replace everything the previous round left in
        // the controls.
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            std::vector<std::pair<uint32_t, QString>> damaged;
            for (const auto& [dataset, text] : valid) {
                QString bytes = text;
                // Case 0 puts a character from 1 to 127 at one place, so never a null. Case 1 cuts
                // the text to between 0 and one less than its length, so it can become empty. The
                // last makes a run of up to 4999 equal digits, possibly none.
                switch (random() % 3) {
                case 0: bytes[int(random() % bytes.size())] = QChar(char16_t(1 + random() % 0x7F)); break;
                case 1: bytes.truncate(int(random() % bytes.size())); break;
                default: bytes = QString(int(random() % 5000), QChar(char16_t(u'0' + random() % 10))); break;
                }
                // Goes straight into the record, so no check on the page can refuse or tidy the
                // text first.
                sheet.SetFieldText(dataset, bytes);
                damaged.emplace_back(dataset, bytes);
            }
            page.Reload();
            // An unreadable zone that was typed refuses this call, but one that came from the
            // record and was not touched must let it pass and stay as it is.
            ASSERT_TRUE(page.UpdateData(true));
            for (const auto& [dataset, bytes] : damaged)
                EXPECT_EQ(RecordTexts(dataset), QStringList{bytes}) << dataset;
        }
    });
}
