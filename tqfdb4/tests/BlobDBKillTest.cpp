#include "BlobDBTestSupport.h"
#include "JournalFile.h"
#include "TQFile.h"
#include "TornDiskRecorder.h"
#include "qdlblobdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace BlobDBTest;

// Set and Remove stopped anywhere: by killing a child process at random moments of a
// random workload, before each write of one operation, and by a power cut (the file as
// it stood at each sync).

namespace {

// The contents of a record follow from its seed: the parent rebuilds what the child
// wrote.
Bytes Content(uint32_t seed) {
    std::mt19937 gen(seed);
    const uint32_t kind = gen() % 100;
    const size_t size = kind < 70 ? gen() % 2000 : kind < 97 ? gen() % 65536 : gen() % 3000000;
    return seed % 2 ? Compressible(size, seed) : Random(size, seed);
}

// What the child tells the parent: an operation it starts, and that it was acknowledged.
struct Message {
    uint32_t kind = 0; // 1 Set, 2 Remove, 3 acknowledged
    uint32_t oid = 0;
    uint32_t seed = 0;
};

constexpr uint16_t kSelector = 4;
constexpr uint32_t kKeys = 120;

class CBlobDBKillTest : public BlobDBFixture {
protected:
    using Model = std::map<uint32_t, uint32_t>; // oid -> seed

    [[noreturn]] void Workload(int fd, uint32_t seed) {
        std::mt19937 gen(seed);
        CQDLBlobDB db;
        if (db.Open(Path(), false) != 10001)
            ::_exit(1);
        for (;;) {
            const uint32_t pick = gen() % 100;
            const uint32_t oid = 1 + gen() % kKeys;
            Message m{pick < 75 ? 1u : 2u, oid, uint32_t(gen())};
            if (pick == 99) {
                db.Optimize(Path(QStringLiteral("opt.fdb")), nullptr, 0, false);
                continue;
            }
            if (pick == 98) {
                db.Close();
                db.Open(Path(), false);
                continue;
            }
            ::write(fd, &m, sizeof m);
            uint32_t code = 0;
            if (m.kind == 1) {
                const Bytes data = Content(m.seed);
                code = db.Set(K(kSelector, oid), data.data(), uint32_t(data.size()), gen() % 2 * 50);
            } else {
                code = db.Remove(K(kSelector, oid));
            }
            if (code == 10001) {
                const Message ack{3, oid, m.seed};
                ::write(fd, &ack, sizeof ack);
            }
        }
    }

    // Applies the acknowledged operations; the one under way when the child died may
    // have happened or not.
    static void Apply(const std::vector<Message>& messages, Model& model,
                      std::optional<Message>& pending) {
        for (const Message& m : messages) {
            if (m.kind != 3) {
                pending = m;
                continue;
            }
            if (pending && pending->kind == 1)
                model[pending->oid] = pending->seed;
            else if (pending)
                model.erase(pending->oid);
            pending.reset();
        }
    }

    void Verify(const Model& model, const std::optional<Message>& pending) {
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        uint32_t count = 0;
        db.GetNumberOfRecords(0, count);
        size_t expected = model.size();
        for (uint32_t oid = 1; oid <= kKeys; ++oid) {
            const auto it = model.find(oid);
            uint32_t code = 0;
            const Bytes got = GetRecord(db, K(kSelector, oid), &code);
            const bool isPending = pending && pending->oid == oid;
            const bool asNew = isPending && pending->kind == 1 && code == 10001 &&
                               got == Content(pending->seed);
            const bool asRemoved = isPending && pending->kind == 2 && code == 10020;
            if (asNew && it == model.end())
                ++expected;
            if (asRemoved && it != model.end())
                --expected;
            if (asNew || asRemoved)
                continue;
            if (it == model.end())
                EXPECT_EQ(code, 10020u) << oid;
            else
                EXPECT_TRUE(code == 10001 && got == Content(it->second)) << oid << " " << code;
        }
        EXPECT_EQ(count, expected);
        CTQFile report;
        report.Create(Path(QStringLiteral("report.txt")), false, 0);
        uint32_t errors = 0;
        EXPECT_EQ(db.SelfTest(&report, errors, nullptr, 0), 10001u);
        EXPECT_EQ(errors, 0u);
    }

