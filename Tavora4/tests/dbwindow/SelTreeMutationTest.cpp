// The selection tree over damaged stored results: the fill ends with its result every
// time, the damaged result shown whole or left out, the one beside it always shown.
#include "ByteMutations.h"
#include "SelTreeFixture.h"

#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQMemFile.h"

#include <cstring>
#include <sqlite3.h>

namespace {

TEST_F(SelTreeTest, DamagedStoredResultsLeaveTheFillWithItsResult) {
    const uint32_t kept = AddResult(u"Kept"_qs, 1);
    const uint32_t damaged = AddResult(u"Damaged"_qs, 3);
    CTQPersistantSelection selection(damaged);
    ASSERT_EQ(m_engine.GetPersSel(selection), TQErr::Ok);
    CTQMemFile stream(false, 4096, 4096);
    stream << selection;
    const QByteArray valid(reinterpret_cast<const char*>(stream.GetBuffer()), qsizetype(stream.GetFileSize()));
    // The name's length follows the record version, the OID and the data version.
    const std::vector<QByteArray> inputs = ByteMutations(valid, {8}, 7, 60);
    CTQBlobStore& store = Core().Catalog().Store(CTQCatalog::StorePersSel);
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        CTQMemFile bytes(false, 4096, 4096);
        bytes.SetSize(uint32_t(inputs[i].size()));
        if (!inputs[i].isEmpty())
            std::memcpy(bytes.GetBuffer(), inputs[i].constData(), size_t(inputs[i].size()));
        ASSERT_EQ(store.Set(damaged, bytes, true), SQLITE_OK);
        ASSERT_TRUE(m_tree->LoadState());
        EXPECT_NE(Child(m_tree->PersistentItem(), kept), nullptr);
        EXPECT_LE(m_tree->PersistentItem()->childCount(), 2);
    }
}

} // namespace
