// What the automation objects read of the active result window: the kind of its active
// pane, and the result entry with the entry of its set that the window shows.
#include "match/ResultWndFixture.h"

#include "TQPersistantSelection.h"
#include "match/RSOrgView.h"
#include "match/RSTab.h"

#include <QMdiArea>

namespace {

using ResultWndAutomationTest = ResultWndFixture;

// The kind follows the active pane and, within the originals view, its page: 6 for the originals,
// 7 for the view, 8 for the matches.
TEST_F(ResultWndAutomationTest, TheActivePaneGivesTheKindAndTheShownEntryOfTheResult) {
    CResultWnd* window = Open(WithOriginals());
    ASSERT_NE(window, nullptr);
    m_frame->GetMdiArea()->setActiveSubWindow(window);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->GetActiveView(), window->GetOriginalsView());
    EXPECT_EQ(m_document->GetActiveViewKind(), 6);
    // Both start with values the call must replace, so an output left unwritten fails the checks.
    bool persistent = true;
    uint32_t shown = 99;
    EXPECT_EQ(m_document->GetActiveResultEntry(persistent, shown), window->GetResultNumber());
    EXPECT_FALSE(persistent);
    EXPECT_EQ(shown, 1u);

    // The entry is selected before the page changes, so this also shows that the switch keeps the
    // selection.
    window->SelectOriginal(2, false);
    window->GetOriginalsView()->GetTab().SelectPage(CRSTab::ViewPage);
    EXPECT_EQ(m_document->GetActiveViewKind(), 7);
    EXPECT_EQ(m_document->GetActiveResultEntry(persistent, shown), window->GetResultNumber());
    EXPECT_EQ(shown, 2u);
    // A cleared selection: the window shows no entry.
    window->SelectOriginal(0, true);
    m_document->GetActiveResultEntry(persistent, shown);
    EXPECT_EQ(shown, 0u);

    window->SetActiveView(m_container);
    EXPECT_EQ(m_document->GetActiveViewKind(), 8);
    // Once the window is closed there is no active result: the call returns 0 and resets both
    // outputs.
    window->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_document->GetActiveResultEntry(persistent, shown), 0u);
    EXPECT_FALSE(persistent);
    EXPECT_EQ(shown, 0u);
}

// For a stored selection the returned number is its OID, not the number of a result in the
// history, and the flag tells the two apart.
TEST_F(ResultWndAutomationTest, APersistentResultGivesTheOidOfItsStoredSelection) {
    CTQPersistantSelection selection;
    selection.Properties().Name = u"Kept"_qs;
    selection.Properties().Selector = CTavoraDoc::BuildSearchSelector(34218);
    selection.Properties().ResultSet = WithOriginals();
    // Adding the selection gives it the OID that the calls below use, so it has to succeed first.
    ASSERT_EQ(Engine().AddPersSel(selection), TQErr::Ok);
    ITavoraResultWindow* shown = m_document->ShowPersistentResultSet(selection.Oid());
    ASSERT_NE(shown, nullptr);
    // The document hands out an interface; the frame is reached through the class behind it, and
    // the cast gives null for a window of another kind.
    auto* client = dynamic_cast<CResultWndClient*>(shown);
    ASSERT_NE(client, nullptr);
    m_frame->GetMdiArea()->setActiveSubWindow(&client->Frame());
    QCoreApplication::processEvents();
    bool persistent = false;
    uint32_t entry = 0;
    EXPECT_EQ(m_document->GetActiveResultEntry(persistent, entry), selection.Oid());
    EXPECT_TRUE(persistent);
    EXPECT_EQ(entry, 1u);
    client->Frame().close();
    QCoreApplication::processEvents();
}

} // namespace