    // A read-only open reads through the journal the stop left, which stays with the
    // file untouched for the next read/write open.
    void VerifyReadOnly(const Model& model, const std::optional<Message>& pending) {
        const QString journal = Path() + QStringLiteral(".jou");
        const Bytes file = ReadFile(Path());
        const Bytes kept = ReadFile(journal);
        {
            CQDLBlobDB db;
            ASSERT_EQ(db.Open(Path(), true), 10001u);
            uint32_t count = 0;
            db.GetNumberOfRecords(0, count);
            EXPECT_GE(count + 1, model.size());
            for (uint32_t oid = 1; oid <= kKeys; ++oid) {
                const auto it = model.find(oid);
                uint32_t code = 0;
                const Bytes got = GetRecord(db, K(kSelector, oid), &code);
                if (pending && pending->oid == oid)
                    EXPECT_TRUE(code == 10020 || (code == 10001 && (got == Content(pending->seed) ||
                                                                    got == Content(it->second))))
                        << oid;
                else if (it == model.end())
                    EXPECT_EQ(code, 10020u) << oid;
                else
                    EXPECT_TRUE(code == 10001 && got == Content(it->second)) << oid << " " << code;
            }
        }
        EXPECT_EQ(ReadFile(Path()), file);
        EXPECT_EQ(ReadFile(journal), kept);
    }

    // After the read/write open that followed a stop, the file is exactly its format: it
    // ends with the last index page, the unused end of the data area is zero, and no file
    // of a stopped optimisation is left beside it.
    void ExpectExactlyTheFormat() {
        const Bytes file = ReadFile(Path());
        const uint64_t dataNext = U64(file, 10);
        const uint64_t indexOfs = U64(file, 18);
        EXPECT_EQ(file.size(), indexOfs + 4 + uint64_t(U32(file, 26)) * 56028);
        EXPECT_TRUE(std::all_of(file.begin() + ptrdiff_t(dataNext),
                                file.begin() + ptrdiff_t(indexOfs), [](uint8_t b) { return b == 0; }));
        const QStringList allowed = {QStringLiteral("test.fdb"), QStringLiteral("report.txt")};
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(allowed.contains(name)) << name.toStdString();
    }
};

// 120 kills take about 20 s in the sanitizer build.
int KillCount() {
    const char* given = std::getenv("TAVORA_BLOBDB_KILLS");
    return given ? std::atoi(given) : 120;
}

} // namespace

// A child runs a random mix of Set (0 bytes to 3 MB, compressible and not, new keys and
// replacements), Remove, optimisations and reopens; it is killed at a random moment, and
// every acknowledged record must read back exactly. TAVORA_BLOBDB_KILLS sets how many
// kills (a longer run by hand).
TEST_F(CBlobDBKillTest, RandomKillsLoseNoAcknowledgedRecord) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
    }
    Model model;
    std::mt19937 timing(77);
    for (int kill = 0; kill < KillCount(); ++kill) {
        SCOPED_TRACE(kill);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            Workload(fds[1], uint32_t(1000 + kill));
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + timing() % 150));
        ::kill(pid, SIGKILL);
        std::vector<Message> messages;
        Message m;
        while (::read(fds[0], &m, sizeof m) == ssize_t(sizeof m))
            messages.push_back(m);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::optional<Message> pending;
        Apply(messages, model, pending);
        Verify(model, pending);
        ExpectExactlyTheFormat();
        if (HasFailure())
            return;
        // What the reopened file holds is now the truth for the next round.
        if (pending) {
            CQDLBlobDB db;
            ASSERT_EQ(db.Open(Path(), true), 10001u);
            if (db.HasRecord(K(kSelector, pending->oid)) && pending->kind == 1 &&
                GetRecord(db, K(kSelector, pending->oid)) == Content(pending->seed))
                model[pending->oid] = pending->seed;
            else if (!db.HasRecord(K(kSelector, pending->oid)))
                model.erase(pending->oid);
        }
    }
}

