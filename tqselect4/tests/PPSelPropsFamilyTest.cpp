/*
 * Drives the property pages through the selector master: a test loads an SSelProps record, reads
 * the page's controls, then stores the selector and compares what comes out. Pickers and edits are
 * numbered straight through, so control 2*i is the Low and 2*i+1 the High of Clauses[i], while
 * Operators(2) and Operators(3) belong to Clauses[1] and Clauses[2]. A load makes the pages anew,
 * so a page reference has to be fetched again after it. Modal dialogs are worked from a zero timer
 * that is queued before the call that opens them.
 */
#include "PropsPageFixture.h"

#include "OleDateTime.h"
#include "TQResultSet.h"
#include "builder/DlgHelp.h"
#include "builder/DlgSelBuilder.h"
#include "TQSelectCore.h"
#include "pages/PPSelPropsBool.h"
#include "pages/PPSelPropsDate.h"
#include "pages/PPSelPropsNum.h"
#include "pages/PPSelPropsText.h"
#include "pages/PPSelPropsTime.h"

#include <QTimer>
#include <algorithm>
#include <cstring>

// The members of the property page family: dates, times, texts and booleans, and what
// every member does alike.
class PPSelPropsFamilyTest : public PropsPageTest {
protected:
    // Uses EXPECT_TRUE because a gtest ASSERT cannot be used in a function that returns a value;
    // fields that cannot be converted mark the test as failed and it still runs on. Whole days
    // count from 1899-12-30 and the time of day is the fraction, so 12:00 on that day gives 0.5.
    static double Ole(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        double ole = 0;
        EXPECT_TRUE(COleDateTime::OleDateFromFields(y, m, d, h, mi, s, ole));
        return ole;
    }
    // Carries NoBias like the stored values it is compared with; the date test also checks that
    // bias on its own.
    static CTQProperty Date(double ole) {
        CTQProperty p;
        p.SetDate(ole, CTQProperty::NoBias);
        return p;
    }
    static CTQProperty Time(double ole) {
        CTQProperty p;
        p.SetTime(ole, CTQProperty::NoBias);
        return p;
    }
};

// Six pickers fill three conditions in Low, High order. A picker given an invalid QDate counts as
// unchecked and has to come back as a null value, not as day zero.
TEST_F(PPSelPropsFamilyTest, DatePickersStoreTheirDaysAndUncheckedOnesStoreEmptyValues) {
    ShowAndEnable(u"Shot"_qs);
    auto& page = PropsPage<CPPSelPropsDate>(u"Shot"_qs);
    page.Picker(0).SetDate(QDate(2024, 2, 29));
    page.Picker(1).SetDate(QDate());
    // Condition 2 stays "Off" and still stores its dates.
    page.Picker(2).SetDate(QDate(1999, 12, 31));
    // Picker 3 is the High of Clauses[1], which the test expects back although that condition's
    // operator is 0.
    page.Picker(3).SetDate(QDate(2000, 1, 1));
    page.Picker(4).SetDate(QDate());
    page.Picker(5).SetDate(QDate());
    SSelProps stored = Stored(u"Shot"_qs);
    EXPECT_EQ(stored.Clauses[0].Low, Date(Ole(2024, 2, 29)));
    EXPECT_EQ(stored.Clauses[0].Low.TimeBIAS(), CTQProperty::NoBias);
    EXPECT_TRUE(stored.Clauses[0].High.IsNull());
    EXPECT_EQ(stored.Clauses[1].Operator, 0);
    EXPECT_EQ(stored.Clauses[1].Low, Date(Ole(1999, 12, 31)));
    EXPECT_EQ(stored.Clauses[1].High, Date(Ole(2000, 1, 1)));
    EXPECT_TRUE(stored.Clauses[2].Low.IsNull());
    // Condition 2 is "Off", so its picker is closed to the user; SetDate above still reached it
    // because a disabled widget can be set from code.
    EXPECT_FALSE(page.Picker(2).isEnabled());

    // Operators: 1 for condition 1, and 1 for any further one that is not "Off".
    for (const int32_t op : {1, 2, 3, 0}) {
        // The record from the first store is reused with other operators, so the dates must
        // survive a full round trip as well.
        stored.Active = true;
        stored.Clauses[1].Operator = op;
        stored.Clauses[2].Operator = op;
        LoadCondition(stored);
        // The load replaced the pages, so the outer page reference must not be used from here on.
        auto& loaded = PropsPage<CPPSelPropsDate>(u"Shot"_qs);
        EXPECT_EQ(loaded.Operators(2).Button(CSelOperatorGroup::Or).isChecked(), op == 1) << op;
        EXPECT_TRUE(loaded.Picker(0).HasValue());
        EXPECT_EQ(loaded.Picker(0).Date(), QDate(2024, 2, 29));
        EXPECT_FALSE(loaded.Picker(1).HasValue());
        EXPECT_FALSE(loaded.Picker(1).Box()->isChecked());
        const SSelProps again = Stored(u"Shot"_qs);
        EXPECT_EQ(again.Clauses[0].Operator, 1);
        // Operators 2 and 3 have no counterpart on the date page and fall back to "Off": a stored
        // 2 comes back as 0, a stored 1 stays 1.
        EXPECT_EQ(again.Clauses[1].Operator, op == 1 ? 1 : 0) << op;
        EXPECT_TRUE(again.Clauses[0].High.IsNull());
    }
}

