/*
 * Lets scan tests run the folder window's real code while its outward steps are recorded and can
 * be made to fail. The constructor replaces the base fixture's folder window and right view and
 * scripts the message boxes and the wizard. A test typically writes pictures, describes the
 * wizard's outcome, calls OpenNew and sends commands through Command, then reads the records of
 * the window, the view and the program or asks the engine. The accessors work on m_document, so
 * OpenNew has to come before them.
 */
#pragma once

#include "DBWindowFixture.h"
#include "GeneratedJpegs.h"
#include "SpyDBView.h"
#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "dbwindow/DBRepoTree.h"
#include "dbwindow/DBWizardInfo.h"
#include "WizardProfileBytes.h"
#include "document/DlgScanFiles.h"

#include <QDir>
#include <deque>
#include <functional>

// The folder window with the steps that reach past it recorded: what the scan was given,
// the flushes, the image engine's restarts, and the hints with the frame's state at each.
class ScanningFolderWindow : public CDBWindow {
public:
    struct SScan {
        QString folder;
        std::vector<QString> masks;
        std::vector<uint32_t> categories;
        uint32_t flags = 0;
    };
    struct SHint {
        intptr_t hint;
        bool frameVisible;
        bool frameEnabled;
        // Of an activation hint: 1 activated, 0 deactivated.
        int active;
    };

    CDlgScanFiles* CreateScanDialog(CTQWinEngine& engine, CTavoraDoc& document, bool offlineCache) override {
        return failDialog ? nullptr : CDBWindow::CreateScanDialog(engine, document, offlineCache);
    }
    // The arguments are stored first, then duringScan runs, so a test can look at or change the
    // program in the middle of a scan. A nonzero scanResult is returned in place of a scan, and
    // nothing is catalogued by this call; with 0 the real scan runs and its own code is returned.
    uint32_t ScanEngineFolder(CTQWinEngine& engine, const QString& folder, const std::vector<QString>& masks,
                              const std::vector<uint32_t>& categories, uint32_t flags, QObject* progress) override {
        scans.push_back({folder, masks, categories, flags});
        if (duringScan)
            duringScan();
        if (scanResult)
            return scanResult;
        return CDBWindow::ScanEngineFolder(engine, folder, masks, categories, flags, progress);
    }
    uint32_t FlushEngine(CTQWinEngine& engine) override {
        ++flushes;
        return CDBWindow::FlushEngine(engine);
    }
    // Counted before the throw, so a failed restart shows in restarts too, though the real engine
    // isn't restarted then.
    void RestartImageEngine() override {
        ++restarts;
        if (restartThrows)
            throw std::runtime_error("image engine");
        CDBWindow::RestartImageEngine();
    }
    // Notes the frame's state before the base class handles the hint, so the entry shows what the
    // window found on arrival. Other hints are passed on unrecorded. Without a frame both flags
    // are false, and active is -1 for the scan hints and for an activation hint without an object.
    void OnDocumentUpdate(TQView* sender, intptr_t hint, const CDocHint* object) override {
        if (hint == ScanStartsHint || hint == ScanEndedHint || hint == CDBChildFrame::ActivationHint) {
            const CDBChildFrame* frame = GetFrame();
            hints.push_back({hint, frame && frame->isVisible(), frame && frame->isEnabled(),
                             hint == CDBChildFrame::ActivationHint && object ? int(object->Id) : -1});
        }
        CDBWindow::OnDocumentUpdate(sender, hint, object);
    }
    int Count(intptr_t hint) const {
        return int(std::count_if(hints.begin(), hints.end(), [hint](const SHint& h) { return h.hint == hint; }));
    }

    std::vector<SScan> scans;
    std::vector<SHint> hints;
    std::function<void()> duringScan;
    uint32_t scanResult = 0;
    int flushes = 0;
    int restarts = 0;
    bool restartThrows = false;
    bool failDialog = false;
};

// The program with each call of its idle handler recorded, and whether idle processing
// was locked at the time.
class IdleRecordingApp : public CTavoraApp {
public:
    // The lock is read on entry, before the real handler has a chance to change it.
    bool OnIdle(int32_t count) override {
        idleCalls.emplace_back(count, IsIdleLocked());
        return CTavoraApp::OnIdle(count);
    }
    std::vector<std::pair<int32_t, bool>> idleCalls;
};

