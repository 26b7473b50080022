#pragma once

#include "QDLLogfile.h"
#include "TQImgEngine.h"
#include "admin/BackupDialog.h"
#include "shell/RessourceCache.h"
#include "shell/TQWorkspace.h"

#include <QObject>
#include <Qt>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCmdUI;
class CGlobalVariables;
class CTQImgMultiDocTemplate;
class CInstanceGuard;
class CMainFrame;
class CSettings;
class CStartupGreeting;
class CTQFileLinks;
class CTQXPSupport;
class CWheelToFocusFilter;
class CTQVarParser;
class CTQVarTable;
class QAction;
class QMenu;
class QPrinter;
class QTimer;
class TQDatabaseDocument;
class TQDocument;
class TQImageDocument;
class TQMultiDocTemplate;
struct SGlobalVarSources;

// The application object: the service point of the program, made once after the
// QApplication and reached as TavoraApp(). Its folders are computed afresh at every call
// and end with "/".
class CTavoraApp : public QObject {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CTavoraApp();
    ~CTavoraApp() override;
    CTavoraApp(const CTavoraApp&) = delete;
    CTavoraApp& operator=(const CTavoraApp&) = delete;

    // The maker and product levels of the application-data folders.
    static constexpr char16_t MakerFolder[] = u"Kestrane";
    static constexpr char16_t ProductFolder[] = u"Tavora4";

    // The folder of the running program file.
    static QString GetAppFolder();
    // The running program's file, whose version record is the program's version.
    static QString GetProgramFile();
    // Another file takes its place (tests give one named like the program).
    static void SetProgramFile(const QString& path);
    // The user's own files: $XDG_DATA_HOME/Kestrane/Tavora4/. The call that makes it takes
    // over the user's files from the title folder of the documents folder; when it cannot
    // be had, a folder named like the application title in the documents or program folder.
    static QString GetAppDataFolder();
    // The folder of "Backgrounds", "Presets", "Scripts" and "UserTools". Users cannot
    // write machine-wide folders, so it is the per-user folder; every call logs it.
    static QString GetCommonAppDataFolder();
    // Copies every value of the version-3 profile into this version's profile (values
    // of the same name are replaced), then marks the profile as version 4 ("RSV").
    static void MigrateVersion3Settings();

    // The application title (string 57344), "Tavora" when it is missing.
    static QString GetAppTitle();

    // The log of the application; null (nothing logged) until the application opens one.
    static void SetLogFile(CQDLLogfile* log);
    static CQDLLogfile* GetLogFile();

    CSettings* GetSettings() const { return m_pSettings.get(); }
    // The settings record; start-up makes it before anything reads it.
    void SetSettings(std::unique_ptr<CSettings> settings);
    CQDLLogfile& GetLog() { return m_Log; }
    CRessourceCache& GetResourceCache() { return m_ResourceCache; }
    CTQImgEngine& GetImgEngine() { return m_ImgEngine; }
    // The fore colour of the image editor's background pattern (a COLORREF); no stored
    // key names it yet, so it is the light grey of a new installation.
    static constexpr uint32_t GetPatternColor() { return 0xC0C0C0; }
    CTQXPSupport* GetXPSupport() const { return m_pXPSupport.get(); }

    // The buddy and sidecar file rules, from the settings' rule texts.
    CTQFileLinks* GetFileLinks() const { return m_pFileLinks.get(); }
    void LoadFileLinks();
    // The names of the five colour labels for the filters, from the settings.
    void LoadLabelNames();

