/*
 * Builds a property database with one column per value type, then a selection master whose
 * property pages edit conditions on those columns. SetUp keeps a fixed order: the people first,
 * because the reference column needs the ids of their set and column, then the image columns, then
 * the master, so that the columns exist when it is made. The helpers reach a page by the key made
 * from set name and column name, load a condition into it and read it back through a store.
 */
#pragma once

#include "KSCharConvert.h"
#include "PreSelectorFixture.h"
#include "SelProps.h"
#include "TQTable.h"
#include "pages/PPSelPropsBase.h"

#include <QLocale>
#include <array>

// A master over a database whose image property set has one column of each type, the
// reference column pointing at the "Name" column of a second set of five people, and the
// library's own property pages; the property pages stay unshown until a test shows one.
class PropsPageTest : public PreSelectorTest {
protected:
    static inline const std::array<std::pair<const char16_t*, CTQProperty::EType>, 12> kColumns = {{
        {u"Title", CTQProperty::eString},
        {u"Link", CTQProperty::eURL},
        {u"Int", CTQProperty::eInt},
        {u"UInt", CTQProperty::eUInt},
        {u"Int64", CTQProperty::eInt64},
        {u"UInt64", CTQProperty::eUInt64},
        {u"Double", CTQProperty::eDouble},
        {u"Price", CTQProperty::eCurrency},
        {u"Shot", CTQProperty::eDate},
        {u"Hour", CTQProperty::eTime},
        {u"Flag", CTQProperty::eBool},
        {u"Person", CTQProperty::eReference},
    }};
    // The names are neither sorted nor in one case, so orderings can be told apart: by code unit
    // Bob, Dan, Eve, alice, carol; ignoring case alice, Bob, carol, Dan, Eve.
    static inline const std::array<const char16_t*, 5> kPeople = {u"Eve", u"alice", u"Dan", u"Bob", u"carol"};

    void SetUp() override {
        // Set before the base class builds anything and kept until TearDown, so the locale in
        // force is not the machine's own.
        KSCharConvert::SetUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        PreSelectorTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked before the engine is used here.
        if (HasFatalFailure())
            return;
        CTQTable people;
        people.Properties().name = u"People"_qs;
        CTQTable::STQColumn name;
        name.name = u"Name"_qs;
        name.valueType = CTQProperty::eString;
        people.Properties().columns = {name};
        ASSERT_EQ(Props().AddTable(people), TQErr::Ok);
        m_peopleSet = people.Properties().oid;
        // The column's id is taken from a fresh read of the stored table, since the table above
        // was given only a name and a type for it.
        CTQTable stored(m_peopleSet);
        ASSERT_EQ(Props().GetTable(stored), TQErr::Ok);
        m_nameColumn = stored.Columns().at(0).columnOid;
        for (const char16_t* person : kPeople) {
            CTQProperty text;
            text.SetString(QString::fromUtf16(person));
            uint32_t oid = 0;
            ASSERT_EQ(Props().AddRecord(m_peopleSet, oid, {{m_nameColumn, text}}, false), TQErr::Ok);
            m_people[QString::fromUtf16(person)] = oid;
        }
        for (const auto& [columnName, type] : kColumns) {
            CTQTable::STQColumn column;
            column.name = QString::fromUtf16(columnName);
            column.valueType = type;
            if (type == CTQProperty::eCurrency)
                column.currencySymbol = u"€"_qs;
            if (type == CTQProperty::eReference) {
                column.referencedSet = m_peopleSet;
                column.referencedColumn = m_nameColumn;
            }
            ASSERT_EQ(Props().TableAddColumn(CTQPropDB::ImageSet, column), TQErr::Ok) << column.name.toStdString();
        }
        CTQTable images;
        ASSERT_EQ(m_engine.GetImagePropertiesTable(images), TQErr::Ok);
        m_imageSetName = images.Properties().name;
        for (const auto& column : images.Columns())
            m_columnOids[column.name] = column.columnOid;
        MakeWith(Limits, {});
        ASSERT_EQ(m_master->LoadSelector(CTQSelector()), TQErr::Ok);
    }
    void TearDown() override {
        PreSelectorTest::TearDown();
        KSCharConvert::SetUserLocale(QLocale::system());
    }

    CTQPropDB& Props() { return *m_engine.GetPropertyDatabase(); }
    QString KeyOf(const QString& column) const { return SSelProps::GenerateID(m_imageSetName, column); }
    // Throws instead of giving null, so a wrong column name or page type ends the test with a
    // reason. The page stays the master's own, and the reference ends with it.
    template <class Page> Page& PropsPage(const QString& column) {
        const auto found = m_master->PropertyPages().find(KeyOf(column));
        if (found == m_master->PropertyPages().end())
            throw std::logic_error("no page for the column");
        auto* page = dynamic_cast<Page*>(found->second.get());
        if (!page)
            throw std::logic_error("another page for the column");
        return *page;
    }
    template <class W> static W& Control(QWidget& page, uint32_t id) {
        // The search covers nested widgets too; the first one that has both the type and the id is
        // taken.
        for (W* widget : page.findChildren<W*>())
            if (CTQWnd::GetDlgCtrlID(widget) == id)
                return *widget;
        throw std::logic_error("no control");
    }
    // A condition on the column as a stored selection holds it.
    SSelProps Condition(const QString& column, CTQProperty::EType type) const {
        SSelProps props;
        props.Reset();
        props.SetName = m_imageSetName;
        props.ColumnName = column;
        props.ColumnType = type;
        return props;
    }
    // FeatureOf sets Active whatever props holds, so the condition is stored as switched on. A
    // failed load returns from this helper alone, and the calling test runs on.
    void LoadCondition(const SSelProps& props) {
        CTQSelector in;
        in.SetFeature(KeyOf(props.ColumnName), FeatureOf(props));
        ASSERT_EQ(m_master->LoadSelector(in), TQErr::Ok);
    }
    // If the store writes no feature for the column, a default-made record comes back.
    SSelProps Stored(const QString& column) { return StoredRecord<SSelProps>(KeyOf(column)); }
    // Shows the column's page and switches it on, as the user does.
    void ShowAndEnable(const QString& column) {
        m_master->Tree().setCurrentItem(Item(*m_master, column));
        QApplication::processEvents();
        // A click toggles the box, so it is made only while the box is off; a second call leaves
        // the page on.
        if (!m_master->Caption().Check().isChecked())
            QTest::mouseClick(&m_master->Caption().Check(), Qt::LeftButton);
        QApplication::processEvents();
    }

    uint32_t m_peopleSet = 0;
    uint32_t m_nameColumn = 0;
    std::map<QString, uint32_t> m_people;
    std::map<QString, uint32_t> m_columnOids;
    QString m_imageSetName;
};
