/*
 * Sends single notifications to an open document, by class, code, two values, text and optional
 * data, and checks each outcome where it shows: script events, view hints, the off-line cache and
 * XMP calls, status text, message boxes and the running-selection dialog. The OIDs are mostly
 * invented, since the faked helpers just record what they are handed. Send returns the document's
 * answer, which is 1 except when a cancelled run answers 0. Recorders are cleared between cases,
 * or the expected list covers everything since the document opened.
 */
#include "FakeVolumeProvider.h"
#include "TQFormat.h"
#include "TQStringTable.h"
#include "TavoraDocNotifyFixture.h"
#include "res/Tavora4Strings.h"

namespace {

using Event = ITavoraDatabaseEvents;
using Call = SEventRecorder::SCall;

class TavoraDocNotifyTest : public TavoraDocNotifyFixture {};

TEST_F(TavoraDocNotifyTest, EachChangeFiresItsEventOnceWithItsArguments) {
    ASSERT_NE(OpenDocument(), nullptr);
    uint32_t replaced = 9;
    uint32_t flags = 0x30;
    // Each row gives the events that one notification with OID 7 must fire. Events after a
    // deletion carry 7 as the number and no object. The optional data also becomes the number: 9
    // for the file replaced by a move, 0x30 for the flags of a category, and 0 when it is left
    // out.
    const struct {
        uint32_t cls;
        uint32_t code;
        const char* text;
        uint32_t* data;
        std::vector<Call> fired;
    } cases[] = {
        {13, 14, "", nullptr, {{Event::FolderAdded, 7, 0, {}}}},
        {13, 15, "", nullptr, {{Event::BeforeFolderDeleted, 7, 0, {}}}},
        {13, 16, "", nullptr, {{Event::AfterFolderDeleted, 0, 7, {}}}},
        {13, 17, "", nullptr, {{Event::FolderUpdated, 7, 0, {}}}},
        {13, 18, "/old/place", nullptr, {{Event::FolderRenamed, 7, 0, u"/old/place"_qs}}},
        {13, 20, "", nullptr, {{Event::FileAdded, 7, 0, {}}}},
        {13, 21, "", nullptr, {{Event::BeforeFileDeleted, 7, 0, {}}}},
        {13, 22, "", nullptr, {{Event::AfterFileDeleted, 0, 7, {}}}},
        {13, 23, "", nullptr, {{Event::FileUpdated, 7, 0, {}}}},
        {13, 24, "before.jpg", nullptr, {{Event::FileRenamed, 7, 0, u"before.jpg"_qs}}},
        {13, 25, "", nullptr, {{Event::FileMoved, 7, 0, {}}}},
        {13, 25, "", &replaced, {{Event::FileMoved, 7, 9, {}}}},
        {13, 26, "", nullptr, {{Event::FileTransformationsChanged, 7, 0, {}}}},
        {13, 27, "", nullptr, {{Event::CategoryAdded, 7, 0, {}}}},
        {13, 28, "", nullptr, {{Event::BeforeCategoryDeleted, 7, 0, {}}}},
        {13, 29, "", nullptr, {{Event::AfterCategoryDeleted, 0, 7, {}}}},
        {13, 30, "", &flags, {{Event::CategoryUpdated, 7, 0x30, {}}}},
        {13, 30, "", nullptr, {{Event::CategoryUpdated, 7, 0, {}}}},
        {13, 37, "", nullptr, {{Event::BookmarksChanged, 0, 0, {}}}},
        {72, 79, "", nullptr, {{Event::FilePropDBUpdated, 7, 0, {}}}},
        {72, 78, "", nullptr, {}},
        {72, 80, "", nullptr, {}},
        {57 + 1, 59, "", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << "/" << c.code);
        m_events.calls.clear();
        EXPECT_EQ(Send(c.cls, c.code, 7, QString::fromUtf8(c.text), c.data), 1);
        EXPECT_EQ(m_events.calls, c.fired);
    }
    // These catalog changes have no script event; sending them must leave the recorder empty.
    for (uint32_t code : {31u, 32u, 33u, 34u, 35u, 36u, 38u, 39u, 40u, 41u, 42u, 43u, 44u, 45u}) {
        SCOPED_TRACE(code);
        m_events.calls.clear();
        Send(13, code, 7);
        EXPECT_TRUE(m_events.calls.empty());
    }
}

TEST_F(TavoraDocNotifyTest, WithoutAnObjectOrWithEventsOffNothingFires) {
    ASSERT_NE(OpenDocument(), nullptr);
    // Here the automation object cannot be made, so an event that needs one is dropped, not fired
    // with an empty object.
    CTavoraDoc::Services().CreateEventObject = [](CTavoraDoc&, STavoraDocServices::EObjectKind, uint32_t) {
        return std::unique_ptr<QObject>();
    };
    Send(13, 20, 7);
    EXPECT_TRUE(m_events.calls.empty());
    // The OID alone needs no object.
    Send(13, 22, 7);
    EXPECT_EQ(m_events.calls, (std::vector<Call>{{Event::AfterFileDeleted, 0, 7, {}}}));
    m_events.calls.clear();
    // With the setting off, even the events that need no object stay silent.
    Settings().Data.DBScriptEvents = false;
    Send(13, 22, 7);
    Send(13, 37);
    EXPECT_TRUE(m_events.calls.empty());
}

// The off-line image follows every file change but one whose data says 0; a move keeps it
// in step whatever it carries. Between the actions 13 and 14 no XMP is updated.
TEST_F(TavoraDocNotifyTest, FileChangesReachTheOfflineCacheAndTheXMPUpdate) {
    ASSERT_NE(OpenDocument(), nullptr);
    uint32_t zero = 0;
    uint32_t one = 1;
    // The data affects the off-line image alone. A change 23 with data 0 leaves the cache
    // untouched but still updates the XMP outside a bracket.
    const struct {
        uint32_t code;
        uint32_t* data;
        bool offline;
    } cases[] = {
        {20, nullptr, true}, {22, nullptr, true}, {23, nullptr, true}, {23, &one, true},
        {23, &zero, false},  {20, &zero, false},  {25, nullptr, true}, {25, &zero, true},
    };
    for (bool bracket : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.code << (c.data ? " data " : " no data ") << bracket);
            m_offline.clear();
            m_xmp.clear();
            if (bracket)
                m_document->DispatchAction(13, nullptr);
            Send(13, c.code, 11, {}, c.data);
            // Copied before action 14, so that only updates made inside the bracket are judged,
            // not those its end might bring.
            const std::vector<uint32_t> during = m_xmp;
            if (bracket)
                m_document->DispatchAction(14, nullptr);
            const std::vector<SOffline> offline = c.offline ? std::vector<SOffline>{{int32_t(c.code), 11}} : std::vector<SOffline>{};
            EXPECT_EQ(m_offline, offline);
            EXPECT_EQ(during, (bracket ? std::vector<uint32_t>{} : std::vector<uint32_t>{11}));
        }
    }
    m_xmp.clear();
    // A rename and the notice before a deletion do not lead to an XMP update.
    Send(13, 24, 11);
    Send(13, 21, 11);
    EXPECT_TRUE(m_xmp.empty());
}

