// A module scope puts its library's strings first on its own thread only, nests, and
// gives the previous module back when it ends.
#include "TQStringTable.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// BothId is in both tables and so shows which module answers first; LowerOnlyId is in one table
// and shows the fallback to it.
constexpr uint32_t BothId = 48910;
constexpr uint32_t LowerOnlyId = 48911;

struct Tables {
    Tables() {
        // Function-local statics register once and stay registered until the process ends, however
        // many Tables objects are made.
        static const TQStringTable::Registrar lower(u"scope-lower"_qs, {{BothId, u"lower"}, {LowerOnlyId, u"only lower"}});
        static const TQStringTable::Registrar upper(u"scope-upper"_qs, {{BothId, u"upper"}});
    }
};

TEST(TQStringTableScope, TheScopesModuleWinsOnItsThreadOnly) {
    const Tables tables;
    // With no scope open, the text from the table registered second is the one found.
    EXPECT_EQ(TQStringTable::Lookup(BothId), u"upper"_qs);
    {
        const TQStringTable::ModuleScope scope(u"scope-lower"_qs);
        EXPECT_EQ(TQStringTable::Lookup(BothId), u"lower"_qs);
        std::optional<QString> elsewhere;
        // The join comes before elsewhere is read, so the two threads never touch it at once. The
        // new thread opened no scope and therefore gets the unscoped answer, "upper".
        std::thread([&elsewhere] { elsewhere = TQStringTable::Lookup(BothId); }).join();
        EXPECT_EQ(elsewhere, u"upper"_qs);
        {
            const TQStringTable::ModuleScope inner(u"scope-upper"_qs);
            EXPECT_EQ(TQStringTable::Lookup(BothId), u"upper"_qs);
            // An id the scope's module lacks still comes from the other tables.
            EXPECT_EQ(TQStringTable::Lookup(LowerOnlyId), u"only lower"_qs);
        }
        // The inner scope has ended here, and the outer module must be current again rather than
        // none.
        EXPECT_EQ(TQStringTable::ModuleScope::Current(), u"scope-lower"_qs);
    }
    EXPECT_TRUE(TQStringTable::ModuleScope::Current().isEmpty());
    EXPECT_EQ(TQStringTable::Lookup(BothId), u"upper"_qs);
}

TEST(TQStringTableScope, APrivateTableAnswersByNameAndInsideItsScopeOnly) {
    constexpr uint32_t PrivateId = 48930;
    constexpr uint32_t SharedToo = 48931;
    TQStringTable::Register(u"scope-shared"_qs, {{SharedToo, u"shared"}});
    // SharedToo is given to both modules, so one id shows the shared text outside the scope and
    // the private text inside it.
    TQStringTable::Register(u"scope-private"_qs, {{PrivateId, u"private"}, {SharedToo, u"private too"}},
                            TQStringTable::Visibility::Private);
    // A later shared registration of the module does not make it public again.
    TQStringTable::Register(u"scope-private"_qs, {{PrivateId + 2, u"later"}});

    // An id held by a private table alone gives no value at all, not an empty string.
    EXPECT_EQ(TQStringTable::Lookup(PrivateId), std::nullopt);
    EXPECT_EQ(TQStringTable::Lookup(PrivateId + 2), std::nullopt);
    EXPECT_EQ(TQStringTable::Lookup(SharedToo), u"shared"_qs);
    // Asking by module name reaches the private table without any scope.
    EXPECT_EQ(TQStringTable::Lookup(u"scope-private"_qs, PrivateId), u"private"_qs);
    {
        const TQStringTable::ModuleScope scope(u"scope-private"_qs);
        EXPECT_EQ(TQStringTable::Lookup(PrivateId), u"private"_qs);
        EXPECT_EQ(TQStringTable::Lookup(SharedToo), u"private too"_qs);
    }
}

} // namespace

TEST(TQStringTableRepeats, AnIdGivenTwiceIsReportedAndTheLaterTextStands) {
    // RepeatedIds covers modules registered by other tests too, so the ids are filtered by module
    // name before they are compared.
    const auto repeatsOf = [](const QString& module) {
        std::vector<uint32_t> ids;
        for (const auto& [name, id] : TQStringTable::RepeatedIds())
            if (name == module)
                ids.push_back(id);
        return ids;
    };
    TQStringTable::Register(u"repeats"_qs, {{48920, u"first"}, {48921, u"once"}, {48920, u"second"}});
    // 48920 is listed once, and 48921, given a single time, is not listed.
    EXPECT_EQ(repeatsOf(u"repeats"_qs), std::vector<uint32_t>{48920});
    EXPECT_EQ(TQStringTable::Lookup(u"repeats"_qs, 48920), u"second"_qs);
    TQStringTable::Register(u"again"_qs, {{48922, u"a"}});
    // The same text for the same id is no repeat. The third registration changes "a" to "b", and
    // that is what gets 48922 reported.
    TQStringTable::Register(u"again"_qs, {{48922, u"a"}});
    EXPECT_TRUE(repeatsOf(u"again"_qs).empty());
    TQStringTable::Register(u"again"_qs, {{48922, u"b"}});
    EXPECT_EQ(repeatsOf(u"again"_qs), std::vector<uint32_t>{48922});
}
