// Renaming a set of files on disk and in the database with their buddies, and what the run
// does with files in the way, failures, cancels and exceptions.
#include "FileProcessorFixture.h"

#include "TQException.h"
#include "document/SmartRenameRun.h"

#include <map>
#include <stdexcept>

namespace {

// The wait dialog, cancelled once it was moved to a position.
class CancellingProgress : public CDlgWaitModal {
public:
    explicit CancellingProgress(int32_t& cancelAt) : m_cancelAt(cancelAt) {}
    bool SetRange(int32_t, int32_t) override { return true; }
    void SetProgress(int32_t position) override { m_position = position; }
    void SetStatusText(const QString&) override {}
    bool IsCancelled() const override { return m_cancelAt >= 0 && m_position >= m_cancelAt; }

private:
    int32_t& m_cancelAt;
    int32_t m_position = -1;
};

class SmartRenameRunTest : public FileProcessorFixture {
protected:
    SmartRenameRunTest() {
        Settings().Data.BuddyFlags = 1;
        CDlgWaitModal::Creator::Set([this](const QString&, int32_t, int32_t, QWidget*, bool) {
            ++m_dialogs;
            return std::make_unique<CancellingProgress>(m_cancelAt);
        });
    }
    ~SmartRenameRunTest() override {
        CDlgWaitModal::Creator::Set({});
        CSmartRenameRun::SetRecordFault({});
    }

    SRenameEntry Entry(uint32_t oid, const QString& newName) {
        CTQCatFile record;
        Engine().GetFile(oid, record);
        return {record.Properties().Name, oid, record.Properties().FolderOid, newName, 0, false};
    }
    // The bytes of every file of the folder by name.
    static std::map<QString, QByteArray> Contents(const QString& folder) {
        std::map<QString, QByteArray> contents;
        for (const QString& name : OnDisk(folder))
            contents[name] = ReadFile(folder + u'/' + name);
        return contents;
    }
    // The name the file's record has, and whether the file is there under it.
    QString RecordName(uint32_t oid) {
        CTQURI uri;
        if (Engine().GetFileURI(oid, uri) != TQErr::Ok)
            return {};
        return QFileInfo::exists(uri.WindowsPath()) ? uri.FileName() : u"missing "_qs + uri.FileName();
    }
    uint32_t Run(const std::vector<SRenameEntry>& entries) {
        const int32_t locks = m_app->IdleLockCount();
        const uint32_t result = RunSmartRename(m_document, entries);
        EXPECT_EQ(m_app->IdleLockCount(), locks);
        return result;
    }