    // Hands the application's log to the components that report through it, and the
    // program's error box to the variable parser; the destructor takes them back.
    void AttachLog();
    // "AutoMouseWheel" (written as 1 when absent): 0 sends wheel events to the focus
    // widget.
    void ReadAutoMouseWheel();
    // Brings the application in line with changed options: the settings' folders into the
    // global variables, which are stored and loaded again, the image engine restarted,
    // labels and file links reloaded, and every document told (code 1). Nothing while the
    // idle lock is held.
    void ApplyGlobalOptions();
    // The start-up, with the file the command line names (empty: none). False ends the
    // program after ExitInstance.
    bool InitInstance(const QString& commandLineFile = QString());
    // The main window that InitInstance made; null before and after.
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    // The printer of Print Setup, which the image editor prints to.
    QPrinter* GetPrinter() const { return m_printer.get(); }
    // The keys held at the start, or when a window closes (tests hold CTRL through it).
    using ModifierQuery = std::function<Qt::KeyboardModifiers()>;
    static void SetModifierQuery(ModifierQuery query);
    static Qt::KeyboardModifiers QueryModifiers();
    // A file another start handed over: an absolute path of an existing regular file
    // opens as a database; the window comes to the front whether or not that worked.
    void OnShellOpen(const QString& path);
    // Opens the log ("LogEnable" 0: none) after moving the last one aside, and writes the
    // dump of the system and the loaded libraries. Returns "LogEnable".
    int OpenLogFile();
    // One line with the version and times of a program file of ours or a loaded library.
    static void LogLibraryVersion(CQDLLogfile& log, const QString& name);
    // Completes and checks the folders the program needs; false when an exception ended
    // the checks.
    bool RunStartupChecks();
    // The MIME type of the databases and the program's desktop entry, rewritten when their
    // content differs from what this program file needs.
    static void RegisterShellFileTypes();
    // Command 33093: asks the maker's update page whether a newer version exists and tells
    // the user. A failure is shown and logged; nothing is thrown.
    void OnCheckForUpdate();
    // Command 57664: the About box; its update button runs the update check.
    void OnAppAbout();
    // Command 33081: the user variables dialog; the variables are written after it (OK or
    // Cancel) and the options applied again.
    void OnUserVariables();
    static constexpr uint32_t UserVariablesErrorHelpId = 19;
    // Command 34261: refused while any document is open; saves the recent-database list
    // and the settings, then shows the backup dialog. Without a backup dialog the command
    // has no handler.
    void OnBackupDatabase();
    void SetBackupDialogFactory(BackupDialogFactory factory);
    bool HasBackupDialog() const;
    // Opens the file in the image editor, or activates the editor that shows it already
    // (paths compared exactly, as the file system does). With a list of files and a
    // database document, the database's address of the file is used while the file is on
    // line, and the editor steps through the list. Open flags (1: read-only) are added to
    // the document's; a read-only or missing file's title says "(Read-Only)". Null
    // without an image-editor template or when the file cannot be opened.
    TQImageDocument* OpenImageInEditor(const QString& path, uint32_t openFlags,
                                       const std::vector<int32_t>* oids = nullptr, int32_t oid = 0,
                                       TQDatabaseDocument* database = nullptr);
    static constexpr uint32_t ReadOnlyFlag = 1;
    // Command 33073: picks an image file (any type the image engine reads) and opens it in
    // the editor, read-only when the dialog's box is ticked.
    void OnOpenImageFromFile();
    // The open image-editor document of the file, or null.
    TQImageDocument* FindImageDocument(const QString& path) const;
    // The start's offer of the update check, at most every "UpdateCheckDays" days; the
    // first start only notes its time.
    void OfferUpdateCheck();
    // The shut-down: first-run marks, the error warning, engines, then the user's state
    // (workspaces, global variables, settings) unless another instance runs.
    int ExitInstance();
    // Set by the single-instance guard when another copy runs: its exit then saves nothing.
    void SetOtherInstanceRunning(bool running) { m_bOtherInstanceRunning = running; }

    // Sets up the automation module; always true (nothing is registered outside the
    // process, so there is nothing that can fail).
    bool ATLInit();
    // The exit's end of the module: the classes are revoked.
    void ShutDownModule();
    bool IsModuleInitialised() const { return m_bModuleInitialised; }

    // Where the application variables take their values: the settings' folders and the
    // program file.
    SGlobalVarSources GetGlobalVarSources() const;
    // The global variables file with its tables and parser; null until loaded.
    bool LoadGlobalVariables();
    bool LoadGlobalVariables(const SGlobalVarSources& sources);
    void StoreGlobalVariables();
    CTQVarParser* GetVarParser() const;
    CTQVarTable* GetGlobalVarTable() const;
    CTQVarTable* GetUserVarTable() const;

    // The templates in the order they were added; the first is the database template.
    void AddDocTemplate(std::unique_ptr<TQMultiDocTemplate> docTemplate);
    TQMultiDocTemplate* GetDatabaseTemplate() const;
    void SetImgDocTemplate(TQMultiDocTemplate* docTemplate) { m_pImgDocTemplate = docTemplate; }
    TQMultiDocTemplate* GetImgDocTemplate() const { return m_pImgDocTemplate; }
    // The image editor's template when it is one that opens bitmaps, else null.
    CTQImgMultiDocTemplate* GetImgMultiDocTemplate() const;
    // Opens bitmap as a new untitled, visible image-editor document; null without the
    // image editor or when it could not be opened.
    TQImageDocument* OpenImageEditor(const LBitmap& bitmap);
    // Opens the colour planes of bitmap for a model (LBitmap::EColorSeparation) as
    // documents numbered alike ("Red5", "Green5", ...); a failure shows its message.
    bool SeparateColors(const LBitmap& bitmap, int model);
    // Opens the merge of planes for a model as a new document; a failure to merge shows
    // its message.
    bool MergeColors(const LBitmap::Planes* planes, int model);

