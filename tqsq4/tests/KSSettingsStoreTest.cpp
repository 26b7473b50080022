/*
 * Tests the settings store on a real SQLite file, from attaching or opening it through writing,
 * reading and deleting values to closing it. A setting is found by its name and a scope: two null
 * strings after the name mean the global one, and the U and UM calls address two further scopes
 * that hold their own values. The fixture attaches m_store to its database; the last two tests
 * make stores of their own to check attaching twice and opening a file.
 */
#include "KSSettingsStore.h"
#include "KSBlob.h"
#include "SQLTestSupport.h"
#include "TQMemFile.h"

#include <QFile>
#include <limits>
#include <unistd.h>

class KSSettingsStoreTest : public SQLFixture {
protected:
    void SetUp() override {
        SQLFixture::SetUp();
        ASSERT_TRUE(m_store.Attach(&m_db, u"tqsettings"_qs));
    }
    KSSettingsStore m_store;
};

TEST_F(KSSettingsStoreTest, NamesOfThisMachineAndUser) {
    // The buffer is zeroed and its last byte is held back, so a host name cut to fit still ends in
    // a zero.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(m_store.CurrentMachine(), QString::fromLocal8Bit(host));
    EXPECT_FALSE(m_store.CurrentUser().isEmpty());
    EXPECT_EQ(m_store.TableName(), u"tqsettings"_qs);
    EXPECT_EQ(m_store.DB(), &m_db);
}

TEST_F(KSSettingsStoreTest, VersionSettingIsWrittenOnAttach) {
    int32_t version = 0;
    EXPECT_TRUE(m_store.Get(u"#ksss_version"_qs, version, 0, QString(), QString()));
    EXPECT_EQ(version, 1);
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name='idx_settings_snmnun'"_qs),
              u"1"_qs);
}

TEST_F(KSSettingsStoreTest, TheThreeScopesHoldIndependentValues) {
    const QString name = u"Columns"_qs;
    ASSERT_TRUE(m_store.Set(name, int32_t(1), QString(), QString()));
    // A user read does not fall back to the global value: with just the global 1 stored, it gives
    // the default -1.
    EXPECT_EQ(m_store.GetU(name, int32_t(-1)), -1);
    EXPECT_FALSE(m_store.HasU(name));
    ASSERT_TRUE(m_store.SetU(name, int32_t(2)));
    ASSERT_TRUE(m_store.SetUM(name, int32_t(3)));
    int32_t global = 0;
    EXPECT_TRUE(m_store.Get(name, global, 0, QString(), QString()));
    EXPECT_EQ(global, 1);
    EXPECT_EQ(m_store.GetU(name, int32_t(0)), 2);
    EXPECT_EQ(m_store.GetUM(name, int32_t(0)), 3);
    EXPECT_TRUE(m_store.Has(name, QString(), QString()));
    EXPECT_TRUE(m_store.HasU(name));
    EXPECT_TRUE(m_store.HasUM(name));

    ASSERT_TRUE(m_store.SetU(name, int32_t(4)));
    EXPECT_EQ(m_store.GetU(name, int32_t(0)), 4);
    // The second SetU replaced the 2 with 4 in its row, so the three scopes still make three rows,
    // not four.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM tqsettings WHERE sname='Columns'"_qs), u"3"_qs);

    ASSERT_TRUE(m_store.SetU(u"Other"_qs, true));
    // With a null name the delete takes in the user's whole scope: Columns and Other both go,
    // while the global and UM values of Columns stay.
    ASSERT_TRUE(m_store.Delete(QString(), QString(), m_store.CurrentUser()));
    EXPECT_FALSE(m_store.HasU(name));
    EXPECT_FALSE(m_store.HasU(u"Other"_qs));
    EXPECT_TRUE(m_store.HasUM(name));
    EXPECT_TRUE(m_store.Has(name, QString(), QString()));
    EXPECT_TRUE(m_store.Delete(u"Nothing"_qs, QString(), QString()));
    ASSERT_TRUE(m_store.Delete(name, QString(), QString()));
    EXPECT_FALSE(m_store.Has(name, QString(), QString()));
}

