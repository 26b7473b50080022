#include "FolderTimes.h"
#include "TempFolder.h"
#include "thumbs/OCCScriptFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Puts the folder's modification time back to what it was: a change on a file system
// that keeps whole seconds, made within the second of the folder's last change.
void RestoreModified(const QString& folder, const struct stat& before) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

class OCCScriptFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(m_dir.Folder()).mkdir(u"sub"_qs));
        WriteFile(m_dir.Path(u"plain.bas"), "x");
        WriteFile(m_dir.Path(u"target.bas"), "x");
        ASSERT_TRUE(QFile::link(m_dir.Path(u"target.bas"), m_dir.Path(u"link.bas")));
        ASSERT_TRUE(QFile::link(m_dir.Path(u"sub"), m_dir.Path(u"folderlink.bas")));
        ASSERT_TRUE(QFile::link(m_dir.Path(u"nothing.bas"), m_dir.Path(u"dangling.bas")));
    }
    QString Folder() const { return m_dir.Folder() + u'/'; }
    bool Contains(const QString& name) {
        return COCCScriptFiles::Contains(*m_files.Listing(Folder()), name);
    }

    TempFolder m_dir;
    COCCScriptFiles m_files;
};

TEST_F(OCCScriptFilesTest, RegularFilesAndLinksToThemAreScriptsNothingElseIs) {
    const struct {
        const char16_t* name;
        bool script;
    } cases[] = {
        {u"plain.bas", true},       {u"link.bas", true},      {u"sub", false},
        {u"folderlink.bas", false}, {u"dangling.bas", false}, {u"missing.bas", false},
        {u"PLAIN.bas", false},      {u"", false},
    };
    for (const bool aged : {false, true}) {
        if (aged)
            AgeFolder(m_dir.Folder(), 3600);
        for (const auto& c : cases)
            EXPECT_EQ(Contains(QString::fromUtf16(c.name)), c.script) << aged << ' ' << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_FALSE(COCCScriptFiles::Contains(*m_files.Listing(m_dir.Path(u"gone/")), u"plain.bas"));
}

// A folder unchanged for a while keeps its listing; one changed just now is listed again
// at each question, as a change within its clock's tick may leave its times as they were.
TEST_F(OCCScriptFilesTest, OnlyAFolderUnchangedForAWhileKeepsItsListing) {
    EXPECT_NE(m_files.Listing(Folder()), m_files.Listing(Folder()));
    AgeFolder(m_dir.Folder(), 3600);
    const auto kept = m_files.Listing(Folder());
    EXPECT_TRUE(kept->settled);
    EXPECT_EQ(m_files.Listing(Folder()), kept);

    AgeFolder(m_dir.Folder(), 0);
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(m_dir.Folder()).constData(), &before), 0);
    EXPECT_FALSE(m_files.Listing(Folder())->settled);
    WriteFile(m_dir.Path(u"new.bas"), "x");
    RestoreModified(m_dir.Folder(), before);
    EXPECT_TRUE(Contains(u"new.bas"_qs));
}

// Changes after a kept listing: each gives the folder new times, or (a link's target)
// is looked at when asked.
TEST_F(OCCScriptFilesTest, ChangesAfterAKeptListingAreSeenAtTheNextQuestion) {
    const struct {
        const char* change;
        const char16_t* name;
        bool script;
    } cases[] = {
        {"added", u"added.bas", true},
        {"removed", u"plain.bas", false},
        {"link target removed", u"link.bas", false},
        {"file replaced by a folder", u"target.bas", false},
    };
    for (const auto& c : cases) {
        AgeFolder(m_dir.Folder(), 3600);
        ASSERT_TRUE(m_files.Listing(Folder())->settled) << c.change;
        const QString change = QString::fromLatin1(c.change);
        if (change == u"added"_qs) {
            WriteFile(m_dir.Path(u"added.bas"), "x");
        } else if (change == u"removed"_qs) {
            ASSERT_TRUE(QFile::remove(m_dir.Path(u"plain.bas")));
        } else if (change == u"link target removed"_qs) {
            // The target lies in another folder, so this folder's times stay.
            TempFolder other;
            WriteFile(other.Path(u"t.bas"), "x");
            ASSERT_TRUE(QFile::remove(m_dir.Path(u"link.bas")));
            ASSERT_TRUE(QFile::link(other.Path(u"t.bas"), m_dir.Path(u"link.bas")));
            AgeFolder(m_dir.Folder(), 3600);
            ASSERT_TRUE(Contains(u"link.bas"_qs));
            ASSERT_TRUE(QFile::remove(other.Path(u"t.bas")));
        } else {
            ASSERT_TRUE(QFile::remove(m_dir.Path(u"target.bas")));
            ASSERT_TRUE(QDir(m_dir.Folder()).mkdir(u"target.bas"_qs));
        }
        EXPECT_EQ(Contains(QString::fromUtf16(c.name)), c.script) << c.change;
    }
}

} // namespace