    // Every open document of every template, taken at the call.
    std::vector<QPointer<TQDocument>> GetAllDocuments() const;

    // Raises (true) or lowers (false, never below 0) the idle lock.
    void LockIdle(bool lock);
    bool IsIdleLocked() const { return m_nIdleLock > 0; }
    int32_t IdleLockCount() const { return m_nIdleLock; }
    void EnableIdleProcessing(bool enable) { m_bIdleEnabled = enable; }
    bool IsIdleEnabled() const { return m_bIdleEnabled; }
    // The idle work given the count of idle calls since the last event; true asks for
    // another call.
    virtual bool OnIdle(int32_t count);
    // The clock of the documents' once-a-second idle work (tests set their own).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // "Remaining: 5 seconds" or, with remaining false, the estimate; above a minute in
    // minutes rounded up.
    QString FormatRemainingTime(int32_t seconds, bool remaining) const;
    // The template (empty: "#w x #h #u") with "#w", "#h" and "#u" replaced by width,
    // height and unit in the settings' dimension units and display resolution.
    QString FormatDimensions(int32_t width, int32_t height, const QString& pattern) const;
    // The size in KB, MB or GB in the user's number format.
    QString FormatFileSize(int64_t bytes) const;

    // The application's own command handlers, the last step of every command's route.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    void HandleGlobalOptionsChanged(int32_t code, int32_t value, int32_t extra,
                                    const QString& text);
    void BroadcastDocumentAction(int32_t action);
    // The image editor wrote (code 2) or deleted (code 3) the file at path.
    void HandleImageFileChanged(TQDocument* document, int32_t code, const QString& path);
    // Records whether a database is open for the next start, then asks every document.
    bool SaveAllModified();
    bool SaveSettings();
    // Raises the main window; command 1 opens the help at context data, 11 its start.
    void WinHelp(uint32_t data, uint32_t command);

    // Opens a web page, mail address ("a@b.c" becomes "mailto:a@b.c"), document or folder
    // with the desktop's default application, else with the default web browser's entry.
    // Links of other schemes and programs (executable files, desktop entries) are refused.
    // False when nothing could be started.
    static bool OpenWithBrowser(const QString& text);
    // The argument vector that starts the application of a desktop entry on the link, the
    // link one argument whatever it holds; empty when the entry cannot be read.
    static QStringList BrowserCommand(const QString& desktopEntry, const QString& link);

    // The dialogs of the start-up greeting; without them the greeting only repaints the
    // main window and the tip command has no handler.
    void SetStartupGreeting(std::unique_ptr<CStartupGreeting> greeting);
    // False when the program was started to open a file or for another shell command: the
    // greeting then shows nothing.
    void SetGreetingWanted(bool wanted) { m_bGreetingWanted = wanted; }

    // Where status texts go: the main frame shows them (tests record them).
    void SetStatusTextHandler(std::function<void(uint32_t)> handler) {
        m_statusText = std::move(handler);
    }
    // Where the help files open (tests record them); the default starts xdg-open.
    void SetHelpOpener(std::function<bool(const QString&)> opener) { m_helpOpener = std::move(opener); }

    // With false the focus widget receives the wheel events ("AutoMouseWheel" 0); Qt's
    // own way sends them to the widget under the cursor.
    void SetAutoMouseWheel(bool underCursor);

    // The recent-database list, most recent first, kept in "TavoraWorkspaces4.tqw" of the
    // application-data folder.
    static constexpr char16_t WorkspacesFileName[] = u"TavoraWorkspaces4.tqw";
    static constexpr size_t MaxWorkspaces = 32;
    // Reads the file: entries that are reopenable and name an existing database file are
    // kept. Reading stops at the first damaged record; the ones before it stay.
    void LoadWorkspaces();
    // Replaces the file with the list; a failure keeps the previous file and shows the
    // error. Nothing is written before the list was loaded in this run, so a start that
    // ended early never empties the user's list.
    void SaveWorkspaces();
    // Puts a copy in front, dropping the entry of the same database and the 33rd.
    void AddWorkspace(const CTQWorkspace& workspace);
    void RemoveWorkspace(const QString& databasePath);
    const std::vector<CTQWorkspace>& GetWorkspaces() const { return m_Workspaces; }
    // Set when this run took the version-3 profile over: the next load resets the
    // thumbnail sizes of every workspace, then clears it.
    void SetProfileImported(bool imported) { m_bProfileImported = imported; }
    // The recent-database entries 57616 to 57631: opens the entry the item shows; false
    // (not handled) while the idle lock is held, without a database template or entry.
    bool OnOpenRecentDatabase(uint32_t id);
    // The start's reopening of the last database, as the first recent entry opens it: not
    // for a start with a file or one the user asked to start without a database, nor when
    // the option is off, no database was open at the last exit or the file is gone.
    bool ReopenLastDatabase(bool startedWithFile, bool skipDatabase);
    // Fills the menu of the placeholder entry with at most eight entries.
    void OnUpdateRecentDatabaseMenu(CCmdUI* ui);

    // A request to open the next database read-only.
    bool m_bOpenReadOnly = false;

