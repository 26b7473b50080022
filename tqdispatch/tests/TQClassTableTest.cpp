/*
 * Tests registration, look-up, creation and revocation on the process's one class table. Since
 * that table outlives each test, every class is registered under one of two fixed ids, which the
 * fixture revokes at the end. Objects are made from an empty class, as the tests only ask whether
 * there is an object and whether two are the same.
 */
#include "TQClassTable.h"

#include <gtest/gtest.h>

namespace {

const QUuid First(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid Second(QStringLiteral("{66666666-2222-3333-4444-555555555555}"));

class Thing : public CTQBase {};

// Builds both names from one: "Test.One" becomes the version-independent ProgID and "Test.One.1"
// the versioned one.
CTQClassTable::SClass Class(const QUuid& id, const QString& name, bool singleton,
                            CTQClassTable::Creator create = [] { return std::make_shared<Thing>(); }) {
    return {id, name + u".1"_qs, name, std::move(create), singleton};
}

// Every test leaves the process's table as it found it.
class ClassTable : public testing::Test {
protected:
    ~ClassTable() override {
        // Revoking an id that the test did not register, or has revoked itself, only returns
        // false.
        Table().Revoke(First);
        Table().Revoke(Second);
    }
    static CTQClassTable& Table() { return CTQClassTable::Instance(); }
};

} // namespace

TEST_F(ClassTable, BothProgIdsFindTheClassWithoutRegardToCase) {
    ASSERT_EQ(Table().Register(Class(First, u"Test.One"_qs, false)), CTQClassTable::S_OK);
    for (const QString& name : {u"Test.One"_qs, u"Test.One.1"_qs, u"test.ONE"_qs})
        EXPECT_EQ(Table().ClassIdFromProgId(name), First) << name.toStdString();
    // Names are compared whole, so another version number does not fall back to the registered
    // class.
    EXPECT_TRUE(Table().ClassIdFromProgId(u"Test.One.2"_qs).isNull());
    // The new name is free, but the class id is taken, and that alone decides.
    EXPECT_EQ(Table().Register(Class(First, u"Test.Other"_qs, false)), CTQClassTable::CO_E_OBJISREG);
}

TEST_F(ClassTable, SingletonGivesOneObjectOthersANewOne) {
    Table().Register(Class(First, u"Test.App"_qs, true));
    Table().Register(Class(Second, u"Test.Bitmap"_qs, false));
    CTQClassTable::Object a, b, c, d;
    EXPECT_EQ(Table().CreateInstance(u"Test.App"_qs, a), CTQClassTable::S_OK);
    // One request goes by ProgID and one by class id, so both ways must reach the same stored
    // object.
    EXPECT_EQ(Table().CreateInstance(First, b), CTQClassTable::S_OK);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Table().CreateInstance(u"Test.Bitmap"_qs, c), CTQClassTable::S_OK);
    EXPECT_EQ(Table().CreateInstance(u"Test.Bitmap.1"_qs, d), CTQClassTable::S_OK);
    ASSERT_TRUE(c && d);
    EXPECT_NE(c, d);
}

TEST_F(ClassTable, FailuresGiveTheirCodesAndNoObject) {
    // The null creator becomes an empty std::function, while the second class has a creator that
    // runs and gives null; both must end in the same code.
    Table().Register(Class(First, u"Test.NoCreator"_qs, true, nullptr));
    Table().Register(Class(Second, u"Test.Null"_qs, false, [] { return CTQClassTable::Object(); }));
    struct Case {
        QString progId;
        int32_t result;
    };
    const Case cases[] = {
        {u"Test.NoCreator"_qs, CTQClassTable::CLASS_E_CLASSNOTAVAILABLE},
        {u"Test.Null"_qs, CTQClassTable::CLASS_E_CLASSNOTAVAILABLE},
        {u"Test.Unknown"_qs, CTQClassTable::CO_E_CLASSSTRING},
    };
    for (const Case& c : cases) {
        // Starts with an object, so that the check below shows that a failed call clears it.
        CTQClassTable::Object object = std::make_shared<Thing>();
        EXPECT_EQ(Table().CreateInstance(c.progId, object), c.result) << c.progId.toStdString();
        EXPECT_FALSE(object);
    }
    CTQClassTable::Object object;
    // An unknown class id has a code of its own, different from that of an unknown ProgID.
    EXPECT_EQ(Table().CreateInstance(QUuid::createUuid(), object), CTQClassTable::REGDB_E_CLASSNOTREG);
}

TEST_F(ClassTable, RevokedClassIsGoneAndReleasesItsSingleton) {
    Table().Register(Class(First, u"Test.App"_qs, true));
    // Watches the object without keeping it alive. Once app leaves its block, the table holds the
    // only reference, so the object must live until Revoke and be gone right after it.
    std::weak_ptr<CTQBase> weak;
    {
        CTQClassTable::Object app;
        Table().CreateInstance(First, app);
        weak = app;
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_TRUE(Table().Revoke(First));
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(Table().Revoke(First));
    EXPECT_TRUE(Table().ClassIdFromProgId(u"Test.App"_qs).isNull());
}
