#include "foundation/InotifyTree.h"
#include "GuiTestApplication.h"
#include "QStringPrinter.h"
#include "TempFolder.h"
#include "foundation/ShellNotifyEvent.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <cstring>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace SNC = ShellNotifyCode;

namespace {

// The events of a tree watched through the kernel, counted by code and path.
class InotifyTreeTest : public ::testing::Test {
protected:
    InotifyTreeTest()
        : m_tree({[this](int code, const QString& path, const QString& secondPath) {
                      ++m_counts[{code, path}];
                      if (!secondPath.isEmpty())
                          m_moves.emplace_back(path, secondPath);
                  },
                  [] {}, {}}) {
        GuiTestApplication();
    }

    void SetUp() override { ASSERT_TRUE(m_tree.Open()); }

    // Waits until the condition holds, then a little longer so that late duplicates show.
    template <class F> void PumpUntil(F done) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        timer.restart();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static void WriteFile(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    // A folder and its sub-folder "sub", both watched.
    void WatchWithSub(const QString& folder) {
        ASSERT_TRUE(QDir().mkpath(folder + u"/sub"_qs));
        ASSERT_TRUE(m_tree.Watch(folder));
        ASSERT_TRUE(m_tree.Watch(folder + u"/sub"_qs));
    }

    static void Rename(const QString& from, const QString& to) {
        ASSERT_EQ(::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
    }

    int Count(int code, const QString& path) const {
        const auto it = m_counts.find({code, path});
        return it == m_counts.end() ? 0 : it->second;
    }

    TempFolder m_dir;
    std::map<std::pair<int, QString>, int> m_counts;
    std::vector<std::pair<QString, QString>> m_moves;
    CInotifyTree m_tree;
};

// cp -r writes the files of each new folder before a watch on it can be added: the
// listing after the watch reports them, and the kernel's own events do not repeat them.
TEST_F(InotifyTreeTest, ATreeCopiedInReportsEveryFileOnce) {
    const QString source = m_dir.Path(u"source");
    const QString target = m_dir.Path(u"target");
    const QStringList folders = {u"tree"_qs, u"tree/b"_qs, u"tree/b/c"_qs};
    QStringList files;
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir().mkpath(source + u'/' + folder));
        for (int i = 0; i < 20; ++i) {
            files << folder + u"/f%1.txt"_qs.arg(i);
            WriteFile(source + u'/' + files.back());
        }
    }
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(m_tree.Watch(target));
    QProcess cp;
    cp.start(u"cp"_qs, {u"-r"_qs, source + u"/tree"_qs, target});
    ASSERT_TRUE(cp.waitForFinished(30000));
    ASSERT_EQ(cp.exitCode(), 0);
    const auto all = [&] {
        for (const QString& file : files)
            if (Count(SNC::Create, target + u'/' + file) == 0)
                return false;
        return true;
    };
    PumpUntil(all);
    for (const QString& folder : folders)
        EXPECT_EQ(Count(SNC::MkDir, target + u'/' + folder), 1) << folder.toStdString();
    for (const QString& file : files)
        EXPECT_EQ(Count(SNC::Create, target + u'/' + file), 1) << file.toStdString();
    EXPECT_EQ(m_tree.WatchCount(), 4u);
}

// A watched root renamed within its folder is reported moved to its new name and stays
// watched there, sub-folders included; nothing is reported under its old path.
TEST_F(InotifyTreeTest, AWatchedRootRenamedInItsFolderReportsTheMove) {
    const QString root = m_dir.Path(u"root");
    const QString moved = m_dir.Path(u"moved");
    WatchWithSub(root);
    Rename(root, moved);
    PumpUntil([&] { return !m_moves.empty(); });
    EXPECT_EQ(Count(SNC::RenameFolder, root), 1);
    EXPECT_EQ(m_moves, (std::vector<std::pair<QString, QString>>{{root, moved}}));
    EXPECT_EQ(Count(SNC::RmDir, root), 0);
    EXPECT_EQ(m_tree.WatchCount(), 2u);
    WriteFile(moved + u"/sub/new.txt"_qs);
    PumpUntil([&] { return Count(SNC::Create, moved + u"/sub/new.txt"_qs) > 0; });
    EXPECT_EQ(Count(SNC::Create, moved + u"/sub/new.txt"_qs), 1);
    EXPECT_EQ(Count(SNC::Create, root + u"/sub/new.txt"_qs), 0);
}

// A watched root moved out of its folder to one not watched, or deleted, is reported gone
// from its place once, and its watches end: nothing is reported under the old path.
TEST_F(InotifyTreeTest, AWatchedRootMovedAwayOrDeletedIsReportedGoneOnce) {
    TempFolder elsewhere;
    const QString root = m_dir.Path(u"root");
    const QString moved = elsewhere.Path(u"moved");
    WatchWithSub(root);
    Rename(root, moved);
    PumpUntil([&] { return Count(SNC::RmDir, root) > 0; });
    EXPECT_EQ(Count(SNC::RmDir, root), 1);
    EXPECT_TRUE(m_moves.empty());
    EXPECT_EQ(m_tree.WatchCount(), 0u);
    WriteFile(moved + u"/sub/new.txt"_qs);
    PumpUntil([] { return false; });
    EXPECT_EQ(Count(SNC::Create, root + u"/sub/new.txt"_qs), 0);

    const QString other = m_dir.Path(u"other");
    WatchWithSub(other);
    QProcess rm;
    rm.start(u"rm"_qs, {u"-r"_qs, other});
    ASSERT_TRUE(rm.waitForFinished(30000));
    ASSERT_EQ(rm.exitCode(), 0);
    PumpUntil([&] { return Count(SNC::RmDir, other) > 0; });
    EXPECT_EQ(Count(SNC::RmDir, other), 1);
    EXPECT_EQ(m_tree.WatchCount(), 0u);
}

// A root moved into a watched folder becomes part of that folder's tree: the move is
// reported with its new path, and a second root in the same old folder still reports its
// own rename.
TEST_F(InotifyTreeTest, AWatchedRootMovedIntoAWatchedFolderReportsTheMove) {
    const QString first = m_dir.Path(u"first");
    const QString second = m_dir.Path(u"second");
    TempFolder target;
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(m_tree.Watch(first));
    ASSERT_TRUE(m_tree.Watch(second));
    ASSERT_TRUE(m_tree.Watch(target.Folder()));
    const QString inside = target.Path(u"first");
    Rename(first, inside);
    PumpUntil([&] { return !m_moves.empty(); });
    EXPECT_EQ(m_moves, (std::vector<std::pair<QString, QString>>{{first, inside}}));
    const QString renamed = m_dir.Path(u"renamed");
    Rename(second, renamed);
    PumpUntil([&] { return m_moves.size() > 1; });
    EXPECT_EQ(m_moves, (std::vector<std::pair<QString, QString>>{{first, inside}, {second, renamed}}));
    EXPECT_EQ(Count(SNC::RmDir, first) + Count(SNC::RmDir, second), 0);
    EXPECT_EQ(m_tree.WatchCount(), 3u);
}

// The kernel's records as the tree reads them: a header and a name padded with NULs.
QByteArray Record(int wd, uint32_t mask, const QByteArray& name) {
    inotify_event header{};
    header.wd = wd;
    header.mask = mask;
    header.len = name.isEmpty() ? 0 : uint32_t((name.size() / 16 + 1) * 16);
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    return bytes + name + QByteArray(qsizetype(header.len) - name.size(), '\0');
}

// Two roots in one folder: the first is watch 1, its folder watch 2 (for the roots'
// moves), the second watch 3. Each event names its own folder's entry, also where one
// name follows another in a different folder or repeats in the same one; names are UTF-8.
TEST_F(InotifyTreeTest, EachRecordNamesTheEntryOfItsOwnFolder) {
    const QString first = m_dir.Path(u"first");
    const QString second = m_dir.Path(u"second");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    ASSERT_TRUE(m_tree.Watch(first));
    ASSERT_TRUE(m_tree.Watch(second));
    m_tree.OnBytes(Record(1, IN_CREATE, "a") + Record(1, IN_CLOSE_WRITE, "a") + Record(3, IN_CREATE, "a") +
                   Record(3, IN_CLOSE_WRITE, "a") + Record(3, IN_ATTRIB, "b") + Record(1, IN_ATTRIB, "b") +
                   Record(1, IN_DELETE, "a") + Record(3, IN_CREATE, "caf\xC3\xA9"));
    const std::map<std::pair<int, QString>, int> expected{
        {{SNC::Create, first + u"/a"_qs}, 1},     {{SNC::UpdateItem, first + u"/a"_qs}, 1},
        {{SNC::Create, second + u"/a"_qs}, 1},    {{SNC::UpdateItem, second + u"/a"_qs}, 1},
        {{SNC::Attributes, second + u"/b"_qs}, 1}, {{SNC::Attributes, first + u"/b"_qs}, 1},
        {{SNC::Delete, first + u"/a"_qs}, 1},     {{SNC::Create, second + u"/caf\u00E9"_qs}, 1},
    };
    EXPECT_EQ(m_counts, expected);
}

// Damaged buffers: flipped bits, cut records and wild name lengths end in some events
// or none, never in a crash or a read past the buffer.
TEST_F(InotifyTreeTest, DamagedRecordsAreReadWithinTheirBuffer) {
    const QString first = m_dir.Path(u"first");
    ASSERT_TRUE(QDir().mkpath(first));
    int overflows = 0;
    int failures = 0;
    CInotifyTree tree({[this](int code, const QString& path, const QString&) { ++m_counts[{code, path}]; },
                       [&] { ++overflows; }, [&](int, const QString&) { ++failures; }});
    ASSERT_TRUE(tree.Open());
    ASSERT_TRUE(tree.Watch(first));
    const QByteArray valid = Record(1, IN_CREATE, "a") + Record(1, IN_CLOSE_WRITE, "a") +
                             Record(1, IN_MOVED_FROM, "b") + Record(1, IN_MOVED_TO, "c") + Record(1, IN_DELETE, "a");
    std::mt19937 random(130);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = valid;
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            bytes[qsizetype(random() % uint32_t(bytes.size()))] ^= char(1u << (random() % 8));
        if (round % 3 == 0)
            bytes.truncate(qsizetype(random() % uint32_t(bytes.size())));
        if (round % 5 == 0 && bytes.size() >= 16) {
            const uint32_t wild = round % 2 ? 0xFFFFFFFFu : uint32_t(random());
            std::memcpy(bytes.data() + 12, &wild, sizeof wild);
        }
        tree.OnBytes(bytes);
    }
    // Each record reports at most itself and an unpaired move before it.
    size_t events = 0;
    for (const auto& [key, count] : m_counts)
        events += size_t(count);
    EXPECT_LE(events, 2000u * 5u * 2u);
}

} // namespace
