/*
 * Checks that CTQMPISettings owns its byte block through storing, loading and copying, including
 * exchange with the plain tagTQMPISettings record that plug-ins use. The stream carries a 16-bit
 * 16, a 32-bit size and the bytes; the 32 Extra bytes travel with copies only. Size and Data have
 * to agree at all times, so a load that fails leaves both empty.
 */
#include "SelTestSupport.h"

#include "TQMPISettings.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The size comes from strlen, so the terminating null is not part of the settings.
CTQMPISettings WithBytes(const char* bytes, unsigned char extraFill) {
    CTQMPISettings s;
    s.SetData(bytes, uint32_t(std::strlen(bytes)));
    std::array<unsigned char, 32> extra;
    extra.fill(extraFill);
    s.SetExtra(extra);
    return s;
}

TEST(CTQMPISettings, StreamForm) {
    CTQMPISettings empty;
    EXPECT_EQ(Written([&](CTQMemFile& m) { EXPECT_TRUE(empty.Store(m)); }).toHex(),
              QByteArray("100000000000"));
    const CTQMPISettings s = WithBytes("xyz", 1);
    // 1000 is the leading 16, 03000000 the size 3, and 78797a the bytes of xyz. Extra was filled
    // with 1 and appears nowhere.
    EXPECT_EQ(Written([&](CTQMemFile& m) { s.Store(m); }).toHex(), QByteArray("10000300000078797a"));
}

TEST(CTQMPISettings, LoadReplacesTheBytesAndKeepsExtra) {
    CTQMPISettings s = WithBytes("old bytes", 7);
    CTQMemFile mem;
    LoadBytes(mem, Hex("1000020000004142"));
    ASSERT_TRUE(s.Load(mem));
    ASSERT_EQ(s.Size(), 2u);
    EXPECT_EQ(std::memcmp(s.Data(), "AB", 2), 0);
    // The stream has no Extra bytes, so a load must leave the earlier ones untouched.
    EXPECT_EQ(s.Extra()[31], 7);
}

TEST(CTQMPISettings, AFailedLoadLeavesNoSizeWithoutBytes) {
    // In turn: a size of 0xFFFFFFFF with no bytes behind it, a size of 10 with only three bytes,
    // and a stream that ends before the size.
    for (const char* hex : {"1000ffffffff", "10000a000000414243", "1000"}) {
        CTQMPISettings s = WithBytes("abc", 0);
        CTQMemFile mem;
        LoadBytes(mem, Hex(hex));
        const bool loaded = s.Load(mem);
        // Only the stream without a size counts as loaded, with empty settings as its result; in
        // all three cases the earlier abc is gone.
        EXPECT_EQ(loaded, std::strcmp(hex, "1000") == 0) << hex;
        EXPECT_EQ(s.Size(), 0u) << hex;
        EXPECT_EQ(s.Data(), nullptr) << hex;
        // Storing and copying such settings reads nothing from a missing block.
        EXPECT_EQ(Written([&](CTQMemFile& m) { s.Store(m); }).toHex(), QByteArray("100000000000"));
        const CTQMPISettings copy(s);
        EXPECT_EQ(copy.Size(), 0u);
    }
}

TEST(CTQMPISettings, CopiesAreDeep) {
    const CTQMPISettings source = WithBytes("settings", 3);
    CTQMPISettings copy;
    copy = source;
    ASSERT_EQ(copy.Size(), 8u);
    EXPECT_NE(copy.Data(), source.Data());
    EXPECT_EQ(std::memcmp(copy.Data(), "settings", 8), 0);
    EXPECT_EQ(copy.Extra(), source.Extra());
    // Assigning an object to itself must not free the block before it has been copied.
    copy = copy;
    EXPECT_EQ(copy.Size(), 8u);

    // A plug-in record: CopyTo frees its block and gives it a copy of ours.
    tagTQMPISettings plugIn{4, static_cast<unsigned char*>(std::malloc(4)), {}};
    // The old block comes from malloc because CopyTo releases it, and the new one belongs to the
    // record's holder, who frees it below.
    source.CopyTo(plugIn);
    ASSERT_EQ(plugIn.Size, 8u);
    EXPECT_NE(plugIn.Data, source.Data());
    EXPECT_EQ(plugIn.Extra[0], 3);
    const CTQMPISettings fromRecord(&plugIn);
    EXPECT_EQ(std::memcmp(fromRecord.Data(), "settings", 8), 0);
    std::free(plugIn.Data);

    // A view that shares our bytes is copied before our block is freed.
    CTQMPISettings self = WithBytes("mine", 0);
    // The conversion to the plain record copies the pointer and not the bytes, so view and self
    // share one block.
    const tagTQMPISettings view = self;
    self = view;
    ASSERT_EQ(self.Size(), 4u);
    EXPECT_EQ(std::memcmp(self.Data(), "mine", 4), 0);
    tagTQMPISettings viewTarget = self;
    // The target points at the block of self. CopyTo may not free it in this case, but must still
    // give the target a block of its own; otherwise the free below would take the bytes away from
    // self.
    self.CopyTo(viewTarget);
    EXPECT_EQ(std::memcmp(self.Data(), "mine", 4), 0);
    std::free(viewTarget.Data);

    // A record announcing bytes it does not hold copies as empty; a null record too.
    const tagTQMPISettings broken{5, nullptr, {}};
    EXPECT_EQ(CTQMPISettings(&broken).Size(), 0u);
    EXPECT_EQ(CTQMPISettings(nullptr).Size(), 0u);
}

TEST(CTQMPISettings, ThePointerConversionAddressesTheObjectItself) {
    CTQMPISettings s;
    tagTQMPISettings* record = s;
    // The conversion hands out the object's own address and not a temporary copy, so writes
    // through the pointer reach the settings themselves.
    EXPECT_EQ(static_cast<void*>(record), static_cast<void*>(&s));
}

} // namespace