// In contrast to the date page, the time page hands back an operator whose button it does not
// show.
TEST_F(PPSelPropsFamilyTest, TimePickersStoreTimesOfDayAndTheOperatorsAsTheyStand) {
    SSelProps props = Condition(u"Hour"_qs, CTQProperty::eTime);
    props.Active = true;
    // On 1899-12-30 the day part is zero, so the value is the time of day alone: 8:30:15 is 30615
    // of 86400 seconds, about 0.3543.
    props.Clauses[0].Low = Time(Ole(1899, 12, 30, 8, 30, 15));
    props.Clauses[1].Operator = 1;
    props.Clauses[1].High = Time(Ole(1899, 12, 30, 23, 59, 59));
    props.Clauses[2].Operator = 2;
    LoadCondition(props);
    auto& page = PropsPage<CPPSelPropsTime>(u"Hour"_qs);
    EXPECT_EQ(page.Picker(0).Time(), QTime(8, 30, 15));
    // Clauses[0].High was left unset in the record, and an unset value shows as an unchecked
    // picker, not as midnight.
    EXPECT_FALSE(page.Picker(1).HasValue());
    EXPECT_EQ(page.Picker(3).Time(), QTime(23, 59, 59));
    EXPECT_TRUE(page.Operators(2).Button(CSelOperatorGroup::Or).isChecked());
    // A stored "And" stays what it was, on its hidden button.
    EXPECT_TRUE(page.Operators(3).Button(CSelOperatorGroup::And).isChecked());
    // Setting a time also checks the picker, so the High that was null at the load is now stored
    // as 12:00, the fraction 0.5.
    page.Picker(1).SetTime(QTime(12, 0, 0));
    const SSelProps stored = Stored(u"Hour"_qs);
    EXPECT_EQ(stored.Clauses[0].Low, props.Clauses[0].Low);
    EXPECT_EQ(stored.Clauses[0].High, Time(Ole(1899, 12, 30, 12, 0, 0)));
    EXPECT_EQ(stored.Clauses[1].Operator, 1);
    // The operator 2 survives because its hidden button was checked by the load and is what the
    // store reads.
    EXPECT_EQ(stored.Clauses[2].Operator, 2);
    EXPECT_TRUE(stored.Clauses[2].Low.IsNull());
}

