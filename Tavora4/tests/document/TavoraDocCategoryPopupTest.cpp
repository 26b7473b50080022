/*
 * Posts the commands 34331 and 34332 to an open document and checks which files a category holds
 * after a key press in the popup. The real popup is plugged into the document's services, so the
 * path runs from the command through the document to the window and on into the engine, where the
 * result is read. The second test is about lifetime: the popup must stop working once its document
 * closes.
 */
#include "TavoraDocFixture.h"

#include "TQGUIMessages.h"
#include "TQGroup.h"
#include "TQWinEngine.h"
#include "dbwindow/GlobalCatAssignWnd.h"

#include <QTest>

namespace {

// A database document whose commands 34331 and 34332 open the shortcode popup as the
// program does: over the main window, for the document's engine.
class TavoraDocCategoryPopupTest : public TavoraDocFixture {
protected:
    void SetUp() override {
        CTavoraDoc::Services().RunCategoryPopup = &CGlobalCatAssignWnd::RunForDocument;
        MakeDatabase(Database());
        m_document = Open(Database());
        ASSERT_NE(m_document, nullptr);
        m_view = ViewOf(m_document);
    }
    void TearDown() override {
        // Escape ends a popup that a test has left open, and the deferred deletes are then
        // delivered by hand so that the next test does not find it.
        if (CGlobalCatAssignWnd* open = CGlobalCatAssignWnd::Open())
            QTest::keyClick(open, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CGlobalCatAssignWnd* Command(uint32_t id) {
        EXPECT_TRUE(CTQGUIMessages::PostCommand(id));
        QCoreApplication::processEvents();
        return CGlobalCatAssignWnd::Open();
    }
    // Reads the group afresh from the engine on each call, so it sees what the popup stored and
    // not the test's own copy of the group.
    bool Holds(uint32_t category, uint32_t file) {
        CTQGroup group;
        EXPECT_EQ(m_document->GetWinEngine()->GetGroup(category, group), TQErr::Ok);
        return group.Images().Test(file);
    }

    CTavoraDoc* m_document = nullptr;
    StandInDatabaseView* m_view = nullptr;
};

TEST_F(TavoraDocCategoryPopupTest, F3OpensThePopupOverTheMainWindowAndShiftF3TakesTheFilesOut) {
    CTQGroup trip;
    trip.Name() = u"Trip"_qs;
    trip.Shortcut() = u"T"_qs;
    ASSERT_EQ(m_document->GetWinEngine()->AddGroup(trip), TQErr::Ok);
    m_view->selected = {8, 9};
    EXPECT_TRUE(Update(34331).first);
    EXPECT_TRUE(Update(34332).first);
    CGlobalCatAssignWnd* popup = Command(34331);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentWidget(), m_frame.get());
    QTest::keyClick(popup, Qt::Key_T);
    EXPECT_EQ(popup->StatusText(), u"(T): Trip"_qs);
    EXPECT_TRUE(Holds(trip.Oid(), 8) && Holds(trip.Oid(), 9));
    QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only file 9 is selected for the removal, so file 8 staying in the category shows that the
    // command leaves unselected files alone.
    m_view->selected = {9};
    popup = Command(34332);
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_T);
    EXPECT_TRUE(Holds(trip.Oid(), 8));
    EXPECT_FALSE(Holds(trip.Oid(), 9));
}

TEST_F(TavoraDocCategoryPopupTest, ThePopupGoesWithItsDocument) {
    CTQGroup trip;
    trip.Name() = u"Trip"_qs;
    trip.Shortcut() = u"T"_qs;
    ASSERT_EQ(m_document->GetWinEngine()->AddGroup(trip), TQErr::Ok);
    m_view->selected = {8};
    QPointer<CGlobalCatAssignWnd> popup = Command(34331);
    ASSERT_FALSE(popup.isNull());
    m_document->OnCloseDocument();
    DeleteLater();
    EXPECT_EQ(CGlobalCatAssignWnd::Open(), nullptr);
    // Deletion may still be pending here, so a popup that is gone and one that is merely inactive
    // both pass. The last check demands that it is gone.
    ASSERT_TRUE(popup.isNull() || !popup->IsActive());
    // A key that still reaches it finds no engine.
    if (popup)
        QTest::keyClick(popup, Qt::Key_T);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

} // namespace
