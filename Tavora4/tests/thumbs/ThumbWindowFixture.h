#pragma once

// A database of two folders of generated JPEGs ("here" with 12 files, "away" with 3, which
// a test can unplug by moving it) and a category holding files of both, shown by a folder
// thumbnail window of 800 x 600 in a parent that records what the window tells it. The
// document records the hand-overs to the category assignment dialog; one clock, moved by the
// test, ages the window's and the engine's state caches. The temporary folders lie on a
// removable card of a fake mount table.

#include "FakeDatabaseDocument.h"
#include "FakeVolumeProvider.h"
#include "KSWindowMessageEvent.h"
#include "PictureDatabaseFixture.h"
#include "TQCmdUI.h"
#include "TQGroup.h"
#include "TQGUIMessages.h"
#include "shell/MainFrame.h"
#include "shell/RessourceCache.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbWindow.h"
#include "thumbs/ThumbWindowMessage.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <chrono>
#include <functional>
#include <vector>

// The document as the window sees it: each hand-over and each mode, in order.
class RecordingThumbDocument : public FakeDatabaseDocument, public CThumbDocHost {
public:
    explicit RecordingThumbDocument(CTQWinEngine* engine) : m_engine(engine) {}
    CTQWinEngine* GetWinEngine() override { return m_engine; }

    void UpdateCategoryAssignment(const std::vector<uint32_t>& files, bool show) override {
        handovers.push_back(files);
        events.push_back(show ? u"update"_qs : u"update hidden"_qs);
    }
    void SetCategoryAssignmentImmediate(bool immediate) override {
        events.push_back(immediate ? u"immediate"_qs : u"deferred"_qs);
    }
    bool HasOfflineImage(uint32_t file) const override { return file != 0 && file == offlineCopy; }
    // Among the application's calls, with the number of files and the force flag.
    void UpdateOfflineCacheIPTC(const std::vector<uint32_t>& files) override {
        calls << u"UpdateOfflineCacheIPTC %1"_qs.arg(files.size());
    }
    void UpdateOfflineCacheImages(const std::vector<uint32_t>& files, bool force) override {
        calls << u"UpdateOfflineCacheImages %1 %2"_qs.arg(files.size()).arg(int(force));
    }
    void UpdateFilesXMP(const std::vector<uint32_t>& oids, bool force) override {
        calls << u"UpdateFilesXMP %1 %2"_qs.arg(oids.size()).arg(int(force));
    }

    std::vector<std::vector<uint32_t>> handovers;
    QStringList events;
    uint32_t offlineCopy = 0;

private:
    CTQWinEngine* m_engine;
};

// The window's parent: records every "TQThumbWindowMessage_001" as (code, window, file).
class RecordingThumbParent : public QWidget {
public:
    struct SReceived {
        uintptr_t Code;
        const CThumbWindow* Window;
        uint32_t File;
        intptr_t LParam;
    };

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() != CThumbWindow::Message())
            return true;
        SReceived received{message->WParam(), nullptr, 0, message->LParam()};
        if (message->WParam() == CThumbWindow::NotifyFocus) {
            const auto* record = reinterpret_cast<const SThumbWindowMessage*>(message->LParam());
            received.Window = record->Window;
            received.File = record->FocusedOid;
        }
        messages.push_back(received);
        return true;
    }
    // The files of the focus reports, in order.
    std::vector<uint32_t> FocusReports() const {
        std::vector<uint32_t> files;
        for (const SReceived& m : messages)
            if (m.Code == CThumbWindow::NotifyFocus)
                files.push_back(m.File);
        return files;
    }

    std::vector<SReceived> messages;
};

// The window with its seams open: the view filters' answer can be forced, the filter runs
// and the disk questions are counted, and the filter editor is played by the test.
class TestThumbWindow : public CThumbWindow {
public:
    using CThumbWindow::SetDisplayModeValue;
    intptr_t Proc(uint32_t message, uintptr_t wParam, intptr_t lParam) { return WindowProc(message, wParam, lParam); }