TEST_F(TavoraDocNotifyTest, EveryCatalogAndPropertyChangeReachesTheViewsAsHintThree) {
    ASSERT_NE(OpenDocument(), nullptr);
    std::vector<SChange> expected;
    // The OID differs with each code, 114 for 14 and 145 for 45, so a hint that was dropped,
    // doubled or out of order breaks the comparison. With the six property codes, 38 hints are
    // expected.
    for (uint32_t code = 14; code <= 45; ++code) {
        Send(13, code, code + 100, u"text"_qs);
        expected.push_back({13, int32_t(code), code + 100});
    }
    for (uint32_t code = 75; code <= 80; ++code) {
        Send(72, code, 5);
        expected.push_back({72, int32_t(code), 5});
    }
    EXPECT_EQ(Changes(), expected);
    const RecordingView::SReceived& last = m_view->received.back();
    EXPECT_EQ(last.object->Document, m_document);
    EXPECT_EQ(m_view->received[0].text, u"text"_qs);
}

TEST_F(TavoraDocNotifyTest, TheCategoryAssignmentDialogHearsCatalogChangesWhenItIsOpen) {
    ASSERT_NE(OpenDocument(), nullptr);
    Send(13, 27, 4);
    EXPECT_EQ(Changes(), (std::vector<SChange>{{13, 27, 4}}));
    std::vector<SChange> dialog;
    // The function holds a reference to the local list, so it is taken out again before the list
    // goes out of scope.
    CTavoraDoc::Services().CategoryAssignmentHint = [&dialog](intptr_t hint, const CDocHint& object) {
        EXPECT_EQ(hint, 3);
        dialog.push_back({object.Class, object.Code, object.Id});
    };
    Send(13, 30, 4);
    CTavoraDoc::Services().CategoryAssignmentHint = nullptr;
    // The change sent before the function was set is missing here, while the views received both.
    EXPECT_EQ(dialog, (std::vector<SChange>{{13, 30, 4}}));
    EXPECT_EQ(Changes().size(), 2u);
}

