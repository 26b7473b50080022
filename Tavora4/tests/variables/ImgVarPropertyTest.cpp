/*
 * Checks how columns of the property database become image variables and which value they show.
 * The fixture adds a set of places and gives the image set three columns: a text with a default, a
 * reference to a place and a binary one. The tests call DefineVariables once the columns exist,
 * add records and then pick an image with SetImage; the oid of the file is also the key of its
 * property record.
 */
#include "ImgVarFixture.h"

#include "TQPropDB.h"

namespace {

CTQTable::STQColumn Column(const QString& name, CTQProperty::EType type,
                           const QString& defaultText = {}) {
    CTQTable::STQColumn column;
    column.name = name;
    column.description = name + u" column"_qs;
    column.valueType = type;
    // A null text, as when the argument is left out, sets no default; an empty but non-null text
    // would set one.
    if (!defaultText.isNull())
        column.defaultValue.SetString(defaultText);
    return column;
}

// The variable of a reference shows the text of one column, given by shown, of the record it
// points to, so both oids must be known before it is built.
CTQTable::STQColumn Reference(const QString& name, uint32_t set, uint32_t shown) {
    CTQTable::STQColumn column = Column(name, CTQProperty::eReference);
    column.referencedSet = set;
    column.referencedColumn = shown;
    return column;
}

STQPropColumnData Cell(uint32_t column, const CTQProperty& value) {
    STQPropColumnData cell;
    cell.coid = column;
    cell.value = value;
    return cell;
}

CTQProperty String(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

CTQProperty Ref(uint32_t record) {
    CTQProperty value;
    value.SetReference(record);
    return value;
}

} // namespace

// The image set with a plain column, a reference column and a binary column, and the
// set of places it refers to.
class ImgVarPropertyTest : public ImgVarTableTest {
protected:
    void SetUp() override {
        m_props = m_engine.GetPropertyDatabase();
        ASSERT_NE(m_props, nullptr);
        // The places come first, because the Location column needs the oids of this set and of its
        // City column.
        m_places =
            AddSet(u"Places"_qs, {Column(u"City"_qs, CTQProperty::eString),
                                  Column(u"Country"_qs, CTQProperty::eString, u"Europe"_qs)});
        m_city = ColumnOid(m_places, 0);
        m_country = ColumnOid(m_places, 1);
        // Every database has the image set, without columns.
        for (CTQTable::STQColumn column :
             {Column(u"Client"_qs, CTQProperty::eString, u"n/a"_qs),
              Reference(u"Location"_qs, m_places, m_city), Column(u"Scan"_qs, CTQProperty::eBlob)})
            ASSERT_EQ(m_props->TableAddColumn(CTQPropDB::ImageSet, column), 10001u);
        // Positions follow the order of adding in a set that starts empty: Client 0, Location 1,
        // Scan 2.
        m_client = ColumnOid(CTQPropDB::ImageSet, 0);
        m_location = ColumnOid(CTQPropDB::ImageSet, 1);
    }

    uint32_t AddSet(const QString& name, const std::vector<CTQTable::STQColumn>& columns) {
        CTQTable set;
        set.Properties().name = name;
        set.Properties().columns = columns;
        // AddTable fills in the oid that is returned below. EXPECT is used because ASSERT needs a
        // function returning void.
        EXPECT_EQ(m_props->AddTable(set), 10001u);
        return set.Properties().oid;
    }
    uint32_t ColumnOid(uint32_t set, size_t index) {
        CTQTable table(set);
        EXPECT_EQ(m_props->GetTable(table), 10001u);
        return table.Columns().at(index).columnOid;
    }
    uint32_t AddRecord(uint32_t set, uint32_t record, const CTQTable::Cells& cells) {
        // A record of 0 asks for a new oid, which the call writes back into the parameter; another
        // number is used as given, as with the oid of an image file.
        EXPECT_EQ(m_props->AddRecord(set, record, cells, record != 0), 10001u);
        return record;
    }