    int fileQuestions = 0;
    int folderQuestions = 0;
    int filterRuns = 0;
    // When set, runs in place of the view filters.
    std::function<uint32_t(std::vector<unsigned long>&)> filter;
    // Plays the filter editor: edits the filter and gives the dialog's result.
    std::function<int(CTQFilter&)> editor;
    // When set, make the metadata editors and the import modules, and run the context menu.
    std::function<std::unique_ptr<CThumbMetadataEditor>(const CThumbMetadataEditor::SSetup&)> makeEditor;
    std::function<std::unique_ptr<CThumbImportModule>(CThumbImportModule::EKind, const std::vector<uint32_t>&)>
        makeImport;
    std::function<uint32_t(QMenu&, const QPoint&)> trackMenu;
    // When set, answers in place of the engine's format flags of a file.
    std::function<uint32_t(uint32_t file, uint32_t& flags)> format;
    // When set, makes the paste of copied attributes.
    std::function<std::unique_ptr<CThumbAttributePaster>()> makePaster;

protected:
    SFileStateEntry AskFileState(uint32_t file) override {
        ++fileQuestions;
        return CThumbWindow::AskFileState(file);
    }
    SFileStateEntry AskFolderState(uint32_t folder) override {
        ++folderQuestions;
        return CThumbWindow::AskFolderState(folder);
    }
    uint32_t RunFilters(std::vector<unsigned long>& files) override {
        ++filterRuns;
        return filter ? filter(files) : CThumbWindow::RunFilters(files);
    }
    int RunFilterEditor(CTQFilter& edited) override {
        return editor ? editor(edited) : QDialog::Rejected;
    }
    std::unique_ptr<CThumbMetadataEditor> MakeEditor(const CThumbMetadataEditor::SSetup& setup) override {
        return makeEditor ? makeEditor(setup) : CThumbWindow::MakeEditor(setup);
    }
    std::unique_ptr<CThumbImportModule> MakeImportModule(CThumbImportModule::EKind kind,
                                                         const std::vector<uint32_t>& files) override {
        return makeImport ? makeImport(kind, files) : CThumbWindow::MakeImportModule(kind, files);
    }
    // A menu the test does not play is never run.
    uint32_t TrackContextMenu(QMenu& popup, const QPoint& screen) override {
        return trackMenu ? trackMenu(popup, screen) : 0;
    }
    uint32_t AskFileFormat(uint32_t file, uint32_t& flags) override {
        return format ? format(file, flags) : CThumbWindow::AskFileFormat(file, flags);
    }
    std::unique_ptr<CThumbAttributePaster> MakeAttributePaster() override {
        return makePaster ? makePaster() : CThumbWindow::MakeAttributePaster();
    }
};

class ThumbWindowTest : public PictureDatabaseFixture {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kHere = 12;
    static constexpr int kAway = 3;

