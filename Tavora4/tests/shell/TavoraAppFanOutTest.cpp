/*
 * Checks how the application passes changes on to its open documents. Two fake databases and one
 * fake image editor record the calls they get as text, and the status ids are collected beside
 * them. File changes go to the databases only, while other option codes and document actions reach
 * the image as well. The databases are visited before the image, which the test with a throwing
 * document relies on.
 */
#include "ShellAppFixture.h"

#include <QFile>

namespace {

class FanOutTest : public ShellAppFixture {
protected:
    FanOutTest() {
        AddTemplates();
        m_first = OpenDatabase();
        m_second = OpenDatabase();
        m_img = OpenImage();
        m_existing = m_env.Home() + u"/photo.jpg"_qs;
        WriteFile(m_existing, "jpeg");
        // Set last, after the documents have been opened, so that m_status starts empty in each
        // test.
        m_app->SetStatusTextHandler([this](uint32_t id) { m_status.push_back(id); });
    }

    FakeDatabaseDocument* m_first = nullptr;
    FakeDatabaseDocument* m_second = nullptr;
    FakeImageDocument* m_img = nullptr;
    QString m_existing;
    std::vector<uint32_t> m_status;
};

TEST_F(FanOutTest, AFileAScriptWroteOrDeletedReachesEveryDatabase) {
    struct Case {
        bool exists;
        int32_t value;
        QString call;
    };
    // Code 101 lets the file on disk decide: an existing one is added, a missing one removed. The
    // value only changes the flags of the add, 0110 for 0 and 0010 for 1.
    const Case cases[] = {
        {true, 0, u"AddFile %1 0110 locked=0"_qs},
        {true, 1, u"AddFile %1 0010 locked=0"_qs},
        {false, 0, u"RemoveFile %1"_qs},
    };
    for (const Case& c : cases) {
        const QString path = c.exists ? m_existing : m_env.Home() + u"/gone.jpg"_qs;
        m_first->calls.clear();
        m_second->calls.clear();
        m_app->HandleGlobalOptionsChanged(101, c.value, 0, path);
        EXPECT_EQ(m_first->calls, QStringList{c.call.arg(path)});
        EXPECT_EQ(m_second->calls, QStringList{c.call.arg(path)});
    }
    EXPECT_TRUE(m_img->calls.isEmpty());
}

TEST_F(FanOutTest, AFailedAddIsLoggedAndTheWalkGoesOn) {
    // An error returned by one database is logged and the next is still served, unlike an
    // exception, which ends the walk.
    m_first->result = 10042;
    m_app->HandleGlobalOptionsChanged(101, 0, 0, m_existing);
    EXPECT_EQ(m_second->calls.size(), 1);
    EXPECT_EQ(m_env.CountInLog(u"10042"_qs), 1);
}

TEST_F(FanOutTest, OtherCodesReachBothKindsAndAThrowingDocumentEndsTheWalk) {
    m_app->HandleGlobalOptionsChanged(1, 7, 8, u"t"_qs);
    EXPECT_EQ(m_first->calls, QStringList{u"Options 1 7 8 t"_qs});
    EXPECT_EQ(m_img->calls, QStringList{u"Options 1"_qs});

    m_first->calls.clear();
    m_img->calls.clear();
    // The first database has its call before the second throws, and the image, which comes later,
    // gets none. The exception stays inside the application and is logged once.
    m_second->throws = true;
    m_app->HandleGlobalOptionsChanged(200, 1, 0, QString());
    EXPECT_EQ(m_first->calls.size(), 1);
    EXPECT_TRUE(m_img->calls.isEmpty());
    EXPECT_EQ(m_env.CountInLog(u"HandleGlobalOptionsChanged"_qs), 1);
}

TEST_F(FanOutTest, DocumentActionsGiveTheDatabaseActionsAndUpdateImages) {
    struct Case {
        int32_t action;
        QStringList database;
    };
    // Only 0, 1 and 4 have a counterpart for databases, namely 13, 14 and 18. The image gets every
    // action under its own number, and its view an update with hint 1, even where the databases
    // get nothing.
    const Case cases[] = {
        {0, {u"DispatchAction 13"_qs}}, {1, {u"DispatchAction 14"_qs}},
        {2, {}},                        {3, {}},
        {4, {u"DispatchAction 18"_qs}}, {9, {}},
    };
    for (const Case& c : cases) {
        m_first->calls.clear();
        m_img->calls.clear();
        ViewOf(m_img)->hints.clear();
        m_app->BroadcastDocumentAction(c.action);
        EXPECT_EQ(m_first->calls, c.database) << c.action;
        EXPECT_EQ(m_img->calls, QStringList{u"Action "_qs + QString::number(c.action)});
        EXPECT_EQ(ViewOf(m_img)->hints, std::vector<intptr_t>{1}) << c.action;
    }
}

TEST_F(FanOutTest, AClosedDocumentIsSkipped) {
    m_first->OnCloseDocument();
    m_app->BroadcastDocumentAction(0);
    EXPECT_TRUE(m_first->calls.isEmpty());
    EXPECT_EQ(m_second->calls, QStringList{u"DispatchAction 13"_qs});
}

TEST_F(FanOutTest, AnImageTheEditorWroteReachesEveryDatabaseUnderTheIdleLock) {
    m_app->HandleImageFileChanged(m_img, 2, m_existing);
    // Unlike a file reported by a script, which arrives with locked=0, this add runs while the
    // idle lock is held; the lock must be free again afterwards.
    EXPECT_EQ(m_first->calls, QStringList{u"AddFile "_qs + m_existing + u" 0010 locked=1"_qs});
    EXPECT_EQ(m_status, (std::vector<uint32_t>{9998, 57345}));
    EXPECT_FALSE(m_app->IsIdleLocked());

    m_first->calls.clear();
    m_status.clear();
    m_app->HandleImageFileChanged(m_img, 3, m_existing);
    // Only the last call is compared, because the second database still holds the add from the
    // step before.
    EXPECT_EQ(m_second->calls.back(), u"RemoveFile "_qs + m_existing);

    m_first->calls.clear();
    m_status.clear();
    m_app->HandleImageFileChanged(m_img, 1, m_existing);
    EXPECT_TRUE(m_first->calls.isEmpty());
    // Change 1 touches no database, yet the idle text is set all the same.
    EXPECT_EQ(m_status, std::vector<uint32_t>{57345});
}

} // namespace
