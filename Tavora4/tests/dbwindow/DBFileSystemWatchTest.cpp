// The folder tree's watch over the file-system monitor: one folder at a time, forgotten
// when the watch stops, so the next selected folder starts from an empty list.
#include "GuiTestApplication.h"
#include "ShellTestEnvironment.h"
#include "dbwindow/DBFileSystemWatch.h"

#include <QDir>
#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(DBFileSystemWatchTest, WatchesTheAddedFolderUntilStoppedAndThenForgetsIt) {
    GuiTestApplication();
    ShellTestEnvironment env;
    const QString first = env.Home() + u"/first"_qs;
    const QString second = env.Home() + u"/second"_qs;
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    QObject owner;
    CDBFileSystemWatch watch;
    watch.SetOwner(&owner);
    watch.AddFolder(first, 7, false, CFileSystemMonitor::DefaultFilter);
    ASSERT_TRUE(watch.Start());
    EXPECT_TRUE(watch.IsRunning());
    EXPECT_TRUE(watch.IsFolderWatched(7));

    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_FALSE(watch.IsFolderWatched(7));
    watch.AddFolder(second, 8, false, CFileSystemMonitor::DefaultFilter);
    ASSERT_TRUE(watch.Start());
    EXPECT_TRUE(watch.IsFolderWatched(8));
    EXPECT_FALSE(watch.IsFolderWatched(7));
    watch.Stop();
}

} // namespace