    void SetUp() override {
        InstallCard(u"vfat"_qs);
        CreateDatabase();
        m_app->GetResourceCache().Load();
        Settings().GradientPanels = false;
        Settings().GradientUI = false;
        ASSERT_TRUE(m_mainFrame.LoadFrame());
        m_mainFrame.CreateProgressBar();
        CTQGUIMessages::SetTQMainWindow(&m_mainFrame);
        for (int i = 0; i < kHere; ++i)
            m_here.push_back(Catalogue(m_pictures.Folder(), m_folder, i));
        ASSERT_TRUE(QDir(m_awayRoot.Folder()).mkdir(u"away"_qs));
        CTQFolder away;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(AwayPath(), true), away), TQErr::Ok);
        m_awayFolder = away.Oid();
        for (int i = 0; i < kAway; ++i)
            m_away.push_back(Catalogue(AwayPath(), m_awayFolder, kHere + i));
        CTQGroup group(m_engine.Catalog().GenerateGroupOID());
        group.Name() = u"Both"_qs;
        for (const uint32_t file : {m_here[0], m_here[1], m_away[0]})
            group.Images().Set(file);
        ASSERT_EQ(m_engine.AddGroup(group), TQErr::Ok);
        m_category = group.Oid();
        m_engine.FileSys().SetClock([this] { return m_now; });
        m_window.SetClock([this] { return m_now; });
        m_parent.resize(kWidth, kHeight);
        ASSERT_TRUE(m_window.CreateFor(ContentFolder, &m_parent, {0, 0, kWidth, kHeight}));
        m_window.SetDocument(&m_document);
        ASSERT_TRUE(m_window.AttachEngine(&m_engine));
        m_parent.show();
        m_parent.messages.clear();
    }
    void TearDown() override {
        m_window.Clear();
        CTQGUIMessages::SetTQMainWindow(&m_main);
        // The unplugged folder comes back, so that its temporary folder can go.
        QDir().rename(AwayPath() + u".gone"_qs, AwayPath());
        QFile::setPermissions(m_pictures.Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PictureDatabaseFixture::TearDown();
        CTQVolumeProvider::Install(nullptr);
    }

    // The temporary folders lie on a memory card, where a folder's read-only bit counts,
    // formatted with the file system.
    void InstallCard(const QString& fileSystem) {
        const uint64_t big = uint64_t(1) << 40;
        CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(std::vector<FakeVolumeProvider::Volume>{
            {{u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
             {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
             {true, false, false},
             {big, big, 255, false}},
            {{QFileInfo(m_pictures.Folder()).path(), u"/"_qs, fileSystem, u"/dev/sdb1"_qs, 8, 17},
             {u"CARD"_qs, u"1A2B-3C4D"_qs, fileSystem},
             {true, true, false},
             {big, big, 255, false}},
        }));
    }
    QString AwayPath() const { return m_awayRoot.Folder() + u"/away"_qs; }
    void Unplug() { ASSERT_TRUE(QDir().rename(AwayPath(), AwayPath() + u".gone"_qs)); }
    void ShowHere() { m_window.ShowFiles(m_here, m_folder, 1.0); }
    void ShowCategory() {
        m_window.SetContentKind(ContentCategory);
        m_window.ShowFiles({m_here[0], m_here[1], m_away[0]}, m_category, 1.0);
    }
    void Advance(std::chrono::milliseconds by) { m_now += by; }

    uint32_t Catalogue(const QString& folder, uint32_t folderOid, int i) {
        return Catalogue(folder, folderOid, QStringLiteral("pic%1.jpg").arg(i, 2, 10, QChar(u'0')),
                         QSize(60 + i * 3, 45 + i * 2), qRgb(30 + i * 9, 200 - i * 7, 120),
                         0x2000 + uint32_t(i));
    }
    // Written among the pictures, then moved to its folder.
    uint32_t Catalogue(const QString& folder, uint32_t folderOid, const QString& name, QSize size,
                       QRgb colour, uint32_t crc) {
        const CTQThumb thumb = WriteJpeg(name, size, colour);
        const QString path = folder + u'/' + name;
        if (folder != m_pictures.Folder()) {
            EXPECT_TRUE(QFile::rename(m_pictures.Folder() + u'/' + name, path));
        }
        CTQCatFile file(0, name, folderOid);
        file.Properties().Width = size.width();
        file.Properties().Height = size.height();
        file.Properties().BitsPerPixel = 24;
        file.Properties().FileSize = uint32_t(QFileInfo(path).size());
        file.Properties().CRC = crc;
        return AddPicture(file, thumb);
    }

    CCmdUI Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(&m_window, true);
        return ui;
    }
    bool FireSelectionTimer() {
        auto* timer = m_window.findChild<QTimer*>(u"ThumbSelectionTimer"_qs);
        if (!timer || !timer->isActive())
            return false;
        timer->stop();
        return QMetaObject::invokeMethod(timer, "timeout");
    }
    bool SelectionTimerActive() {
        auto* timer = m_window.findChild<QTimer*>(u"ThumbSelectionTimer"_qs);
        return timer && timer->isActive();
    }
    CThumbControlEx& Control() { return *m_window.findChild<CThumbControlEx*>(u"TQTCTRL"_qs); }

    TempFolder m_awayRoot;
    CMainFrame m_mainFrame;
    RecordingThumbDocument m_document{&m_engine};
    RecordingThumbParent m_parent;
    TestThumbWindow m_window;
    std::vector<uint32_t> m_here;
    std::vector<uint32_t> m_away;
    uint32_t m_awayFolder = 0;
    uint32_t m_category = 0;
    std::chrono::steady_clock::time_point m_now = std::chrono::steady_clock::now();
};
