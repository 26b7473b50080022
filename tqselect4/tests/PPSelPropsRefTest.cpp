/*
 * Exercises the reference page, whose lists show people by name but store their record ids. After
 * a load a list holds just the stored entry; opening it reads the whole set, and storing writes
 * the id of the current entry. Ids are compared through OidOf, names are turned into ids by P. The
 * tests also follow what becomes of an entry when its condition is "Off", its record is deleted or
 * the set cannot be read.
 */
#include "PropsPageFixture.h"

#include "pages/PPSelPropsRef.h"

// The reference page over the five people: lists shown by the referenced column's text,
// filled when they open, and what it stores.
class PPSelPropsRefTest : public PropsPageTest {
protected:
    // Looks the page up on each call; a reference kept from before a LoadCondition must not be
    // used after it.
    CPPSelPropsRef& Page() { return PropsPage<CPPSelPropsRef>(u"Person"_qs); }
    static CTQProperty Ref(uint32_t oid) {
        CTQProperty p;
        p.SetReference(oid);
        return p;
    }
    // An empty optional leaves that condition's value as Condition made it. The two operators go
    // to conditions 2 and 3, by default 1 (Or) and 3 (Not), while condition 1 gets operator 1.
    SSelProps Referring(std::array<std::optional<uint32_t>, 3> oids, std::array<int32_t, 2> ops = {1, 3}) const {
        SSelProps props = Condition(u"Person"_qs, CTQProperty::eReference);
        props.Active = true;
        props.Clauses[0].Operator = 1;
        props.Clauses[0].TextMode = 0;
        props.Clauses[1].Operator = ops[0];
        props.Clauses[2].Operator = ops[1];
        for (size_t i = 0; i < 3; ++i)
            if (oids[i])
                props.Clauses[i].Value = Ref(*oids[i]);
        return props;
    }
    static QStringList Texts(CDropDownList& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.itemText(i);
        return texts;
    }
    // Tests the type first, so a null value gives nullopt and cannot be equal to a person's id by
    // chance. The id is then copied from the first four bytes of the value.
    static std::optional<uint32_t> OidOf(const CTQProperty& value) {
        if (value.GetType() != CTQProperty::eReference)
            return std::nullopt;
        uint32_t oid = 0;
        std::memcpy(&oid, value.Data().value.data(), sizeof oid);
        return oid;
    }
    // Names must match exactly, including case ("carol", "Bob"); at throws for an unknown one,
    // which fails the test.
    uint32_t P(const char16_t* name) const { return m_people.at(QString::fromUtf16(name)); }
};

TEST_F(PPSelPropsRefTest, LoadShowsTheStoredRecordsByTheirReferencedText) {
    LoadCondition(Referring({P(u"Bob"), P(u"carol"), P(u"Eve")}));
    CPPSelPropsRef& page = Page();
    // A single entry is enough to show the stored record, so the set is not listed until the user
    // opens the list.
    EXPECT_EQ(Texts(page.List(1)), QStringList{u"Bob"_qs});
    EXPECT_EQ(page.List(1).currentText(), u"Bob"_qs);
    EXPECT_EQ(page.List(2).currentText(), u"carol"_qs);
    EXPECT_EQ(page.List(3).currentText(), u"Eve"_qs);
    EXPECT_TRUE(page.ThisValue().isChecked());
    EXPECT_TRUE(page.Operators(2).Button(CSelOperatorGroup::Or).isChecked());
    EXPECT_TRUE(page.Operators(3).Button(CSelOperatorGroup::Not).isChecked());
    // Asked relative to the page, as the page itself need not be on screen. "Not" is offered here,
    // whereas the number page hides it.
    EXPECT_TRUE(page.Operators(3).Button(CSelOperatorGroup::Not).isVisibleTo(&page));
    EXPECT_FALSE(page.Operators(3).Button(CSelOperatorGroup::And).isEnabled());
    const SSelProps stored = Stored(u"Person"_qs);
    EXPECT_EQ(OidOf(stored.Clauses[0].Value), P(u"Bob"));
    EXPECT_EQ(OidOf(stored.Clauses[1].Value), P(u"carol"));
    EXPECT_EQ(OidOf(stored.Clauses[2].Value), P(u"Eve"));
    EXPECT_EQ(stored.Clauses[0].Operator, 1);
    EXPECT_EQ(stored.Clauses[0].TextMode, 0);
    EXPECT_EQ(stored.Clauses[2].Operator, 3);
}

TEST_F(PPSelPropsRefTest, ADeletedRecordLoadsAnEmptyListAndStoresAnEmptyValue) {
    // Removed before the load, so the condition refers to an id that no longer has a record.
    ASSERT_EQ(Props().RemoveRecord(m_peopleSet, P(u"Dan")), TQErr::Ok);
    LoadCondition(Referring({P(u"Dan"), P(u"alice"), std::nullopt}));
    CPPSelPropsRef& page = Page();
    EXPECT_EQ(page.List(1).count(), 0);
    EXPECT_EQ(page.List(2).currentText(), u"alice"_qs);
    const SSelProps stored = Stored(u"Person"_qs);
    // The dead id is dropped and not carried along: with no entry in the list, the store writes a
    // null value.
    EXPECT_TRUE(stored.Clauses[0].Value.IsNull());
    EXPECT_EQ(OidOf(stored.Clauses[1].Value), P(u"alice"));
    EXPECT_TRUE(stored.Clauses[2].Value.IsNull());
}