TEST_F(TavoraDocNotifyTest, UnknownClassesMissingObjectsAndMissingDataAreHarmless) {
    ASSERT_NE(OpenDocument(), nullptr);
    const size_t hints = m_view->received.size();
    EXPECT_EQ(Send(999, 5, 5), 1);
    EXPECT_EQ(Send(13, 999, 5), 1);
    EXPECT_EQ(Send(12), 1);
    // Of the three notifications above, just one may reach the views.
    EXPECT_EQ(m_view->received.size(), hints + 1);
    // OIDs the database does not hold, and data left out where it is optional.
    for (uint32_t code : {15u, 16u, 18u, 22u, 24u, 25u, 30u, 36u, 41u, 42u})
        EXPECT_EQ(Send(13, code, 0xFFFFFF0u), 1) << code;
    EXPECT_EQ(Send(72, 79, 0xFFFFFF0u), 1);
    // Handed over directly with just the code and one value set, so the handler has to cope with a
    // record whose other fields keep their defaults.
    STQEngineNotification record;
    record.Code = 13;
    record.Value1 = 25;
    EXPECT_EQ(m_document->HandleEngineNotification(record, nullptr), 1);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(TavoraDocNotifyTest, TheFlushShowsItsStatusAndLowDiskSpaceItsMessages) {
    ASSERT_NE(OpenDocument(), nullptr);
    Send(58, 59);
    EXPECT_EQ(m_frame->GetStatusText(), LoadTavora4String(4));
    for (uint32_t code : {60u, 61u}) {
        // The flush status is set again for each code, so that 60 and 61 must each bring back the
        // idle text on their own.
        Send(58, 59);
        Send(58, code);
        EXPECT_EQ(m_frame->GetStatusText(), LoadTavora4String(57345)) << code;
    }
    m_boxes.clear();
    // The volumes differ in free space alone, so the number of messages depends on that value and
    // nothing else.
    const auto volume = [](uint64_t freeBytes) {
        return FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
                                        {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
                                        {true, false, false}, {freeBytes, 100ull << 30, 255, false});
    };
    {
        // The guard keeps the faked volume in place for this block; the notification has to be
        // sent while it lives.
        auto guard = FakeVolumeProvider::Scoped({volume(1ull << 30)});
        Send(57, 0, 0, u"/mnt/photos"_qs);
    }
    const SShownBox low{TQFormat(LoadTavora4String(10), u"/mnt/photos"_qs), MB_ICONERROR, 10};
    EXPECT_EQ(m_boxes, std::vector<SShownBox>{low});
    m_boxes.clear();
    {
        auto guard = FakeVolumeProvider::Scoped({volume(1ull << 20)});
        Send(57, 0, 0, u"/mnt/photos"_qs);
    }
    // At 1 GiB free the message naming the path is enough; at 1 MiB a second one must follow it,
    // in this order.
    EXPECT_EQ(m_boxes, (std::vector<SShownBox>{low, {LoadTavora4String(6), MB_ICONERROR, 6}}));
}

TEST_F(TavoraDocNotifyTest, TheRunningSelectionDialogHoldsItsLocksFromItsStartToItsEnd) {
    ASSERT_NE(OpenDocument(), nullptr);
    // Locks are compared with this starting count, as the open document may hold some itself.
    const int32_t before = m_app->IdleLockCount();
    // An end without a start does nothing.
    EXPECT_EQ(Send(68), 1);
    EXPECT_EQ(m_app->IdleLockCount(), before);
    EXPECT_EQ(Send(63), 1);
    EXPECT_EQ(m_app->IdleLockCount(), before + 2);
    EXPECT_EQ(m_frame->GetStatusText(), LoadTavora4String(39));
    // A second start during a run must take no more locks and make no second dialog: "made" stands
    // once in the list below.
    EXPECT_EQ(Send(63), 1);
    EXPECT_EQ(m_app->IdleLockCount(), before + 2);
    EXPECT_EQ(Send(64, 250), 1);
    EXPECT_EQ(Send(65), 1);
    EXPECT_EQ(Send(66), 1);
    EXPECT_EQ(Send(71, 40), 1);
    EXPECT_EQ(Send(67), 1);
    EXPECT_EQ(Send(69), 1);
    EXPECT_EQ(Send(70), 1);
    SFakeRunSelFeedback::cancelled = true;
    // The answer 0 tells the engine to stop. The progress of 60 is still shown, and the locks are
    // held until 68 arrives.
    EXPECT_EQ(Send(71, 60), 0);
    EXPECT_EQ(Send(68), 1);
    // The three notifications between the progress of 40 and of 60 leave a single line, "progress
    // complete".
    EXPECT_EQ(m_dialog, (QStringList{u"made"_qs, u"count 250 Retrieving and preparing data..."_qs,
                                     u"animate"_qs, u"text Analyzing image data ..."_qs, u"still"_qs,
                                     u"progress starts"_qs, u"progress 40"_qs, u"progress complete"_qs,
                                     u"progress 60"_qs, u"destroyed"_qs}));
    EXPECT_EQ(m_app->IdleLockCount(), before);
    EXPECT_FALSE(m_document->IsSelectionRunning());
}

// A run that the engine ends with an error after its first stage sends no end: the command
// that ran it ends the dialog, and everything it held goes with it.
TEST_F(TavoraDocNotifyTest, ARunEndedWithoutItsLastNotificationGivesItsLocksBack) {
    ASSERT_NE(OpenDocument(), nullptr);
    const int32_t before = m_app->IdleLockCount();
    Send(63);
    Send(64, 3);
    ASSERT_TRUE(m_document->IsSelectionRunning());
    // Does the work of the missing 68: the dialog is destroyed and the count returns to where it
    // began.
    m_document->EndSelectionRun();
    EXPECT_FALSE(m_document->IsSelectionRunning());
    EXPECT_EQ(m_dialog.last(), u"destroyed"_qs);
    EXPECT_EQ(m_app->IdleLockCount(), before);
    // Without a dialog to show a run takes nothing.
    CTavoraDoc::Services().CreateRunSelFeedback = nullptr;
    // The start is still answered with 1, and so is the progress after it: with no dialog there is
    // nobody to cancel, so the run may go on.
    EXPECT_EQ(Send(63), 1);
    EXPECT_EQ(Send(71, 3), 1);
    EXPECT_EQ(m_app->IdleLockCount(), before);
}

} // namespace
