/*
 * Runs the date page inside the master and compares three things: what its controls show, whether
 * it lets itself be left, and what it stores. SetUp makes the master with this page showing, and
 * tests that need an active page call Enable first. Records go in through LoadRecord or
 * LoadSelector and come back through StoredRecord or StoredBytes, so most tests follow a value
 * from control to record or the other way.
 */
#include "BasicPagesFixture.h"

#include "SelFileDateTime.h"

// The date page in the master: its defaults as the user sees them, the count's range by
// unit, a loaded count, the refused range and where the focus goes, enabling by mode and
// qualification, what asks for the originals, and the bytes a fresh page stores.
class DateTimePageTest : public BasicPagesTest {
protected:
    using P = CPPSelDateTime;

    // A fatal gtest failure leaves only the function it happens in, so a failed base SetUp has to
    // be asked for here before the page is made.
    void SetUp() override {
        BasicPagesTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeShowing(DateTime);
    }
    // Builds the expected text from a fixed US English locale, so it does not change with the
    // machine's own settings.
    static QString LongDate(int year, int month, int day) {
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(QDate(year, month, day), QLocale::LongFormat);
    }
    // The mode is clicked first, then both edits are set directly, with no check of their order: a
    // start after the end is allowed here and is what the refusal test needs.
    void Absolute(const QDate& start, const QDate& end) {
        Click(Control<QRadioButton>(Dates(), P::AbsoluteId));
        Dates().Start().Edit().setDate(start);
        Dates().End().Edit().setDate(end);
        QApplication::processEvents();
    }
};

TEST_F(DateTimePageTest, AFreshPageShowsARelativeQualifiedDayAndTheWholeRange) {
    EXPECT_EQ(Dates().GetTitle(), u"Date and Time"_qs);
    EXPECT_TRUE(Control<QRadioButton>(Dates(), P::RelativeId).isChecked());
    EXPECT_TRUE(Control<QRadioButton>(Dates(), P::QualifiedId).isChecked());
    // The number and its text are checked separately, since the spin's edit could show something
    // other than its position.
    EXPECT_EQ(Dates().Count().GetPos32(), 1);
    EXPECT_EQ(Dates().Count().Edit()->text(), u"1"_qs);
    EXPECT_EQ(Dates().Count().minimum(), 1);
    EXPECT_EQ(Dates().Count().maximum(), 365);
    EXPECT_EQ(Dates().Unit().currentText(), u"Day(s)"_qs);
    EXPECT_EQ(Dates().Direction().currentText(), u"Older or Newer"_qs);
    EXPECT_EQ(Dates().Start().Date(), QDate(1980, 1, 1));
    EXPECT_EQ(Dates().End().Date(), QDate(2136, 12, 31));
    // The user's long date format, and no box to empty a picker.
    EXPECT_EQ(Dates().Start().Edit().text(), LongDate(1980, 1, 1));
    EXPECT_EQ(Dates().End().Edit().text(), LongDate(2136, 12, 31));
    EXPECT_EQ(Dates().Start().Box(), nullptr);
}

// Choosing a unit sets a new upper limit and puts the count back to 1, whatever it was.
TEST_F(DateTimePageTest, EachUnitChosenLimitsTheCountAndSetsItToOne) {
    Enable();
    struct Case {
        int unit;
        int most;
    };
    // Unit 0 is the one a fresh page starts with, so it comes last, when choosing it is a real
    // change.
    for (const Case c : {Case{3, 99}, Case{1, 52}, Case{2, 12}, Case{0, 365}}) {
        SCOPED_TRACE(c.unit);
        // 9 fits the limits of all four units, the smallest being 12, so the 1 found afterwards
        // comes from a reset and not from clamping.
        Dates().Count().SetPos32(9);
        Choose(Dates().Unit(), c.unit);
        EXPECT_EQ(Dates().Unit().currentIndex(), c.unit);
        EXPECT_EQ(Dates().Count().minimum(), 1);
        EXPECT_EQ(Dates().Count().maximum(), c.most);
        EXPECT_EQ(Dates().Count().GetPos32(), 1);
        EXPECT_EQ(Dates().Count().Edit()->text(), u"1"_qs);
    }
    Choose(Dates().Unit(), 3);
    // 150 is above the 99 allowed for unit 3, and the record receives 99.
    Type(*Dates().Count().Edit(), u"150"_qs);
    const SSelFileDateTime stored = StoredRecord<SSelFileDateTime>(DateTime);
    EXPECT_EQ(stored.Unit, 3);
    EXPECT_EQ(stored.Amount, 99);
}

