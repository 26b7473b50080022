/*
 * Checks the byte layout of the engine's 328-byte application record in both directions. One test
 * changes settings through the engine and reads the stored bytes, the other loads hand-made bytes
 * and reads them through the getters. Offsets and byte order are spelled out, so moving a field
 * fails here.
 */
#include "TestWinEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(AppData, RecordBytesAtTheirOffsets) {
    CTestWinEngine engine;
    EXPECT_EQ(engine.GetThumbOptions().Color, 16777215u);
    engine.EnableCaching(true, 5);
    const QByteArray stored = engine.Stored();
    ASSERT_EQ(stored.size(), 328);
    // The last four bytes are the default colour 16777215, 0x00FFFFFF with its low byte first.
    EXPECT_EQ(stored.left(16).toHex(), QByteArray("10000000" "0000000000000000ffffff00"));
    EXPECT_EQ(uint8_t(stored[65]), 1);
    EXPECT_EQ(stored.mid(68, 4), QByteArray::fromHex("05000000"));

    bool on = false;
    uint32_t size = 0;
    engine.GetCachingInfo(on, size);
    EXPECT_TRUE(on);
    EXPECT_EQ(size, 5u);
    engine.EnableCaching(false, 0);
    EXPECT_EQ(uint8_t(engine.Stored()[65]), 0);
}

TEST(AppData, ReadBackFromTheCoreEngine) {
    QByteArray bytes(328, '\0');
    const QByteArray head = QByteArray::fromHex(
        "1000" "0000" "01000000" "02000000" "03000000"
        "44332211" "6655" "8877" "0102030405060708");
    bytes.replace(0, head.size(), head);
    bytes[65] = 1;
    // Low byte first: 0x39 and 0x30 make 0x3039, the 12345 expected from GetCachingInfo.
    bytes[68] = char(0x39);
    bytes[69] = char(0x30);
    CTestWinEngine engine;
    engine.Load(bytes);
    const auto options = engine.GetThumbOptions();
    EXPECT_EQ(options.Value1, 1u);
    EXPECT_EQ(options.Value2, 2u);
    EXPECT_EQ(options.Color, 3u);
    const TQGuid id = engine.GetUniqueId();
    EXPECT_EQ(id.Data1, 0x11223344u);
    EXPECT_EQ(id.Data2, 0x5566u);
    EXPECT_EQ(id.Data3, 0x7788u);
    EXPECT_EQ(id.Data4[7], 8);
    bool on = false;
    uint32_t size = 0;
    engine.GetCachingInfo(on, size);
    EXPECT_TRUE(on);
    EXPECT_EQ(size, 12345u);
    const auto record = engine.GetAppData();
    // The whole record must survive loading, including bytes that no getter above reads.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&record), sizeof record), bytes);
}

} // namespace