    int32_t m_cancelAt = -1;
    int m_dialogs = 0;
};

// One table of runs over the three shots, each with their ".xmp" and ".thm" buddies, and
// a fourth file "keep.jpg" that is not in the set: the names on disk and in the records
// afterwards, the questions asked and the run's result.
TEST_F(SmartRenameRunTest, RunsRenameDiskAndDatabaseAlike) {
    const struct {
        const char* name;
        std::vector<std::pair<int, QString>> renames; // shot index, new name
        std::deque<int> answers;
        QString fault;   // a record rename to this name fails
        bool buddies;
        std::vector<QString> records; // the shots' names afterwards
        QStringList disk;
        std::vector<uint32_t> asked; // the string ids of the questions
        uint32_t result;
    } cases[] = {
        {"plain renames with buddies", {{0, u"a.jpg"_qs}, {1, u"b.jpg"_qs}}, {}, {}, true,
         {u"a.jpg"_qs, u"b.jpg"_qs, u"img2.jpg"_qs},
         {u"a.jpg"_qs, u"a.thm"_qs, u"a.xmp"_qs, u"b.jpg"_qs, u"b.thm"_qs, u"b.xmp"_qs, u"img2.jpg"_qs,
          u"img2.thm"_qs, u"img2.xmp"_qs, u"keep.jpg"_qs},
         {}, 10001},
        {"buddy processing off", {{0, u"a.jpg"_qs}}, {}, {}, false, {u"a.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs},
         {u"a.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs, u"img1.jpg"_qs, u"img1.thm"_qs, u"img1.xmp"_qs,
          u"img2.jpg"_qs, u"img2.thm"_qs, u"img2.xmp"_qs, u"keep.jpg"_qs},
         {}, 10001},
        {"a foreign file, No", {{0, u"keep.jpg"_qs}, {1, u"b.jpg"_qs}}, {IDNO}, {}, false,
         {u"img0.jpg"_qs, u"b.jpg"_qs, u"img2.jpg"_qs}, {}, {10505}, 10001},
        {"a foreign file, Yes", {{0, u"keep.jpg"_qs}}, {IDYES}, {}, false,
         {u"keep.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}, {}, {10505}, 10001},
        {"a foreign file, Cancel", {{0, u"keep.jpg"_qs}, {1, u"b.jpg"_qs}}, {IDCANCEL}, {}, false,
         {u"img0.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}, {}, {10505}, 10001},
        {"a refused record, go on", {{0, u"bad.jpg"_qs}, {1, u"b.jpg"_qs}}, {IDYES}, u"bad.jpg"_qs, true,
         {u"img0.jpg"_qs, u"b.jpg"_qs, u"img2.jpg"_qs},
         {u"b.jpg"_qs, u"b.thm"_qs, u"b.xmp"_qs, u"img0.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs,
          u"img2.jpg"_qs, u"img2.thm"_qs, u"img2.xmp"_qs, u"keep.jpg"_qs},
         {10504}, 10001},
        {"a refused record, stop", {{0, u"bad.jpg"_qs}, {1, u"b.jpg"_qs}}, {IDNO}, u"bad.jpg"_qs, false,
         {u"img0.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}, {}, {10504}, 17201},
        {"a cycle", {{0, u"img1.jpg"_qs}, {1, u"img2.jpg"_qs}, {2, u"img0.jpg"_qs}}, {}, {}, true,
         {u"img1.jpg"_qs, u"img2.jpg"_qs, u"img0.jpg"_qs},
         {u"img0.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs, u"img1.jpg"_qs, u"img1.thm"_qs, u"img1.xmp"_qs,
          u"img2.jpg"_qs, u"img2.thm"_qs, u"img2.xmp"_qs, u"keep.jpg"_qs},
         {}, 10001},
        {"a swap", {{0, u"img1.jpg"_qs}, {1, u"img0.jpg"_qs}}, {}, {}, false,
         {u"img1.jpg"_qs, u"img0.jpg"_qs, u"img2.jpg"_qs}, {}, {}, 10001},
        {"a name leading out of the folder", {{0, u"../x.jpg"_qs}}, {IDYES}, {}, false,
         {u"img0.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}, {}, {10504}, CTQFileSystemAccessor::WrongKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        Settings().Data.BuddyFlags = c.buddies ? 1 : 0;
        MakeShots();
        WriteFile(Src(u"keep.jpg"_qs), Jpeg(9));
        ASSERT_EQ(Scan(Src()), 10001u);
        const uint32_t keep = FileOid(Src(), u"keep.jpg"_qs);
        const std::vector<uint32_t> shots = Masters();
        const std::map<QString, QByteArray> before = Contents(Src());
        std::vector<SRenameEntry> entries;
        for (const auto& [shot, name] : c.renames)
            entries.push_back(Entry(shots[size_t(shot)], name));
        CSmartRenameRun::SetRecordFault([&](uint32_t, const QString& name) { return name == c.fault ? 17201u : 10001u; });
        m_boxes.clear();
        m_answers = c.answers;
        EXPECT_EQ(Run(entries), c.result);
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(RecordName(shots[i]), c.records[i]) << i;
            // Each shot's bytes are still its own, under whatever name it has now.
            EXPECT_EQ(ReadFile(Src(c.records[i])), before.at(u"img%1.jpg"_qs.arg(i))) << i;
        }
        if (!c.disk.isEmpty()) {
            EXPECT_EQ(OnDisk(Src()), c.disk);
        }
        std::vector<uint32_t> asked;
        for (const SShownBox& box : m_boxes)
            asked.push_back(box.text.startsWith(u"Renaming"_qs) ? 10505 : box.text.startsWith(u"An error"_qs) ? 10504 : 0);
        EXPECT_EQ(asked, c.asked);
        const bool replaced = c.records[0] == u"keep.jpg"_qs;
        EXPECT_EQ(RecordName(keep), replaced ? QString() : u"keep.jpg"_qs);
        if (!replaced) {
            EXPECT_EQ(ReadFile(Src(u"keep.jpg"_qs)), before.at(u"keep.jpg"_qs));
        }
    }
}

// A cycle's buddies follow their masters, each sidecar keeping its master's bytes.
TEST_F(SmartRenameRunTest, ACycleMovesEveryBuddyWithItsMaster) {
    MakeShots();
    const std::map<QString, QByteArray> before = Contents(Src());
    const std::vector<uint32_t> shots = Masters();
    EXPECT_EQ(Run({Entry(shots[0], u"img1.jpg"_qs), Entry(shots[1], u"img2.jpg"_qs), Entry(shots[2], u"img0.jpg"_qs)}),
              10001u);
    const std::map<QString, QByteArray> after = Contents(Src());
    for (const QString& suffix : {u".jpg"_qs, u".xmp"_qs, u".thm"_qs}) {
        EXPECT_EQ(after.at(u"img1"_qs + suffix), before.at(u"img0"_qs + suffix));
        EXPECT_EQ(after.at(u"img2"_qs + suffix), before.at(u"img1"_qs + suffix));
        EXPECT_EQ(after.at(u"img0"_qs + suffix), before.at(u"img2"_qs + suffix));
    }
    EXPECT_TRUE(m_boxes.empty());
}

// Renumbering a series by one renames every file of it without a question and without
// losing one, in files and records alike.
TEST_F(SmartRenameRunTest, RenumberingASeriesLosesNoFile) {
    Settings().Data.BuddyFlags = 0;
    ASSERT_TRUE(QDir().mkpath(Src()));
    for (int i = 1; i <= 100; ++i)
        WriteFile(Src(u"img_%1.jpg"_qs.arg(i, 3, 10, QChar(u'0'))), Jpeg(i));
    CNotificationTarget progress;
    ASSERT_EQ(Engine().ScanFolder(Src(), {u"*.jpg"_qs}, {}, 0, &progress, 1), 10001u);
    std::vector<SRenameEntry> entries;
    std::vector<uint32_t> oids;
    for (int i = 1; i <= 100; ++i) {
        oids.push_back(FileOid(Src(), u"img_%1.jpg"_qs.arg(i, 3, 10, QChar(u'0'))));
        ASSERT_NE(oids.back(), 0u);
        entries.push_back(Entry(oids.back(), u"img_%1.jpg"_qs.arg(i + 1, 3, 10, QChar(u'0'))));
    }
    EXPECT_EQ(Run(entries), 10001u);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(OnDisk(Src()).size(), 100);
    for (int i = 1; i <= 100; ++i) {
        const QString name = u"img_%1.jpg"_qs.arg(i + 1, 3, 10, QChar(u'0'));
        EXPECT_EQ(RecordName(oids[size_t(i - 1)]), name);
        EXPECT_EQ(ReadFile(Src(name)), Jpeg(i));
    }
}

// The wait dialog's Cancel ends the run with what was done kept, and a file that waited
// under a name of its own goes back to its old name.
TEST_F(SmartRenameRunTest, CancelKeepsWhatWasDone) {
    Settings().Data.BuddyFlags = 0;
    MakeShots();
    const std::vector<uint32_t> shots = Masters();
    // The first waits for the second's name; the second is renamed, then Cancel.
    m_cancelAt = 1;
    EXPECT_EQ(Run({Entry(shots[0], u"img1.jpg"_qs), Entry(shots[1], u"x.jpg"_qs), Entry(shots[2], u"y.jpg"_qs)}),
              10001u);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(RecordName(shots[0]), u"img0.jpg"_qs);
    EXPECT_EQ(RecordName(shots[1]), u"x.jpg"_qs);
    EXPECT_EQ(RecordName(shots[2]), u"img2.jpg"_qs);
    EXPECT_EQ(OnDisk(Src()).filter(u".jpg"_qs), (QStringList{u"img0.jpg"_qs, u"img2.jpg"_qs, u"x.jpg"_qs}));
}

// An exception ends the run; the renames made before it are in files and records alike and
// the file whose record threw is back under its old name.
TEST_F(SmartRenameRunTest, AnExceptionLeavesFilesAndRecordsAlike) {
    Settings().Data.BuddyFlags = 0;
    MakeShots();
    const std::vector<uint32_t> shots = Masters();
    const struct {
        const char* name;
        std::function<void()> raise;
    } cases[] = {
        {"engine exception", [] { throw CTQException(10203, 0, u"test"_qs, 1); }},
        {"framework exception", [] { throw std::runtime_error("broken"); }},
        {"anything else", [] { throw 7; }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        CSmartRenameRun::SetRecordFault([&](uint32_t oid, const QString&) {
            if (oid == shots[1])
                c.raise();
            return 10001u;
        });
        m_boxes.clear();
        const QString first = u"first%1.jpg"_qs.arg(round);
        EXPECT_NE(Run({Entry(shots[0], first), Entry(shots[1], u"second.jpg"_qs), Entry(shots[2], u"third.jpg"_qs)}),
                  10001u);
        EXPECT_EQ(RecordName(shots[0]), first);
        EXPECT_EQ(RecordName(shots[1]), u"img1.jpg"_qs);
        EXPECT_EQ(RecordName(shots[2]), u"img2.jpg"_qs);
        EXPECT_EQ(m_boxes.size(), 1u);
    }
}

} // namespace
