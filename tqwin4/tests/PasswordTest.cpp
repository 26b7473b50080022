/*
 * Checks how a database password is verified, changed and removed. Most tests load an application
 * data block into a CTestWinEngine, call CheckPassword or ChangePassword, and then look at the
 * bytes Stored returns. Modes 1 and 2 hold MD5 hex digests of earlier forms, while ChangePassword
 * writes mode 3, a salted Argon2id hash together with its work values. The last test calls
 * TQPasswordHash directly, without an engine.
 */
#include "MD5Encrypt.h"
#include "QStringPrinter.h"
#include "TQCodePage.h"
#include "TQPasswordHash.h"
#include "TestWinEngine.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using AppData = CTQWinEngine::STQWinAppData;

// Builds a block as an earlier database would hold it. The digest is 32 hex characters and fills
// its field without a terminator; a longer text is cut to 32 so that the copy stays inside the
// field.
AppData WithDigest(uint8_t mode, const QString& hexDigest) {
    AppData data;
    data.PasswordMode = mode;
    const QByteArray digest = hexDigest.toLatin1();
    std::memcpy(data.PasswordDigest, digest.constData(), size_t(std::min<qsizetype>(32, digest.size())));
    return data;
}

// HexDigest receives no length and reads up to a zero byte, so the bytes given here must not
// contain one.
QString Md5(const QByteArray& bytes) {
    return CMD5Encrypt::HexDigest(bytes.constData());
}

TEST(Password, HexDigestIsTheMD5OfTheTextsBytes) {
    EXPECT_EQ(CMD5Encrypt::HexDigest("abc"), u"900150983cd24fb0d6963f7d28e17f72"_qs);
    EXPECT_EQ(CMD5Encrypt::HexDigest(""), u"d41d8cd98f00b204e9800998ecf8427e"_qs);
    EXPECT_EQ(CMD5Encrypt::HexDigest(nullptr), CMD5Encrypt::HexDigest(""));
    EXPECT_EQ(CMD5Encrypt::HexDigest("\xC3\xA9"), Md5(u"é"_qs.toUtf8()));
}

TEST(Password, NoPasswordAcceptsEveryPassword) {
    CTestWinEngine engine;
    engine.Load(AppData());
    for (const QString& password : {QString(), u"x"_qs, u"any other"_qs})
        EXPECT_TRUE(engine.CheckPassword(password)) << password.toStdString();
}

TEST(Password, EarlierDigestsAreCheckedAsTheyWereWritten) {
    // The mode 1 row with U+043A shows where the first form stops: that letter and "0" are 3A 04
    // 30 00 in UTF-16LE, so three bytes are hashed. In "abc" the bytes are 61 00 and so on, which
    // leaves one.
    const struct {
        uint8_t mode;
        QString digest;
        QString password;
        bool accepted;
    } cases[] = {
        // Mode 2: the MD5 of the UTF-8 bytes.
        {2, Md5("abc"), u"abc"_qs, true},
        {2, Md5("abc"), u"abd"_qs, false},
        {2, Md5("abc"), QString(), false},
        {2, Md5("\xC3\xA9t\xC3\xA9"), u"été"_qs, true},
        {2, Md5("\xE9t\xE9"), u"été"_qs, false},
        // Mode 1, first form: the UTF-16LE bytes up to the first zero byte, so of "abc"
        // only "a" counts and "axyz" opens it too.
        {1, Md5("a"), u"abc"_qs, true},
        {1, Md5("a"), u"axyz"_qs, true},
        {1, Md5("a"), u"b"_qs, false},
        {1, Md5(QByteArray("\x3A\x04\x30", 3)), QString(QChar(0x043A)) + u"0"_qs, true},
        // Mode 1, second form: the ANSI bytes.
        {1, Md5("\xE9t\xE9"), u"été"_qs, true},
        {1, Md5("abc"), u"abc"_qs, true},
        {1, Md5("abc"), QString(), false},
        // Other modes accept nothing.
        {4, Md5("abc"), u"abc"_qs, false},
        {255, Md5("abc"), u"abc"_qs, false},
    };
    // Each row gets a new engine, so no earlier block can affect the answer.
    for (const auto& c : cases) {
        CTestWinEngine engine;
        engine.Load(WithDigest(c.mode, c.digest));
        EXPECT_EQ(engine.CheckPassword(c.password), c.accepted)
            << int(c.mode) << " " << c.password.toStdString();
    }
}

TEST(Password, LegacyFormsMatchOnlyWhatFitsTheBuffer) {
    // 255 UTF-16 units and the terminator fill the 512 bytes; 256 do not fit.
    const QString fits = QString(255, QChar(0x0100)); // every unit starts with a zero byte
    const QString tooLong = QString(256, QChar(0x0100));
    CTestWinEngine engine;
    // U+0100 is stored as 00 01, so the hashed text ends before its first byte and the digest is
    // that of an empty text.
    engine.Load(WithDigest(1, Md5("")));
    EXPECT_TRUE(engine.CheckPassword(fits));
    EXPECT_FALSE(engine.CheckPassword(tooLong));
    // The ANSI form: 511 bytes and the terminator fit.
    engine.Load(WithDigest(1, Md5(QByteArray(511, 'q'))));
    EXPECT_TRUE(engine.CheckPassword(QString(511, u'q')));
    // The digest does belong to these 512 characters, so only the length can cause the refusal.
    engine.Load(WithDigest(1, Md5(QByteArray(512, 'q'))));
    EXPECT_FALSE(engine.CheckPassword(QString(512, u'q')));
}

