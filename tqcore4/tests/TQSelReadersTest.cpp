#include "SelEngineRunFixture.h"

#include "TQEngine.h"
#include "TQSelReaders.h"

#include <cstring>
#include <future>

namespace {

class SelReadersTest : public SelEngineRunTest {
protected:
    // Reads the first count files' records on one of the engine's readers, spread over
    // threads of them, into slots filled with 0xAB.
    // In place, the read goes straight into the slots.
    std::pair<uint32_t, std::vector<STQDBRec_3>> Read(size_t count, uint32_t threads, bool inPlace = false) {
        std::vector<STQDBRec_3> records(count);
        std::memset(static_cast<void*>(records.data()), 0xAB, count * sizeof(STQDBRec_3));
        std::promise<uint32_t> done;
        CTQSelReaders& readers = m_engine.SelReaders();
        readers.Post([&] {
            done.set_value(inPlace ? readers.ReadInPlace(m_oids.data(), count, records.data(), threads)
                                   : readers.GetShapeData(m_oids.data(), count, records.data(), threads));
        });
        return {done.get_future().get(), std::move(records)};
    }
    STQDBRec_3 Stored(uint32_t oid) {
        STQDBRec_3 shape{};
        CTQBlobStore store;
        EXPECT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
        EXPECT_EQ(store.Get(oid, &shape, sizeof shape), 0);
        store.Close();
        return shape;
    }
};

bool Same(const STQDBRec_3& a, const STQDBRec_3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Untouched(const STQDBRec_3& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0xAB; });
}

} // namespace

// The records move into place in key order whichever thread read them; a missing one
// stops the read with its code, and every slot from it on keeps what it held. Read in
// place, the slots before the missing one hold their records all the same.
TEST_F(SelReadersTest, SpreadReadStopsAtTheFirstMissingRecord) {
    AddFiles(2000, 23);
    std::vector<STQDBRec_3> stored;
    for (uint32_t oid : m_oids)
        stored.push_back(Stored(oid));
    struct {
        size_t missing; // SIZE_MAX: none
        uint32_t threads;
        bool inPlace = false;
    } const cases[] = {{SIZE_MAX, 1}, {SIZE_MAX, 8}, {0, 8},           {700, 1},
                       {700, 8},      {1999, 8},     {SIZE_MAX, 8, true}, {700, 8, true}};
    for (const auto& c : cases) {
        if (c.missing != SIZE_MAX) {
            ASSERT_EQ(m_engine.DB()->Execute(QString("DELETE FROM b4ttqd2 WHERE oid = %1").arg(m_oids[c.missing])), 0);
        }
        const auto [code, records] = Read(m_oids.size(), c.threads, c.inPlace);
        const size_t end = std::min(c.missing, m_oids.size());
        EXPECT_EQ(code == TQErr::Ok, c.missing == SIZE_MAX) << c.missing;
        size_t wrong = 0;
        for (size_t i = 0; i < records.size(); ++i)
            wrong += (i < end ? Same(records[i], stored[i]) : c.inPlace || Untouched(records[i])) ? 0 : 1;
        EXPECT_EQ(wrong, 0u) << "missing " << c.missing << " with " << c.threads << " threads";
        if (c.missing != SIZE_MAX) {
            CTQBlobStore store;
            ASSERT_EQ(store.Attach(QStringLiteral("b4ttqd2"), false, m_engine.DB()), 0);
            ASSERT_EQ(store.Set(m_oids[c.missing], &stored[c.missing], sizeof(STQDBRec_3), false), 0);
            store.Close();
        }
    }
}