    CTQPropDB* m_props = nullptr;
    uint32_t m_places = 0;
    uint32_t m_city = 0;
    uint32_t m_country = 0;
    uint32_t m_client = 0;
    uint32_t m_location = 0;
};

TEST_F(ImgVarPropertyTest, PlainAndReferenceColumns) {
    ASSERT_EQ(m_table->DefineVariables(), 10001u);
    EXPECT_EQ(m_table->GetVar(u"Image.Properties.Client#Default"_qs)->GetDescription(),
              u"Client column"_qs);
    EXPECT_EQ(m_table->GetVar(u"Image.Properties.Scan"_qs), nullptr);
    EXPECT_NE(m_table->GetVar(u"Image.Properties.Location.Country#Default"_qs), nullptr);

    const uint32_t paris = AddRecord(
        m_places, 0, {Cell(m_city, String(u"Paris"_qs)), Cell(m_country, String(u"France"_qs))});
    const uint32_t withRecord = AddFile(u"a.jpg"_qs);
    // The Client cell is present but null, so the variable is empty and just its #Default form
    // gives n/a. The file without a record further down gets n/a from both.
    AddRecord(CTQPropDB::ImageSet, withRecord,
              {Cell(m_client, CTQProperty()), Cell(m_location, Ref(paris))});
    ASSERT_EQ(m_table->SetImage(withRecord, false), 10001u);
    EXPECT_EQ(Text(u"Image.Properties.Client"_qs), QString());
    EXPECT_EQ(Text(u"Image.Properties.Client#Default"_qs), u"n/a"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Location"_qs), u"Paris"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Location#Default"_qs), u"Paris"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Location.City"_qs), u"Paris"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Location.Country"_qs), u"France"_qs);
    // The default belongs to the column, not to the chosen place: Country shows France, its
    // #Default form Europe.
    EXPECT_EQ(Text(u"Image.Properties.Location.Country#Default"_qs), u"Europe"_qs);

    ASSERT_EQ(m_table->SetImage(AddFile(u"b.jpg"_qs), false), 10001u);
    EXPECT_EQ(Text(u"Image.Properties.Client"_qs), u"n/a"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Client#Default"_qs), u"n/a"_qs);
    EXPECT_TRUE(IsNull(u"Image.Properties.Location.City"_qs));
}

TEST_F(ImgVarPropertyTest, ASetReferringToItselfIsEnteredOnce) {
    const uint32_t nodes = AddSet(u"Nodes"_qs, {Column(u"Name"_qs, CTQProperty::eString)});
    const uint32_t name = ColumnOid(nodes, 0);
    CTQTable::STQColumn parent = Reference(u"Parent"_qs, nodes, name);
    ASSERT_EQ(m_props->TableAddColumn(nodes, parent), 10001u);
    CTQTable::STQColumn node = Reference(u"Node"_qs, nodes, name);
    ASSERT_EQ(m_props->TableAddColumn(CTQPropDB::ImageSet, node), 10001u);
    const uint32_t root = AddRecord(nodes, 0, {Cell(name, String(u"root"_qs))});
    // The root can refer to itself only once it exists, so its cells are read back, extended and
    // written again, which keeps its Name.
    CTQTable::Cells cells;
    ASSERT_EQ(m_props->GetRecord(nodes, root, cells), 10001u);
    cells.push_back(Cell(ColumnOid(nodes, 1), Ref(root)));
    ASSERT_EQ(m_props->SetRecord(nodes, root, cells), 10001u);

    ASSERT_EQ(m_table->DefineVariables(), 10001u);
    EXPECT_NE(m_table->GetVar(u"Image.Properties.Node.Name"_qs), nullptr);
    EXPECT_NE(m_table->GetVar(u"Image.Properties.Node.Parent"_qs), nullptr);
    EXPECT_EQ(m_table->GetVar(u"Image.Properties.Parent.Name"_qs), nullptr);

    const uint32_t file = AddFile(u"a.jpg"_qs);
    // Node is the fourth column of the image set, after Client, Location and Scan, so its index is
    // 3.
    AddRecord(CTQPropDB::ImageSet, file, {Cell(ColumnOid(CTQPropDB::ImageSet, 3), Ref(root))});
    ASSERT_EQ(m_table->SetImage(file, false), 10001u);
    EXPECT_EQ(Text(u"Image.Properties.Node"_qs), u"root"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Node.Name"_qs), u"root"_qs);
    EXPECT_EQ(Text(u"Image.Properties.Node.Parent"_qs), u"root"_qs);
}