TEST(Password, ChangeWritesTheArgon2idForm) {
    CTestWinEngine engine;
    engine.Load(WithDigest(2, Md5("old")));
    // The old password is checked first, and a wrong one leaves the block as it was, since the
    // next call still succeeds with "old".
    EXPECT_FALSE(engine.ChangePassword(u"wrong"_qs, u"new"_qs));
    EXPECT_TRUE(engine.ChangePassword(u"old"_qs, u"new"_qs));
    EXPECT_TRUE(engine.CheckPassword(u"new"_qs));
    EXPECT_FALSE(engine.CheckPassword(u"old"_qs));
    EXPECT_FALSE(engine.CheckPassword(QString()));

    const QByteArray stored = engine.Stored();
    // Positions in the stored block: the mode is at 32, the hash at 33 to 64, the salt at 72 to
    // 87, the two work values at 88 and 92, both little-endian, and twelve zero bytes from 96. A
    // work value of 65536 KiB is 64 MiB.
    EXPECT_EQ(uint8_t(stored[32]), 3);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(stored.constData() + 88), 3u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(stored.constData() + 92), 65536u);
    EXPECT_EQ(stored.mid(96, 12), QByteArray(12, '\0'));
    EXPECT_NE(stored.mid(72, 16), QByteArray(16, '\0'));
    // What is stored is what a later open reads back.
    CTestWinEngine reopened;
    reopened.Load(stored);
    EXPECT_TRUE(reopened.CheckPassword(u"new"_qs));

    // One password, two databases: two salts, two hashes.
    CTestWinEngine other;
    other.Load(AppData());
    // This database has no password yet, so an empty old password is accepted.
    EXPECT_TRUE(other.ChangePassword(QString(), u"new"_qs));
    EXPECT_NE(other.Stored().mid(72, 16), stored.mid(72, 16));
    EXPECT_NE(other.Stored().mid(33, 32), stored.mid(33, 32));
}

TEST(Password, LengthRuleAndRemoval) {
    CTestWinEngine engine;
    engine.Load(WithDigest(2, Md5("old")));
    // 255 characters is the longest new password. With 256 the change is refused before anything
    // is written, so the old password and mode 2 stay.
    EXPECT_FALSE(engine.ChangePassword(u"old"_qs, QString(256, u'p')));
    EXPECT_TRUE(engine.CheckPassword(u"old"_qs));
    EXPECT_EQ(uint8_t(engine.Stored()[32]), 2);
    EXPECT_TRUE(engine.ChangePassword(u"old"_qs, QString(255, u'p')));
    EXPECT_TRUE(engine.CheckPassword(QString(255, u'p')));

    // An empty new password removes the protection. Mode, hash, salt and work values all go back
    // to zero; the 36 bytes from 72 are the salt, both work values and the twelve bytes after
    // them.
    EXPECT_TRUE(engine.ChangePassword(QString(255, u'p'), QString()));
    EXPECT_TRUE(engine.CheckPassword(QString()));
    const QByteArray stored = engine.Stored();
    EXPECT_EQ(uint8_t(stored[32]), 0);
    EXPECT_EQ(stored.mid(33, 32), QByteArray(32, '\0'));
    EXPECT_EQ(stored.mid(72, 36), QByteArray(36, '\0'));
}

TEST(Password, StoredWorkOutsideTheLimitsMatchesNothing) {
    // The rows below start from this block and replace its work values. 1048577 KiB is one more
    // than 1 GiB, and 0xFFFFFFFF is the largest number the fields can hold.
    AppData valid;
    valid.PasswordMode = 3;
    valid.PasswordOpsLimit = 1;
    valid.PasswordMemLimitKiB = 8;
    std::memset(valid.PasswordSalt, 7, sizeof valid.PasswordSalt);
    const struct {
        uint32_t ops;
        uint32_t memKiB;
    } outside[] = {{0, 8}, {11, 8}, {1, 7}, {1, 1048577}, {1, 2097152}, {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& w : outside) {
        AppData data = valid;
        data.PasswordOpsLimit = w.ops;
        data.PasswordMemLimitKiB = w.memKiB;
        CTestWinEngine engine;
        engine.Load(data);
        EXPECT_FALSE(engine.CheckPassword(u"pw"_qs)) << w.ops << " " << w.memKiB;
        EXPECT_FALSE(engine.CheckPassword(QString()));
    }
}

TEST(Password, HashMatchesOnlyItsOwnSaltAndWork) {
    uint8_t salt[TQPasswordHash::SaltSize];
    uint8_t hash[TQPasswordHash::HashSize];
    ASSERT_TRUE(TQPasswordHash::Make(u"pw", salt, hash));
    // Make returns no work values, so the caller has to know that it uses 3 and 65536. The hash
    // depends on both, and changing either one gives a mismatch.
    EXPECT_TRUE(TQPasswordHash::Matches(u"pw", salt, 3, 65536, hash));
    EXPECT_FALSE(TQPasswordHash::Matches(u"pw", salt, 2, 65536, hash));
    EXPECT_FALSE(TQPasswordHash::Matches(u"pw", salt, 3, 32768, hash));
    // One flipped bit in the salt is enough to change the hash, with the password and work left as
    // they were.
    salt[0] ^= 1;
    EXPECT_FALSE(TQPasswordHash::Matches(u"pw", salt, 3, 65536, hash));
}

} // namespace
