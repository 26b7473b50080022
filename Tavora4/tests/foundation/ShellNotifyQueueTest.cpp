#include "NotifyRecorder.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace SNC = ShellNotifyCode;

namespace {

SShellNotifyEvent Event(int code, const QString& path, uint32_t fileOid = 0) {
    SShellNotifyEvent e;
    e.event = code;
    e.path = path;
    e.fileOid = fileOid;
    return e;
}

std::vector<std::pair<int, QString>> Queued(const CShellNotifyHandler& handler) {
    std::vector<SShellNotifyEvent> events;
    handler.GetPendingEvents(events);
    std::vector<std::pair<int, QString>> out;
    for (const SShellNotifyEvent& e : events)
        out.emplace_back(e.event, e.path + e.folder);
    return out;
}

} // namespace

TEST(ShellNotifyQueueTest, MergesDeleteCreatePairsAndRepeatedFolderUpdates) {
    using Q = std::vector<std::pair<int, QString>>;
    struct Case {
        const char* name;
        std::vector<SShellNotifyEvent> added;
        Q queued;
    };
    const Case cases[] = {
        {"replaced file", {Event(SNC::Delete, u"/p/a.jpg"_qs), Event(SNC::Create, u"/p/a.jpg"_qs, 9)},
         {{SNC::UpdateItem, u"/p/a.jpg"_qs}}},
        {"other file", {Event(SNC::Delete, u"/p/a.jpg"_qs), Event(SNC::Create, u"/p/b.jpg"_qs)},
         {{SNC::Delete, u"/p/a.jpg"_qs}, {SNC::Create, u"/p/b.jpg"_qs}}},
        {"case differs", {Event(SNC::Delete, u"/p/a.jpg"_qs), Event(SNC::Create, u"/p/A.jpg"_qs)},
         {{SNC::Delete, u"/p/a.jpg"_qs}, {SNC::Create, u"/p/A.jpg"_qs}}},
        {"folder twice",
         {FolderUpdate(u"/a/B"_qs), Event(SNC::Create, u"/x"_qs), FolderUpdate(u"/a/B"_qs, u"later"_qs)},
         {{SNC::Create, u"/x"_qs}, {SNC::UpdateDir, u"/a/Blater"_qs}}},
        {"folders by case", {FolderUpdate(u"/a/B"_qs), FolderUpdate(u"/a/b"_qs)},
         {{SNC::UpdateDir, u"/a/B"_qs}, {SNC::UpdateDir, u"/a/b"_qs}}},
        {"document's update of one folder",
         {FolderUpdate({}, u"/a/"_qs, 4), FolderUpdate({}, u"/a/"_qs, 4)}, {{SNC::UpdateDir, u"/a/"_qs}}},
        {"document's updates of two folders",
         {FolderUpdate({}, u"/a/"_qs, 4), FolderUpdate({}, u"/b/"_qs, 5)},
         {{SNC::UpdateDir, u"/a/"_qs}, {SNC::UpdateDir, u"/b/"_qs}}},
    };
    for (const Case& c : cases) {
        CShellNotifyHandler handler;
        for (const SShellNotifyEvent& e : c.added)
            handler.AddEvent(e);
        EXPECT_EQ(Queued(handler), c.queued) << c.name;
    }
}

TEST(ShellNotifyQueueTest, TheMergedUpdateKeepsTheCreateDataAndTheWindowSeesBoth) {
    GuiTestApplication();
    CNotifyRecorder window;
    CShellNotifyHandler handler;
    ASSERT_TRUE(handler.Start(&window, nullptr, 0));
    handler.AddEvent(Event(SNC::Delete, u"/p/a.jpg"_qs, 3));
    handler.AddEvent(Event(SNC::Create, u"/p/a.jpg"_qs, 9));
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].fileOid, 9u);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].event, SNC::Delete);
    EXPECT_EQ(window.received[1].event, SNC::Create);
    // Stopping keeps the queue; only ClearEvents empties it.
    handler.Stop();
    EXPECT_TRUE(handler.HasPendingEvents());
    handler.ClearEvents();
    EXPECT_FALSE(handler.HasPendingEvents());
}

TEST(ShellNotifyQueueTest, TheOldestEventMakesRoomForThe501st) {
    CShellNotifyHandler handler;
    handler.AddEvent(Event(SNC::Delete, u"/d"_qs));
    for (int i = 1; i < 501; ++i)
        handler.AddEvent(Event(SNC::Attributes, QString::number(i)));
    std::vector<SShellNotifyEvent> queued;
    handler.GetPendingEvents(queued);
    ASSERT_EQ(queued.size(), 500u);
    EXPECT_EQ(queued.front().path, u"1"_qs);
    EXPECT_EQ(queued.back().path, u"500"_qs);
    // The dropped delete has nothing left to merge with, nor has a cleared one.
    handler.AddEvent(Event(SNC::Create, u"/d"_qs));
    handler.GetPendingEvents(queued);
    EXPECT_EQ(queued.back().event, SNC::Create);
    handler.AddEvent(Event(SNC::Delete, u"/e"_qs));
    handler.ClearEvents();
    handler.AddEvent(Event(SNC::Create, u"/e"_qs));
    EXPECT_EQ(Queued(handler), (std::vector<std::pair<int, QString>>{{SNC::Create, u"/e"_qs}}));
}