// A database window with the real folder window over a new database, the database view
// on the right recording its fillings, message boxes answered from a queue, and the
// wizard scripted: it ends with the code and fills the record as the test says.
class DBWindowScanFixture : public DBWindowFixture {
protected:
    // The base constructor creates the program object, so the maker has to be handed to it. The
    // unchecked cast in App relies on this.
    DBWindowScanFixture() : DBWindowFixture([] { return std::make_unique<IdleRecordingApp>(); }) {
        m_previousRightView = CDBChildFrame::SetRightViewMaker([] {
            auto view = std::make_unique<SpyDBView>();
            view->engineStamp = true;
            return view;
        });
        // Replaces the recording folder window that the base constructor has just installed, so it
        // can't be done earlier.
        CDBRepoTab::WindowMakers().Folder = [] { return std::make_unique<ScanningFolderWindow>(); };
        // Answers are used up from the front, and an empty queue means IDOK. With IDNO queued
        // alone, the first box gets IDNO and the second IDOK.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            m_boxes.push_back(text);
            if (m_answers.empty())
                return IDOK;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        CDBWindow::Services() = SDBWindowServices();
        CDBWindow::Services().RunWizard = [this](CTQWinEngine&, int32_t mode, const QString& path, SDBWizardInfo& info,
                                                 bool& save) {
            // Stored before m_wizardFill changes the record, so the entry shows the folder and the
            // recursive flag as the caller prepared them.
            m_wizardRuns.push_back({mode, path, info.Folder, info.Recursive});
            if (m_wizardFill)
                m_wizardFill(info);
            save = m_saveAsDefault;
            return m_wizardEnd;
        };
    }
    // Runs before the base destructor, which would close the documents too late: by then the
    // members that the box handler and the wizard use are gone. The base's own call finds them
    // closed already.
    ~DBWindowScanFixture() override {
        CloseDocuments();
        CDBWindow::Services() = SDBWindowServices();
        TQMessageBox::SetHandler(m_previousBox);
        CDBChildFrame::SetRightViewMaker(m_previousRightView);
    }

    NotifiedDoc* OpenNew() {
        m_document = New();
        EXPECT_NE(m_document, nullptr);
        return m_document;
    }
    ScanningFolderWindow& Window() { return Pane<ScanningFolderWindow>(m_document, CDBRepoTab::FolderTab); }
    SpyDBView& RightView() { return dynamic_cast<SpyDBView&>(*RightOf(m_document)); }
    IdleRecordingApp& App() { return static_cast<IdleRecordingApp&>(*m_app); }
    CDBChildFrame& Frame() { return *FrameOf(m_document); }
    CTQWinEngine& Engine() { return m_document->m_WinEngine; }

    // count generated JPEGs in a folder below the test's home.
    QString WriteJpegs(const QString& name, int count) {
        const QString folder = m_env.Home() + u"/"_qs + name;
        EXPECT_TRUE(WriteGeneratedJpegs(folder, count));
        return folder;
    }
    // The wizard's record for a scan of the folder.
    void WizardScans(const QString& folder) {
        // The folder is captured by value because the function runs later, when the wizard is
        // asked for. Fields not touched here keep what the caller put in the record.
        m_wizardFill = [folder](SDBWizardInfo& info) {
            info.Folder = folder;
            info.BuildExtensions();
        };
    }
    uint32_t FolderOf(const QString& path) { return FolderOfPath(Engine(), path); }
    uint32_t FileCount(uint32_t folder) {
        std::vector<uint32_t> files;
        Engine().GetFolderFiles(folder, files, false);
        return uint32_t(files.size());
    }
    // The command's state as the idle pass shows it.
    std::pair<bool, int> Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        // The window has to claim the query; if it doesn't, the test fails here and the pair shows
        // just the defaults of CCmdUI.
        EXPECT_TRUE(Window().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
        return {ui.IsEnabled(), ui.Check()};
    }
    void Command(uint32_t id) { Window().OnCmdMsg(id, CN_COMMAND, nullptr); }
    QByteArray StoredProfile() {
        CTQMemFile file(false, SDBWizardInfo::FileSize, SDBWizardInfo::FileGrowth);
        if (!Engine().GetSetting(SDBWizardInfo::ProfileSetting, file))
            return {};
        // Copies the bytes, since the buffer belongs to the local file and goes with it. A
        // database without the setting gives an empty array.
        return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()), int(file.GetFileSize()));
    }
    void StoreProfile(const QByteArray& bytes) {
        ASSERT_TRUE(Engine().SetSetting(SDBWizardInfo::ProfileSetting, bytes.constData(), uint32_t(bytes.size()), false));
    }
    static QByteArray Stored(const SDBWizardInfo& info) { return StoredProfileBytes(info); }

    struct SWizardRun {
        int32_t mode;
        QString path;
        QString recordFolder;
        bool recursive;
    };
    NotifiedDoc* m_document = nullptr;
    std::vector<QString> m_boxes;
    std::deque<int> m_answers;
    std::vector<SWizardRun> m_wizardRuns;
    std::function<void(SDBWizardInfo&)> m_wizardFill;
    // Finishing is the default, so a test that scripts only the record gets a completed wizard.
    int m_wizardEnd = SDBWindowServices::WizardFinish;
    bool m_saveAsDefault = false;
    TQMessageBox::Handler m_previousBox;
    CDBChildFrame::RightViewMaker m_previousRightView;
};
