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
#include <map>
#include <utility>

namespace SNC = ShellNotifyCode;

namespace {

// The events of a tree watched through the kernel, counted by code and path.
class InotifyTreeTest : public ::testing::Test {
protected:
    InotifyTreeTest()
        : m_tree({[this](int code, const QString& path, const QString&) {
                      ++m_counts[{code, path}];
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

    int Count(int code, const QString& path) const {
        const auto it = m_counts.find({code, path});
        return it == m_counts.end() ? 0 : it->second;
    }

    TempFolder m_dir;
    std::map<std::pair<int, QString>, int> m_counts;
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

// A watched root renamed from outside no longer keeps its old path: it is reported gone
// from there and its watches end, so nothing is reported under the old path; a deleted root
// is reported removed.
TEST_F(InotifyTreeTest, AWatchedRootMovedOrDeletedIsReported) {
    const QString root = m_dir.Path(u"root");
    const QString moved = m_dir.Path(u"moved");
    ASSERT_TRUE(QDir().mkpath(root + u"/sub"_qs));
    ASSERT_TRUE(m_tree.Watch(root));
    ASSERT_TRUE(m_tree.Watch(root + u"/sub"_qs));
    ASSERT_EQ(::rename(QFile::encodeName(root).constData(), QFile::encodeName(moved).constData()), 0);
    PumpUntil([&] { return Count(SNC::RmDir, root) > 0; });
    EXPECT_EQ(Count(SNC::RmDir, root), 1);
    EXPECT_EQ(m_tree.WatchCount(), 0u);
    WriteFile(moved + u"/sub/new.txt"_qs);
    PumpUntil([] { return false; });
    EXPECT_EQ(Count(SNC::Create, root + u"/sub/new.txt"_qs), 0);

    const QString other = m_dir.Path(u"other");
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(m_tree.Watch(other));
    ASSERT_TRUE(QDir(other).removeRecursively());
    PumpUntil([&] { return Count(SNC::RmDir, other) > 0; });
    EXPECT_EQ(Count(SNC::RmDir, other), 1);
}

} // namespace