// A full queue keeps what the document acts on: the oldest file change of a catalogued
// folder becomes that folder's update (merged with one queued already), a move the
// updates of both its folders; changes the document ignores make room first; a queue of
// nothing but distinct folder updates gives them all up for the root folders' updates.
TEST(ShellNotifyQueueTest, AFullQueueTurnsItsOldestChangesIntoFolderUpdates) {
    using Q = std::vector<std::pair<int, QString>>;
    const auto fileEvent = [](int code, const QString& folder, uint32_t oid, const QString& second = {},
                              uint32_t secondOid = 0) {
        SShellNotifyEvent e = Event(code, folder + u"f.jpg"_qs, 1);
        e.folder = folder;
        e.folderOid = oid;
        e.secondFolder = second;
        e.secondFolderOid = secondOid;
        return e;
    };
    const auto fill = [](CShellNotifyHandler& handler, size_t count) {
        for (size_t i = 0; i < count; ++i)
            handler.AddEvent(Event(SNC::Attributes, u"/n/%1"_qs.arg(i)));
    };
    {
        CShellNotifyHandler handler;
        handler.AddEvent(fileEvent(SNC::Delete, u"/a/"_qs, 4));
        fill(handler, 499);
        handler.AddEvent(Event(SNC::Create, u"/new"_qs));
        Q queued = Queued(handler);
        ASSERT_EQ(queued.size(), 500u);
        // The delete became the update of /a, and the oldest ignored event made room.
        EXPECT_EQ(queued.front(), (std::pair<int, QString>{SNC::Attributes, u"/n/1"_qs}));
        EXPECT_EQ(queued[498], (std::pair<int, QString>{SNC::UpdateDir, u"/a/a"_qs}));
        EXPECT_EQ(queued.back(), (std::pair<int, QString>{SNC::Create, u"/new"_qs}));
    }
    {
        CShellNotifyHandler handler;
        handler.AddEvent(fileEvent(SNC::RenameItem, u"/a/"_qs, 4, u"/b/"_qs, 5));
        fill(handler, 499);
        handler.AddEvent(Event(SNC::Create, u"/new"_qs));
        const Q queued = Queued(handler);
        ASSERT_EQ(queued.size(), 500u);
        EXPECT_EQ(queued.front(), (std::pair<int, QString>{SNC::Attributes, u"/n/2"_qs}));
        EXPECT_EQ(queued[497], (std::pair<int, QString>{SNC::UpdateDir, u"/a/a"_qs}));
        EXPECT_EQ(queued[498], (std::pair<int, QString>{SNC::UpdateDir, u"/b/b"_qs}));
        EXPECT_EQ(queued.back(), (std::pair<int, QString>{SNC::Create, u"/new"_qs}));
    }
    {
        CShellNotifyHandler handler;
        for (int i = 0; i < 500; ++i)
            handler.AddEvent(FolderUpdate(u"/u/%1"_qs.arg(i), u"/u/%1"_qs.arg(i), 100 + i));
        // Without an engine no root is known: the updates go, the new event stays.
        handler.AddEvent(Event(SNC::Create, u"/new"_qs));
        EXPECT_EQ(Queued(handler), (Q{{SNC::Create, u"/new"_qs}}));
    }
}

TEST(ShellNotifyQueueTest, EventsTakeThePathsTheirCodeCarries) {
    struct Case {
        int code;
        bool queued;
        const char16_t* path;
        const char16_t* second;
        const char16_t* fileName;
        const char16_t* folder;
    };
    const Case cases[] = {
        {SNC::RenameItem, true, u"/p/a.jpg", u"/q/b.jpg", u"a.jpg", u"/p/"},
        {SNC::Delete, true, u"/p/a.jpg", u"", u"a.jpg", u"/p/"},
        {SNC::RmDir, true, u"/p/a.jpg", u"/q/b.jpg", u"", u"/p/a.jpg"},
        {SNC::NetShare, true, u"", u"", u"", u""},
        {SNC::UpdateImage, false, u"", u"", u"", u""},
        {0x80000, true, u"", u"", u"", u""},
    };
    GuiTestApplication();
    for (const Case& c : cases) {
        CShellNotifyHandler handler;
        // Without an engine nothing is looked up.
        ASSERT_TRUE(handler.Start(nullptr, nullptr, -1));
        handler.OnShellNotify(c.code, u"/p/a.jpg"_qs, u"/q/b.jpg"_qs);
        std::vector<SShellNotifyEvent> queued;
        handler.GetPendingEvents(queued);
        ASSERT_EQ(queued.size(), c.queued ? 1u : 0u) << c.code;
        if (!c.queued)
            continue;
        EXPECT_EQ(queued[0].path, QString::fromUtf16(c.path)) << c.code;
        EXPECT_EQ(queued[0].secondPath, QString::fromUtf16(c.second)) << c.code;
        EXPECT_EQ(queued[0].fileName, QString::fromUtf16(c.fileName)) << c.code;
        EXPECT_EQ(queued[0].folder, QString::fromUtf16(c.folder)) << c.code;
        EXPECT_EQ(queued[0].folderOid + queued[0].fileOid + queued[0].secondFolderOid, 0u);
    }
}

TEST(ShellNotifyQueueTest, TheMaskChoosesTheEvents) {
    GuiTestApplication();
    CShellNotifyHandler handler;
    EXPECT_EQ(handler.EventMask(), -1);
    ASSERT_TRUE(handler.Start(nullptr, nullptr, SNC::Create));
    EXPECT_EQ(handler.EventMask(), SNC::Create);
    handler.OnShellNotify(SNC::Delete, u"/p/a"_qs, {});
    handler.OnShellNotify(SNC::Create, u"/p/a"_qs, {});
    EXPECT_EQ(Queued(handler), (std::vector<std::pair<int, QString>>{{SNC::Create, u"/p/a/p/"_qs}}));
    ASSERT_TRUE(handler.Start(nullptr, nullptr, 0));
    EXPECT_EQ(handler.EventMask(), int(0x8003FFFF));
}