TEST_F(PPSelPropsFamilyTest, TheTextPagesMethodMapsToItsModeBothWays) {
    // A row holds the mode in the loaded record, the index of the button that must be checked for
    // it, and the mode expected after storing.
    struct SCase {
        int32_t storedMode;
        int shownIndex;
        int32_t storedAgain;
    };
    // The buttons do not follow the numbers: mode 1 is button 0, mode 0 is button 1 and mode 2 is
    // button 2. The unknown mode 7 lands on button 2 and is therefore stored as 2.
    for (const SCase c : {SCase{1, 0, 1}, SCase{0, 1, 0}, SCase{2, 2, 2}, SCase{7, 2, 2}}) {
        // The flag is read as zero or not zero but written as 0 or 1, so a loaded 5 checks the box
        // and comes back as 1.
        for (const int32_t invert : {0, 1, 5}) {
            SSelProps props = Condition(u"Title"_qs, CTQProperty::eString);
            props.Active = true;
            props.Clauses[0].TextMode = c.storedMode;
            props.Clauses[0].Value.SetString(u"+beach -car"_qs);
            props.Negate = invert;
            LoadCondition(props);
            auto& page = PropsPage<CPPSelPropsText>(u"Title"_qs);
            EXPECT_TRUE(page.MethodButton(c.shownIndex).isChecked()) << c.storedMode;
            EXPECT_EQ(page.PatternEdit().toPlainText(), u"+beach -car"_qs);
            EXPECT_EQ(page.InvertBox().isChecked(), invert != 0);
            const SSelProps stored = Stored(u"Title"_qs);
            EXPECT_EQ(stored.Clauses[0].TextMode, c.storedAgain);
            EXPECT_EQ(stored.Clauses[0].Value.String(), u"+beach -car"_qs);
            EXPECT_EQ(stored.Negate, invert != 0 ? 1 : 0);
        }
    }
}

// Two rules meet here: activating the page opens its controls, but the empty search keeps the
// pattern and interactive controls closed. The pattern text must outlive that state.
TEST_F(PPSelPropsFamilyTest, SearchingForEmptyTextsClosesThePatternEvenOnAnActivePageAndStoresIt) {
    ShowAndEnable(u"Link"_qs);
    auto& page = PropsPage<CPPSelPropsText>(u"Link"_qs);
    EXPECT_TRUE(page.MethodButton(0).isChecked());
    EXPECT_TRUE(page.PatternEdit().isEnabled());
    // Typed before the method changes, so the store further down shows that closing the edit does
    // not clear it.
    page.PatternEdit().setPlainText(u"kept"_qs);
    Click(page.MethodButton(2));
    EXPECT_TRUE(page.IsActive());
    EXPECT_FALSE(page.PatternEdit().isEnabled());
    EXPECT_FALSE(page.InteractiveBox().isEnabled());
    // Inverting still makes sense for an empty search, so this box stays open while its neighbours
    // close.
    EXPECT_TRUE(page.InvertBox().isEnabled());
    const SSelProps stored = Stored(u"Link"_qs);
    EXPECT_EQ(stored.Clauses[0].TextMode, 2);
    EXPECT_EQ(stored.Clauses[0].Value.String(), u"kept"_qs);
    // Leaving the empty search has to open both controls again, without the page being activated a
    // second time.
    Click(page.MethodButton(1));
    EXPECT_TRUE(page.PatternEdit().isEnabled());
    EXPECT_TRUE(page.InteractiveBox().isEnabled());
}

