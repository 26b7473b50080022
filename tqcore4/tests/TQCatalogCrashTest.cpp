/*
 * Checks that the catalog stays whole when its process dies in the middle of an operation, and
 * that its indexes answer as a plain walk over the files does. The crash test forks a child for
 * each write, kills it there through the write hook and lets the parent reopen the database. The
 * random test applies a seeded mix of operations, some under forced write failures, and compares
 * the lookups after each step.
 */
#include "CatalogFixture.h"

#include "XString.h"

#include <QFile>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The write at which the child kills itself; counted down by the hook.
int g_writesLeft = 0;
// Set to 0 it kills at the first call, set to 2 at the third. SIGKILL cannot be caught, so no
// destructor or rollback runs in the child.
void KillAtWrite() {
    if (--g_writesLeft < 0)
        raise(SIGKILL);
}

class CatalogCrashTest : public CatalogFixture {
protected:
    // Two folders with files, and the pristine copy of the database.
    void Build() {
        m_from = AddFolder("/from");
        m_to = AddFolder("/from/to");
        for (int i = 0; i < 3; ++i)
            m_files.push_back(AddFile(m_from, QString("f%1.jpg").arg(i)));
        // The same name as m_files[0], so moving or copying that file into this folder meets a
        // name already taken.
        m_clash = AddFile(m_to, "f0.jpg");
        // Closed first, so that the copy is taken from a database no connection is using.
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        // QFile::copy does not overwrite, so an existing target has to go first.
        QFile::remove(m_dir.Path(u"pristine"));
        ASSERT_TRUE(QFile::copy(m_info.Path, m_dir.Path(u"pristine")));
    }
    // Runs the operation in a child killed before its write number `at`; true when the
    // operation ended before reaching it.
    template <class Op> bool RunKilledAt(int at, Op op) {
        // Each run starts from the pristine database, so the oids from Build stay valid whatever
        // an earlier run did. The parent's engine must be closed here, since its file is replaced.
        QFile::remove(m_info.Path);
        EXPECT_TRUE(QFile::copy(m_dir.Path(u"pristine"), m_info.Path));
        const pid_t child = fork();
        if (child == 0) {
            // The child opens its own engine, as an SQLite connection must not be carried across a
            // fork.
            CTQEngine engine;
            if (engine.Open(m_info, nullptr, 0) != TQErr::Ok)
                _exit(3);
            // Counting starts after the opening, so writes made by Open do not shift the numbers.
            g_writesLeft = at;
            CTQCatalog::SetWriteHook(&KillAtWrite);
            op(engine.Catalog());
            CTQCatalog::SetWriteHook(nullptr);
            // Unlike exit, _exit skips the exit handlers and stream buffers inherited from the
            // test process.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // An exit code of 3 from a failed Open, or death by another signal, fails the test here.
        EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);
        return WIFEXITED(status);
    }
    // An operation of three writes is killed at 0, 1 and 2 and ends by itself at 3, which stops
    // the loop. The limit of 200 keeps an operation that never ends from looping forever, and the
    // last check reports it.
    template <class Op> void KillAtEveryWrite(Op op) {
        bool finished = false;
        for (int at = 0; !finished && at < 200; ++at) {
            finished = RunKilledAt(at, op);
            // Reopening lets SQLite undo what the dead child left unfinished before the check; the
            // engine is closed again so that the next run can replace the file.
            ASSERT_EQ(Reopen(), TQErr::Ok) << at;
            ExpectConsistent();
            m_engine.Close();
        }
        EXPECT_TRUE(finished);
    }

    uint32_t m_from = 0;
    uint32_t m_to = 0;
    uint32_t m_clash = 0;
    std::vector<uint32_t> m_files;
};

TEST_F(CatalogCrashTest, AKilledMoveRemoveCopyOrFolderRemovalLeavesEveryFileInOneList) {
    Build();
    KillAtEveryWrite([&](CTQCatalog& c) { c.MoveFile(m_files[0], m_to, ""); });
    KillAtEveryWrite([&](CTQCatalog& c) { c.RemoveFile(m_files[1]); });
    KillAtEveryWrite([&](CTQCatalog& c) {
        uint32_t copy = 0;
        c.CopyFile(m_files[0], m_to, copy, "");
    });
    KillAtEveryWrite([&](CTQCatalog& c) { c.RemoveFolder(m_from, true); });
}

