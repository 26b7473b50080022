#pragma once

// The thumbnail window of ThumbWindowShellTest with the engine's changes reaching it as the
// document's hints, over two more folders of the pictures: "camera" (a raw file photo1.CR2
// with its camera thumbnail photo1.THM, a thumbnail photo2.THM with its raw file
// photo2.crw, photo3.jpg and the read-only locked.jpg; the companions are not catalogued)
// and the empty "target"; "outside" is a folder the database does not index. Deletes go to
// the desktop trash of the test's XDG_DATA_HOME. The target dialog, the read-only dialog
// and the coach messages are played by the test; each test sees every coach message anew.

#include "ThumbWindowHintsFixture.h"
#include "ThumbWindowShellFixture.h"

#include "DlgPrompt.h"
#include "QStringPrinter.h"
#include "TQStringTable.h"
#include "shell/Settings.h"
#include "thumbs/DlgReadOnlyToggle.h"
#include "thumbs/MoveCopyFolderDialog.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

// The user's answer to the target dialog, and the modes it was opened in.
struct SFolderAnswer {
    bool Ok = true;
    QString Folder;
    bool AddToDatabase = true;
    std::vector<int> Modes;
};

class FakeMoveCopyFolderDialog : public IMoveCopyFolderDialog {
public:
    FakeMoveCopyFolderDialog(SFolderAnswer& answer, int mode) : m_answer(answer) { answer.Modes.push_back(mode); }
    bool DoModal() override { return m_answer.Ok; }
    QString GetFolder() const override { return m_answer.Folder; }
    bool GetAddToDatabase() const override { return m_answer.AddToDatabase; }

private:
    SFolderAnswer& m_answer;
};