private:
    void OnAboutToBlock();
    void OnIdleTimer();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void RunDocumentIdle();
    bool HasCommandHandler(uint32_t id) const;
    bool OnCommand(uint32_t id);
    bool OnUpdate(uint32_t id, CCmdUI* ui);
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnToggleDebugMode();
    void OnToggleOfflineThumbnail();
    static bool IsLauncherCommand(uint32_t id);
    void OnLauncherCommand(uint32_t id);
    void OnTutorial();
    void OnDatabaseConverter();
    void OnToolsProgram();
    void OnViewLogFile();
    void OnStartupGreeting();
    void ShowWelcome();
    void OpenTutorialFromWelcome();
    void OnPaste();
    void OnCloseImageWindows();
    void ShowImageError(uint32_t code);
    // Runs an image service: an exception is logged and shown, and gives false.
    bool RunImageService(const std::function<bool()>& service);
    void SetStatusTextId(uint32_t id);
    void LogException(const QString& fallback, uint32_t code = 0);

    std::vector<const CTQWorkspace*> ReopenableWorkspaces() const;
    CTQWorkspace* FindWorkspace(const QString& databasePath);
    void FillRecentMenu(CCmdUI* ui, QMenu* menu, QAction* placeholder);

    bool RunStartupSteps(const QString& commandLineFile);
    bool BeginStart();
    void RegisterAutomationClasses();
    bool LoadSettingsAndFrame(bool firstRun, bool& skipDatabase);
    bool LoadUserState();
    bool StartEnginesAndCommand(const QString& commandLineFile);
    void FinishStart(const QString& commandLineFile, bool skipDatabase);
    void AddDatabaseTemplate();
    void AddImageTemplate();
    bool LoadMainFrame();
    bool AskSafeStart();
    void ImportVersion3Files();
    void CreateUserToolShortcuts();
    void LogDump();

    // Start-up clears it until the settings were read, so that an early end keeps the
    // stored record.
    bool m_bSettingsLoaded = true;
    std::unique_ptr<CInstanceGuard> m_pInstanceGuard;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    int32_t m_nIdleLock = 0;
    std::vector<CTQWorkspace> m_Workspaces;
    bool m_bWorkspacesLoaded = false;
    bool m_bProfileImported = false;
    QString m_strRecentMenuText;
    CRessourceCache m_ResourceCache;
    std::unique_ptr<CSettings> m_pSettings;
    CQDLLogfile m_Log;
    CTQImgEngine m_ImgEngine;
    bool m_bIdleEnabled = true;
    TQMultiDocTemplate* m_pImgDocTemplate = nullptr;
    std::unique_ptr<CGlobalVariables> m_pGlobalVariables;
    std::unique_ptr<CTQXPSupport> m_pXPSupport;
    std::unique_ptr<CTQFileLinks> m_pFileLinks;
    // Set when the automation module was set up, so that the exit shuts it down.
    bool m_bModuleInitialised = false;
    bool m_bOtherInstanceRunning = false;
    bool m_bGreetingWanted = true;
    std::unique_ptr<CStartupGreeting> m_pGreeting;
    BackupDialogFactory m_backupDialogFactory;
    std::vector<std::unique_ptr<TQMultiDocTemplate>> m_templates;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QTimer> m_idleTimer;
    std::unique_ptr<CWheelToFocusFilter> m_wheelFilter;
    int32_t m_idleCount = 0;
    bool m_idleDone = false;
    Clock m_clock;
    std::function<void(uint32_t)> m_statusText;
    std::function<bool(const QString&)> m_helpOpener;
    std::chrono::steady_clock::time_point m_lastDocIdle{};
};

// The one application object, null before it is made and after it is gone.
CTavoraApp* TavoraApp();
