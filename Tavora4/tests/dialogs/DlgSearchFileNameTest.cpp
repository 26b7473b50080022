/*
 * Drives the file name search dialog and checks what an OK leaves behind: the record in the
 * selector, the values in the profile and the top entry of the mode's list. Search() covers the
 * way from opening to OK and hands back the finished dialog, because the selector is read from
 * that object afterwards. Some tests then run the selector against files added to the catalog,
 * where the matching and the result limit show.
 */
#include "SearchDialogFixture.h"

#include "SQLiteTransaction.h"
#include "SelFileName.h"
#include "dialogs/DlgSearchFileName.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString Section = u"Settings\\QuickSearch"_qs;

class SearchFileNameTest : public SearchDialogTest {
protected:
    // Opens the dialog, types the text into the combo of the mode and presses OK.
    std::unique_ptr<CDlgSearchFileName> Search(const QString& text, bool regExp = false, bool invert = false) {
        auto dialog = std::make_unique<CDlgSearchFileName>();
        // OnInitDialog puts the stored mode, text and invert flag into the controls, so it has to
        // run before they are set here, or the previous search would replace the typed one.
        dialog->OnInitDialog();
        Control<QRadioButton>(*dialog, regExp ? CDlgSearchFileName::IdRegExp : CDlgSearchFileName::IdSimple)
            .setChecked(true);
        auto& combo = Control<QComboBox>(
            *dialog, regExp ? CDlgSearchFileName::IdRegExpText : CDlgSearchFileName::IdSimpleText);
        combo.setEditText(text);
        Control<QCheckBox>(*dialog, CDlgSearchFileName::IdInvert).setChecked(invert);
        dialog->accept();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_EQ(dialog->result(), IDOK);
        return dialog;
    }
    SSelFileName Record(const CDlgSearchFileName& dialog) {
        SSelFileName record;
        EXPECT_TRUE(Feature(dialog.Selector(), QString::fromUtf16(SSelFileName::Key), record));
        return record;
    }
};

TEST(SearchFileNameText, ASimpleSearchDropsOnlyARealExtension) {
    // The part after the last dot goes, so "beach.2024.jpg" keeps "beach.2024". A dot with nothing
    // after it starts no extension, so "beach." and "." stay whole, while ".hidden" is extension
    // from its first character and leaves nothing.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {{u"beach.2024.jpg"_qs, u"beach.2024"_qs}, {u"beach."_qs, u"beach."_qs}, {u"beach"_qs, u"beach"_qs},
                 {u"+beach -car.jpg"_qs, u"+beach -car"_qs}, {u"."_qs, u"."_qs}, {u".hidden"_qs, QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgSearchFileName::WithoutExtension(c.typed), c.stored) << c.typed.toStdString();
}

TEST_F(SearchFileNameTest, OkWritesTheRecordTheProfileAndTheListOfTheMode) {
    // A simple search is stored as mode 3 without the extension, a regular expression as mode 2
    // exactly as typed. Cutting the second text at its last dot would leave a pattern ending in a
    // lone backslash.
    const struct {
        bool regExp;
        QString typed;
        bool invert;
        int32_t mode;
        QString pattern;
    } cases[] = {{false, u"beach.2024.jpg"_qs, false, 3, u"beach.2024"_qs},
                 {true, u"^IMG_\\d{4}\\.jpg$"_qs, true, 2, u"^IMG_\\d{4}\\.jpg$"_qs}};
    for (const auto& c : cases) {
        std::unique_ptr<CDlgSearchFileName> dialog = Search(c.typed, c.regExp, c.invert);
        const SSelFileName record = Record(*dialog);
        EXPECT_EQ(record.Mode, c.mode);
        EXPECT_EQ(record.Pattern, c.pattern);
        EXPECT_EQ(record.Negate, c.invert ? 1 : 0);
        EXPECT_TRUE(record.Active);
        EXPECT_FALSE(record.InterActive);
        EXPECT_EQ(Keys(dialog->Selector()), (std::set<QString>{u"TQSELLimits"_qs, u"TQSELFileName"_qs}));
        // The default of -1 is neither 0 nor 1, so a value that was not written cannot pass as
        // false.
        EXPECT_EQ(CTQProfile::GetInt(Section, u"FNMode"_qs, -1), c.regExp ? 1 : 0);
        EXPECT_EQ(CTQProfile::GetString(Section, u"FNExpr"_qs, QString()), c.pattern);
        EXPECT_EQ(CTQProfile::GetInt(Section, u"INV"_qs, -1), c.invert ? 1 : 0);
        auto& combo = Control<QComboBox>(
            *dialog, c.regExp ? CDlgSearchFileName::IdRegExpText : CDlgSearchFileName::IdSimpleText);
        // The list gets the stored pattern, not the typed text: "beach.2024" for "beach.2024.jpg".
        EXPECT_EQ(combo.itemText(0), c.pattern);
    }
}

