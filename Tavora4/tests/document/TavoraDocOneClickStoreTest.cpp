#include "TavoraDocFixture.h"

#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "thumbs/OCCConfig.h"

namespace {

class TavoraDocOneClickStoreTest : public TavoraDocFixture {};

// The configurations dialog reads and writes through the document's store, the bar through
// its configuration over the engine: both must be the one table of the open database.
TEST_F(TavoraDocOneClickStoreTest, TheDocumentsStoreHoldsWhatItsEnginesConfigurationSaves) {
    const QString path = Database();
    MakeDatabase(path);
    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    TQDatabaseDocument& database = *document;
    CTQBlobStore* store = database.GetOneClickStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store, document->GetWinEngine()->GetOCC());

    COCCConfig config(document->GetWinEngine(), document);
    config.Name = u"Trip"_qs;
    uint32_t oid = 0;
    ASSERT_TRUE(config.Save(oid));
    EXPECT_EQ(config.GetDocument()->GetOneClickStore(), store);
    CTQMemFile saved;
    ASSERT_EQ(store->Get(oid, saved), 0);
    EXPECT_GT(saved.GetFileSize(), 0u);
    // What the dialog stores under a record, the configuration loads.
    config.Name = u"Renamed"_qs;
    CTQMemFile renamed;
    uint32_t scratch = 0;
    ASSERT_TRUE(config.Save(scratch));
    ASSERT_EQ(store->Get(scratch, renamed), 0);
    ASSERT_EQ(store->Set(oid, renamed, true), 0);
    document->OnCloseDocument();
    DeleteLater();

    CTavoraDoc* reopened = Open(path);
    ASSERT_NE(reopened, nullptr);
    CTQBlobStore* again = static_cast<TQDatabaseDocument&>(*reopened).GetOneClickStore();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->HasOid(oid));
    COCCConfig loaded(reopened->GetWinEngine(), reopened);
    ASSERT_TRUE(loaded.Load(oid));
    EXPECT_EQ(loaded.Name, u"Renamed"_qs);
}

} // namespace
