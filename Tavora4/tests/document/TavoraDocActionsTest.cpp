/*
 * Drives a database document through creation, closing, numbered actions and option changes, and
 * checks who hears of them. OpenImage puts a document of another kind into the same application,
 * where application-wide actions show up in its call list. OpenWithView attaches a recording view
 * to the database document itself, which collects the hints and the objects sent with them. Both
 * records keep growing, so the tests clear them between steps or compare the whole sequence.
 */
#include "FakeImageDocument.h"
#include "FakeVolumeProvider.h"
#include "RecordingView.h"
#include "TavoraDocFixture.h"
#include "foundation/ShellNotifyHandler.h"
#include "shell/DocHint.h"

#include <stdexcept>

namespace {

class TavoraDocActionsTest : public TavoraDocFixture {
protected:
    // An image-editor document beside the databases: it hears every application action.
    FakeImageDocument* OpenImage() {
        auto made = std::make_unique<TQMultiDocTemplate>(
            2600, u"Image"_qs, [] { return std::make_unique<FakeImageDocument>(); },
            [] { return std::make_unique<TQChildFrame>(); }, [] { return std::make_unique<RecordingView>(); });
        made->SetMdiArea(m_frame->GetMdiArea());
        // Taken before the move below, which leaves made empty.
        TQMultiDocTemplate* images = made.get();
        m_app->AddDocTemplate(std::move(made));
        // The cast holds because the factory given to this template makes nothing but
        // FakeImageDocument.
        return static_cast<FakeImageDocument*>(images->OpenDocumentFile(QString(), false));
    }
};

TEST_F(TavoraDocActionsTest, CreateAndOpenRepaintOnceAndCloseTellsTheApplication) {
    FakeImageDocument* image = OpenImage();
    ASSERT_NE(image, nullptr);
    CTavoraDoc* made = New();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(image->calls, QStringList{u"Action 3"_qs});
    image->calls.clear();
    made->OnCloseDocument();
    DeleteLater();
    EXPECT_EQ(image->calls, QStringList{u"Action 2"_qs});
    image->calls.clear();
    ASSERT_NE(Open(m_choice.Info.Path), nullptr);
    EXPECT_EQ(image->calls, QStringList{u"Action 3"_qs});
    image->calls.clear();
    // A failed open repaints nothing.
    m_finish = false;
    EXPECT_EQ(New(), nullptr);
    // The one action heard is the 2 that closing gave above; the 3 of a successful creation is
    // missing.
    EXPECT_EQ(image->calls, QStringList{u"Action 2"_qs});
}

} // namespace

namespace {

class TavoraDocDispatchTest : public TavoraDocFixture {
protected:
    // The view is attached after New has returned, so hints sent during creation are not in its
    // list. Failure comes back as null, because ASSERT macros cannot be used in a function that
    // returns a value; the callers assert instead.
    CTavoraDoc* OpenWithView() {
        CTavoraDoc* document = New();
        if (!document)
            return nullptr;
        m_view = std::make_unique<RecordingView>();
        m_view->SetDocument(document);
        return document;
    }
    // The destructor body runs before the base fixture is destroyed, so the view is gone while the
    // base's members still exist.
    ~TavoraDocDispatchTest() override { m_view.reset(); }
    std::unique_ptr<RecordingView> m_view;
};

TEST_F(TavoraDocDispatchTest, EveryActionReachesTheViewsAsTheHintOfItsNumber) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    std::vector<intptr_t> expected;
    // Comparing whole lists also rules out a second hint for one action and a change of order. 77
    // shows that a number far from the others is passed on as well.
    for (int32_t action : {1, 2, 3, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 77}) {
        document->DispatchAction(action, nullptr);
        expected.push_back(action);
    }
    EXPECT_EQ(m_view->hints, expected);
    const QString path = u"/photos/2026"_qs;
    CDocHint hint;
    // The hint holds only a pointer to the text, so path has to live at least until DispatchAction
    // returns.
    hint.Text = &path;
    hint.Id = 12;
    document->DispatchAction(17, &hint);
    ASSERT_TRUE(m_view->received.back().object.has_value());
    EXPECT_EQ(m_view->received.back().object->Id, 12u);
    EXPECT_EQ(m_view->received.back().text, path);
}

TEST_F(TavoraDocDispatchTest, ABulkChangePausesTheXMPUpdateAndEndsOnEveryWayOut) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    document->DispatchAction(13, nullptr);
    EXPECT_TRUE(document->AreXMPUpdatesSuspended());
    document->DispatchAction(14, nullptr);
    EXPECT_FALSE(document->AreXMPUpdatesSuspended());
    m_view->hints.clear();
    try {
        // Its constructor sends 13 and its destructor 14, which is how the pause ends even when an
        // exception leaves the block. It needs a name: a temporary would be destroyed at the end
        // of its own statement, and updates would run again before the throw.
        const CTavoraDoc::UpdateBracket bracket(*document);
        EXPECT_TRUE(document->AreXMPUpdatesSuspended());
        throw std::runtime_error("file processor");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(m_view->hints, (std::vector<intptr_t>{13, 14}));
    EXPECT_FALSE(document->AreXMPUpdatesSuspended());
}