// One replacement and one removal, killed before each of their writes in turn: the
// next open has the old record or the new one, every other record, and takes further
// work with a clean self test.
TEST_F(CBlobDBKillTest, KillBeforeEachWriteOfSetAndRemove) {
    static int s_stopAt = 0;
    static int s_steps = 0;
    const auto stop = [](uintptr_t) {
        if (++s_steps == s_stopAt)
            ::raise(SIGKILL);
    };
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        for (uint32_t oid = 1; oid <= 5; ++oid)
            ASSERT_EQ(db.Set(K(kSelector, oid), Content(oid).data(), uint32_t(Content(oid).size()),
                             0),
                      10001u);
    }
    const Bytes base = ReadFile(Path());
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        for (s_stopAt = 1;; ++s_stopAt) {
            SCOPED_TRACE(s_stopAt);
            WriteFile(Path(), base);
            const pid_t pid = ::fork();
            if (pid == 0) {
                CQDLBlobDB db;
                if (db.Open(Path(), false) != 10001)
                    ::_exit(1);
                s_steps = 0;
                CQDLBlobDB::SetJournalStepHook(stop, 0);
                const Bytes data = Content(99);
                const uint32_t code = remove ? db.Remove(K(kSelector, 3))
                                             : db.Set(K(kSelector, 3), data.data(),
                                                      uint32_t(data.size()), 0);
                ::_exit(code == 10001 ? 3 : 2);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            Model model;
            for (uint32_t oid = 1; oid <= 5; ++oid)
                model[oid] = oid;
            const std::optional<Message> pending = Message{remove ? 2u : 1u, 3, 99};
            VerifyReadOnly(model, pending);
            Verify(model, pending);
            ExpectExactlyTheFormat();
            {
                CQDLBlobDB db;
                ASSERT_EQ(db.Open(Path(), false), 10001u);
                ASSERT_EQ(db.Set(K(kSelector, 9), "later", 5, 0), 10001u);
                ASSERT_EQ(db.Remove(K(kSelector, 1)), 10001u);
            }
            model.erase(1);
            model[9] = 0;
            CQDLBlobDB db;
            ASSERT_EQ(db.Open(Path(), false), 10001u);
            EXPECT_EQ(GetRecord(db, K(kSelector, 9)), (Bytes{'l', 'a', 't', 'e', 'r'}));
            CTQFile report;
            report.Create(Path(QStringLiteral("report.txt")), false, 0);
            uint32_t errors = 0;
            EXPECT_EQ(db.SelfTest(&report, errors, nullptr, 0), 10001u);
            EXPECT_EQ(errors, 0u);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
                break;
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
        }
        EXPECT_GE(s_stopAt, 4);
    }
}

// A power cut keeps of each file what its last sync made durable. Every state the file
// had at a sync opens, passes the self test and holds every record acknowledged before
// that sync.
TEST_F(CBlobDBKillTest, StateAtEverySyncOpensWithEverythingAcknowledgedBeforeIt) {
    // The journal beside the file is taken too: a power cut keeps it as its last sync
    // left it, and it must never put older images back over what that sync made durable.
    struct Snapshots {
        QString path;
        std::vector<Bytes> files;
        std::vector<std::optional<Bytes>> journals;
    };
    static Snapshots s_snap;
    s_snap = {Path(), {}, {}};
    const auto atSync = [](uintptr_t) {
        s_snap.files.push_back(ReadFile(s_snap.path));
        const QString journal = s_snap.path + QStringLiteral(".jou");
        s_snap.journals.push_back(QFile::exists(journal) ? std::optional(ReadFile(journal))
                                                         : std::nullopt);
    };
    std::vector<Model> acknowledged;
    Model model;
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 1), 10001u);
        db.SetSyncPolicy(8, 60000);
        CQDLBlobDB::SetSyncHook(atSync, 0);
        std::mt19937 gen(5);
        for (int op = 0; op < 200; ++op) {
            const uint32_t oid = 1 + gen() % 40;
            const size_t before = s_snap.files.size();
            const Model prev = model;
            if (gen() % 4 == 0) {
                if (db.Remove(K(kSelector, oid)) == 10001)
                    model.erase(oid);
            } else {
                const uint32_t seed = gen() % 5000;
                const Bytes data = Content(seed);
                ASSERT_EQ(db.Set(K(kSelector, oid), data.data(), uint32_t(data.size()), 0), 10001u);
                model[oid] = seed;
            }
            // A sync inside an operation holds at least what was acknowledged before it;
            // The record of the operation itself may be either.
            for (size_t i = before; i < s_snap.files.size(); ++i) {
                acknowledged.push_back(prev);
                acknowledged.back().erase(oid);
            }
        }
        CQDLBlobDB::SetSyncHook(nullptr, 0);
    }
    ASSERT_GE(s_snap.files.size(), 10u);
    for (size_t i = 0; i < s_snap.files.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(Path(), s_snap.files[i]);
        QFile::remove(Path() + QStringLiteral(".jou"));
        if (s_snap.journals[i])
            WriteFile(Path() + QStringLiteral(".jou"), *s_snap.journals[i]);
        CQDLBlobDB db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        CTQFile report;
        report.Create(Path(QStringLiteral("report.txt")), false, 0);
        uint32_t errors = 0;
        EXPECT_EQ(db.SelfTest(&report, errors, nullptr, 0), 10001u);
        EXPECT_EQ(errors, 0u);
        for (const auto& [oid, seed] : acknowledged[i]) {
            if (GetRecord(db, K(kSelector, oid)) != Content(seed))
                ADD_FAILURE() << oid;
        }
    }
}