TEST_F(KSSettingsStoreTest, EveryTypeRoundTrips) {
    EXPECT_TRUE(m_store.SetU(u"bool"_qs, true));
    EXPECT_TRUE(m_store.SetU(u"int32"_qs, std::numeric_limits<int32_t>::min()));
    // This limit, 2^63 - 1, has no exact double, so a value that passed through a floating-point
    // number would come back changed.
    EXPECT_TRUE(m_store.SetU(u"int64"_qs, std::numeric_limits<int64_t>::max()));
    EXPECT_TRUE(m_store.SetU(u"uint32"_qs, std::numeric_limits<uint32_t>::max()));
    // Too small for a float, which would turn it into zero, so reading it back unchanged needs a
    // double all the way.
    EXPECT_TRUE(m_store.SetU(u"double"_qs, -2.5e-300));
    EXPECT_TRUE(m_store.SetU(u"text"_qs, u"Gr\u00fc\u00dfe \U0001F600"_qs));
    EXPECT_TRUE(m_store.SetU(u"literal"_qs, u"plain"));
    EXPECT_TRUE(m_store.SetU(u"date"_qs, COleDateTime(2024, 2, 29, 23, 59, 58)));
    KSBlob blob;
    // The data starts with a zero byte, so handling it as zero-terminated text would lose it; the
    // length is passed explicitly.
    blob.Create(4, reinterpret_cast<const unsigned char*>("\0\1\2\3"));
    EXPECT_TRUE(m_store.SetU(u"blob"_qs, &blob));

    EXPECT_TRUE(m_store.GetU(u"bool"_qs, false));
    EXPECT_EQ(m_store.GetU(u"int32"_qs, int32_t(0)), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(m_store.GetU(u"int64"_qs, int64_t(0)), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(m_store.GetU(u"uint32"_qs, uint32_t(0)), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(m_store.GetU(u"double"_qs, 0.0), -2.5e-300);
    EXPECT_EQ(m_store.GetU(u"text"_qs, QString()), u"Gr\u00fc\u00dfe \U0001F600"_qs);
    EXPECT_EQ(m_store.GetU(u"literal"_qs, QString()), u"plain"_qs);
    const COleDateTime date = m_store.GetU(u"date"_qs);
    EXPECT_EQ(date.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(date, COleDateTime(2024, 2, 29, 23, 59, 58));
    KSBlob read;
    EXPECT_TRUE(m_store.GetU(u"blob"_qs, &read));
    ASSERT_EQ(read.Size(), 4u);
    EXPECT_EQ(std::memcmp(read.Buffer(), "\0\1\2\3", 4), 0);

    CTQMemFile out(false, 0, 0);
    out.Write("stream bytes", 12);
    out.Rewind();
    EXPECT_TRUE(m_store.SetUM(u"stream"_qs, static_cast<CTQFile*>(&out)));
    CTQMemFile in(false, 0, 0);
    EXPECT_TRUE(m_store.GetUM(u"stream"_qs, static_cast<CTQFile*>(&in)));
    ASSERT_EQ(in.GetFileSize(), 12);
    EXPECT_EQ(std::memcmp(in.GetBuffer(), "stream bytes", 12), 0);
}

TEST_F(KSSettingsStoreTest, MissingSettingsGiveTheDefault) {
    EXPECT_EQ(m_store.GetU(u"none"_qs, int32_t(7)), 7);
    EXPECT_EQ(m_store.GetUM(u"none"_qs, u"default"_qs), u"default"_qs);
    EXPECT_EQ(m_store.GetU(u"none"_qs).GetStatus(), COleDateTime::null);
    // The date, like the blob below, holds a value beforehand, so the test shows that a failed
    // read clears its target instead of leaving the old value there.
    COleDateTime date(2000, 1, 1, 0, 0, 0);
    EXPECT_FALSE(m_store.Get(u"none"_qs, date, QString(), QString()));
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
    KSBlob blob;
    blob.Create(2, reinterpret_cast<const unsigned char*>("ab"));
    EXPECT_FALSE(m_store.GetU(u"none"_qs, &blob));
    EXPECT_EQ(blob.Size(), 0u);
    CTQMemFile file(false, 0, 0);
    EXPECT_FALSE(m_store.GetU(u"none"_qs, static_cast<CTQFile*>(&file)));
    EXPECT_EQ(file.GetFileSize(), 0);
}

TEST_F(KSSettingsStoreTest, NullNameIsRefusedWithoutTouchingTheDatabase) {
    // Attaching has already written the version row, so the count is compared with its earlier
    // value and not with zero.
    const QString before = Scalar(u"SELECT COUNT(*) FROM tqsettings"_qs);
    EXPECT_FALSE(m_store.Set(QString(), int32_t(1), QString(), QString()));
    int32_t value = 5;
    EXPECT_FALSE(m_store.Get(QString(), value, 9, QString(), QString()));
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM tqsettings"_qs), before);
}

TEST_F(KSSettingsStoreTest, SecondSettingsTableOfADatabaseIsRefused) {
    KSSettingsStore other;
    // The database already has tqsettings as its settings table, so another name is refused;
    // TQSettings differs in case alone and is accepted as the same table.
    EXPECT_FALSE(other.Attach(&m_db, u"moresettings"_qs));
    EXPECT_TRUE(other.Attach(&m_db, u"TQSettings"_qs));
    EXPECT_TRUE(other.Close());
    EXPECT_TRUE(m_db.IsOpen());
}

TEST_F(KSSettingsStoreTest, OpenCreatesOnlyWhenAsked) {
    KSSettingsStore own;
    const QString file = Path(u"settings.db"_qs);
    EXPECT_FALSE(own.Open(file, false, u"settings"_qs));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_TRUE(own.Open(file, true, u"settings"_qs));
    EXPECT_TRUE(own.SetU(u"kept"_qs, int64_t(12)));
    EXPECT_TRUE(own.Close());
    // The store opened this database itself, so Close shuts it, whereas closing an attached store
    // in the test above leaves the database open. DB() can still be asked afterwards.
    EXPECT_FALSE(own.DB()->IsOpen());

    ASSERT_TRUE(own.Open(file, false, u"settings"_qs));
    EXPECT_EQ(own.GetU(u"kept"_qs, int64_t(0)), 12);
    int32_t version = 0;
    EXPECT_TRUE(own.Get(u"#ksss_version"_qs, version, 0, QString(), QString()));
    EXPECT_EQ(version, 1);
}