TEST_F(PPSelPropsFamilyTest, TheTextPagesHelpShowsThePatternHelp) {
    ShowAndEnable(u"Title"_qs);
    auto& page = PropsPage<CPPSelPropsText>(u"Title"_qs);
    uint32_t shown = 0;
    QString text;
    // Queued before the click because the click does not return while the modal help is open; the
    // timer fires inside the dialog's event loop. The captured locals outlive it, as the click
    // ends before they go out of scope.
    QTimer::singleShot(0, [&] {
        auto* help = dynamic_cast<CDlgHelp*>(QApplication::activeModalWidget());
        ASSERT_NE(help, nullptr);
        shown = help->TextId();
        text = help->TextBox().toPlainText();
        // Closing comes last: the id and text have to be read while the dialog is there, and
        // without the close the click below would not return.
        help->CloseButton().click();
    });
    page.HelpButton().click();
    // If the lambda's ASSERT fails it leaves the lambda alone, so shown stays 0 and this check
    // fails too.
    EXPECT_EQ(shown, 14304u);
    EXPECT_EQ(text, CDlgHelp::LoadTextResource(14304));
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(PPSelPropsFamilyTest, TheBooleanPagesBoxesAreTheAcceptedBits) {
    // Runs through the eight combinations of three bits. With 5, for example, the true box (1) and
    // the unspecified box (4) are checked, the false box (2) is not, and 5 is stored again.
    for (int32_t bits = 0; bits < 8; ++bits) {
        SSelProps props = Condition(u"Flag"_qs, CTQProperty::eBool);
        props.Active = true;
        props.Clauses[0].AcceptBits = bits;
        LoadCondition(props);
        auto& page = PropsPage<CPPSelPropsBool>(u"Flag"_qs);
        EXPECT_EQ(page.TrueBox().isChecked(), (bits & 1) != 0) << bits;
        EXPECT_EQ(page.FalseBox().isChecked(), (bits & 2) != 0) << bits;
        EXPECT_EQ(page.UnspecifiedBox().isChecked(), (bits & 4) != 0) << bits;
        EXPECT_EQ(Stored(u"Flag"_qs).Clauses[0].AcceptBits, bits);
    }
    auto& page = PropsPage<CPPSelPropsBool>(u"Flag"_qs);
    // The page comes from the last load, with bits 7 and so with the three boxes checked; clearing
    // them must give 0, not a default.
    for (QCheckBox* box : {&page.TrueBox(), &page.FalseBox(), &page.UnspecifiedBox()})
        box->setChecked(false);
    EXPECT_EQ(Stored(u"Flag"_qs).Clauses[0].AcceptBits, 0);
}

// Works through CPPSelPropsBase, since the rules tested here hold for a page whatever its column
// type.
TEST_F(PPSelPropsFamilyTest, EveryPageIsTitledByItsColumnAndNeverNeedsOriginals) {
    // One page per column is the precondition for the loop; a differing count ends the test before
    // a lookup goes astray.
    ASSERT_EQ(m_master->PropertyPages().size(), kColumns.size());
    for (const auto& [column, type] : kColumns) {
        const QString name = QString::fromUtf16(column);
        auto& page = PropsPage<CPPSelPropsBase>(name);
        EXPECT_EQ(page.GetTitle(), name);
        EXPECT_EQ(page.GetKey(), u"TQSELProperties."_qs + m_imageSetName + u'.' + name);
        SSelProps props = Condition(name, type);
        props.Active = true;
        // Set on purpose although property pages do not need originals: the store must drop the
        // flag both from the selector's summary and from the record.
        props.NeedsOriginals = true;
        props.InterActive = true;
        LoadCondition(props);
        auto& loaded = PropsPage<CPPSelPropsBase>(name);
        EXPECT_TRUE(loaded.InteractiveBox().isChecked()) << name.toStdString();
        // Stores by hand instead of through Stored because the selector itself is checked as well
        // as the record inside it.
        CTQSelector out;
        ASSERT_EQ(m_master->StoreSelector(out), TQErr::Ok);
        EXPECT_FALSE(out.Properties().NeedsOriginals) << name.toStdString();
        CTQMemFile file;
        ASSERT_TRUE(out.GetFeature(KeyOf(name), file));
        // Load reads from the current position, so the stream is set to the start of the record
        // first.
        file.Seek(0, CTQFile::SeekBegin);
        SSelProps stored;
        stored.Load(&file, true);
        EXPECT_FALSE(stored.NeedsOriginals);
        EXPECT_TRUE(stored.InterActive);
        EXPECT_EQ(stored.ColumnType, int32_t(type));
        EXPECT_EQ(stored.SetName, m_imageSetName);
        EXPECT_EQ(stored.ColumnName, name);
    }
}

// The record says double while the column is an integer. The column wins, and the old limits are
// dropped rather than converted: 2.5 and 7.5 become 0 and 0, not 2 and 7.
TEST_F(PPSelPropsFamilyTest, AColumnWhoseTypeChangedLoadsEmptyValuesOfItsNewType) {
    SSelProps props = Condition(u"Int"_qs, CTQProperty::eDouble);
    props.Active = true;
    props.Clauses[0].Low.SetDouble(2.5);
    props.Clauses[0].High.SetDouble(7.5);
    LoadCondition(props);
    auto& page = PropsPage<CPPSelPropsNum>(u"Int"_qs);
    // The page's record already has the new type right after the load, before a store could have
    // changed it.
    EXPECT_EQ(page.Record().ColumnType, int32_t(CTQProperty::eInt));
    for (const SSelProps::SClause& clause : page.Record().Clauses)
        EXPECT_EQ(clause.Low.GetType(), CTQProperty::eInt);
    EXPECT_EQ(page.Edit(0).text(), u"0"_qs);
    EXPECT_EQ(page.Edit(1).text(), u"0"_qs);
    const SSelProps stored = Stored(u"Int"_qs);
    EXPECT_EQ(stored.ColumnType, int32_t(CTQProperty::eInt));
    EXPECT_EQ(stored.Clauses[0].High.GetType(), CTQProperty::eInt);
}

TEST_F(PPSelPropsFamilyTest, ADamagedRecordLoadsWhatCouldBeReadAndTheColumnsType) {
    SSelProps props = Condition(u"Int"_qs, CTQProperty::eInt);
    props.Active = true;
    props.EmptyIsZero = 1;
    for (int32_t i = 0; i < 3; ++i) {
        props.Clauses[size_t(i)].Operator = 1;
        // Gives the ranges 10 to 15, 20 to 25 and 30 to 35, so that any value read from the
        // damaged stream would show up in the edits.
        props.Clauses[size_t(i)].Low.SetInt(int32_t(10 * (i + 1)));
        props.Clauses[size_t(i)].High.SetInt(int32_t(10 * (i + 1) + 5));
    }
    CTQMemFile whole = FeatureOf(props);
    const QByteArray bytes = Bytes(whole);
    // Where the count lies: after the common part, the version, the tag, the type, the
    // two names and the flag.
    CTQMemFile head(false, 4096, 4096);
    // Copying into the base type keeps the common part alone; storing that copy measures how many
    // bytes precede the property fields.
    SSelCoreData common = props;
    common.Store(&head, false);
    // A stored text takes two 32-bit numbers and two bytes per UTF-16 unit, so "SDPS" needs 8 + 8
    // = 16 bytes.
    const auto wide = [](const QString& s) { return 8 + 2 * int(s.size()); };
    // For the column "Int" this is the common part plus 2 + 16 + 4 + the set name + 14 + 4. It has
    // to follow the record's layout: a field added before the count moves the place that is
    // overwritten below.
    const int countAt = int(head.GetFileSize()) + 2 + wide(u"SDPS"_qs) + 4 + wide(props.SetName) +
                        wide(props.ColumnName) + 4;
    // One condition is three numbers and three values of 30 bytes each, 102 bytes in all.
    const int clauseBytes = 3 * 4 + 3 * 30;
    // The record checks that the stream can hold the counted conditions before it reads
    // one: what is read is the head, and the conditions stay as the page had them.
    for (const uint32_t count : {3u, 7u, 0xFFFFFFFFu}) {
        // Leaves one whole condition and 20 bytes of the next after the count. Even the true count
        // of 3 would need 306 bytes where 122 remain, so the three counts must all be refused.
        QByteArray damaged = bytes.left(countAt + 4 + clauseBytes + 20);
        // Copied bytewise because the count may lie at an address that is not aligned for a 32-bit
        // number.
        std::memcpy(damaged.data() + countAt, &count, sizeof count);
        CTQMemFile feature(false, 4096, 4096);
        feature.Write(damaged.constData(), uint32_t(damaged.size()));
        CTQSelector in;
        in.SetFeature(KeyOf(u"Int"_qs), feature);
        // A record cut short is not an error of the load as a whole; the page keeps the fields
        // that came before the count.
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok) << count;
        auto& page = PropsPage<CPPSelPropsNum>(u"Int"_qs);
        EXPECT_TRUE(page.IsActive());
        EXPECT_TRUE(page.TreatEmptyBox().isChecked());
        // Empty, neither "10" from the record nor "0": no condition was taken over and no zero was
        // put in its place.
        EXPECT_EQ(page.Edit(0).text(), QString()) << count;
        EXPECT_EQ(page.Edit(1).text(), QString()) << count;
        const SSelProps stored = Stored(u"Int"_qs);
        EXPECT_EQ(stored.ColumnType, int32_t(CTQProperty::eInt));
        EXPECT_EQ(stored.EmptyIsZero, 1);
    }
}

