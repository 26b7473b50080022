/*
 * Runs the document's idle work, called directly in one test and through the application's OnIdle
 * in the other, and reads its effect from the view's hints and the recorded coach messages. Hint 1
 * marks each run, while the start guide belongs to the first run alone.
 */
#include "TavoraDocFixture.h"

#include "TQFolder.h"
#include "TQProfile.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "res/Tavora4Strings.h"

#include <QDir>

namespace {

class TavoraDocIdleTest : public TavoraDocFixture {};

TEST_F(TavoraDocIdleTest, TheStartGuideOfAFirstDatabaseRunsOnceInTheIdleWork) {
    // Both this value and StartGuide are set before New, and the guide's run sets the value back
    // to 0.
    CTQProfile::WriteInt(u"Settings"_qs, u"FirstDB"_qs, 1);
    m_choice.StartGuide = true;
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    StandInDatabaseView* view = ViewOf(document);
    // The wizard of the guide adds a folder to the database.
    const QString pictures = m_env.Home() + u"/Pictures"_qs;
    ASSERT_TRUE(QDir().mkpath(pictures));
    CTQFolder root(CTQURI(pictures, true), 0, 0);
    ASSERT_EQ(document->m_WinEngine.AddFolder(root), TQErr::Ok);
    // Opening the document may already have recorded calls and hints; the lists below are to hold
    // those of DoIdle alone.
    StandInDatabaseView::Calls().clear();
    view->hints.clear();
    document->DoIdle();
    EXPECT_EQ(m_coaches, (std::vector<QString>{LoadTavora4String(12959), LoadTavora4String(12960)}));
    EXPECT_EQ(StandInDatabaseView::Calls(),
              (QStringList{u"SelectTab 0"_qs, u"RunDBWiz 1 ''"_qs, u"SelectFolder %1"_qs.arg(root.Oid())}));
    EXPECT_EQ(view->hints, std::vector<intptr_t>{1});
    EXPECT_EQ(CTQProfile::GetInt(u"Settings"_qs, u"FirstDB"_qs, -1), 0);
    EXPECT_FALSE(document->m_bStartGuide);

    document->DoIdle();
    EXPECT_EQ(m_coaches.size(), 2u);
    // Still the three calls of the first run; only the hint is repeated.
    EXPECT_EQ(StandInDatabaseView::Calls().size(), 3);
    EXPECT_EQ(view->hints, (std::vector<intptr_t>{1, 1}));
}

TEST_F(TavoraDocIdleTest, TheApplicationsIdleWorkReachesTheDocument) {
    MakeDatabase(Database());
    CTQProfile::WriteInt(u"Settings"_qs, u"FirstDB"_qs, 0);
    CTavoraDoc* document = Open(Database());
    ASSERT_NE(document, nullptr);
    auto now = std::chrono::steady_clock::now();
    // The clock reads now by reference, so adding to the variable moves the application's time
    // without waiting.
    m_app->SetClock([&now] { return now; });
    ViewOf(document)->hints.clear();
    // After a thousand quiet calls the document's idle work runs, then once a second.
    for (int32_t count = 0; count <= 1001; ++count)
        m_app->OnIdle(count);
    // The 1002 calls, counts 0 to 1001, happen at one clock time and yield a single run.
    EXPECT_EQ(ViewOf(document)->hints, std::vector<intptr_t>{1});
    // Two seconds is more than the one-second interval, so the next call runs the work again.
    now += std::chrono::seconds(2);
    m_app->OnIdle(1002);
    EXPECT_EQ(ViewOf(document)->hints, (std::vector<intptr_t>{1, 1}));
    EXPECT_TRUE(m_coaches.empty());
}

} // namespace
