// "Relocate Files" over a database of real folders: the files move to the marked folder in
// the records only, a file already there stays listed once, and a browsed folder is added
// and marked.
#include "AdminDialogFixture.h"

#include "TQFileDialog.h"
#include "TQWnd.h"
#include "admin/DlgRelocateFile.h"

#include <QTest>
#include <algorithm>

namespace {

// "a/trip" holding "a.jpg" and "b.jpg", and "b/new" holding "c.jpg".
class DlgRelocateFileTest : public AdminDialogTest {
protected:
    // "b/added" is made on disk but not catalogued, so the browse test can show that the dialog
    // creates its record. The files are read back by position, which follows the order of the
    // names given to Catalogue().
    void SetUp() override {
        AdminDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        Make(u"a/trip"_qs);
        Make(u"b/new"_qs);
        Make(u"b/added"_qs);
        m_trip = Catalogue(u"a/trip"_qs, {u"a.jpg"_qs, u"b.jpg"_qs});
        m_new = Catalogue(u"b/new"_qs, {u"c.jpg"_qs});
        m_a = Record(m_trip).Files().at(0);
        m_b = Record(m_trip).Files().at(1);
        m_c = Record(m_new).Files().at(0);
    }
    // Reads the folder from the file's own record. Listed() reads the same relation from the
    // folder's side, and a move has to change both.
    uint32_t FolderOfFile(uint32_t oid) {
        CTQCatFile file;
        EXPECT_EQ(m_engine.GetFile(oid, file), TQErr::Ok);
        return file.Properties().FolderOid;
    }
    // Sorted so that the order in the record does not matter; expected lists therefore have to be
    // in rising order too, as {m_a, m_c} is.
    std::vector<uint32_t> Listed(uint32_t folder) {
        std::vector<uint32_t> files = Record(folder).Files();
        std::sort(files.begin(), files.end());
        return files;
    }
    // The first checked folder, or 0 when none is marked.
    static uint32_t Marked(CDlgRelocateFile& dialog) {
        std::vector<uint32_t> marked;
        dialog.Folders().GetCheckedItems(marked);
        return marked.empty() ? 0 : marked.front();
    }

    uint32_t m_trip = 0, m_new = 0, m_a = 0, m_b = 0, m_c = 0;
};

TEST_F(DlgRelocateFileTest, TheFilesGoToTheMarkedFolderAndOneAlreadyThereStaysListedOnce) {
    // One file from each folder: "a.jpg" really moves, while "c.jpg" is already in the target. The
    // dialog opens with the first file's folder marked.
    CDlgRelocateFile dialog(m_engine, {m_a, m_c});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Relocate Files"_qs);
    EXPECT_EQ(dialog.CountLabel().text(), u"2 file(s) selected for relocation."_qs);
    EXPECT_EQ(Marked(dialog), m_trip);
    dialog.Folders().SelectItemByKey(m_new);
    ASSERT_EQ(Marked(dialog), m_new);
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgRelocateFile::IdOK)),
                      Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(FolderOfFile(m_a), m_new);
    EXPECT_EQ(FolderOfFile(m_b), m_trip);
    EXPECT_EQ(FolderOfFile(m_c), m_new);
    // "b.jpg" was not selected and stays behind alone.
    EXPECT_EQ(Listed(m_trip), std::vector<uint32_t>{m_b});
    // "c.jpg" must not be added a second time, so the list has two entries and not three.
    EXPECT_EQ(Listed(m_new), (std::vector<uint32_t>{m_a, m_c}));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(u"Relocating files BEGIN"_qs));
    EXPECT_TRUE(log.contains(u"Relocating to folder "_qs + Place(u"b/new/"_qs)));
    EXPECT_TRUE(log.contains(u"Relocating files END"_qs));
}

TEST_F(DlgRelocateFileTest, WithoutAMarkedFolderOKDoesNothingAndABrowsedFolderIsAddedAndMarked) {
    CDlgRelocateFile dialog(m_engine, {m_a});
    dialog.show();
    // Without a current item no folder is marked, and accept() has to leave the dialog open and
    // the record alone.
    dialog.Folders().setCurrentItem(nullptr);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(FolderOfFile(m_a), m_trip);

    // The remembered folder decides where the browser starts, and the chosen one replaces it
    // afterwards.
    CTQProfile::WriteString(u"Settings"_qs, u"LastSFRelocFolder"_qs, Place(u"b"_qs));
    QString started;
    // The handler answers in place of a real file dialog, which would wait for a user. It captures
    // a local variable by reference, so the previous handler is put back straight after the click.
    const TQFileDialog::Handler previous = TQFileDialog::SetHandler([&](TQFileDialog& browser) {
        started = browser.directory().absolutePath();
        browser.selectFile(Place(u"b/added"_qs));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(static_cast<QPushButton*>(CTQWnd::GetDlgItem(&dialog, CDlgRelocateFile::IdBrowse)),
                      Qt::LeftButton);
    TQFileDialog::SetHandler(previous);
    EXPECT_EQ(started, Place(u"b"_qs));
    EXPECT_EQ(CTQProfile::GetString(u"Settings"_qs, u"LastSFRelocFolder"_qs), Place(u"b/added"_qs));
    // The browsed folder gets its number while the dialog is still open; the file itself moves
    // only at the accept() below.
    const uint32_t added = Marked(dialog);
    ASSERT_NE(added, 0u);
    EXPECT_EQ(PathOf(added), Place(u"b/added/"_qs));
    dialog.accept();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(FolderOfFile(m_a), added);
}

} // namespace
