#include "ScanFilesFixture.h"
#include "TQFileDialog.h"
#include "TQFolder.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <cerrno>

namespace {

using List = CDlgSkippedFiles;

// Three skipped files in the scanned folder (with three, one and no errors) and one
// entry that is no file-system address.
class DlgSkippedFilesTest : public ScanFilesFixture {
protected:
    DlgSkippedFilesTest() {
        WriteJpegs(3, 3);
        const QString url = u"http://example.com/far.jpg"_qs;
        m_files[CTQURI(Path(0), false)] = {{10901, u"first"_qs}, {10903, u"second"_qs}, {18002, u"third"_qs}};
        m_files[CTQURI(Path(1), false)] = {{10900, u"only"_qs}};
        m_files[CTQURI(Path(2), false)] = {};
        m_files[CTQURI(url, false)] = {{10900, u"remote"_qs}};
        m_engine.FileSys().SetTrash([this](const QString& path) {
            if (!m_trashWorks) {
                errno = EACCES;
                return false;
            }
            m_trashed.push_back(path);
            return QFile::remove(path);
        });
    }
    QString Path(int i) const { return Folder() + u"/img%1.jpg"_qs.arg(i, 3, 10, QChar(u'0')); }
    std::vector<std::pair<QString, QString>> Rows(const CDlgSkippedFiles& list) const {
        std::vector<std::pair<QString, QString>> rows;
        for (int i = 0; i < list.List()->topLevelItemCount(); ++i)
            rows.emplace_back(list.List()->topLevelItem(i)->text(0), list.List()->topLevelItem(i)->text(1));
        return rows;
    }
    static bool ButtonsEnabled(const CDlgSkippedFiles& list) {
        const bool open = list.Button(List::IdOpen)->isEnabled();
        EXPECT_EQ(list.Button(List::IdMove)->isEnabled(), open);
        EXPECT_EQ(list.Button(List::IdDelete)->isEnabled(), open);
        return open;
    }
    static void Select(CDlgSkippedFiles& list, std::initializer_list<int> rows) {
        list.List()->clearSelection();
        for (int row : rows)
            list.List()->topLevelItem(row)->setSelected(true);
    }
    // The scanned folder's record, its update time set back to 0.
    uint32_t StaleFolder() {
        CTQFolder folder;
        m_engine.GetFolderProperties(Folder(), folder);
        EXPECT_EQ(m_engine.AddFolder(folder), 10001u);
        EXPECT_EQ(m_engine.GetFolder(folder.Oid(), folder), 10001u);
        folder.LastUpdate() = 0;
        EXPECT_EQ(m_engine.SetFolder(folder), 10001u);
        return folder.Oid();
    }
    int32_t LastUpdate(uint32_t id) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.GetFolder(id, folder), 10001u);
        return folder.LastUpdate();
    }

    CDlgScanFiles::SkippedMap m_files;
    bool m_trashWorks = true;
    std::vector<QString> m_trashed;
};

TEST_F(DlgSkippedFilesTest, EachErrorIsARowUnderItsFileAndButtonsFollowTheSelection) {
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    const std::vector<std::pair<QString, QString>> expected = {
        {Path(0), u"first"_qs}, {QString(), u"second"_qs}, {QString(), u"third"_qs},
        {Path(1), u"only"_qs}, {Path(2), QString()}, {u"http://example.com/far.jpg"_qs, u"remote"_qs}};
    EXPECT_EQ(Rows(list), expected);
    EXPECT_EQ(list.List()->headerItem()->text(0), u"File name"_qs);
    EXPECT_EQ(list.List()->headerItem()->text(1), u"Error message"_qs);
    EXPECT_TRUE(IsCoachMessageSuppressed(List::CoachMessageId));
    EXPECT_FALSE(ButtonsEnabled(list));
    Select(list, {1});
    EXPECT_TRUE(ButtonsEnabled(list));
    Select(list, {});
    EXPECT_FALSE(ButtonsEnabled(list));
    list.show();
    EXPECT_TRUE(list.grab().toImage().save(m_env.Home() + u"/skipped.png"_qs));
}

TEST_F(DlgSkippedFilesTest, OpenHandsEachSelectedFileToTheDesktopOnce) {
    std::vector<QString> opened;
    const auto previous = List::SetOpener([&opened](const QString& path) {
        opened.push_back(path);
        return true;
    });
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    // A file's error rows name no file of their own.
    Select(list, {0, 1, 2, 4});
    list.OnOpen();
    List::SetOpener(previous);
    EXPECT_EQ(opened, (std::vector<QString>{Path(0), Path(2)}));
}

TEST_F(DlgSkippedFilesTest, MoveReplacesNothingAndRefillsWithoutTheFilesGone) {
    const QString target = m_env.Home() + u"/elsewhere"_qs;
    ASSERT_TRUE(QDir().mkpath(target));
    WriteFile(target + u"/img001.jpg"_qs, "already there");
    const auto previous = TQFileDialog::SetHandler([&target](TQFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        dialog.selectFile(target);
        return int(QDialog::Accepted);
    });
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    Select(list, {0, 3, 5});
    list.OnMove();
    TQFileDialog::SetHandler(previous);
    EXPECT_TRUE(QFile::exists(target + u"/img000.jpg"_qs));
    EXPECT_FALSE(QFile::exists(Path(0)));
    EXPECT_TRUE(QFile::exists(Path(1)));
    const std::vector<std::pair<QString, QString>> expected = {
        {Path(1), u"only"_qs}, {Path(2), QString()}, {u"http://example.com/far.jpg"_qs, u"remote"_qs}};
    EXPECT_EQ(Rows(list), expected);
    EXPECT_TRUE(ButtonsEnabled(list));
    // The scan's map is the scan's: nothing left it.
    EXPECT_EQ(m_files.size(), 4u);
}

TEST_F(DlgSkippedFilesTest, DeleteTrashesEveryListedFileAndTouchesTheFolder) {
    const uint32_t folder = StaleFolder();
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    Select(list, {3});
    list.OnDelete();
    EXPECT_EQ(m_trashed, (std::vector<QString>{Path(0), Path(1), Path(2)}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(QFile::exists(Path(i))) << i;
    EXPECT_GT(LastUpdate(folder), 0);
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
}

TEST_F(DlgSkippedFilesTest, DeleteWithAllFilesGoneClosesWithoutAMessage) {
    for (int i = 0; i < 3; ++i)
        QFile::remove(Path(i));
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    list.OnDelete();
    EXPECT_TRUE(m_trashed.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
}

TEST_F(DlgSkippedFilesTest, ARefusedTrashShowsItsTextAndKeepsTheFiles) {
    m_trashWorks = false;
    List list(&m_engine, &m_files, nullptr);
    list.OnInitDialog();
    list.OnDelete();
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], CTQWinEngine::GetErrorMessage(16003));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFile::exists(Path(i))) << i;
}

} // namespace