TEST_F(PPSelPropsRefTest, OpeningAListFillsItSortedAndKeepsTheEntryShownBefore) {
    LoadCondition(Referring({P(u"carol"), std::nullopt, std::nullopt}));
    CPPSelPropsRef& page = Page();
    ShowAndEnable(u"Person"_qs);
    // Showing the popup is what fills the list; hiding it again ends the popup without a choice.
    page.List(1).showPopup();
    page.List(1).hidePopup();
    // The order ignores case, otherwise "alice" and "carol" would come after "Eve".
    EXPECT_EQ(Texts(page.List(1)), (QStringList{u"alice"_qs, u"Bob"_qs, u"carol"_qs, u"Dan"_qs, u"Eve"_qs}));
    EXPECT_EQ(page.List(1).currentText(), u"carol"_qs);
    for (int i = 0; i < page.List(1).count(); ++i)
        EXPECT_EQ(page.List(1).itemData(i).toUInt(), m_people.at(page.List(1).itemText(i)));
    EXPECT_EQ(OidOf(Stored(u"Person"_qs).Clauses[0].Value), P(u"carol"));
    // A pick, then another look: the pick stands.
    page.List(1).setCurrentIndex(page.List(1).findText(u"Dan"_qs));
    // A second fill must keep the entry picked since, Dan, and not go back to carol from the
    // loaded record.
    page.FillList(1);
    EXPECT_EQ(page.List(1).currentText(), u"Dan"_qs);
    EXPECT_EQ(OidOf(Stored(u"Person"_qs).Clauses[0].Value), P(u"Dan"));
}

TEST_F(PPSelPropsRefTest, AConditionSetOffStoresAnEmptyValueDespiteItsSelection) {
    // Operator 0 turns condition 2 "Off" and 1 joins condition 3 with "Or", so an unused condition
    // lies between two used ones.
    LoadCondition(Referring({P(u"Bob"), P(u"carol"), P(u"Eve")}, {0, 1}));
    CPPSelPropsRef& page = Page();
    EXPECT_EQ(page.List(2).currentText(), u"carol"_qs);
    ShowAndEnable(u"Person"_qs);
    EXPECT_FALSE(page.List(2).isEnabled());
    EXPECT_TRUE(page.List(3).isEnabled());
    const SSelProps stored = Stored(u"Person"_qs);
    // Carol is still shown in the list, but the value of an "Off" condition is not stored.
    EXPECT_TRUE(stored.Clauses[1].Value.IsNull());
    EXPECT_EQ(OidOf(stored.Clauses[2].Value), P(u"Eve"));
    // Condition 1 has no "Off"; its two buttons stand for operator 1 (this value) and 3 (not this
    // value).
    Click(page.NotThisValue());
    EXPECT_EQ(Stored(u"Person"_qs).Clauses[0].Operator, 3);
}

TEST_F(PPSelPropsRefTest, SearchingForEmptyReferencesDisablesTheListsAndStoresModeTwo) {
    LoadCondition(Referring({P(u"Bob"), P(u"carol"), P(u"Eve")}));
    CPPSelPropsRef& page = Page();
    ShowAndEnable(u"Person"_qs);
    for (size_t condition = 1; condition <= 3; ++condition)
        EXPECT_TRUE(page.List(condition).isEnabled()) << condition;
    Click(page.EmptyBox());
    for (size_t condition = 1; condition <= 3; ++condition)
        EXPECT_FALSE(page.List(condition).isEnabled()) << condition;
    const SSelProps stored = Stored(u"Person"_qs);
    EXPECT_EQ(stored.Clauses[0].TextMode, 2);
    // The lists are disabled here too, yet their selections are stored, because the conditions
    // themselves are not "Off".
    EXPECT_EQ(OidOf(stored.Clauses[0].Value), P(u"Bob"));
    EXPECT_EQ(OidOf(stored.Clauses[2].Value), P(u"Eve"));
    SSelProps again = stored;
    again.Active = true;
    LoadCondition(again);
    // The mode 2 in the record has to check the box again on the page that the load has just made.
    EXPECT_TRUE(Page().EmptyBox().isChecked());
}

TEST_F(PPSelPropsRefTest, AFailingReadEmptiesTheListBeingOpenedAndIsLogged) {
    LoadCondition(Referring({P(u"Bob"), std::nullopt, std::nullopt}));
    CPPSelPropsRef& page = Page();
    ASSERT_EQ(page.List(1).count(), 1);
    // The set the page refers to goes away under it.
    ASSERT_EQ(Props().TableRemoveColumn(CTQPropDB::ImageSet, m_columnOids.at(u"Person"_qs)), TQErr::Ok);
    ASSERT_EQ(Props().RemoveTable(m_peopleSet), TQErr::Ok);
    page.List(1).showPopup();
    page.List(1).hidePopup();
    // When the read fails even the entry shown before is removed, so the list does not offer a
    // record that could not be confirmed.
    EXPECT_EQ(page.List(1).count(), 0);
    EXPECT_EQ(page.List(1).currentIndex(), -1);
    EXPECT_TRUE(LogText().contains(u"PPSelPropsRef"_qs));
    // With no current entry the store writes a null value instead of Bob's old id.
    EXPECT_TRUE(Stored(u"Person"_qs).Clauses[0].Value.IsNull());
}
