#pragma once

#include "FakeVolumeProvider.h"
#include "match/RSOrgCommandServices.h"
#include "match/RSOrgControlCommands.h"
#include "match/RSOrgControlFixture.h"

#include "TQCmdUI.h"
#include "dialogs/DialogBeep.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Strings.h"
#include "scripting/TQScriptManager.h"
#include "shell/IdleLock.h"
#include "shell/Settings.h"
#include "shell/TransferItems.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <deque>
#include <memory>
#include <optional>

// A script manager whose loading and menu the test decides; the menu's entries carry
// the script commands from the first id on.
class OrgScriptManager : public CTQScriptManager {
public:
    int32_t loadResult = Loaded;
    int scripts = 2;
    bool noMenu = false;
    int loads = 0;
    std::vector<bool> forced;

    int32_t LoadScripts(bool force) override {
        ++loads;
        forced.push_back(force);
        return loadResult;
    }
    QMenu* GetScriptMenu(uint32_t firstId, bool fresh) override {
        if (noMenu || !fresh)
            return nullptr;
        auto menu = std::make_unique<QMenu>();
        for (int i = 0; i < scripts; ++i)
            menu->addAction(u"Script %1"_qs.arg(i))->setProperty("TQCtrlId", firstId + uint32_t(i));
        // A fresh menu is the caller's.
        return menu.release();
    }
    QString GetScriptPath(uint32_t) const override { return QString(); }
    bool IsFolderChanged() const override { return false; }
    void ShowManagerDialog() override {}
};

// The main frame makes its script manager when it is made, before the fixture's own
// members exist: this base comes first and hands it over.
struct OrgScriptManagerSlot {
    OrgScriptManagerSlot() {
        CTQScriptManager::Creator::Set([this] {
            auto manager = std::make_unique<OrgScriptManager>();
            scripts = manager.get();
            return manager;
        });
    }
    ~OrgScriptManagerSlot() { CTQScriptManager::Creator::Set(nullptr); }
    OrgScriptManager* scripts = nullptr;
};

// What one file processor was made with and told.
struct SProcessorRun {
    uint32_t madeFlags = 0;
    uint32_t runFlags = 0;
    std::vector<SFPFile> files;
    QString target;
    bool deletes = false;
    std::vector<SFPFilePair> pairs;
    std::vector<QString> askedFolders;
    bool ran = false;
    int locksAtRun = 0;
};

// The processors of a test: each run is noted; the switches make runs fail, refuse the
// files or decline adding a folder.
struct SProcessorFake {
    std::vector<SProcessorRun> runs;
    bool fail = false;
    bool refuseFiles = false;
    bool declineFolder = false;
    QString error;
    std::function<void()> onRun;
};

class FakeFileProcessor : public IRSFileProcessor {
public:
    FakeFileProcessor(SProcessorFake& fake, uint32_t flags) : m_fake(fake), m_index(fake.runs.size()) {
        m_fake.runs.emplace_back().madeFlags = flags;
        m_flags = flags;
    }
    bool SetFilesAndTarget(const std::vector<SFPFile>& files, const QString& target) override {
        Record().files = files;
        Record().target = target;
        return !m_fake.refuseFiles;
    }
    bool SetFiles(const std::vector<SFPFile>& files) override {
        Record().files = files;
        Record().deletes = true;
        return !m_fake.refuseFiles;
    }
    bool ConfirmTargetFolder(const CTQURI& folder) override {
        Record().askedFolders.push_back(folder.AsString());
        return !m_fake.declineFolder;
    }
    std::vector<SFPFilePair>& GetPairs() override { return Record().pairs; }
    uint32_t GetFlags() const override { return m_flags; }
    void SetFlags(uint32_t flags) override { m_flags = flags; }
    bool Run() override {
        SProcessorRun& run = Record();
        run.ran = true;
        run.runFlags = m_flags;
        run.locksAtRun = TavoraApp()->IdleLockCount();
        if (m_fake.onRun)
            m_fake.onRun();
        return !m_fake.fail;
    }
    QString GetErrorText() const override { return m_fake.error; }

private:
    SProcessorRun& Record() { return m_fake.runs[m_index]; }

    SProcessorFake& m_fake;
    size_t m_index;
    uint32_t m_flags = 0;
};