TEST_F(TavoraDocDispatchTest, AFolderUpdateIsQueuedOnlyWithAShellChangeReceiver) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    const QString path = m_env.Home() + u"/photos/"_qs;
    CDocHint hint;
    hint.Text = &path;
    hint.Id = 33;
    // With no receiver the action must still reach the view and must not touch the null pointer.
    document->m_pShellNotifyHandler.reset();
    document->DispatchAction(17, &hint);
    EXPECT_EQ(m_view->hints, std::vector<intptr_t>{17});
    document->m_pShellNotifyHandler = std::make_unique<CShellNotifyHandler>();
    document->DispatchAction(17, &hint);
    std::vector<SShellNotifyEvent> queued;
    document->m_pShellNotifyHandler->GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].event, ShellNotifyCode::UpdateDir);
    EXPECT_EQ(queued[0].folder, path);
    EXPECT_EQ(queued[0].folderOid, 33u);
    // One 17 from each dispatch: queuing the event does not replace the hint.
    EXPECT_EQ(m_view->hints, (std::vector<intptr_t>{17, 17}));
}

TEST_F(TavoraDocDispatchTest, OptionChangesReachTheViewsTheTabsAndTheScript) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    const struct {
        // Each row gives the kind and value passed in, the hints the view must get, and whether
        // the folder tab must be selected. Kind 1 expects hint 4 and a "SelectTab 0" call, while
        // kind 200 expects hint 20 and no tab call.
        int32_t kind;
        int32_t value;
        std::vector<intptr_t> hints;
        bool folderTab;
    } cases[] = {
        {1, 0, {4}, true}, {2, 0, {19}, true}, {100, 0, {}, false},
        {102, 0, {}, false}, {102, 1, {}, false}, {200, 77, {20}, false}, {3, 0, {}, false}, {555, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        m_view->hints.clear();
        m_view->received.clear();
        // The list is shared and not emptied by itself: the "SelectTab 0" noted for kind 2 would
        // still be found when kind 100 expects none.
        StandInDatabaseView::Calls().clear();
        document->OnOptionsChanged(c.kind, c.value, 0, QString());
        EXPECT_EQ(m_view->hints, c.hints);
        EXPECT_EQ(StandInDatabaseView::Calls().contains(u"SelectTab 0"_qs), c.folderTab);
    }
    // Sent again because the loop cleared the records for its later rows. The option's value
    // travels as the hint's Id, here 77, and Code stays 0.
    document->OnOptionsChanged(200, 77, 0, QString());
    ASSERT_TRUE(m_view->received.back().object.has_value());
    EXPECT_EQ(m_view->received.back().object->Id, 77u);
    EXPECT_EQ(m_view->received.back().object->Code, 0);
}

TEST_F(TavoraDocDispatchTest, ShowingTheFrameAndAttachingTheScriptFollowTheirKinds) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    // Hidden first, so that being visible afterwards can only come from option kind 100.
    document->SetWindowVisible(false);
    document->OnOptionsChanged(100, 0, 0, QString());
    EXPECT_TRUE(document->IsWindowVisible());
    // These stubs accept the script without running it, which is enough for the document to count
    // it as attached.
    STavoraDocServices::SScriptHost& host = CTavoraDoc::Services().ScriptHost;
    host.Add = [](const QString&, const QString&) { return true; };
    host.Attach = [](const QString&) { return true; };
    host.Remove = [](const QString&) {};
    host.Fire = [](const QString&, const QString&) {};
    WriteFile(m_env.Home() + u"/New Photos.bas"_qs, "Sub Database_Open()\nEnd Sub\n");
    document->LoadDatabaseScript();
    ASSERT_TRUE(document->IsScriptAttached());
    // The value works the opposite way to an on switch: 1 detaches the script and 0 attaches it
    // again.
    document->OnOptionsChanged(102, 1, 0, QString());
    EXPECT_FALSE(document->IsScriptAttached());
    document->OnOptionsChanged(102, 0, 0, QString());
    EXPECT_TRUE(document->IsScriptAttached());
    CTavoraDoc::Services().ScriptHost = {};
}

} // namespace

namespace {

// A mount that changes its kind is seen only once the accessor processed the change.
TEST_F(TavoraDocDispatchTest, ADeviceChangeMakesTheAccessorLookAtTheDrivesAgain) {
    CTavoraDoc* document = OpenWithView();
    ASSERT_NE(document, nullptr);
    // Path, device and volume are the same for both mounts; only the removable flag differs, so a
    // different drive type can come from nothing else.
    const auto mountAt = [](bool removable) {
        return FakeVolumeProvider::Make({u"/media/u/CARD"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
                                        {u"CARD"_qs, u"1A2B-3C4D"_qs, u"vfat"_qs}, {true, removable, false},
                                        {700, 8000, 255, false});
    };
    const QString path = u"/media/u/CARD/DCIM"_qs;
    CTQFileSystemAccessor& accessor = document->m_WinEngine.FileSys();
    uint32_t fixed = 0;
    {
        // The inner block ends this guard before the second mount is set up, leaving just the
        // number in fixed for comparison.
        auto guard = FakeVolumeProvider::Scoped({mountAt(false)});
        fixed = accessor.GetDriveTypeW(path);
    }
    auto guard = FakeVolumeProvider::Scoped({mountAt(true)});
    // The mount is removable by now, yet the accessor repeats its earlier answer; this proves that
    // the change seen below is the work of action 18.
    EXPECT_EQ(accessor.GetDriveTypeW(path), fixed);
    document->DispatchAction(18, nullptr);
    EXPECT_NE(accessor.GetDriveTypeW(path), fixed);
    EXPECT_EQ(m_view->hints.back(), 18);
}

} // namespace