TEST_F(SearchFileNameTest, ReopeningShowsTheLastModeTextAndInvertFlag) {
    Search(u"older"_qs);
    // The later search ends up on top of the list, with "older" below it. Its invert flag stays in
    // the profile through the loop, which rewrites the mode alone.
    Search(u"beach"_qs, false, true).reset();
    // Of these values, 1 alone selects the regular expression mode; the unknown ones, 7 and -1,
    // fall back to the simple mode like 0.
    const struct {
        int stored;
        bool simple;
    } modes[] = {{0, true}, {1, false}, {7, true}, {-1, true}};
    for (const auto& m : modes) {
        CTQProfile::WriteInt(Section, u"FNMode"_qs, m.stored);
        CDlgSearchFileName dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(Control<QRadioButton>(dialog, CDlgSearchFileName::IdSimple).isChecked(), m.simple) << m.stored;
        EXPECT_EQ(Control<QCheckBox>(dialog, CDlgSearchFileName::IdInvert).isChecked(), true);
        if (m.simple) {
            auto& combo = Control<QComboBox>(dialog, CDlgSearchFileName::IdSimpleText);
            EXPECT_EQ(combo.currentText(), u"beach"_qs);
            EXPECT_EQ(combo.itemText(1), u"older"_qs);
        }
        EXPECT_EQ(Control<QComboBox>(dialog, CDlgSearchFileName::IdSimpleText).isEnabled(), m.simple);
        EXPECT_EQ(Control<QComboBox>(dialog, CDlgSearchFileName::IdRegExpText).isEnabled(), !m.simple);
        EXPECT_FALSE(Control<QPushButton>(dialog, CDlgSearchFileName::IdRegExpHelp).isEnabled());
    }
}

TEST_F(SearchFileNameTest, AWordFindsTheNamesHoldingItInAnyCase) {
    std::vector<QString> expected;
    // The five name forms take turns, 40 files each. Forms 0, 1 and 4 hold "beach" in some case,
    // which makes 120 expected names; the split "bea ch" of form 3 must not match.
    for (int i = 0; i < 200; ++i) {
        QString name;
        switch (i % 5) {
        case 0: name = u"Beach_%1.jpg"_qs.arg(i); break;
        case 1: name = u"sunbeach%1.jpg"_qs.arg(i); break;
        case 2: name = u"IMG_%1.jpg"_qs.arg(i, 4, 10, QChar(u'0')); break;
        case 3: name = u"bea ch %1 car.jpg"_qs.arg(i); break;
        default: name = u"BEACH car %1.tif"_qs.arg(i); break;
        }
        AddNamed(name);
        if (name.contains(u"beach"_qs, Qt::CaseInsensitive))
            expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Run(Search(u"beach"_qs)->Selector()), expected);
    // Excluding "car" drops the 40 "BEACH car" names and leaves 80. "sunbeach" stays, as the
    // required word may stand inside a longer one.
    std::vector<QString> noCar;
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(noCar),
                 [](const QString& name) { return !name.contains(u"car"_qs, Qt::CaseInsensitive); });
    EXPECT_EQ(Run(Search(u"+beach -car"_qs)->Selector()), noCar);
    EXPECT_EQ(Run(Search(u"^IMG_\\d{4}"_qs, true)->Selector()).size(), 40u);
}

TEST_F(SearchFileNameTest, MoreMatchesThanTheLimitGiveTheLimit) {
    {
        // A folder's record holds its files and is written with each: 1,000 a folder.
        CSQLiteTransaction batch(Core().DB(), true);
        ASSERT_TRUE(batch.BeginTrans());
        // 40 folders of 1,000 matching files make 40,000 hits, 8,000 more than the limit, so the
        // 32,000 results below show the cut.
        for (int f = 0; f < 40; ++f) {
            CTQFolder folder(CTQURI(u"/photos/%1/"_qs.arg(f), true), 0, 0);
            ASSERT_EQ(Core().AddFolder(folder), TQErr::Ok);
            for (int i = 0; i < 1000; ++i) {
                CTQCatFile file(0, u"beach%1_%2.jpg"_qs.arg(f).arg(i), folder.Oid());
                m_names[AddCatalogFile(Core(), file)] = file.Properties().Name;
            }
        }
        AddNamed(u"other.jpg"_qs);
    }
    const std::unique_ptr<CDlgSearchFileName> dialog = Search(u"beach"_qs);
    EXPECT_EQ(Limits(dialog->Selector()).MaxResults, 32000);
    EXPECT_EQ(Run(dialog->Selector()).size(), 32000u);
}

TEST_F(SearchFileNameTest, AnExceptionWhileBuildingEndsTheDialogWithoutASearch) {
    // The override throws an int, so a handler for std::exception alone would let it through.
    // accept() has to catch it, show one error box and end with IDCANCEL.
    struct Throwing : CDlgSearchFileName {
        bool BuildSelector() override { throw 7; }
    } dialog;
    dialog.OnInitDialog();
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(10002));
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
    EXPECT_EQ(m_boxes[0].helpId, 19u);
}

} // namespace
