/*
 * Checks the scripting classes that CTavoraModule registers in CTQClassTable: their names, how
 * their objects are made, and what the application's exit takes away. Module and table are single
 * instances that outlive a test, so the fixture's destructor revokes the classes and clears the
 * creators. Names resolve between RegisterClassObjects and RevokeClassObjects, and making an
 * object also needs a creator set through SetCreator.
 */
#include "shell/TavoraModule.h"
#include "GuiTestApplication.h"
#include "ShellTestEnvironment.h"
#include "shell/TavoraApp.h"

#include <gtest/gtest.h>

namespace {

// An empty object that matters only by its address, which tells a shared instance from a new one.
class Created : public CTQBase {};

// The module's classes are registered only for the test's duration.
class TavoraModuleTest : public testing::Test {
protected:
    TavoraModuleTest() { GuiTestApplication(); }
    ~TavoraModuleTest() override {
        CTavoraModule::Instance().RevokeClassObjects();
        for (int i = 0; i < CTavoraModule::ClassCount; ++i)
            CTavoraModule::Instance().SetCreator(CTavoraModule::Class(i), nullptr);
    }
    ShellTestEnvironment m_env;
};

} // namespace

TEST_F(TavoraModuleTest, ATLInitLogsItsLinesAndMarksTheModule) {
    CTavoraApp app;
    EXPECT_TRUE(app.ATLInit());
    EXPECT_TRUE(app.IsModuleInitialised());
    const QString log = m_env.LogText();
    const qsizetype start = log.indexOf(u"  Starting scripting engine registration"_qs);
    ASSERT_GE(start, 0);
    // The search begins at the start line, so a Done that an earlier step logged does not count.
    EXPECT_GT(log.indexOf(u"  Done"_qs, start), start);
}

TEST_F(TavoraModuleTest, EveryProgIdGivesItsClassIdUntilRevoked) {
    const struct {
        const char* progId;
        const char* classId;
    } cases[] = {
        {"Tavora.Application", "{BA88101E-C83E-11D4-96E5-0000B45FD159}"},
        {"Tavora.Application.1", "{BA88101E-C83E-11D4-96E5-0000B45FD159}"},
        {"Tavora.TQBitmap", "{039FAEC0-D789-11D4-970F-0000B45FD159}"},
        {"Tavora.TQBitmap.1", "{039FAEC0-D789-11D4-970F-0000B45FD159}"},
        {"Tavora.TQFont", "{F691F5F1-E143-11D4-9728-0000B45FD159}"},
        {"Tavora.TQFont.1", "{F691F5F1-E143-11D4-9728-0000B45FD159}"},
        {"Tavora.IPTCStream", "{3D0A6DD2-5023-11D5-988A-000000000000}"},
        {"Tavora.IPTCStream.1", "{3D0A6DD2-5023-11D5-988A-000000000000}"},
        {"Tavora.TQSave4Web", "{FC6AF797-432A-4A24-BDEB-9D58E9F8E7F8}"},
        {"Tavora.TQSave4Web.1", "{FC6AF797-432A-4A24-BDEB-9D58E9F8E7F8}"},
    };
    // No creators are set in this test: registering the names works without them.
    ASSERT_EQ(CTavoraModule::Instance().RegisterClassObjects(), CTQClassTable::S_OK);
    for (const auto& c : cases)
        EXPECT_EQ(CTQClassTable::Instance().ClassIdFromProgId(QString::fromLatin1(c.progId)),
                  QUuid(QString::fromLatin1(c.classId)))
            << c.progId;
    CTavoraModule::Instance().RevokeClassObjects();
    for (const auto& c : cases)
        EXPECT_TRUE(CTQClassTable::Instance().ClassIdFromProgId(QString::fromLatin1(c.progId)).isNull()) << c.progId;
}

TEST_F(TavoraModuleTest, ApplicationIsOneObjectOthersNewOnes) {
    CTavoraModule& module = CTavoraModule::Instance();
    for (const CTavoraModule::Class cls : {CTavoraModule::Application, CTavoraModule::TQBitmap})
        module.SetCreator(cls, [] { return std::make_shared<Created>(); });
    ASSERT_EQ(module.RegisterClassObjects(), CTQClassTable::S_OK);
    CTQClassTable& table = CTQClassTable::Instance();
    CTQClassTable::Object first, second;
    // The creator makes a new object on every call, so equal pointers mean that the first
    // application object was kept and handed out again, under the versioned name too.
    table.CreateInstance(u"Tavora.Application"_qs, first);
    table.CreateInstance(u"Tavora.Application.1"_qs, second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    table.CreateInstance(u"Tavora.TQBitmap"_qs, first);
    table.CreateInstance(u"Tavora.TQBitmap"_qs, second);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The classes whose objects come later answer that they cannot make one yet.
    EXPECT_EQ(table.CreateInstance(u"Tavora.TQFont"_qs, first), CTQClassTable::CLASS_E_CLASSNOTAVAILABLE);
    // first held a bitmap until the refused call, which has to clear it.
    EXPECT_FALSE(first);
}

TEST_F(TavoraModuleTest, TheExitRevokesTheClassesOfAnInitialisedModule) {
    CTavoraApp app;
    ASSERT_EQ(CTavoraModule::Instance().RegisterClassObjects(), CTQClassTable::S_OK);
    // ATLInit has not run yet, so this shutdown changes nothing: the classes stay registered and
    // no line is logged. The one after ATLInit revokes them, which is why the log count is one.
    app.ShutDownModule();
    EXPECT_FALSE(CTQClassTable::Instance().ClassIdFromProgId(u"Tavora.TQFont"_qs).isNull());
    EXPECT_TRUE(CTavoraModule::Instance().IsRegistered());
    app.ATLInit();
    app.ShutDownModule();
    EXPECT_FALSE(CTavoraModule::Instance().IsRegistered());
    EXPECT_TRUE(CTQClassTable::Instance().ClassIdFromProgId(u"Tavora.TQFont"_qs).isNull());
    EXPECT_EQ(m_env.CountInLog(u"  Shutting down scripting engine"_qs), 1);
}
