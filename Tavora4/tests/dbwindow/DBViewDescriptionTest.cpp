/*
 * Asks CDBView::MayEditDescription about a table of caption kinds and ids, first on the writable
 * database and then on the same database reopened read-only. The categories are added before the
 * first pass, because the second cannot create them, and their ids stay valid across the
 * reopening.
 */
#include "TQCoreResultCodes.h"
#include "TQEngine.h"
#include "dbwindow/DBCaption.h"
#include "dbwindow/DBView.h"
#include "dialogs/GroupDialogFixture.h"

namespace {

// Which shown content lets the caption edit its description, on a database that can be
// written and on one opened read-only.
class DBViewDescriptionTest : public GroupDialogTest {};

TEST_F(DBViewDescriptionTest, OnlyFoldersAndPlainCategoriesOfAWritableDatabaseAreEditable) {
    const uint32_t plain = AddCategory(u"Plain"_qs);
    const uint32_t system = AddCategory(u"System"_qs, {}, CTQGroup::GroupSystem);
    const uint32_t sealed = AddCategory(u"Sealed"_qs, {}, CTQGroup::GroupSealed);
    // The last case passes the id of an existing folder under another kind, so a valid id alone
    // does not permit editing.
    const struct {
        const char* what;
        int32_t kind;
        uint32_t id;
        bool writable;
    } cases[] = {
        {"folder", CDBCaption::KindFolder, m_folder, true},
        {"plain category", CDBCaption::KindCategory, plain, true},
        {"system category", CDBCaption::KindCategory, system, false},
        {"sealed category", CDBCaption::KindCategory, sealed, false},
        {"super category", CDBCaption::KindCategory, AllGroupOid, false},
        {"missing folder", CDBCaption::KindFolder, 987'654, false},
        {"missing category", CDBCaption::KindCategory, 987'654, false},
        {"bookmarks", CDBCaption::KindBookmarks, 0, false},
        {"result set", CDBCaption::KindSelection, 1, false},
        {"other", CDBCaption::KindOther, m_folder, false},
    };
    for (const bool readOnly : {false, true}) {
        if (readOnly) {
            // The engine is closed first, so that the same object can open the file again with
            // ReadOnly set.
            ASSERT_EQ(m_engine.Close(), TQErr::Ok);
            CTQEngine::STQCreateInfo info;
            info.Path = m_dir.Path(u"db.tqd4");
            info.ReadOnly = true;
            ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
        }
        for (const auto& c : cases)
            EXPECT_EQ(CDBView::MayEditDescription(&m_engine, c.kind, c.id), c.writable && !readOnly)
                << c.what << (readOnly ? " read-only" : "");
    }
    // This folder is editable in the writable pass, but without an engine the answer is false.
    EXPECT_FALSE(CDBView::MayEditDescription(nullptr, CDBCaption::KindFolder, m_folder));
}

} // namespace