// The stored form, written out by hand field by field.
class SHandWritten {
public:
    // The writers return the object itself, so that a record can be written as one chain in the
    // order of its fields. Numbers go out in the machine's own byte order.
    SHandWritten& U16(uint16_t v) { return Raw(&v, sizeof v); }
    SHandWritten& I32(int32_t v) { return Raw(&v, sizeof v); }
    // Writes -1, the length in UTF-16 units and then the units without a terminator. An empty text
    // is therefore 8 bytes long.
    SHandWritten& Wide(const QString& s) {
        I32(-1);
        I32(int32_t(s.size()));
        return Raw(s.utf16(), size_t(s.size()) * 2);
    }
    // A value without a buffer: version 4, type, reserved word, size 0, the currency
    // symbol and the eight value bytes.
    SHandWritten& Value(int32_t type, const void* eight) {
        // Makes 2 + 4 + 4 + 4 + 8 bytes, and 30 with the eight below, the size the damaged-record
        // test counts for a value.
        U16(4).I32(type).I32(0).I32(0).Wide(QString());
        return Raw(eight, 8);
    }
    SHandWritten& Double(double v) { return Value(6, &v); }
    // An empty value has the same length as a full one: type 0 and eight zero bytes.
    SHandWritten& Null() {
        const unsigned char zero[8] = {};
        return Value(0, zero);
    }
    QByteArray bytes;

private:
    SHandWritten& Raw(const void* p, size_t n) {
        bytes.append(static_cast<const char*>(p), qsizetype(n));
        return *this;
    }
};

