#include "TQFileIntents.h"
#include "TQSQLite.h"
#include "WinEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <csignal>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A short soak of the catalog under kills: children move, rename, copy and delete files
// of two folders through the engine, each killed at a random moment and the next one
// going on from what it left. After every kill the catalog and the disk agree, nothing
// half-done is left over, and no operation the child saw succeed is lost.

namespace {

constexpr int Kills = 200;
constexpr qint64 LongestLifeNs = 60'000'000;

// What a child announces, one line each, before and after an operation.
struct SAnnounced {
    uint32_t id = 0;
    char op = 0; // 'm' move, 'r' rename, 'c' copy, 'd' delete
    QString place; // the folder and name it goes to, empty for a delete
    bool done = false;
};

class CatalogSoakTest : public WinEngineTest {
protected:
    void SetUp() override {
        WinEngineTest::SetUp();
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.Path(u"data")));
        for (const char16_t* folder : {u"photos", u"other", u"data"})
            ASSERT_TRUE(QDir().mkpath(m_dir.Path(folder)));
        CTQWinEngine engine;
        Attach(engine);
        ASSERT_EQ(engine.Open(Info()), TQErr::Ok);
        CTQEngine& core = engine;
        for (const char16_t* name : {u"photos/", u"other/"}) {
            CTQFolder folder(CTQURI(m_dir.Path(name), true), 0, 0);
            ASSERT_EQ(core.AddFolder(folder), TQErr::Ok);
            m_folders.push_back(folder.Oid());
        }
        for (int i = 0; i < 8; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            WriteFile(m_dir.Path(u"photos/") + name, QByteArray(100000 + i, char('a' + i)));
            CTQCatFile file(0, name, m_folders[0]);
            AddCatalogFile(core, file);
        }
        ASSERT_EQ(engine.Close(), TQErr::Ok);
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedData); }

    static void Announce(int fd, const QString& line) {
        const QByteArray bytes = (line + u'\n').toUtf8();
        (void)::write(fd, bytes.constData(), size_t(bytes.size()));
    }
    // One random operation on a file of the catalog, announced before and after.
    void Operate(CTQWinEngine& engine, std::mt19937& random, int fd, int serial) {
        CBitVector files;
        engine.GetFiles(files);
        std::vector<uint32_t> ids;
        for (uint32_t id = files.NextSet(0); id != CBitVector::npos; id = files.NextSet(id + 1))
            ids.push_back(id);
        if (ids.empty())
            return;
        const uint32_t id = ids[random() % ids.size()];
        const uint32_t folder = m_folders[random() % m_folders.size()];
        const QString name = QStringLiteral("n%1.jpg").arg(serial);
        const char ops[] = {'m', 'r', 'c', 'c', 'd'};
        char op = ops[random() % sizeof ops];
        if (op == 'd' && ids.size() < 6)
            op = 'c';
        const QString place = op == 'd' ? QString() : QStringLiteral("%1/%2").arg(op == 'r' ? 0 : folder).arg(name);
        Announce(fd, QStringLiteral("%1 %2 %3").arg(QChar(op)).arg(id).arg(place));
        uint32_t code = 0;
        uint32_t copy = 0;
        switch (op) {
        case 'm':
            code = engine.MoveFileAndRecord(id, folder, name, false);
            break;
        case 'r':
            code = engine.RenameFileAndRecord(id, name);
            break;
        case 'c':
            code = engine.CopyFileAndRecord(id, folder, copy, name, false);
            break;
        case 'd':
            code = engine.DeleteFileAndRecord(id, true);
            break;
        }
        Announce(fd, code == TQErr::Ok ? QStringLiteral("ok %1").arg(copy) : QStringLiteral("failed %1").arg(code));
    }
    // A child operating from the catalog's present state until it is killed.
    std::vector<SAnnounced> RunKilled(int round) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            std::mt19937 random{uint32_t(round)};
            const qint64 life = qint64(random() % LongestLifeNs);
            std::thread([life] {
                const timespec wait{0, long(life)};
                nanosleep(&wait, nullptr);
                ::raise(SIGKILL);
            }).detach();
            CTQWinEngine engine;
            if (engine.Open(Info()) != TQErr::Ok)
                ::_exit(3);
            for (int serial = round * 1000;; ++serial)
                Operate(engine, random, fds[1], serial);
        }
        ::close(fds[1]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round << ": " << status;
        return Parse(said);
    }
    static std::vector<SAnnounced> Parse(const QByteArray& said) {
        std::vector<SAnnounced> out;
        for (const QByteArray& raw : said.split('\n')) {
            const QStringList words = QString::fromUtf8(raw).split(u' ');
            if (words.size() < 2)
                continue;
            if (words[0] == u"ok"_qs && !out.empty())
                out.back().done = true;
            else if (words[0].size() == 1)
                out.push_back({words[1].toUInt(), char(words[0][0].unicode()), words.value(2), false});
        }
        return out;
    }
    // The address of each file record of the reopened catalog, and the reasons it and the
    // disk do not agree.
    std::map<uint32_t, QString> Check(std::string& why) {
        std::map<uint32_t, QString> records;
        CTQWinEngine engine;
        Attach(engine);
        if (engine.Open(Info()) != TQErr::Ok) {
            why = "no open; ";
            return records;
        }
        std::vector<CTQFileIntents::SIntent> pending;
        CTQFileIntents(engine.DB()).All(pending);
        if (!pending.empty())
            why += "intents left; ";
        CBitVector files;
        engine.GetFiles(files);
        QSet<QString> recorded;
        for (uint32_t id = files.NextSet(0); id != CBitVector::npos; id = files.NextSet(id + 1)) {
            CTQURI address;
            if (engine.GetFileURI(id, address) != TQErr::Ok || !QFile::exists(address.WindowsPath()))
                why += "record " + std::to_string(id) + " without its file; ";
            records[id] = address.WindowsPath();
            recorded.insert(address.WindowsPath());
        }
        engine.Close();
        for (const char16_t* folder : {u"photos/", u"other/"}) {
            const QDir dir(m_dir.Path(folder));
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
                if (!recorded.contains(dir.filePath(name)))
                    why += "file " + name.toStdString() + " without a record; ";
            }
        }
        return records;
    }
    // Whether what the child saw done is in the catalog: the last completed operation on
    // each id holds unless the one in flight at the kill followed it.
    std::string Lost(const std::vector<SAnnounced>& said, const std::map<uint32_t, QString>& records) {
        std::string lost;
        std::map<uint32_t, const SAnnounced*> last;
        for (const SAnnounced& a : said)
            if (a.done && a.op != 'c')
                last[a.id] = &a;
        const SAnnounced* inFlight = !said.empty() && !said.back().done ? &said.back() : nullptr;
        for (const auto& [id, done] : last) {
            if (inFlight && inFlight->id == id)
                continue;
            const auto record = records.find(id);
            if (done->op == 'd') {
                if (record != records.end())
                    lost += "deleted " + std::to_string(id) + " came back; ";
            } else if (record == records.end() || !record->second.endsWith(u'/' + done->place.section(u'/', 1))) {
                lost += "operation on " + std::to_string(id) + " lost; ";
            }
        }
        return lost;
    }

    QByteArray m_savedData;
    std::vector<uint32_t> m_folders;
};

TEST_F(CatalogSoakTest, AfterEveryKillTheCatalogAndTheDiskAgreeAndNothingDoneIsLost) {
    int operations = 0;
    int inFlight = 0;
    for (int round = 1; round <= Kills; ++round) {
        const std::vector<SAnnounced> said = RunKilled(round);
        std::string why;
        const std::map<uint32_t, QString> records = Check(why);
        why += Lost(said, records);
        ASSERT_TRUE(why.empty()) << "round " << round << ": " << why;
        for (const SAnnounced& a : said)
            operations += a.done;
        inFlight += !said.empty() && !said.back().done;
    }
    std::printf("kills: %d, operations completed: %d, killed in flight: %d\n", Kills, operations, inFlight);
}

} // namespace