// Under a disk cache that writes back in any order, a power cut keeps each write since
// the last sync of its file, per 512-byte sector, or loses it. Just before every sync of
// the file or its journal, torn outcomes of fixed seeds open, pass the self test and hold
// every record acknowledged before the last completed sync; a record changed since holds
// one of the values it had since then, or is absent where one of them was. An in-place
// write that reached the disk before the journal covering it once failed 146 of 264 torn
// outcomes (to open, the self test or a record), as did a growth whose lost extension
// set its journal aside.
TEST_F(CBlobDBKillTest, TornWritesBeforeEverySyncLoseNothingAcknowledgedBeforeIt) {
    constexpr uint32_t kOids = 30;
    constexpr uint32_t kSeedsPerCut = 4;
    using Value = std::optional<uint32_t>; // the seed of the record's bytes; none: absent
    struct State {
        QString copy;
        Model model;
        std::map<uint32_t, std::set<Value>> allowed;
        std::optional<std::pair<uint32_t, Value>> running;
        bool checking = false;
        int cuts = 0, images = 0, failed = 0;
        std::map<std::string, int> kinds;
    } state;
    const auto bytesOf = [](uint32_t seed) {
        std::mt19937 gen(seed);
        const size_t size = gen() % 100 < 4 ? 200000 + gen() % 400000 : gen() % 3000;
        return seed % 2 ? Compressible(size, seed) : Random(size, seed);
    };
    const auto synced = [](uintptr_t data) {
        auto& s = *reinterpret_cast<State*>(data);
        if (s.checking)
            return;
        s.allowed.clear();
        for (uint32_t oid = 1; oid <= kOids; ++oid) {
            const auto it = s.model.find(oid);
            s.allowed[oid].insert(it == s.model.end() ? Value{} : Value{it->second});
        }
        if (s.running)
            s.allowed[s.running->first].insert(s.running->second);
    };
    const auto failure = [&state](uint32_t seed, const std::string& why) {
        ++state.kinds[why.substr(0, why.find(' '))];
        if (++state.failed <= 5)
            ADD_FAILURE() << "cut " << state.cuts << " seed " << seed << ": " << why;
    };
    const auto check = [&](const CTornDiskRecorder::SImage& file,
                           const CTornDiskRecorder::SImage& journal, uint32_t seed) {
        const QString path = state.copy + QStringLiteral("/test.fdb");
        const QString journalPath = CJournalFile::GetJournalName(path);
        WriteFile(path, file.bytes);
        QFile::remove(journalPath);
        if (journal.exists)
            WriteFile(journalPath, journal.bytes);
        ++state.images;
        CQDLBlobDB db;
        if (const uint32_t code = db.Open(path, false); code != 10001)
            return failure(seed, "open " + std::to_string(code));
        CTQFile report;
        report.Create(state.copy + QStringLiteral("/report.txt"), false, 0);
        uint32_t errors = 0;
        if (db.SelfTest(&report, errors, nullptr, 0) != 10001 || errors != 0)
            return failure(seed, "selftest errors " + std::to_string(errors));
        for (uint32_t oid = 1; oid <= kOids; ++oid) {
            uint32_t code = 0;
            const Bytes got = GetRecord(db, K(kSelector, oid), &code);
            const auto& values = state.allowed[oid];
            const bool fits = std::any_of(values.begin(), values.end(), [&](const Value& v) {
                return v ? code == 10001 && got == bytesOf(*v) : code == 10020;
            });
            if (!fits)
                return failure(seed, "record " + std::to_string(oid) + " code " + std::to_string(code));
        }
    };
    const auto beforeSync = [&] {
        state.checking = true;
        ++state.cuts;
        const std::vector<CTornDiskRecorder::SFile> files = CTornDiskRecorder::Get().Now();
        for (uint32_t i = 0; i < kSeedsPerCut; ++i) {
            const uint32_t seed = uint32_t(state.cuts) * 100 + i;
            check(CTornDiskRecorder::Torn(files[0], seed), CTornDiskRecorder::Torn(files[1], seed + 50),
                  seed);
        }
        state.checking = false;
    };

    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("cut")));
    state.copy = Path(QStringLiteral("cut"));
    const QString path = QFileInfo(m_dir.path()).canonicalFilePath() + QStringLiteral("/test.fdb");
    CQDLBlobDB db;
    ASSERT_EQ(db.Create(path, 1), 10001u);
    db.SetSyncPolicy(8, 60000);
    synced(reinterpret_cast<uintptr_t>(&state));
    CQDLBlobDB::SetSyncHook(synced, reinterpret_cast<uintptr_t>(&state));
    CTornDiskRecorder::Get().Start(
        {QFile::encodeName(path).toStdString(),
         QFile::encodeName(CJournalFile::GetJournalName(path)).toStdString()},
        beforeSync);
    std::mt19937 gen(11);
    for (int op = 0; op < 160; ++op) {
        const uint32_t oid = 1 + gen() % kOids;
        const bool remove = gen() % 4 == 0;
        const uint32_t seed = gen() % 100000;
        state.running = {oid, remove ? Value{} : Value{seed}};
        state.allowed[oid].insert(state.running->second);
        if (remove) {
            if (db.Remove(K(kSelector, oid)) == 10001)
                state.model.erase(oid);
        } else {
            const Bytes data = bytesOf(seed);
            ASSERT_EQ(db.Set(K(kSelector, oid), data.data(), uint32_t(data.size()), 0), 10001u);
            state.model[oid] = seed;
        }
        state.running.reset();
    }
    EXPECT_EQ(db.Close(), 10001u);
    CTornDiskRecorder::Get().Stop();
    CQDLBlobDB::SetSyncHook(nullptr, 0);
    std::printf("torn images checked: %d at %d syncs, failed: %d\n", state.images, state.cuts,
                state.failed);
    for (const auto& [kind, count] : state.kinds)
        std::printf("  failed at %s: %d\n", kind.c_str(), count);
    EXPECT_GE(state.cuts, 20);
    EXPECT_EQ(state.failed, 0) << "of " << state.images;
}