// Pins the stored bytes, so a change of field order, width or version shows here even if Store and
// Load still agree with each other.
TEST_F(PPSelPropsFamilyTest, TheDoublePageStoresItsRangeInTheRecordsLayout) {
    ShowAndEnable(u"Double"_qs);
    auto& page = PropsPage<CPPSelPropsNum>(u"Double"_qs);
    page.Edit(0).setText(u"10"_qs);
    page.Edit(1).setText(u"20"_qs);
    SHandWritten expected;
    expected.U16(16).Wide(u"SDPS"_qs).I32(6).Wide(m_imageSetName).Wide(u"Double"_qs).I32(0).I32(3);
    // The first number is the operator: 1 for the condition in use, 0 for the two below that are
    // "Off". Those still write their values, as zeros of type double.
    expected.I32(1).I32(1).I32(0).Double(10).Double(20).Null();
    for (int i = 0; i < 2; ++i)
        expected.I32(0).I32(1).I32(0).Double(0).Double(0).Null();
    expected.I32(0);

    const QByteArray stored = StoredBytes(KeyOf(u"Double"_qs));
    CTQMemFile head(false, 4096, 4096);
    SSelCoreData common;
    // ShowAndEnable made the page active, so the common part must be active too for its bytes to
    // match.
    common.Active = true;
    common.Store(&head, false);
    EXPECT_EQ(stored.left(int(head.GetFileSize())), Bytes(head));
    // Compared as spaced hex text, so that a failure prints bytes that can be read against the
    // layout.
    EXPECT_EQ(stored.mid(int(head.GetFileSize())).toHex(' ').toStdString(), expected.bytes.toHex(' ').toStdString());
}