// Loading differs from choosing by hand: weeks chosen in the list limit the count to 52 and set it
// to 1, while a loaded 40 weeks keeps its 40 and the limit of 365.
TEST_F(DateTimePageTest, ALoadedCountShowsWithItsUnitWhileTheRangeStaysThatOfDays) {
    SSelFileDateTime record;
    record.Reset();
    record.Unit = 1;
    record.Amount = 40;
    record.Direction = 2;
    record.Start = Ole(2001, 2, 3);
    record.End = Ole(2004, 5, 6);
    LoadRecord(DateTime, record);
    EXPECT_EQ(Dates().Unit().currentText(), u"Week(s)"_qs);
    EXPECT_EQ(Dates().Direction().currentText(), u"Newer"_qs);
    EXPECT_EQ(Dates().Count().GetPos32(), 40);
    EXPECT_EQ(Dates().Count().Edit()->text(), u"40"_qs);
    EXPECT_EQ(Dates().Count().maximum(), 365);
    EXPECT_EQ(Dates().Start().Date(), QDate(2001, 2, 3));
    EXPECT_EQ(Dates().End().Date(), QDate(2004, 5, 6));
    const SSelFileDateTime stored = StoredRecord<SSelFileDateTime>(DateTime);
    EXPECT_EQ(stored.Unit, 1);
    EXPECT_EQ(stored.Amount, 40);
    EXPECT_EQ(stored.Direction, 2);
    EXPECT_EQ(stored.Start, Ole(2001, 2, 3));
    EXPECT_EQ(stored.End, Ole(2004, 5, 6));
    EXPECT_TRUE(stored.Active);
}

// After a load that filled the controls, a load that stops inside its record shows what a
// reset shows, and a loaded date no calendar holds shows the reset's day: nothing of the
// earlier load stays.
TEST_F(DateTimePageTest, ALoadShowsNothingOfTheEarlierOneWhereItWritesNoDate) {
    SSelFileDateTime earlier;
    earlier.Reset();
    earlier.Unit = 1;
    earlier.Direction = 2;
    earlier.Start = Ole(2001, 2, 3);
    earlier.End = Ole(2004, 5, 6);
    // Copied after unit and direction are set, so this record differs from the earlier one in its
    // dates alone. It loads, and its weeks and "Newer" must show.
    SSelFileDateTime impossible = earlier;
    impossible.Start = 1e12;
    impossible.End = -1e12;
    const QByteArray valid = Valid(earlier);
    // The first cut keeps 3 bytes of the page's own part, one past its two-byte version. The
    // second keeps 12: version and tag, one whole four-byte number and half of the next.
    const struct {
        const char* what;
        QByteArray bytes;
        bool loads;
        QString unit;
        QString direction;
    } cases[] = {
        {"stopped in the own header", valid.left(CommonSize() + 3), false, u"Day(s)"_qs, u"Older or Newer"_qs},
        {"stopped in the own fields", valid.left(CommonSize() + 2 + 4 + 6), false, u"Day(s)"_qs, u"Older or Newer"_qs},
        {"impossible dates", Valid(impossible), true, u"Week(s)"_qs, u"Newer"_qs},
    };
    for (const auto& c : cases) {
        // The complete record is loaded again in every round, so the controls hold 2001 and 2004
        // before the case's bytes arrive; without it a leftover date could not be told from a
        // reset one.
        ASSERT_EQ(m_master->LoadSelector(SelectorWith(DateTime, valid)), TQErr::Ok) << c.what;
        ASSERT_EQ(Dates().Start().Date(), QDate(2001, 2, 3)) << c.what;
        // Only the result differs between the cases. A load that fails must still have put the
        // controls back, which the checks below read.
        EXPECT_EQ(m_master->LoadSelector(SelectorWith(DateTime, c.bytes)) == TQErr::Ok, c.loads) << c.what;
        EXPECT_EQ(Dates().Unit().currentText(), c.unit) << c.what;
        EXPECT_EQ(Dates().Direction().currentText(), c.direction) << c.what;
        EXPECT_EQ(Dates().Count().maximum(), 365) << c.what;
        EXPECT_EQ(Dates().Start().Date(), QDate(1980, 1, 1)) << c.what;
        EXPECT_EQ(Dates().End().Date(), QDate(2136, 12, 31)) << c.what;
    }
}

