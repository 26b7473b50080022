/*
 * Builds a small property database and a sheet that holds the designer page, for test suites that
 * choose the page class through PageType. SetUp fills the database, a test may still change it,
 * and OpenSheet then gives it to the page and shows the sheet. Some helpers read and write the
 * database and others work on the page's tree, so a test can act on one side and check the other.
 */
#pragma once

#include "PropDatabaseFixture.h"
#include "TQPropertySheet.h"
#include "propui/PPDBPropsMetaDataEdit.h"

#include <QApplication>
#include <QTest>

// The designer page in a sheet (beside a second page) over a database with the image
// property set, "Places" (three properties out of display order), "Cameras" with two
// records and a Reference "Place" pointing at "Places" by "Name". PageType is the page or
// a test's own kind of it.
template <class PageType>
class MetaDataDesignerSheet : public PropDatabaseFixture {
protected:
    using Page = PageType;

    // A failed ASSERT in the base SetUp only leaves that function, so the check is needed before
    // m_db is used.
    void SetUp() override {
        PropDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_places = AddPropertySet(*m_db, u"Places"_qs,
                                  {MakeColumn(u"Name"_qs, CTQProperty::eString, 3),
                                   MakeColumn(u"Country"_qs, CTQProperty::eString, 1),
                                   MakeColumn(u"Height"_qs, CTQProperty::eInt, 2)});
        // Places has to exist by now, because the reference stores both its id and the id of its
        // Name column.
        auto place = MakeColumn(u"Place"_qs, CTQProperty::eReference, 2);
        place.referencedSet = m_places;
        place.referencedColumn = Oid(m_places, u"Name"_qs);
        m_cameras = AddPropertySet(*m_db, u"Cameras"_qs, {MakeColumn(u"Model"_qs, CTQProperty::eString, 1), place});
        m_home = AddRecord(m_places, u"Home"_qs);
        m_paris = AddRecord(m_places, u"Paris"_qs);
        // The number of records matters: the delete question counts 2, and properties of a set
        // with records cannot be retyped.
        AddRecord(m_cameras, QString());
        AddRecord(m_cameras, QString());
    }

    // Opens the sheet on the page, as the program does before the user sees it.
    void OpenSheet() {
        m_page.SetDatabase(&m_engine, m_db);
        m_sheet.AddPage(&m_page);
        m_sheet.AddPage(&m_other);
        ASSERT_TRUE(m_sheet.SetActivePage(0));
        m_sheet.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_sheet));
    }

    // Returns 0 when the set has no property of that name.
    uint32_t Oid(uint32_t set, const QString& name) const {
        const CTQTable read = ReadPropertySet(*m_db, set);
        for (const auto& c : read.Columns())
            if (c.name == name)
                return c.columnOid;
        return 0;
    }
    CTQTable::STQColumn Stored(uint32_t set, const QString& name) const {
        CTQTable::STQColumn column;
        EXPECT_EQ(m_db->TableGetColumn(set, Oid(set, name), column), 10001u);
        return column;
    }
    // A record whose first property (in column order) holds text.
    uint32_t AddRecord(uint32_t set, const QString& text) {
        CTQPropDB::Record cells(1);
        const CTQTable read = ReadPropertySet(*m_db, set);
        // For Places this is Name, although Country comes first on display: the texts "Home" and
        // "Paris" are later found under Name.
        cells[0].coid = read.Columns().at(0).columnOid;
        cells[0].value.SetString(text);
        uint32_t record = 0;
        EXPECT_EQ(m_db->AddRecord(set, record, cells, false), 10001u);
        return record;
    }

    QTreeWidgetItem* Item(const QString& set, const QString& property = QString()) const {
        QTreeWidget& tree = const_cast<Page&>(m_page).Tree();
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tree.topLevelItem(i);
            if (root->text(0) != set)
                continue;
            if (property.isEmpty())
                return root;
            for (int j = 0; j < root->childCount(); ++j)
                if (root->child(j)->text(0) == property)
                    return root->child(j);
        }
        return nullptr;
    }
    // Changing the current item makes the page save the property being left. When that save is
    // refused the page goes back to the old item, so after this call the current item need not be
    // the one asked for.
    void Select(const QString& set, const QString& property = QString()) {
        QTreeWidgetItem* item = Item(set, property);
        ASSERT_NE(item, nullptr) << set.toStdString() << "/" << property.toStdString();
        m_page.Tree().setCurrentItem(item);
    }
    QStringList Children(const QString& set) const {
        QStringList names;
        if (QTreeWidgetItem* root = Item(set))
            for (int j = 0; j < root->childCount(); ++j)
                names << root->child(j)->text(0);
        return names;
    }
    QStringList Sets() const {
        QStringList names;
        QTreeWidget& tree = const_cast<Page&>(m_page).Tree();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            names << tree.topLevelItem(i)->text(0);
        return names;
    }
    // Goes straight to the page, past the toolbar and its button state, and drops the result.
    void Command(uint32_t id) { m_page.OnCmdMsg(id, 0, nullptr); }

    uint32_t m_places = 0;
    uint32_t m_cameras = 0;
    uint32_t m_home = 0;
    uint32_t m_paris = 0;
    Page m_page;
    TQPropertyPage m_other{135, u"Property Browser"_qs};
    TQPropertySheet m_sheet{u"Database Properties"_qs};
};

using MetaDataDesignerTest = MetaDataDesignerSheet<CPPDBPropsMetaDataEdit>;
