/*
 * Checks that a newly made splasher record starts with empty strings, no groups, zero numbers and
 * 32 zero bytes in Extra. It builds two records in place over dirty buffers and compares them with
 * each other and with those values.
 */
#include "TQWinEngine.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace {

using Splasher = CTQWinEngine::SGroupSplasher;

// Made over memory full of 0xAB: a field without its own initial value would show it.
std::unique_ptr<Splasher, void (*)(Splasher*)> MadeOverGarbage(unsigned char (&buffer)[sizeof(Splasher)]) {
    std::memset(buffer, 0xAB, sizeof buffer);
    // The deleter runs only the destructor, because the memory is the caller's array and must not
    // be freed.
    return {new (buffer) Splasher(), [](Splasher* s) { s->~Splasher(); }};
}

TEST(NewSplasherRecordTest, TwoNewRecordsAreEqualFieldByFieldAndEmpty) {
    // The buffers come before their owners, so each record is destroyed while its storage still
    // exists.
    alignas(Splasher) unsigned char first[sizeof(Splasher)];
    alignas(Splasher) unsigned char second[sizeof(Splasher)];
    const auto a = MadeOverGarbage(first);
    const auto b = MadeOverGarbage(second);
    EXPECT_EQ(a->Name, b->Name);
    EXPECT_TRUE(a->Name.isEmpty());
    EXPECT_TRUE(a->Groups == b->Groups);
    EXPECT_EQ(a->Groups.Count(), 0u);
    EXPECT_EQ(a->Value1, 0u);
    EXPECT_EQ(b->Value1, 0u);
    EXPECT_EQ(a->Value2, 0u);
    EXPECT_EQ(b->Value2, 0u);
    EXPECT_EQ(a->Code, b->Code);
    EXPECT_TRUE(a->Code.isEmpty());
    const unsigned char zeros[32] = {};
    EXPECT_EQ(std::memcmp(a->Extra, zeros, sizeof zeros), 0);
    EXPECT_EQ(std::memcmp(a->Extra, b->Extra, sizeof zeros), 0);
}

} // namespace
