/*
 * Checks what the designer page does when the definition of one set cannot be read, both when the
 * tree is rebuilt and when the page first opens. UnreadableSetPage overrides ReadSet, the step
 * between the page and the database, and fails it for one chosen id.
 */
#include "MetaDataDesignerFixture.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"

namespace {

// A designer page whose read of one set's definition fails with a code.
class UnreadableSetPage : public CPPDBPropsMetaDataEdit {
public:
    // With 0 no set of these tests fails, which is how the first test lets the reads succeed
    // again.
    uint32_t unreadable = 0;
    uint32_t code = TQErr::NotFound;

protected:
    // The id is already in the table's properties before the read, so the failing set is known
    // without touching the database.
    uint32_t ReadSet(CTQTable& set) override {
        if (set.Properties().oid == unreadable)
            return code;
        return CPPDBPropsMetaDataEdit::ReadSet(set);
    }
};

} // namespace

using MetaDataDesignerReadTest = MetaDataDesignerSheet<UnreadableSetPage>;

TEST_F(MetaDataDesignerReadTest, ASetThatCannotBeReadEndsTheBuildWithTheSetsReadSoFarAndItsMessage) {
    OpenSheet();
    std::vector<uint32_t> oids;
    ASSERT_EQ(m_db->GetTables(oids), 10001u);
    ASSERT_EQ(oids.size(), 3u);
    QStringList names;
    for (uint32_t oid : oids)
        names << ReadPropertySet(*m_db, oid).Properties().name;
    ASSERT_EQ(Sets(), names);
    const struct {
        size_t failing;
        uint32_t code;
    } cases[] = {
        {0, TQErr::NotFound},
        {1, CTQPropDB::ErrNotOpen},
        {2, TQErr::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.failing << " code " << c.code);
        m_boxes.clear();
        m_page.unreadable = oids[c.failing];
        m_page.code = c.code;
        EXPECT_FALSE(m_page.BuildTree());
        // The build stops at the first failure: with set 1 failing one root is left, with set 0
        // failing the tree is empty. One message box, not one for each remaining set, follows from
        // that.
        EXPECT_EQ(Sets(), names.mid(0, qsizetype(c.failing)));
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(c.code));
        EXPECT_TRUE(m_boxes[0].style & MB_ICONERROR);
        EXPECT_EQ(m_boxes[0].help, 19u);
        // Nothing of the sets that were not shown stays selected or in the panel.
        EXPECT_EQ(m_page.GetSelectedNode().set, 0u);
    }
    // Once the set reads again the whole tree comes back.
    m_page.unreadable = 0;
    m_boxes.clear();
    EXPECT_TRUE(m_page.BuildTree());
    EXPECT_EQ(Sets(), names);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MetaDataDesignerReadTest, AnUnreadableSetWhenThePageOpensCancelsTheSheet) {
    std::vector<uint32_t> oids;
    ASSERT_EQ(m_db->GetTables(oids), 10001u);
    QStringList before;
    for (size_t i = 0; i < oids.size() && oids[i] != m_cameras; ++i)
        before << ReadPropertySet(*m_db, oids[i]).Properties().name;
    m_page.unreadable = m_cameras;
    // OpenSheet cannot be used, since it asserts that the sheet gets exposed, and here the sheet
    // has to close itself.
    m_page.SetDatabase(&m_engine, m_db);
    m_sheet.AddPage(&m_page);
    m_sheet.AddPage(&m_other);
    m_sheet.show();
    m_sheet.SetActivePage(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_sheet.isVisible());
    EXPECT_EQ(m_sheet.result(), IDCANCEL);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(TQErr::NotFound));
    EXPECT_EQ(Sets(), before);
}