class ThumbWindowFilesTest : public ThumbWindowShellTest {
protected:
    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        static int run = 0;
        m_coachScope.emplace(u"files-test-"_qs + QString::number(++run));
        m_engine.SetNotifyCallbackWindow(&m_forwarder, 0);
        IMoveCopyFolderDialog::Creator::Set([this](CTQWinEngine*, int mode, QWidget*) {
            return std::make_unique<FakeMoveCopyFolderDialog>(folderAnswer, mode);
        });
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& dialog) {
            dialog.OnInitDialog();
            coaches.push_back(dialog.GetText());
            return coachAnswer;
        });
        m_previousToggle = CDlgReadOnlyToggle::SetRunner([this](CDlgReadOnlyToggle& dialog) {
            if (!toggleChoice)
                return int(QDialog::Rejected);
            dialog.SetChoice(*toggleChoice);
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"camera"_qs));
        ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"target"_qs));
        ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"outside"_qs));
        m_cameraFolder = AddFolder(CameraPath());
        m_targetFolder = AddFolder(TargetPath());
        int i = 0;
        for (const QString& name : {u"photo1.CR2"_qs, u"photo2.THM"_qs, u"photo3.jpg"_qs, u"locked.jpg"_qs}) {
            ++i;
            m_camera.push_back(Catalogue(CameraPath(), m_cameraFolder, name, QSize(40 + i, 30), qRgb(90, 9 * i, 40),
                                         0x5000 + uint32_t(i)));
        }
        WriteFile(CameraPath() + u"/photo1.THM"_qs, "camera thumbnail");
        WriteFile(CameraPath() + u"/photo2.crw"_qs, "raw data");
        ASSERT_TRUE(QFile::setPermissions(CameraPath() + u"/locked.jpg"_qs, QFile::ReadOwner));
        CTavoraApp::SetModifierQuery([this] { return modifiers; });
        Settings().AddTargetToDatabase = 1;
        Settings().ConfirmDelete = 1;
        m_parent.messages.clear();
    }
    void TearDown() override {
        m_window.Clear();
        m_engine.SetNotifyCallbackWindow(nullptr, 0);
        CDlgReadOnlyToggle::SetRunner(m_previousToggle);
        CDlgPrompt::SetRunner(m_previousPrompt);
        IMoveCopyFolderDialog::Creator::Set(nullptr);
        CTavoraApp::SetModifierQuery(nullptr);
        for (const QString& folder : {CameraPath(), TargetPath(), OutsidePath()})
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_coachScope.reset();
        ThumbWindowShellTest::TearDown();
    }

    QString CameraPath() const { return m_pictures.Folder() + u"/camera"_qs; }
    QString TargetPath() const { return m_pictures.Folder() + u"/target"_qs; }
    QString OutsidePath() const { return m_pictures.Folder() + u"/outside"_qs; }
    uint32_t AddFolder(const QString& path) {
        CTQFolder folder;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(path, true), folder), TQErr::Ok);
        return folder.Oid();
    }
    // The OID of the folder's record; 0 when the database does not index it.
    uint32_t IndexedFolder(const QString& path) {
        const CTQURI uri(path, true);
        QString label;
        QString serial;
        if (!m_engine.FileSys().GetFolderMediaInfo(uri, label, serial))
            return 0;
        return m_engine.LookupFolder(uri, label, serial);
    }
    // The database opened again, read-only or not; the window shows nothing meanwhile.
    void Reopen(bool readOnly) {
        m_window.Clear();
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"db.tqd4");
        info.ReadOnly = readOnly;
        ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
    }
    void ShowCamera() {
        m_window.SetContentKind(ContentFolder);
        m_window.ShowFiles(m_camera, m_cameraFolder, 1.0);
    }
    CSettings& AppSettings() { return *m_app->GetSettings(); }
    bool Run(uint32_t id) { return RunCommand(id); }

    static QStringList OnDisk(const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // The names of the database's files of the folder; each record names the folder.
    QStringList InDatabase(uint32_t folder) {
        std::vector<uint32_t> files;
        EXPECT_EQ(m_engine.GetFolderFiles(folder, files, false), TQErr::Ok);
        QStringList names;
        for (const uint32_t file : files) {
            CTQCatFile record;
            EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
            EXPECT_EQ(record.Properties().FolderOid, folder) << record.Properties().Name.toStdString();
            names << record.Properties().Name;
        }
        names.sort();
        return names;
    }
    std::vector<uint32_t> FilesOf(uint32_t folder) {
        std::vector<uint32_t> files;
        EXPECT_EQ(m_engine.GetFolderFiles(folder, files, false), TQErr::Ok);
        std::sort(files.begin(), files.end());
        return files;
    }
    std::vector<uint32_t> Shown() {
        std::vector<uint32_t> files;
        m_window.GetShownFiles(files);
        std::sort(files.begin(), files.end());
        return files;
    }
    // The disk, the database and the grid tell the same of the shown folder, and the
    // parent heard of the focus last.
    void ExpectCatalogAgrees(const QString& shownPath, uint32_t shownFolder, const QString& otherPath,
                             uint32_t otherFolder) {
        EXPECT_EQ(InDatabase(shownFolder), OnDisk(shownPath));
        EXPECT_EQ(InDatabase(otherFolder), OnDisk(otherPath));
        EXPECT_EQ(Shown(), FilesOf(shownFolder));
    }
    static bool OwnerWritable(const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 && (status.st_mode & S_IWUSR) != 0;
    }
    QStringList Trashed() const { return QDir(m_desktop.Path(u"data/Trash/files")).entryList(QDir::Files); }
    // The text of a coach message as its dialog shows it.
    static QString Coach(uint32_t id) { return TQStringTable::Lookup(id).value_or(QString()).replace(u'\n', u"<br>"_qs); }

    HintForwarder m_forwarder{m_window};
    SFolderAnswer folderAnswer;
    QStringList coaches;
    int coachAnswer = IDOK;
    std::optional<int> toggleChoice;
    // The keys held while a command runs.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    uint32_t m_cameraFolder = 0;
    uint32_t m_targetFolder = 0;
    std::vector<uint32_t> m_camera;
    std::optional<TQStringTable::ModuleScope> m_coachScope;
    CDlgPrompt::Runner m_previousPrompt;
    CDlgReadOnlyToggle::Runner m_previousToggle;
};
