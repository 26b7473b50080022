/*
 * Checks how a CTavoraDoc passes its events to the sinks advised on it: the id and arguments that
 * reach a sink, and the result of a firing when one of two sinks fails or throws. The sinks record
 * their calls, so these tests fire first and compare the recorded list afterwards. The last test
 * is about the window instead and takes its document from the template, because it needs a frame
 * to show and hide.
 */
#include "RecordingEventSink.h"
#include "TavoraDocFixture.h"

namespace {

class TavoraDocEventsTest : public TavoraDocFixture {};

TEST_F(TavoraDocEventsTest, AFailingListenerDoesNotStopTheNext) {
    CTavoraDoc document;
    QObject image;
    // With no sink advised yet, firing is no error and gives 0.
    EXPECT_EQ(document.Fire_FileMoved(&image, 17), 0);
    // The result follows the sink advised last: 0x80004005 and then 0 gives 0, while 0 and then
    // 0x80020009 gives 0x80020009. An exception in the first sink does not reach the caller.
    const struct {
        const char* name;
        bool firstThrows;
        int32_t firstAnswer;
        int32_t secondAnswer;
        int32_t result;
    } cases[] = {
        {"first fails", false, int32_t(0x80004005), 0, 0},
        {"first throws", true, 0, 0, 0},
        {"last fails", false, 0, int32_t(0x80020009), int32_t(0x80020009)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSink first;
        RecordingSink second;
        first.throws = c.firstThrows;
        first.answer = c.firstAnswer;
        second.answer = c.secondAnswer;
        document.AdviseDatabaseEvents(&first);
        document.AdviseDatabaseEvents(&second);
        EXPECT_EQ(document.Fire_FileMoved(&image, 17), c.result);
        const std::vector<RecordingSink::Call> expected = {{8, &image, 17, QString()}};
        EXPECT_EQ(first.calls, expected);
        EXPECT_EQ(second.calls, expected);
        // The sinks live for one round but the document for all of them, so both come off before
        // they go out of scope.
        document.UnadviseDatabaseEvents(&first);
        document.UnadviseDatabaseEvents(&second);
    }
}

TEST_F(TavoraDocEventsTest, EveryEventCarriesItsDispatchIdAndArguments) {
    CTavoraDoc document;
    RecordingSink sink;
    document.AdviseDatabaseEvents(&sink);
    QObject object;
    document.Fire_Open();
    document.Fire_Close();
    document.Fire_FileAdded(&object);
    document.Fire_FileUpdated(&object);
    document.Fire_BeforeFileDeleted(&object);
    document.Fire_AfterFileDeleted(6);
    document.Fire_FileRenamed(&object, u"old.jpg"_qs);
    document.Fire_FileMoved(nullptr, 8);
    document.Fire_FileTransformationsChanged(&object);
    document.Fire_CategoryAdded(&object);
    document.Fire_CategoryUpdated(&object, 1024);
    document.Fire_BeforeCategoryDeleted(&object);
    document.Fire_AfterCategoryDeleted(13);
    document.Fire_FolderAdded(&object);
    document.Fire_FolderUpdated(&object);
    document.Fire_FolderRenamed(&object, u"Old"_qs);
    document.Fire_BeforeFolderDeleted(&object);
    document.Fire_AfterFolderDeleted(18);
    document.Fire_BookmarksChanged();
    document.Fire_FilePropDBUpdated(&object);
    document.Fire_DoubleClickedFile(&object);
    QObject* o = &object;
    // A row holds id, object, number and text; an argument the event lacks stays null, 0 or empty.
    // The ids run from 1 to 21 in the order of the calls above, so a missing, doubled or swapped
    // event makes the lists differ.
    const std::vector<RecordingSink::Call> expected = {
        {1, nullptr, 0, {}}, {2, nullptr, 0, {}}, {3, o, 0, {}}, {4, o, 0, {}}, {5, o, 0, {}},
        {6, nullptr, 6, {}}, {7, o, 0, u"old.jpg"_qs}, {8, nullptr, 8, {}}, {9, o, 0, {}},
        {10, o, 0, {}}, {11, o, 1024, {}}, {12, o, 0, {}}, {13, nullptr, 13, {}}, {14, o, 0, {}},
        {15, o, 0, {}}, {16, o, 0, u"Old"_qs}, {17, o, 0, {}}, {18, nullptr, 18, {}},
        {19, nullptr, 0, {}}, {20, o, 0, {}}, {21, o, 0, {}},
    };
    EXPECT_EQ(sink.calls, expected);
}

TEST_F(TavoraDocEventsTest, TheFrameIsShownOrHiddenOnAChangeOnly) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    QWidget* frame = ViewOf(document)->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    document->SetWindowVisible(false);
    EXPECT_FALSE(document->IsWindowVisible());
    EXPECT_FALSE(frame->isVisible());
    // Shown by someone else, the frame stays as it is when nothing changes.
    frame->show();
    // The document's state is already false, so this call must leave the frame alone, although the
    // frame is visible again.
    document->SetWindowVisible(false);
    EXPECT_TRUE(frame->isVisible());
    document->SetWindowVisible(true);
    EXPECT_TRUE(document->IsWindowVisible());
    EXPECT_TRUE(frame->isVisible());
}

} // namespace
