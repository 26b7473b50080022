// Runs of the file processor over a real database: files and buddies copied, moved and
// deleted on disk and in their records, and the states the pairs are left in.
#include "FileProcessorFixture.h"

#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFileLinks.h"
#include "TQThumb.h"
#include "TQNoReplaceRename.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FP = CFileProcessor;

class FileProcessorRunTest : public FileProcessorFixture {};

// Copy, move and delete of the three masters: their buddies go along, the records follow
// the files (a copy gets a new record with the source's categories, a move keeps the
// OIDs), and a delete puts everything into the trash, the masters' records removed.
TEST_F(FileProcessorRunTest, CopyMoveAndDeleteTakeTheBuddiesAndKeepTheRecordsWithTheFiles) {
    const struct {
        const char* name;
        uint32_t flags;
        QStringList src;
        QStringList dst;
        QStringList srcRecords;
        QStringList dstRecords;
    } cases[] = {
        {"copy", FP::FP_COPY, AllNineNames(), AllNineNames(), Jpegs(), Jpegs()},
        {"move", FP::FP_MOVE, {}, AllNineNames(), {}, Jpegs()},
        {"delete", FP::FP_DELETE, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        const uint32_t category = AddCategory(QString::fromLatin1(c.name));
        MakeShots({category});
        const std::vector<uint32_t> masters = Masters();
        m_trashed.clear();
        auto processor = Processor(c.flags);
        ASSERT_TRUE(c.flags == FP::FP_DELETE ? processor->AddFiles(masters) : processor->AddFiles(masters, Dst()));
        EXPECT_EQ(processor->GetPairs().size(), 9u);
        EXPECT_TRUE(processor->Run());
        for (const SFPFilePair& pair : processor->GetPairs())
            EXPECT_EQ(pair.State, SFPFilePair::FPS_DONE) << pair.Source.URI.AsString().toStdString();
        EXPECT_EQ(OnDisk(Src()), c.src);
        EXPECT_EQ(OnDisk(Dst()), c.dst);
        EXPECT_EQ(Names(Src()), c.srcRecords);
        EXPECT_EQ(Names(Dst()), c.dstRecords);
        if (c.flags == FP::FP_COPY) {
            const uint32_t copy = FileOid(Dst(), u"img1.jpg"_qs);
            EXPECT_NE(copy, masters[1]);
            EXPECT_EQ(Categories(copy), std::vector<uint32_t>{category});
        }
        if (c.flags == FP::FP_MOVE) {
            EXPECT_EQ(FileOid(Dst(), u"img1.jpg"_qs), masters[1]);
        }
        if (c.flags == FP::FP_DELETE) {
            EXPECT_EQ(processor->m_RemovedFiles, masters);
            EXPECT_EQ(m_trashed.mid(0, 3), Jpegs());
            EXPECT_EQ(m_trashed.size(), 9);
        }
    }
}

// A master moved or deleted while another master of its sidecar stays: the sidecar is
// copied along on a move and left in place on a delete.
TEST_F(FileProcessorRunTest, SidecarSharedWithAMasterLeftBehindStaysWhereItIs) {
    const struct {
        const char* name;
        uint32_t flags;
        QStringList src;
        QStringList dst;
    } cases[] = {
        {"move", FP::FP_MOVE, {u"img0.nef"_qs, u"img0.xmp"_qs}, {u"img0.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs}},
        {"delete", FP::FP_DELETE, {u"img0.nef"_qs, u"img0.xmp"_qs}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        for (const QString& name : {u"img1.jpg"_qs, u"img1.thm"_qs, u"img1.xmp"_qs, u"img2.jpg"_qs,
                                    u"img2.thm"_qs, u"img2.xmp"_qs})
            QFile::remove(Src(name));
        WriteFile(Src(u"img0.nef"_qs), "raw");
        auto processor = Processor(c.flags);
        const std::vector<uint32_t> master = {FileOid(Src(), u"img0.jpg"_qs)};
        ASSERT_TRUE(c.flags == FP::FP_DELETE ? processor->AddFiles(master) : processor->AddFiles(master, Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_EQ(OnDisk(Src()), c.src);
        EXPECT_EQ(OnDisk(Dst()), c.dst);
    }
}

// Targets that exist, sources that are their own targets, sources that are gone and an
// empty list.
TEST_F(FileProcessorRunTest, PairsLeftAloneByRuleEndSkippedWithoutAQuestion) {
    MakeShots();
    const std::vector<uint32_t> masters = Masters();
    {
        SCOPED_TRACE("identical sidecar");
        QFile::copy(Src(u"img0.xmp"_qs), Dst(u"img0.xmp"_qs));
        auto processor = Processor(FP::FP_COPY);
        ASSERT_TRUE(processor->AddFiles({masters[0]}, Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_EQ(States(processor->GetPairs()),
                  (QStringList{u"img0.jpg=0"_qs, u"img0.thm=0"_qs, u"img0.xmp=2"_qs}));
        EXPECT_TRUE(FakeConflictDialog::shown.empty());
    }
    {
        SCOPED_TRACE("source is target");
        auto processor = Processor(FP::FP_COPY);
        SFPFilePair pair;
        pair.Source.OID = masters[1];
        pair.Source.URI = CTQURI(Src(u"img1.jpg"_qs), false);
        pair.Target = pair.Source;
        pair.Target.Medium = u"other"_qs;
        processor->GetPairs().push_back(pair);
        EXPECT_FALSE(processor->Run());
        EXPECT_EQ(processor->GetPairs()[0].State, SFPFilePair::FPS_SKIPPED);
    }
    {
        SCOPED_TRACE("off-line source");
        QFile::remove(Src(u"img2.jpg"_qs));
        auto processor = Processor(FP::FP_MOVE | FP::FP_NOADDFOLDER);
        ASSERT_TRUE(processor->AddFiles({masters[2]}, Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_EQ(States(processor->GetPairs()).first(), u"img2.jpg=2"_qs);
        EXPECT_EQ(FileOid(Src(), u"img2.jpg"_qs), masters[2]);
    }
    {
        SCOPED_TRACE("empty list");
        m_window.calls.clear();
        auto processor = Processor(FP::FP_DELETE);
        EXPECT_FALSE(processor->Run());
        EXPECT_EQ(m_window.Codes(), (std::vector<uintptr_t>{FP::FPN_BEGIN, FP::FPN_END}));
    }
    EXPECT_TRUE(m_boxes.empty());
}

// With no prompt an existing target is replaced without the dialog; keep-data gives the
// new record the replaced file's categories instead of the source's.
TEST_F(FileProcessorRunTest, NoPromptReplacesAndKeepDataKeepsTheReplacedFilesCategories) {
    const uint32_t sourceCategory = AddCategory(u"source"_qs);
    const uint32_t targetCategory = AddCategory(u"target"_qs);
    MakeShots({sourceCategory});
    WriteFile(Dst(u"img0.jpg"_qs), Jpeg(9));
    CNotificationTarget progress;
    ASSERT_EQ(Engine().ScanFolder(Dst(), {u"*.jpg"_qs}, {targetCategory}, 0, &progress, 1), 10001u);
    const struct {
        const char* name;
        uint32_t flags;
        uint32_t category;
    } cases[] = {{"keep", FP::FP_COPY | FP::FP_NOPROMPT, targetCategory},
                 {"source's", FP::FP_COPY | FP::FP_NOPROMPT, sourceCategory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto processor = Processor(c.flags);
        if (c.category == sourceCategory)
            processor->m_nFlags &= ~FP::FP_KEEPDATA;
        ASSERT_TRUE(processor->AddFiles({FileOid(Src(), u"img0.jpg"_qs)}, Dst()));
        EXPECT_TRUE(processor->Run());
        EXPECT_TRUE(FakeConflictDialog::shown.empty());
        EXPECT_EQ(ReadFile(Dst(u"img0.jpg"_qs)), ReadFile(Src(u"img0.jpg"_qs)));
        EXPECT_EQ(Categories(FileOid(Dst(), u"img0.jpg"_qs)), std::vector<uint32_t>{c.category});
    }
}

// Moved without a question, every file goes to its target whether the name was free or
// held (a recorded file, an unrecorded one, a read-only sidecar), announced once and with
// no question, on file systems with and without a rename that refuses to replace.
TEST_F(FileProcessorRunTest, NoPromptMoveReplacesWhatIsThereAndTakesFreeNamesAlike) {
    const auto supported = qScopeGuard([] { TQNoReplaceRename::SetUnsupported(false); });
    for (const bool unsupported : {false, true}) {
        SCOPED_TRACE(unsupported ? "without RENAME_NOREPLACE" : "with RENAME_NOREPLACE");
        TQNoReplaceRename::SetUnsupported(unsupported);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        WriteFile(Dst(u"img0.jpg"_qs), Jpeg(9));
        ASSERT_EQ(Scan(Dst()), 10001u);
        WriteFile(Dst(u"img1.jpg"_qs), "unrecorded");
        WriteFile(Dst(u"img1.xmp"_qs), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(Dst(u"img1.xmp"_qs)).constData(), 0444), 0);
        std::map<QString, QByteArray> bytes;
        for (const QString& name : AllNineNames())
            bytes[name] = ReadFile(Src(name));
        const std::vector<uint32_t> masters = Masters();
        m_window.calls.clear();
        m_boxes.clear();
        auto processor = Processor(FP::FP_MOVE | FP::FP_NOPROMPT);
        ASSERT_TRUE(processor->AddFiles(masters, Dst()));
        EXPECT_TRUE(processor->Run());
        for (const SFPFilePair& pair : processor->GetPairs())
            EXPECT_EQ(pair.State, SFPFilePair::FPS_DONE) << pair.Source.URI.AsString().toStdString();
        EXPECT_EQ(OnDisk(Src()), QStringList());
        EXPECT_EQ(OnDisk(Dst()), AllNineNames());
        for (const QString& name : AllNineNames())
            EXPECT_EQ(ReadFile(Dst(name)), bytes[name]) << name.toStdString();
        EXPECT_EQ(Names(Src()), QStringList());
        EXPECT_EQ(Names(Dst()), Jpegs());
        EXPECT_EQ(FileOid(Dst(), u"img2.jpg"_qs), masters[2]);
        EXPECT_TRUE(m_boxes.empty());
        EXPECT_TRUE(FakeConflictDialog::shown.empty());
        std::vector<uintptr_t> codes{FP::FPN_BEGIN};
        QStringList targets;
        for (const SFPFilePair& pair : processor->GetPairs()) {
            codes.push_back(FP::FPN_MOVE);
            targets.push_back(pair.Target.URI.NoProtocol());
        }
        codes.push_back(FP::FPN_END);
        EXPECT_EQ(m_window.Codes(), codes);
        QStringList announced;
        for (const SFPRecordingWindow::SCall& call : m_window.calls)
            if (call.code == FP::FPN_MOVE)
                announced.push_back(call.target);
        EXPECT_EQ(announced, targets);
    }
}

// Buddies are found whatever the case of their names, one pair for each file on the disk,
// for a copy into a folder and for a delete alike; a copy's buddies are on their master's
// medium.
TEST_F(FileProcessorRunTest, BuddiesAreFoundWhateverTheCaseOfTheirNames) {
    MakeShots();
    ASSERT_TRUE(QFile::rename(Src(u"img0.xmp"_qs), Src(u"IMG0.XMP"_qs)));
    ASSERT_TRUE(QFile::rename(Src(u"img1.thm"_qs), Src(u"img1.THM"_qs)));
    WriteFile(Src(u"Img2.Xmp"_qs), "<x:xmpmeta/>other");
    const std::vector<uint32_t> masters = Masters();
    for (const bool toFolder : {true, false}) {
        SCOPED_TRACE(toFolder ? "copy" : "delete");
        auto processor = Processor(toFolder ? FP::FP_COPY : FP::FP_DELETE);
        ASSERT_TRUE(toFolder ? processor->AddFiles(masters, Dst()) : processor->AddFiles(masters));
        std::map<QString, SFPFilePair> pairs;
        for (const SFPFilePair& pair : processor->GetPairs())
            EXPECT_TRUE(pairs.emplace(pair.Source.URI.FileName(), pair).second);
        QStringList names;
        for (const auto& [name, pair] : pairs)
            names.push_back(name);
        EXPECT_EQ(names, (QStringList{u"IMG0.XMP"_qs, u"Img2.Xmp"_qs, u"img0.jpg"_qs, u"img0.thm"_qs,
                                      u"img1.THM"_qs, u"img1.jpg"_qs, u"img1.xmp"_qs, u"img2.jpg"_qs,
                                      u"img2.thm"_qs, u"img2.xmp"_qs}));
        for (const auto& [name, pair] : pairs) {
            SCOPED_TRACE(name.toStdString());
            const QString master = name.left(4).toLower() + u".jpg"_qs;
            EXPECT_EQ(pair.Source.IsBuddy, name != master);
            if (pair.Source.IsBuddy) {
                EXPECT_EQ(pair.Source.MasterOID, pairs.at(master).Source.OID);
            }
            if (toFolder) {
                EXPECT_EQ(pair.Target.URI.FileName(), name);
                EXPECT_EQ(pair.Source.Medium, pairs.at(master).Source.Medium);
                EXPECT_FALSE(pair.Source.Medium.isEmpty());
            }
        }
    }
}

// The pairs list the items in their order and then each item's buddies in the order of
// its rules, with their master and target, while the items change folder and extension
// from one to the next: three masters of "src" with a raw file of another folder, whose
// rules differ, between the first and the second.
TEST_F(FileProcessorRunTest, PairsListTheItemsThenTheirBuddiesAcrossFoldersAndExtensions) {
    Settings().Data.BuddyRules.push_back(u".RW9;.JPG;.WAV"_qs);
    m_app->LoadFileLinks();
    MakeShots();
    const QString raw = Folder(u"raw/"_qs);
    ASSERT_TRUE(QDir().mkpath(raw));
    ASSERT_EQ(Scan(raw), 10001u);
    for (const QString& name : {u"a.rw9"_qs, u"a.thm"_qs, u"a.jpg"_qs, u"a.xmp"_qs, u"a.wav"_qs})
        WriteFile(raw + name, name.toUtf8());
    CTQCatFile rawFile(0, u"a.rw9"_qs, FolderOid(raw));
    CTQThumb thumb;
    const unsigned char pixels[] = {1, 2, 3, 4};
    thumb.Create(2, 2, 1, sizeof pixels, pixels);
    STQDBRec_3 shape{};
    ASSERT_EQ(static_cast<CTQEngine&>(Engine()).AddFile(rawFile, thumb, shape), 10001u);
    const std::vector<uint32_t> masters = Masters();
    const std::vector<uint32_t> items = {masters[0], rawFile.Oid(), masters[1], masters[2]};
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles(items, Dst()));
    const struct {
        QString source;
        uint32_t master;
    } expected[] = {
        {Src(u"img0.jpg"_qs), 0},          {raw + u"a.rw9"_qs, 0},           {Src(u"img1.jpg"_qs), 0},
        {Src(u"img2.jpg"_qs), 0},          {Src(u"img0.thm"_qs), masters[0]}, {Src(u"img0.xmp"_qs), masters[0]},
        {raw + u"a.jpg"_qs, items[1]},    {raw + u"a.wav"_qs, items[1]},    {raw + u"a.xmp"_qs, items[1]},
        {Src(u"img1.thm"_qs), masters[1]}, {Src(u"img1.xmp"_qs), masters[1]}, {Src(u"img2.thm"_qs), masters[2]},
        {Src(u"img2.xmp"_qs), masters[2]},
    };
    const std::vector<SFPFilePair>& pairs = processor->GetPairs();
    QStringList sources;
    for (const SFPFilePair& pair : pairs)
        sources.push_back(pair.Source.URI.AsString());
    QStringList expectedSources;
    for (const auto& e : expected)
        expectedSources.push_back(CTQURI(e.source, false).AsString());
    ASSERT_EQ(sources.join(u'\n').toStdString(), expectedSources.join(u'\n').toStdString());
    for (size_t i = 0; i < pairs.size(); ++i) {
        const CTQURI source(expected[i].source, false);
        SCOPED_TRACE(source.AsString().toStdString());
        EXPECT_EQ(pairs[i].Source.URI.AsString(), source.AsString());
        EXPECT_EQ(pairs[i].Source.IsBuddy, expected[i].master != 0);
        EXPECT_EQ(pairs[i].Source.MasterOID, expected[i].master);
        EXPECT_EQ(pairs[i].Source.OID, i < 4 ? items[i] : 0u);
        EXPECT_EQ(pairs[i].Target.URI.AsString(), CTQURI(Dst(source.FileName()), false).AsString());
    }
}

// A buddy is any entry of the folder but a folder, a link followed: a folder or a link to
// one under a buddy's name is none, a link that leads nowhere and a special file are
// buddies, and a name that is not valid UTF-8 is not listed at all.
TEST_F(FileProcessorRunTest, BuddiesAreTheFolderEntriesThatAreNoFolders) {
    MakeShots();
    ASSERT_TRUE(QFile::remove(Src(u"img0.thm"_qs)) && QDir().mkdir(Src(u"img0.thm"_qs)));
    ASSERT_TRUE(QFile::remove(Src(u"img1.thm"_qs)) && QFile::link(Dst(), Src(u"img1.THM"_qs)));
    ASSERT_TRUE(QFile::remove(Src(u"img2.xmp"_qs)) && QFile::link(Src(u"gone"_qs), Src(u"img2.xmp"_qs)));
    ASSERT_TRUE(QFile::remove(Src(u"img2.thm"_qs)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Src(u"img2.thm"_qs)).constData(), 0600), 0);
    const int undecodable = ::open((QFile::encodeName(Src()) + "img0\xff.xmp").constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(undecodable, 0);
    ::close(undecodable);
    for (const bool toFolder : {true, false}) {
        SCOPED_TRACE(toFolder ? "copy" : "delete");
        auto processor = Processor(toFolder ? FP::FP_COPY : FP::FP_DELETE);
        ASSERT_TRUE(toFolder ? processor->AddFiles(Masters(), Dst()) : processor->AddFiles(Masters()));
        QStringList names;
        for (const SFPFilePair& pair : processor->GetPairs())
            names.push_back(pair.Source.URI.FileName());
        names.sort();
        EXPECT_EQ(names, (QStringList{u"img0.jpg"_qs, u"img0.xmp"_qs, u"img1.jpg"_qs, u"img1.xmp"_qs, u"img2.jpg"_qs,
                                      u"img2.thm"_qs, u"img2.xmp"_qs}));
    }
}

// A delete announces each file it deletes with its record before it goes and removes the
// records of those it deleted, in that order; a master gone from the disk since it was
// listed is skipped unannounced and keeps its record, and nothing goes to the trash twice.
TEST_F(FileProcessorRunTest, DeleteAnnouncesWhatItDeletesAndSkipsWhatIsGone) {
    MakeShots();
    const std::vector<uint32_t> masters = Masters();
    auto processor = Processor(FP::FP_DELETE);
    ASSERT_TRUE(processor->AddFiles({masters[0], masters[2]}));
    ASSERT_TRUE(QFile::remove(Src(u"img2.jpg"_qs)));
    m_window.calls.clear();
    EXPECT_TRUE(processor->Run());
    EXPECT_EQ(processor->m_RemovedFiles, std::vector<uint32_t>{masters[0]});
    EXPECT_EQ(FileOid(Src(), u"img0.jpg"_qs), 0u);
    EXPECT_EQ(FileOid(Src(), u"img2.jpg"_qs), masters[2]);
    std::map<QString, int32_t> states;
    for (const SFPFilePair& pair : processor->GetPairs())
        states[pair.Source.URI.FileName()] = pair.State;
    EXPECT_EQ(states[u"img0.jpg"_qs], SFPFilePair::FPS_DONE);
    EXPECT_EQ(states[u"img2.jpg"_qs], SFPFilePair::FPS_SKIPPED);
    QStringList announced;
    for (const SFPRecordingWindow::SCall& call : m_window.calls) {
        if (call.code != FP::FPN_DELETE)
            continue;
        const QString name = QFileInfo(call.source).fileName();
        announced.push_back(name);
        EXPECT_TRUE(call.target.isEmpty());
        EXPECT_EQ(call.sourceOid, name == u"img0.jpg" ? masters[0] : 0u) << name.toStdString();
    }
    EXPECT_EQ(announced.first(), u"img0.jpg"_qs);
    EXPECT_FALSE(announced.contains(u"img2.jpg"_qs));
    EXPECT_EQ(m_trashed, announced);
    EXPECT_EQ(QSet<QString>(m_trashed.begin(), m_trashed.end()).size(), m_trashed.size());
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