TEST_F(PPSelPropsFamilyTest, ABuilderRunOverTheDoubleColumnSelectsTheFilesInItsRange) {
    AddFolders();
    std::map<double, uint32_t> files;
    const uint32_t column = m_columnOids.at(u"Double"_qs);
    // 10 and 20 lie exactly on the limits and must be found, 5 and 20.5 lie just outside the
    // range; both ends are therefore inclusive.
    for (const double value : {5.0, 10.0, 15.5, 20.0, 20.5}) {
        CTQCatFile file(0, QStringLiteral("f%1.jpg").arg(value), m_folders.at(u"/r1/"_qs));
        const uint32_t oid = AddCatalogFile(m_engine, file);
        CTQProperty cell;
        cell.SetDouble(value);
        ASSERT_EQ(m_engine.SetImageProperties(oid, {{column, cell}}), TQErr::Ok);
        files[value] = oid;
    }
    // This file gets no value in the column and must stay out of the result.
    CTQCatFile empty(0, u"empty.jpg"_qs, m_folders.at(u"/r1/"_qs));
    AddCatalogFile(m_engine, empty);
    // The fixture's own master and host go first, since the run below opens a dialog that has a
    // master of its own.
    m_master.reset();
    m_host.reset();

    // Queued ahead of RunSelectionBuilder, which does not return until the dialog is closed.
    QTimer::singleShot(0, [this] {
        auto* dialog = dynamic_cast<CDlgSelBuilder*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        CSelDefMaster& master = dialog->Master();
        master.Tree().setCurrentItem(Item(master, u"Double"_qs));
        // Lets the page change take effect before the caption's check box is clicked, so the click
        // applies to the "Double" page.
        QApplication::processEvents();
        QTest::mouseClick(&master.Caption().Check(), Qt::LeftButton);
        QApplication::processEvents();
        auto* page = dynamic_cast<CPPSelPropsNum*>(master.Container().CurrentPage());
        ASSERT_NE(page, nullptr);
        page->Edit(0).setText(u"10"_qs);
        page->Edit(1).setText(u"20"_qs);
        // Ends the dialog with its first button, after which the call below returns Ok with the
        // selector filled.
        QTest::mouseClick(&dialog->Button(0), Qt::LeftButton);
    });
    CTQSelector selector;
    QString start;
    CTQSelectCore core(&m_engine);
    // The load builds the property branch.
    ASSERT_EQ(core.RunSelectionBuilder(selector, start, QStringList(), true), TQErr::Ok);
    CTQResultSet result;
    bool aborted = false;
    ASSERT_EQ(m_engine.RunSelection({}, selector, result, aborted), TQErr::Ok);
    std::vector<uint32_t> found;
    for (const STQResultSetEntry& entry : result.Properties().Entries)
        for (const STQRSEntry& match : entry.Matches)
            found.push_back(match.Oid);
    // Both lists are sorted, so the order of the matches does not matter, while a file found twice
    // would still make them differ.
    std::sort(found.begin(), found.end());
    std::vector<uint32_t> expected = {files.at(10.0), files.at(15.5), files.at(20.0)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(PPSelPropsFamilyTest, TheControlsCarryTheirTips) {
    const QString interactive = u"Check this if you want to edit this selector interactively"_qs;
    EXPECT_EQ(PropsPage<CPPSelPropsNum>(u"Int"_qs).InteractiveBox().toolTip(), interactive);
    EXPECT_EQ(PropsPage<CPPSelPropsNum>(u"Int"_qs).TreatEmptyBox().toolTip(),
              u"If you check this, properties without a value will be calculated as 0 (Zero)"_qs);
    EXPECT_EQ(PropsPage<CPPSelPropsBase>(u"Person"_qs).InteractiveBox().toolTip(), interactive);
    auto& text = PropsPage<CPPSelPropsText>(u"Title"_qs);
    EXPECT_EQ(text.MethodButton(0).toolTip(), u"Find all properties that contain exactly the text given below"_qs);
    EXPECT_EQ(text.MethodButton(1).toolTip(), u"Match properties based on the regular expression given below"_qs);
    // The ampersand belongs to the compared text: Qt takes it as the mark of the shortcut letter,
    // here "m".
    EXPECT_EQ(text.MethodButton(2).text(), u"Seach for e&mpty properties"_qs);
}