TEST_F(DateTimePageTest, AnEndBeforeTheStartIsRefusedOnlyInTheAbsoluteModeWithTheFocusOnTheStart) {
    Enable();
    struct Case {
        bool absolute;
        QDate end;
        bool passes;
    };
    const QDate start(2020, 5, 10);
    // Around 10 May 2020: the same day passes, 9 May is refused, 9 May passes in the relative
    // mode, and 11 May passes.
    for (const Case c : {Case{true, start, true}, Case{true, start.addDays(-1), false}, Case{false, start.addDays(-1), true},
                         Case{true, start.addDays(1), true}}) {
        SCOPED_TRACE(testing::Message() << c.absolute << ' ' << c.end.toString().toStdString());
        m_boxes.clear();
        Absolute(start, c.end);
        // Absolute has already switched the mode, so going back to relative leaves the reversed
        // dates in the pickers, where they must not matter.
        if (!c.absolute)
            Click(Control<QRadioButton>(Dates(), P::RelativeId));
        EXPECT_EQ(Leave(DateTime, FileName), c.passes);
        if (c.passes) {
            EXPECT_TRUE(m_boxes.empty());
            // Leaving worked, so another page is showing now and this one has to be brought back
            // for the next round.
            Show(DateTime);
            continue;
        }
        // Fatal, because the lines below read the first box.
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text,
                  u"Check your date range.\nMake sure that the start date is less than or equal to the end date."_qs);
        EXPECT_EQ(m_boxes[0].helpId, 14005u);
        // MB_ICONWARNING has two bits set, each of which alone is another icon, so the masked
        // value is compared whole and not just with zero.
        EXPECT_EQ(m_boxes[0].style & MB_ICONWARNING, uint32_t(MB_ICONWARNING));
        // The error control is the picker as a whole, while the focus lands on the edit inside it.
        EXPECT_EQ(Dates().ErrorControl(), &Dates().Start());
        EXPECT_EQ(m_host->focusWidget(), &Dates().Start().Edit());
    }
}

TEST_F(DateTimePageTest, ControlsFollowTheModeAndTheQualification) {
    Enable();
    struct Case {
        uint32_t mode;
        uint32_t qualification;
        bool choices;
        bool count;
        bool pickers;
    };
    // The count, unit and direction are open only with both relative and qualified; the pickers
    // depend on the mode alone.
    for (const Case c : {Case{P::RelativeId, P::QualifiedId, true, true, false},
                         Case{P::RelativeId, P::OlderId, true, false, false},
                         Case{P::RelativeId, P::NewerId, true, false, false},
                         Case{P::AbsoluteId, P::QualifiedId, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.mode << ' ' << c.qualification);
        // Relative comes first because the absolute mode closes the qualification buttons, and a
        // click on a disabled button does nothing. The wanted mode is clicked last.
        Click(Control<QRadioButton>(Dates(), P::RelativeId));
        Click(Control<QRadioButton>(Dates(), c.qualification));
        Click(Control<QRadioButton>(Dates(), c.mode));
        for (const uint32_t id : {P::QualifiedId, P::OlderId, P::NewerId})
            EXPECT_EQ(Control<QWidget>(Dates(), id).isEnabled(), c.choices) << id;
        for (const uint32_t id : {P::CountEditId, P::CountSpinId, P::UnitId, P::DirectionId})
            EXPECT_EQ(Control<QWidget>(Dates(), id).isEnabled(), c.count) << id;
        for (const uint32_t id : {P::StartId, P::EndId})
            EXPECT_EQ(Control<QWidget>(Dates(), id).isEnabled(), c.pickers) << id;
        const SSelFileDateTime stored = StoredRecord<SSelFileDateTime>(DateTime);
        EXPECT_EQ(stored.NeedsOriginals, c.mode == P::RelativeId);
        EXPECT_EQ(stored.Mode, c.mode == P::RelativeId ? 0 : 1);
        // The stored relation is the button's distance from QualifiedId, so the order of these ids
        // is tied to the stored format.
        EXPECT_EQ(stored.Relation, c.qualification - P::QualifiedId);
    }
    // An inactive page has every control closed.
    Enable();
    // This test's second Enable switches the page off again, which closes even the mode buttons.
    for (const uint32_t id : {P::RelativeId, P::QualifiedId, P::CountSpinId, P::StartId})
        EXPECT_FALSE(Control<QWidget>(Dates(), id).isEnabled()) << id;
}

TEST_F(DateTimePageTest, AFreshPageStoresTheHandWrittenBytes) {
    Enable();
    // The first version's range: local midnight of 1 February 1970 and of 31 January 2037
    // in Berlin (winter time, an hour east of UTC).
    const int32_t legacyStart = 31 * 86400 - 3600;
    // Taken as midnight UTC less one hour, so the machine's time zone plays no part. The result,
    // 2116969200, still fits a signed 32-bit number.
    const int32_t legacyEnd = int32_t(QDateTime(QDate(2037, 1, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()) - 3600;
    // The range is stored twice: as 32-bit seconds since 1970 and as doubles counting days. Both
    // sides are turned to hex so that a mismatch can be read.
    EXPECT_EQ(StoredBytes(DateTime).toHex(),
              (Common(true, true, 0) + QByteArray::fromHex("1000") + Text("SDT") + Int(0) + Int(0) + Int(1) + Int(0) +
               Int(0) + Int(legacyStart) + Int(legacyEnd) + Double(29221.0) + Double(86564.0))
                  .toHex());
    // Ties the two literals above to the helper. OLE dates count days from 30 December 1899, and a
    // whole number means midnight.
    EXPECT_EQ(Ole(1980, 1, 1), 29221.0);
    EXPECT_EQ(Ole(2136, 12, 31), 86564.0);
}
