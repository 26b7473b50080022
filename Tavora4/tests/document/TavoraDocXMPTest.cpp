#include "TavoraDocXMPFixture.h"

#include "TQCatalog.h"
#include "TQGroup.h"

namespace {

class TavoraDocXMPTest : public TavoraDocXMPFixture {};

// What one file's update did: its answer, whether the file's bytes or time changed, and
// what the database's copy holds afterwards.
struct SUpdateCase {
    const char* name;
    // Run before the update.
    std::function<void(uint32_t oid)> setUp;
    bool force;
    bool expectZero;
    bool fileChanged;
    bool pending;
    const char* fileRating;
    int32_t storedRating;
};

} // namespace

// The cases of one file's update, each on a file of its own: its copy in the database may
// wait to be written (a rating of 4), or the file may have changed behind the catalog's
// back (rated 2, its time as before).
TEST_F(TavoraDocXMPTest, OneFilesUpdateReadsAndWritesOnlyWhatItShould) {
    auto pendingRating = [this](uint32_t oid) { RateInCacheOnly(oid, 4); };
    auto changedBehind = [this](uint32_t oid) {
        WriteFile(PathOf(oid), Jpeg(64, 48, 2));
        SetModified(PathOf(oid), 1'000'000'000);
    };
    const SUpdateCase cases[] = {
        {"unchanged CRC and time, without force", changedBehind, false, true, false, false, "2", 0},
        {"unchanged CRC and time, with force", changedBehind, true, true, true, false, "2", 2},
        {"immediate write of a waiting copy", pendingRating, false, true, true, false, "4", 4},
        {"a packet equal to the file's", nullptr, true, true, false, false, "", 0},
        {"deferred writes", [this](uint32_t) { Settings().Data.AsyncXMPUpdates = 1; }, true, true,
         false, true, "", 0},
        {"off line with a cached copy",
         [this](uint32_t oid) {
             RateInCacheOnly(oid, 4);
             QFile::rename(PathOf(oid), PathOf(oid) + u".away"_qs);
         },
         true, true, false, true, "<no XMP>", 4},
        {"a write error",
         [this](uint32_t oid) {
             RateInCacheOnly(oid, 4);
             Chmod(PathOf(oid), 0444);
         },
         true, false, false, true, "", 4},
    };
    int index = 0;
    for (const SUpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().Data.AsyncXMPUpdates = 0;
        const uint32_t oid = AddPicture(QString::number(++index) + u".jpg"_qs, Jpeg());
        ASSERT_TRUE(Record(oid).has_value());
        const QString path = PathOf(oid);
        if (c.setUp)
            c.setUp(oid);
        const QByteArray before = ReadFile(path);
        const int64_t time = ModifiedNs(path);
        const uint32_t result = m_document->UpdateFileXMP(oid, c.force);
        EXPECT_EQ(result == 0, c.expectZero) << result;
        EXPECT_EQ(ReadFile(path) != before || ModifiedNs(path) != time, c.fileChanged);
        EXPECT_EQ(Record(oid)->pupd, c.pending);
        EXPECT_EQ(FileProperty(path, "Rating"), c.fileRating);
        EXPECT_EQ(Record(oid)->rnk, c.storedRating);
    }
}

// Between the actions 13 and 14 a file is not read: a file added then has no copy, also
// when asked for it.
TEST_F(TavoraDocXMPTest, NoFileIsReadDuringABulkChange) {
    CTavoraDoc::UpdateBracket bracket(*m_document);
    const uint32_t oid = AddPicture(u"bulk.jpg"_qs, Jpeg());
    EXPECT_EQ(m_document->UpdateFileXMP(oid, true), 0u);
    EXPECT_FALSE(Record(oid).has_value());
}

// A refresh collects the files of its kind, loads them and says nothing else.
TEST_F(TavoraDocXMPTest, ARefreshCollectsTheFilesOfItsKind) {
    const QString sub = m_folderPath + u"/sub"_qs;
    QDir().mkpath(sub);
    AddFolder(sub);
    std::vector<uint32_t> top, below;
    {
        CTavoraDoc::UpdateBracket bracket(*m_document);
        top = {AddPicture(u"a.jpg"_qs, Jpeg()), AddPicture(u"b.jpg"_qs, Jpeg())};
        below = {AddPicture(u"c.jpg"_qs, Jpeg(), sub)};
    }
    CTQGroup group;
    group.Name() = u"Harbour"_qs;
    ASSERT_EQ(Engine().AddGroup(group), 10001u);
    ASSERT_EQ(group.AddImage(&Engine().Catalog(), below[0]), 10001u);
    ASSERT_EQ(Engine().SetGroup(group), 10001u);
    struct SCase {
        int32_t kind;
        std::vector<uint32_t> oids;
        std::vector<uint32_t> loaded;
    };
    const SCase cases[] = {
        {SXMPCacheRequest::Folder, {m_folder}, top},
        {SXMPCacheRequest::FolderTree, {m_folder}, {top[0], top[1], below[0]}},
        {SXMPCacheRequest::Category, {group.Oid()}, below},
        {SXMPCacheRequest::Files, {top[1]}, {top[1]}},
        {SXMPCacheRequest::FileList, {below[0], top[0]}, {below[0], top[0]}},
        {5, {top[0], top[1], below[0]}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        for (uint32_t oid : {top[0], top[1], below[0]})
            Engine().DeleteXMP(oid);
        SFakeWaitDialog dialogs;
        m_document->RefreshXMPCache({c.kind, c.oids});
        for (uint32_t oid : {top[0], top[1], below[0]}) {
            const bool expected = std::count(c.loaded.begin(), c.loaded.end(), oid) != 0;
            EXPECT_EQ(Record(oid).has_value(), expected) << oid;
        }
        // Only a refresh with files shows its progress, one status text per file.
        ASSERT_EQ(dialogs.shown.size(), c.loaded.empty() ? 0u : 1u);
        if (!c.loaded.empty()) {
            EXPECT_EQ(dialogs.shown[0].message, u"Updating XMP cache..."_qs);
            EXPECT_EQ(dialogs.shown[0].texts.size(), c.loaded.size());
        }
        EXPECT_FALSE(m_document->IsUpdatingXMP());
        EXPECT_FALSE(m_app->IsIdleLocked());
    }
}

// Cancel stops a refresh at the file it was pressed at; a file update asked for while the
// refresh runs (a notification reaching the document) does nothing.
TEST_F(TavoraDocXMPTest, CancelStopsARefreshAndAFileUpdateInsideItDoesNothing) {
    std::vector<uint32_t> files;
    {
        CTavoraDoc::UpdateBracket bracket(*m_document);
        for (int i = 0; i < 4; ++i)
            files.push_back(AddPicture(QString::number(i) + u".jpg"_qs, Jpeg()));
    }
    SFakeWaitDialog dialogs;
    dialogs.cancelAfter = 2;
    std::vector<uint32_t> inside;
    dialogs.onProgress = [&](int32_t) { inside.push_back(m_document->UpdateFileXMP(files[3], true)); };
    m_document->RefreshXMPCache({SXMPCacheRequest::Files, files});
    int loaded = 0;
    for (uint32_t oid : files)
        loaded += Record(oid).has_value();
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(inside, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_FALSE(Record(files[3]).has_value());
}

// A file the refresh cannot reach keeps the cache's copy as it was, waiting to be written
// or not, and one without a copy gets none; each case in a folder of its own, the file
// rated 2 on disk after its copy was taken. The folder on line is read, as the control.
TEST_F(TavoraDocXMPTest, ARefreshKeepsTheCopiesOfFilesItCannotReach) {
    enum EPlace { OnLine, FileAway, FolderAway, OtherMedium };
    struct SCase {
        const char* name;
        EPlace place;
        bool copy;
        bool waiting;
        std::optional<int32_t> storedRating;
    };
    const SCase cases[] = {
        {"on line", OnLine, true, false, 2},
        {"file moved away, copy waiting", FileAway, true, true, 5},
        {"file moved away, copy current", FileAway, true, false, 0},
        {"file moved away, no copy", FileAway, false, false, std::nullopt},
        {"folder moved away, copy current", FolderAway, true, false, 0},
        {"folder on another medium, copy current", OtherMedium, true, false, 0},
        {"folder on another medium, no copy", OtherMedium, false, false, std::nullopt},
    };
    const auto Packet = [](const SXMPRecord& record) {
        return QByteArray(reinterpret_cast<const char*>(record.data.GetBuffer()),
                          qsizetype(record.data.GetFileSize()));
    };
    int index = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folderPath = m_env.Home() + u"/place"_qs + QString::number(++index);
        QDir().mkpath(folderPath);
        const uint32_t folder = AddFolder(folderPath);
        uint32_t oid = 0;
        {
            std::optional<CTavoraDoc::UpdateBracket> bracket;
            if (!c.copy)
                bracket.emplace(*m_document);
            oid = AddPicture(u"far.jpg"_qs, Jpeg(), folderPath);
        }
        ASSERT_EQ(Record(oid).has_value(), c.copy);
        if (c.waiting)
            RateInCacheOnly(oid, 5);
        const std::optional<SXMPRecord> before = Record(oid);
        WriteFile(PathOf(oid), Jpeg(64, 48, 2));
        if (c.place == FileAway) {
            ASSERT_TRUE(QFile::rename(PathOf(oid), PathOf(oid) + u".away"_qs));
        }
        if (c.place == FolderAway) {
            ASSERT_TRUE(QDir().rename(folderPath, folderPath + u".away"_qs));
        }
        if (c.place == OtherMedium) {
            CTQFolder record;
            ASSERT_EQ(Engine().GetFolder(folder, record), 10001u);
            record.MediaSerial() = u"1234"_qs;
            ASSERT_EQ(Engine().SetFolder(record), 10001u);
        }
        Engine().FileSys().ForgetFolder(folder);
        m_document->RefreshXMPCache({SXMPCacheRequest::FileList, {oid}});
        const std::optional<SXMPRecord> after = Record(oid);
        ASSERT_EQ(after.has_value(), c.storedRating.has_value());
        if (!after)
            continue;
        EXPECT_EQ(after->rnk, *c.storedRating);
        EXPECT_EQ(after->pupd, c.waiting);
        if (c.place != OnLine) {
            EXPECT_EQ(after->lupd.m_dt, before->lupd.m_dt);
            EXPECT_EQ(Packet(*after), Packet(*before));
        }
    }
}

// One refresh over the files of an on-line and an off-line folder, given mixed, leaves in
// the cache what refreshing each file by itself leaves: each folder's state asked once
// holds for all its files. Two like trees, one refreshed whole and one file by file: files
// with and without XMP, a file changed behind the catalog's back, a removed one, and in
// the off-line folder a changed file with a copy and one without.
TEST_F(TavoraDocXMPTest, ARefreshOfMixedFoldersStoresWhatEachFilesRefreshStores) {
    const QByteArray plainJpeg = fixtures::MakeJpeg(fixtures::Pattern(64, 48), {});
    const auto MakeTree = [&](const QString& name) {
        const QString on = m_env.Home() + u'/' + name + u"-on"_qs;
        const QString away = m_env.Home() + u'/' + name + u"-away"_qs;
        QDir().mkpath(on);
        QDir().mkpath(away);
        const uint32_t onFolder = AddFolder(on);
        const uint32_t awayFolder = AddFolder(away);
        const uint32_t copied = AddPicture(u"copied.jpg"_qs, Jpeg(), away);
        uint32_t uncopied = 0;
        {
            CTavoraDoc::UpdateBracket bracket(*m_document);
            uncopied = AddPicture(u"uncopied.jpg"_qs, Jpeg(), away);
        }
        const uint32_t rated = AddPicture(u"rated.jpg"_qs, Jpeg(), on);
        const uint32_t plain = AddPicture(u"plain.jpg"_qs, plainJpeg, on);
        const uint32_t png = AddPicture(u"plain.png"_qs, Png(), on);
        const uint32_t removed = AddPicture(u"removed.jpg"_qs, Jpeg(), on);
        WriteFile(PathOf(rated), Jpeg(64, 48, 2));
        WriteFile(PathOf(copied), Jpeg(64, 48, 3));
        WriteFile(PathOf(uncopied), Jpeg(64, 48, 3));
        EXPECT_TRUE(QFile::remove(PathOf(removed)));
        EXPECT_TRUE(QDir().rename(away, away + u".away"_qs));
        Engine().FileSys().ForgetFolder(onFolder);
        Engine().FileSys().ForgetFolder(awayFolder);
        return std::vector<uint32_t>{copied, rated, uncopied, plain, removed, png};
    };
    const std::vector<uint32_t> whole = MakeTree(u"whole"_qs);
    const std::vector<uint32_t> single = MakeTree(u"single"_qs);
    m_document->RefreshXMPCache({SXMPCacheRequest::FileList, whole});
    for (uint32_t oid : single)
        m_document->RefreshXMPCache({SXMPCacheRequest::FileList, {oid}});
    const auto Packet = [](const SXMPRecord& record) {
        return QByteArray(reinterpret_cast<const char*>(record.data.GetBuffer()),
                          qsizetype(record.data.GetFileSize()));
    };
    const char* const names[] = {"copied, off line", "rated", "no copy, off line", "plain", "removed", "png"};
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::optional<SXMPRecord> together = Record(whole[i]);
        const std::optional<SXMPRecord> alone = Record(single[i]);
        ASSERT_EQ(together.has_value(), alone.has_value());
        if (!together)
            continue;
        EXPECT_EQ(together->rnk, alone->rnk);
        EXPECT_EQ(together->lbl, alone->lbl);
        EXPECT_EQ(together->pupd, alone->pupd);
        EXPECT_EQ(together->src, alone->src);
        EXPECT_EQ(Packet(*together), Packet(*alone));
    }
    // The changed on-line file was read; the off-line one kept its copy and the one
    // without a copy got none.
    ASSERT_TRUE(Record(whole[1]).has_value());
    EXPECT_EQ(Record(whole[1])->rnk, 2);
    ASSERT_TRUE(Record(whole[0]).has_value());
    EXPECT_EQ(Record(whole[0])->rnk, 0);
    EXPECT_FALSE(Record(whole[2]).has_value());
}

// A refresh commits after the 102nd file and then every 101 files, and once at its end.
TEST_F(TavoraDocXMPTest, ARefreshCommitsInBatches) {
    std::vector<uint32_t> files;
    const QByteArray small = Jpeg(8, 8);
    {
        CTavoraDoc::UpdateBracket bracket(*m_document);
        for (int i = 0; i < 250; ++i)
            files.push_back(AddPicture(QString::number(i) + u".jpg"_qs, small));
    }
    SFakeWaitDialog dialogs;
    struct SCommits {
        SFakeWaitDialog* dialogs;
        std::vector<int32_t> at;
    } commits{&dialogs, {}};
    sqlite3_commit_hook(
        Engine().DB()->GetInstance(),
        [](void* data) {
            auto* c = static_cast<SCommits*>(data);
            const auto& positions = c->dialogs->shown.empty() ? std::vector<int32_t>()
                                                              : c->dialogs->shown[0].positions;
            c->at.push_back(positions.empty() ? -1 : positions.back());
            return 0;
        },
        &commits);
    m_document->RefreshXMPCache({SXMPCacheRequest::FileList, files});
    sqlite3_commit_hook(Engine().DB()->GetInstance(), nullptr, nullptr);
    // The positions are those of the file being loaded, from 0.
    EXPECT_EQ(commits.at, (std::vector<int32_t>{101, 202, 249}));
    for (uint32_t oid : files)
        ASSERT_TRUE(Record(oid).has_value());
}

namespace {

struct SDoubleClickSink : ITavoraDatabaseEvents {
    int32_t Invoke(int32_t id, const SDatabaseEventArgs& args) override {
        calls.emplace_back(id, args.Object);
        return 0;
    }
    std::vector<std::pair<int32_t, QObject*>> calls;
};

} // namespace

// The modules of kinds 0 to 4 run through their seam under the idle lock; other kinds do
// nothing, and without the seam a kind only logs.
TEST_F(TavoraDocXMPTest, ModuleRunsReachTheirSeamUnderTheIdleLock) {
    std::vector<std::pair<int32_t, bool>> runs;
    CTavoraDoc::Services().RunImportExportModule = [&](CTavoraDoc& document, const SImportExportRequest& request) {
        EXPECT_EQ(&document, m_document);
        runs.emplace_back(request.Kind, m_app->IsIdleLocked());
    };
    for (int32_t kind : {-1, 0, 1, 2, 3, 4, 5, 9}) {
        SImportExportRequest request;
        request.Kind = kind;
        request.Files = {1, 2};
        m_document->RunImportExport(request);
    }
    EXPECT_EQ(runs, (std::vector<std::pair<int32_t, bool>>{{0, true}, {1, true}, {2, true}, {3, true}, {4, true}}));
    CTavoraDoc::Services().RunImportExportModule = nullptr;
    m_document->RunImportExport({});
    EXPECT_FALSE(m_app->IsIdleLocked());
}

// A double click fires the event with an image object for the file; without an object
// nothing is fired.
TEST_F(TavoraDocXMPTest, ADoubleClickFiresItsEventWithTheFilesObject) {
    SDoubleClickSink sink;
    m_document->AdviseDatabaseEvents(&sink);
    std::vector<uint32_t> asked;
    CTavoraDoc::Services().CreateEventObject = [&](CTavoraDoc&, STavoraDocServices::EObjectKind kind,
                                                   uint32_t oid) -> std::unique_ptr<QObject> {
        asked.push_back(oid);
        if (kind != STavoraDocServices::EObjectKind::Image || oid != 7)
            return nullptr;
        return std::make_unique<QObject>();
    };
    m_document->FireDoubleClickedFile(7);
    m_document->FireDoubleClickedFile(8);
    m_document->UnadviseDatabaseEvents(&sink);
    EXPECT_EQ(asked, (std::vector<uint32_t>{7, 8}));
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].first, ITavoraDatabaseEvents::DoubleClickedFile);
}

// A list's update runs in one transaction and updates each file as one update would.
TEST_F(TavoraDocXMPTest, AListsUpdateWritesEachWaitingCopyInOneTransaction) {
    std::vector<uint32_t> oids;
    for (int i = 0; i < 3; ++i) {
        oids.push_back(AddPicture(QString::number(i) + u".jpg"_qs, Jpeg()));
        RateInCacheOnly(oids.back(), 3);
    }
    int commits = 0;
    sqlite3_commit_hook(
        Engine().DB()->GetInstance(), [](void* count) { return ++*static_cast<int*>(count), 0; }, &commits);
    m_document->UpdateFilesXMP(oids, false);
    sqlite3_commit_hook(Engine().DB()->GetInstance(), nullptr, nullptr);
    EXPECT_EQ(commits, 1);
    for (uint32_t oid : oids) {
        EXPECT_EQ(FileProperty(PathOf(oid), "Rating"), "3");
        EXPECT_FALSE(Record(oid)->pupd);
    }
}