// The walks the indexes stand in for.
uint32_t WalkName(CTQCatalog& c, const QString& name, uint32_t folderOid) {
    // Gives the first match in the order of the folder's list, or 0 for an unknown folder or name.
    // LookupFile has to pick the same file when several match.
    const CTQFolder* folder = c.GetFolder(folderOid);
    if (!folder)
        return 0;
    for (uint32_t oid : folder->Files()) {
        const CTQCatFile* file = c.GetFile(oid);
        if (!file)
            continue;
        const QString& stored = file->Properties().Name;
        // In a POSIX folder "a.jpg" and "A.jpg" are two names, in the others they are one.
        if (folder->URI().IsPosixAddress() ? stored == name : xstring_comparenocase(stored, name) == 0)
            return oid;
    }
    return 0;
}

TEST_F(CatalogCrashTest, RandomOperationsKeepTheIndexesAnsweringAsTheWalks) {
    // A fixed seed makes the sequence repeat, so a failing step number can be found again.
    std::mt19937 random(21);
    std::vector<uint32_t> folders = {AddFolder("/r"), AddFolder("C:\\W"), AddFolder("/r/s")};
    const QString names[] = {"a.jpg", "A.jpg", "b.JPG", "B.jpg", "c.jpg"};
    auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    auto anyFile = [&]() -> uint32_t {
        std::vector<uint32_t> oids;
        for (auto [oid, file] : Catalog().Files())
            oids.push_back(oid);
        return oids.empty() ? 0 : pick(oids);
    };
    for (int step = 0; step < 150; ++step) {
        const bool failing = random() % 8 == 0;
        // Drawn apart from the file the operation picks below, so the two may differ.
        const uint32_t victim = failing ? anyFile() : 0;
        if (failing && victim)
            FailWrites("b4ttqc3", victim);
        // Results are ignored on purpose: a refused name or a failed write is a valid outcome, as
        // long as indexes and walks agree afterwards.
        switch (random() % 7) {
        case 0:
        case 1:
            AddFile(pick(folders), pick(names), random() % 4, random() % 3);
            break;
        case 2:
            if (uint32_t f = anyFile())
                Catalog().RenameFile(f, pick(names));
            break;
        case 3:
            if (uint32_t f = anyFile())
                Catalog().MoveFile(f, pick(folders), random() % 2 ? QString() : pick(names));
            break;
        case 4:
            if (uint32_t f = anyFile()) {
                uint32_t copy = 0;
                Catalog().CopyFile(f, pick(folders), copy, random() % 2 ? QString() : pick(names));
            }
            break;
        case 5:
            if (uint32_t f = anyFile())
                Catalog().RemoveFile(f);
            break;
        case 6:
            if (uint32_t f = anyFile()) {
                CTQCatFile changed = File(f);
                changed.Properties().CRC = random() % 4;
                changed.Properties().Name = pick(names);
                Catalog().UpdateFile(changed);
            }
            break;
        }
        if (failing && victim)
            Heal("b4ttqc3", victim);
        for (uint32_t folder : folders)
            for (const QString& name : names)
                ASSERT_EQ(Catalog().LookupFile(name, folder), WalkName(Catalog(), name, folder)) << step;
        for (uint32_t crc = 0; crc < 4; ++crc) {
            std::vector<uint32_t> indexed;
            std::vector<uint32_t> walked;
            Catalog().LookupFile(crc, "", "", indexed);
            for (auto [oid, file] : Catalog().Files())
                if (file.Properties().CRC == crc)
                    walked.push_back(oid);
            // Vectors compare in order, so the index must list the oids in the sequence in which
            // Files() gives them.
            ASSERT_EQ(indexed, walked) << step;
            CBitVector set;
            Catalog().GetFilesForCRC(crc, 0, set);
            std::vector<uint32_t> bits;
            set.Convert(bits);
            ASSERT_EQ(bits, walked) << step;
        }
    }
    ExpectConsistent();
    ASSERT_EQ(Reopen(), TQErr::Ok);
    ExpectConsistent();
}

} // namespace
