#include "ByteMutations.h"
#include "MD5Encrypt.h"
#include "TestWinEngine.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using AppData = CTQWinEngine::STQWinAppData;

QByteArray Bytes(const AppData& data) {
    return QByteArray(reinterpret_cast<const char*>(&data), sizeof data);
}

AppData WithMode(uint8_t mode) {
    AppData data;
    data.PasswordMode = mode;
    const QByteArray digest = CMD5Encrypt::HexDigest("pw").toLatin1();
    std::memcpy(data.PasswordDigest, digest.constData(), 32);
    if (mode == 3) {
        // The least work the hash library allows, so that damaged forms stay cheap.
        data.PasswordOpsLimit = 1;
        data.PasswordMemLimitKiB = 8;
        std::memset(data.PasswordSalt, 0x5A, sizeof data.PasswordSalt);
    }
    return data;
}

// Damaged application data read from a database header: every check answers, none
// crashes or asks for unbounded work.
TEST(AppDataMutation, DamagedRecordsAreReadSafely) {
    CTestWinEngine engine;
    uint32_t seed = 1;
    for (const uint8_t mode : {0, 1, 2, 3}) {
        for (const QByteArray& damaged : ByteMutations(Bytes(WithMode(mode)), {68, 88, 92}, seed++)) {
            engine.Load(damaged);
            const bool empty = engine.CheckPassword(QString());
            const bool typed = engine.CheckPassword(u"pw"_qs);
            const auto data = engine.GetAppData();
            // Only a database without a password opens with the empty one.
            EXPECT_EQ(empty, data.PasswordMode == 0);
            if (data.PasswordMode > 3) {
                EXPECT_FALSE(typed);
            }
            bool on = false;
            uint32_t size = 0;
            engine.GetCachingInfo(on, size);
            EXPECT_EQ(size, data.CacheSize);
        }
    }
}

} // namespace
