/*
 * Checks which catalog files the file delegate reports as changed by comparing their records with
 * the disk. The fixture writes a real file and gives its record a chosen offset in time or size. A
 * subclass exposes the pass, so a test can run it on its own thread or on a second one while the
 * first reads the result. Only the kill test starts the delegates through BeginInvoke.
 */
#include "AccessorFixture.h"
#include "TQUpdateDelegates.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The pass of the file delegate, run on the test's thread.
class CTestFileDelegate : public CFileUpdateDelegate {
public:
    using CFileUpdateDelegate::CFileUpdateDelegate;
    using CFileUpdateDelegate::Pass;
};

class UpdateDelegateTest : public AccessorTest {
protected:
    // A file on disk and its record, whose time and size may differ from the disk's.
    uint32_t AddDiskFile(uint32_t folder, const QString& name, int64_t timeDelta,
                         int64_t sizeDelta = 0) {
        CTQFolder record;
        EXPECT_EQ(Core().GetFolder(folder, record), TQErr::Ok);
        const QString path = record.URI().WindowsPath() + name;
        WriteFile(path, "abc");
        const QFileInfo info(path);
        CTQCatFile file(0, name, folder);
        // The offsets go into the record and the disk file stays as written: a positive timeDelta
        // makes the record newer than the file.
        file.Properties().Modified = int32_t(info.lastModified().toSecsSinceEpoch() + timeDelta);
        file.Properties().FileSize = uint32_t(info.size() + sizeDelta);
        return AddCatalogFile(Core(), file);
    }
    std::vector<uint32_t> Dirty(CFileUpdateDelegate& delegate) {
        CBitVector files;
        delegate.GetDirtyFiles(files);
        std::vector<uint32_t> oids;
        files.Convert(oids);
        return oids;
    }
};

TEST_F(UpdateDelegateTest, APassMarksFilesThatChangedOnOnLineFoldersOnly) {
    const uint32_t online = AddFolder(Path(u"card/DCIM"), u"CARD"_qs, u"439041101"_qs);
    // Has the same number as the first folder but another name, which is enough to keep it out of
    // the pass: away.jpg is 60 seconds off and still not expected.
    const uint32_t offline = AddFolder(Path(u"card/A"), u"OTHER"_qs, u"439041101"_qs);
    AddDiskFile(online, u"same.jpg"_qs, 0);
    // A difference of one or two whole hours counts as unchanged while the size matches.
    // resized.jpg is also 3600 seconds off, but its record has one byte more, so it is expected.
    AddDiskFile(online, u"hour.jpg"_qs, 3600);
    AddDiskFile(online, u"twohours.jpg"_qs, -7200);
    const uint32_t resized = AddDiskFile(online, u"resized.jpg"_qs, 3600, 1);
    const uint32_t later = AddDiskFile(online, u"later.jpg"_qs, 60);
    AddDiskFile(offline, u"away.jpg"_qs, 60);
    CTestFileDelegate delegate(&m_engine);
    delegate.Pass();
    std::vector<uint32_t> expected{resized, later};
    // Dirty reads the ids out of a bit vector, so the expected ones are put in ascending order
    // too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Dirty(delegate), expected);
}

TEST_F(UpdateDelegateTest, KilledWithinTheFirstWaitTheDelegatesEndWithoutAPass) {
    const uint32_t online = AddFolder(Path(u"card/DCIM"), u"CARD"_qs, u"439041101"_qs);
    // A pass would mark this file, so the empty set at the end shows that none ran.
    AddDiskFile(online, u"later.jpg"_qs, 60);
    CFileUpdateDelegate files(&m_engine);
    CGroupUpdateDelegate groups(&m_engine);
    files.BeginInvoke(0);
    groups.BeginInvoke(0);
    EXPECT_TRUE(files.KillAndWait(4000));
    EXPECT_TRUE(groups.KillAndWait(4000));
    EXPECT_EQ(Dirty(files), std::vector<uint32_t>{});
}

TEST_F(UpdateDelegateTest, DirtyFilesAreReadWhileAPassRuns) {
    const uint32_t online = AddFolder(Path(u"card/DCIM"), u"CARD"_qs, u"439041101"_qs);
    for (int i = 0; i < 50; ++i)
        AddDiskFile(online, QString::number(i) + u".jpg"_qs, 60);
    CTestFileDelegate delegate(&m_engine);
    std::atomic<bool> done = false;
    std::thread pass([&] {
        delegate.Pass();
        done = true;
    });
    // Stays 0 if the pass ends before the first read, so only its upper bound is checked.
    size_t seen = 0;
    while (!done)
        seen = std::max(seen, Dirty(delegate).size());
    pass.join();
    EXPECT_EQ(Dirty(delegate).size(), 50u);
    EXPECT_LE(seen, 50u);
}

} // namespace