// One process optimises in a loop while another opens, writes and closes: a write
// acknowledged between the optimisation's start and its rename once went with the old
// file.
TEST_F(CBlobDBKillTest, WritesOfAnotherProcessSurviveAConcurrentOptimize) {
    {
        CQDLBlobDB db;
        ASSERT_EQ(db.Create(Path(), 0), 10001u);
        for (uint32_t oid = 1; oid <= 50; ++oid)
            ASSERT_EQ(db.Set(K(1, oid), Random(500, oid).data(), 500, 0), 10001u);
    }
    const pid_t optimizer = ::fork();
    if (optimizer == 0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < end) {
            CQDLBlobDB db;
            if (db.Open(Path(), false) == 10001)
                db.Optimize(Path(QStringLiteral("opt.fdb")), nullptr, 0, false);
        }
        ::_exit(0);
    }
    std::vector<uint32_t> written;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (uint32_t oid = 1000; std::chrono::steady_clock::now() < end; ++oid) {
        CQDLBlobDB db;
        if (db.Open(Path(), false) != 10001)
            continue;
        if (db.Set(K(2, oid), Random(100, oid).data(), 100, 0) == 10001 && db.Close() == 10001)
            written.push_back(oid);
    }
    int status = 0;
    ::waitpid(optimizer, &status, 0);
    ASSERT_FALSE(written.empty());
    CQDLBlobDB db;
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    size_t lost = 0;
    for (const uint32_t oid : written)
        lost += GetRecord(db, K(2, oid)) == Random(100, oid) ? 0 : 1;
    EXPECT_EQ(lost, 0u) << "of " << written.size();
    for (uint32_t oid = 1; oid <= 50; ++oid)
        EXPECT_EQ(GetRecord(db, K(1, oid)), Random(500, oid));
}