// One entry of a shown menu: its text, command, state and depth of pop-ups.
struct SMenuEntry {
    QString text;
    uint32_t command = 0;
    bool enabled = false;
    bool checked = false;
    int depth = 0;
    bool popup = false;
};

// The originals list with its real commands over the six originals of the list's fixture,
// "more-1.jpg" on a memory card that can be swapped for another, and every helper of
// other parts faked: the file processor, the dialogs, the shell, the editor, the script
// manager, the menu, the boxes and the beep.
class RSOrgCommandsFixture : protected OrgScriptManagerSlot, public RSOrgControlFixture {
protected:
    static constexpr const char16_t* CardSerial = u"439041101";
    enum Row : int { Same = 0, Wide = 1, Own3 = 2, Own4 = 3, OnCard = 4, Outside = 5 };

    RSOrgCommandsFixture() {
        InstallVolumes(u"1A2B-3C4D"_qs);
        CRSOrgControl::SetCommandHandler(&CRSOrgControlCommands::Handle);
        m_previousServices = SRSOrgCommandServices::Get();
        SRSOrgCommandServices& services = SRSOrgCommandServices::Get();
        services.MakeFileProcessor = [this](uint32_t flags, CTQWinEngine*, QWidget*, CTavoraDoc*) {
            return std::make_unique<FakeFileProcessor>(m_processors, flags);
        };
        services.ChooseFolder = [this](CTQWinEngine&, QWidget*, int mode, SRSOrgCommandServices::SFolderChoice& choice) {
            m_folderModes.push_back(mode);
            if (!m_folderChoice)
                return false;
            choice = *m_folderChoice;
            return true;
        };
        services.ChooseAttributes = [this](CTQWinEngine&, QWidget*, uint32_t& flags) {
            if (!m_pasteFlags)
                return false;
            flags = *m_pasteFlags;
            return true;
        };
        services.PasteAttributes = [this](CTavoraDoc&, const std::vector<uint32_t>& files, uint32_t flags) {
            m_pastes.emplace_back(files, flags);
            return m_pasteWorks;
        };
        services.OpenWith = [this](const QString& path, QWidget*) { m_shell.push_back(u"with "_qs + path); };
        services.ShowFileProperties = [this](const QString& path) {
            m_shell.push_back(u"properties "_qs + path);
            return true;
        };
        services.OpenInEditor = [this](const QString& path) {
            m_shell.push_back(u"edit "_qs + path);
            return true;
        };
        services.Start = [this](const QStringList& command) {
            m_started.push_back(command);
            return m_startWorks;
        };
        services.AssignCategories = [this](CTQWinEngine&, QWidget* owner, uint32_t file) {
            m_dialogs.push_back(u"categories %1 %2"_qs.arg(file).arg(IdleLocks()));
            EXPECT_EQ(owner, m_org);
        };
        services.ApplySplasher = [this](CTQWinEngine&, QWidget* owner, uint32_t file, QPoint) {
            m_dialogs.push_back(u"splasher %1 %2"_qs.arg(file).arg(IdleLocks()));
            EXPECT_EQ(owner, m_org);
        };
        services.TrackMenu = [this](QMenu& menu, const QPoint&) { return Track(menu); };
        m_previousBeep = CDialogBeep::SetHook([this] { ++m_beeps; });
        m_previousBoxes = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_shown.push_back({text, style, help});
            if (!m_replies.empty()) {
                const int reply = m_replies.front();
                m_replies.pop_front();
                return reply;
            }
            const uint32_t buttons = style & MB_TYPEMASK;
            return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
        });
    }
    ~RSOrgCommandsFixture() override {
        SRSOrgCommandServices::Get() = m_previousServices;
        CDialogBeep::SetHook(m_previousBeep);
        TQMessageBox::SetHandler(m_previousBoxes);
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
        CTQVolumeProvider::Install(nullptr);
    }

    void SetUp() override {
        RSOrgControlFixture::SetUp();
        ASSERT_NE(m_window = OpenSix(), nullptr);
        Settle();
    }

    // The root disk and a memory card mounted at the second folder of photos.
    void InstallVolumes(const QString& cardUuid) {
        const uint64_t big = uint64_t(1) << 40;
        CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(std::vector<FakeVolumeProvider::Volume>{
            FakeVolumeProvider::Make({u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
                                     {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
                                     {true, false, false}, {big, big, 255, false}),
            FakeVolumeProvider::Make({m_env.Home() + u"/more"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
                                     {u"CARD"_qs, cardUuid, u"vfat"_qs}, {true, true, false},
                                     {big, big, 255, false}),
        }));
    }
    // Another card in the reader: the card's originals are off line.
    void SwapCard() {
        InstallVolumes(u"5E6F-7A8B"_qs);
        Engine().FileSys().ClearCache();
    }

    void Select(int row) {
        m_org->SetCurSel(row);
        m_org->OnSelChange();
    }
    bool Run(uint32_t id) { return m_org->OnCmdMsg(id, CN_COMMAND, nullptr); }
    // The command's state as its update gives it: enabled, checked.
    std::pair<bool, bool> Update(uint32_t id) {
        CCmdUI ui;
        ui.m_nID = id;
        EXPECT_TRUE(m_org->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return {ui.IsEnabled(), ui.Check() != 0};
    }
    QString PathOf(int row) const { return m_org->GetItem(row)->URI.WindowsPath(); }
    // The point of the middle of the line's thumbnail box, in the viewport, the line
    // scrolled into view.
    QPoint BoxOf(int row) {
        m_org->GetListView().scrollTo(m_org->GetListView().model()->index(row, 0));
        QCoreApplication::processEvents();
        const QRect line = m_org->GetListView().visualRect(m_org->GetListView().model()->index(row, 0));
        return QPoint(line.left() + 10, line.center().y());
    }
    // A right click on the line.
    void RightClick(int row) {
        QWidget* viewport = m_org->GetListView().viewport();
        const QPoint at = BoxOf(row);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &event);
    }
    // The box texts in order.
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const SShownBox& box : m_shown)
            texts.push_back(box.text);
        return texts;
    }
    static QString Text(uint32_t id) { return LoadTavora4String(id); }
    const QMimeData* ClipboardData() const { return QGuiApplication::clipboard()->mimeData(); }
    // Puts an item record on the clipboard, as another window's copy does.
    static void PutItemsOnClipboard() {
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromUtf16(STransferItems::FormatName), QByteArray(40, '\0'));
        QGuiApplication::clipboard()->setMimeData(data.release());
    }

    // The program's own helpers, as they were before the fakes.
    const SRSOrgCommandServices& ProgramServices() const { return m_previousServices; }

    CResultWnd* m_window = nullptr;
    SProcessorFake m_processors;
    std::optional<SRSOrgCommandServices::SFolderChoice> m_folderChoice;
    std::vector<int> m_folderModes;
    std::optional<uint32_t> m_pasteFlags;
    bool m_pasteWorks = true;
    std::vector<std::pair<std::vector<uint32_t>, uint32_t>> m_pastes;
    std::vector<QString> m_shell;
    std::vector<QStringList> m_started;
    bool m_startWorks = true;
    std::vector<QString> m_dialogs;
    std::vector<SShownBox> m_shown;
    std::deque<int> m_replies;
    int m_beeps = 0;
    // The menu last shown, flattened, and the command to choose from it (0: none).
    std::vector<SMenuEntry> m_menu;
    QString m_menuTitle;
    int m_menusShown = 0;
    uint32_t m_choose = 0;

private:
    void Flatten(const QMenu& menu, int depth) {
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            m_menu.push_back({action->text(), CTQResources::CommandOf(action), action->isEnabled(),
                              action->isChecked(), depth, action->menu() != nullptr});
            if (action->menu())
                Flatten(*action->menu(), depth + 1);
        }
    }
    static QAction* Find(const QMenu& menu, uint32_t command) {
        for (QAction* action : menu.actions()) {
            if (action->menu()) {
                if (QAction* inner = Find(*action->menu(), command))
                    return inner;
            } else if (CTQResources::CommandOf(action) == command) {
                return action;
            }
        }
        return nullptr;
    }
    QAction* Track(QMenu& menu) {
        ++m_menusShown;
        m_menu.clear();
        m_menuTitle = menu.title();
        Flatten(menu, 0);
        return m_choose ? Find(menu, m_choose) : nullptr;
    }

    SRSOrgCommandServices m_previousServices;
    CDialogBeep::Hook m_previousBeep;
    TQMessageBox::Handler m_previousBoxes;
};
