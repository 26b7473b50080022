/*
 * Carries out the folder tree's requests by passing them to the document, its engine, the frames,
 * the application object or a dialog. The target is looked up at the time of the call, and where
 * it is tested and missing, a request does nothing and a question gets a neutral answer such as
 * null, 0, false or off-line. The dialogs made here run modally over the folder window, and their
 * results reach the caller only after they are accepted. File manager requests go over the D-Bus
 * session bus instead.
 */
#include "dbwindow/DBRepoTreeDocHost.h"

#include "DlgPrompt.h"
#include "TQGUIMessages.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "admin/DlgFindFolder.h"
#include "admin/DlgOfflineCache.h"
#include "admin/DlgRelocate.h"
#include "admin/DlgRelocateDriveNode.h"
#include "dbwindow/DBChildFrame.h"
#include "dbwindow/DBFileSystemWatch.h"
#include "dbwindow/DBWindow.h"
#include "dialogs/DlgFolderMatchAsk.h"
#include "document/DlgSmartRename.h"
#include "document/SelectionRequest.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocRequests.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"
#include "thumbs/TQToolMenu.h"
#include "thumbs/ThumbWindowServices.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int32_t kIdleText = 57345;
const QString kFileManager = u"org.freedesktop.FileManager1"_qs;
// The smart rename's source kind of a folder.
constexpr uint16_t kFolderSource = 1;
// The help's command that opens the topic of a context id.
constexpr uint32_t kHelpContext = 1;

// The main window's menu of the user tools, when it has one.
CTQToolMenu* MainToolMenu() {
    // The hook may be unset, so it is tested before it is called. Callers see null both then and
    // when the hook itself returns null, and need only the one test.
    const auto& menu = SThumbWindowServices::Get().MainFrameToolMenu;
    return menu ? menu(SThumbWindowServices::EToolMenu::Tools) : nullptr;
}
} // namespace

CDBRepoTreeDocHost::CDBRepoTreeDocHost(CDBWindow& window) : m_window(window) {}

CTQWinEngine* CDBRepoTreeDocHost::Engine() {
    CTavoraDoc* document = m_window.GetDocument();
    return document ? &document->m_WinEngine : nullptr;
}

const CSettings* CDBRepoTreeDocHost::Settings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

uint32_t CDBRepoTreeDocHost::IsFolderOnline(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    // Without an engine the folder counts as off-line, so the caller gets a regular status and
    // needs no case of its own for a closed database.
    return engine ? engine->FileSys().IsFolderOnline(folder) : CTQFileSystemAccessor::Offline;
}

uint32_t CDBRepoTreeDocHost::GetDriveType(const CTQURI& address) {
    CTQWinEngine* engine = Engine();
    return engine ? engine->FileSys().GetDriveTypeW(address) : TQDriveType::Unknown;
}

QString CDBRepoTreeDocHost::MountPointOf(const QString& path) {
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    return ::MountPointOf(path);
}

// Opening the root as a directory tells whether it can be entered without changing the
// current directory, which every thread of the process shares.
bool CDBRepoTreeDocHost::IsDriveAccessible(const QString& root) {
    // Keeps the encoded bytes alive in a named variable, as constData() points into them during
    // the open call.
    const QByteArray path = root.toLocal8Bit();
    // O_DIRECTORY makes the open fail on anything that is not a directory, and O_CLOEXEC keeps the
    // descriptor out of a program that another thread may start before it is closed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void CDBRepoTreeDocHost::ClearAccessorCache() {
    if (CTQWinEngine* engine = Engine())
        engine->FileSys().ClearCache();
}

bool CDBRepoTreeDocHost::IsFolderModified(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    bool modified = false;
    // The operands are evaluated from left to right, so the flag is read only after the query has
    // filled it. A failed query counts as not modified, whatever it left in the flag.
    return engine && engine->IsFolderModified(folder, modified) == TQErr::Ok && modified;
}

uint32_t CDBRepoTreeDocHost::IsFolderMutable(uint32_t folder) {
    CTQWinEngine* engine = Engine();
    return engine ? engine->FileSys().IsFolderMutable(folder) : CTQFileSystemAccessor::Offline;
}

CTavoraDoc* CDBRepoTreeDocHost::Document() {
    return m_window.GetDocument();
}

bool CDBRepoTreeDocHost::CanModify() {
    CTavoraDoc* document = m_window.GetDocument();
    return document && document->CanModify();
}

bool CDBRepoTreeDocHost::IsOfflineCached(uint32_t folder) {
    CTavoraDoc* document = m_window.GetDocument();
    return document && document->IsOfflineCached(folder, false);
}

void CDBRepoTreeDocHost::ShowFolder(uint32_t folder, uint32_t previous) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowFolder(folder, previous);
}

void CDBRepoTreeDocHost::ShowFolderInView(uint32_t folder) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->ShowFolderInView(folder);
}

void CDBRepoTreeDocHost::GotoFolder(uint32_t folder, uint32_t file) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->GotoFolder(folder, file);
}

void CDBRepoTreeDocHost::DispatchAction(int32_t action, const CDocHint& hint) {
    // The document gets the address of the caller's hint, which is good only as long as the
    // caller's object lives.
    if (CTavoraDoc* document = m_window.GetDocument())
        document->DispatchAction(action, &hint);
}

void CDBRepoTreeDocHost::RescanFolder(const QString& path, bool recursive, bool keepMissing) {
    // The document's last argument has the opposite sense of keepMissing, hence the negation:
    // keepMissing true arrives there as false.
    if (CTavoraDoc* document = m_window.GetDocument())
        document->RescanFolder(path, recursive, !keepMissing);
}

std::unique_ptr<IDBFolderWatch> CDBRepoTreeDocHost::MakeFolderWatch() {
    // Each call makes a separate watch that the caller owns. The null which the interface allows
    // does not occur with this host.
    return std::make_unique<CDBFileSystemWatch>();
}

void CDBRepoTreeDocHost::SetAccelTable(uint32_t id) {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->SetAccelTable(id);
}

void CDBRepoTreeDocHost::ClearAccelTable() {
    if (CDBChildFrame* frame = m_window.GetFrame())
        frame->ClearAccelTable();
}

void CDBRepoTreeDocHost::PostMainCommand(uint32_t id) {
    CTQGUIMessages::PostCommand(id);
}

void CDBRepoTreeDocHost::SetStatusText(const QString& text) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // An empty text brings back the idle text by its id instead of leaving the status bar blank.
    if (text.isEmpty())
        frame->SetStatusTextId(kIdleText);
    else
        frame->SetStatusText(text);
}

void CDBRepoTreeDocHost::EnableMainAccelerators(bool enable) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EnableAccelerators(enable);
}

void CDBRepoTreeDocHost::BroadcastOptionsChanged(int32_t kind) {
    if (CTavoraApp* app = TavoraApp())
        app->HandleGlobalOptionsChanged(kind, 0, 0, QString());
}

void CDBRepoTreeDocHost::SaveSettings() {
    if (CTavoraApp* app = TavoraApp())
        app->SaveSettings();
}

bool CDBRepoTreeDocHost::RouteCommand(uint32_t id, int code, CCmdUI* ui) {
    return m_window.OnCmdMsg(id, code, ui);
}

uint32_t CDBRepoTreeDocHost::NavigateFolderHistory(bool back, bool move) {
    CTavoraDoc* document = m_window.GetDocument();
    // No document gives 0, the same answer as the end of the history, so a caller can treat both
    // alike.
    return document ? document->NavigateFolderHistory(back, move) : 0;
}

void CDBRepoTreeDocHost::AddOfflineCachedFolder(uint32_t folder) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->AddOfflineCachedFolder(folder);
}

void CDBRepoTreeDocHost::Beep() {
    QApplication::beep();
}

void CDBRepoTreeDocHost::ShowHelp(uint32_t context) {
    if (CTavoraApp* app = TavoraApp())
        app->WinHelp(context, kHelpContext);
}

void CDBRepoTreeDocHost::RefreshXMPCache(const SXMPCacheRequest& request) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->RefreshXMPCache(request);
}

void CDBRepoTreeDocHost::RunImportExport(const SImportExportRequest& request) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->RunImportExport(request);
}

bool CDBRepoTreeDocHost::HasToolMenu() {
    return MainToolMenu() != nullptr;
}

void CDBRepoTreeDocHost::RunTool(uint32_t command, const std::vector<uint32_t>& files) {
    // Without a tool menu the call is dropped silently; HasToolMenu tells beforehand whether there
    // is one.
    if (CTQToolMenu* menu = MainToolMenu())
        menu->RunTool(command, Engine(), files);
}

int CDBRepoTreeDocHost::AskCoachOkCancel(uint32_t message) {
    return ShowCoachMessageOkCancel(message, CDlgPrompt::IconInformation, 0, QString(), &m_window);
}

void CDBRepoTreeDocHost::ShowCoach(uint32_t message) {
    ShowCoachMessage(message, CDlgPrompt::IconInformation, 0, QString(), &m_window);
}

bool CDBRepoTreeDocHost::AskFolderMatch(bool& recursive) {
    CDlgFolderMatchAsk dialog(&m_window);
    // A cancelled dialog leaves recursive as the caller set it, so its value means something only
    // when true is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    recursive = dialog.m_nRadio == CDlgFolderMatchAsk::Recursive;
    return true;
}

void CDBRepoTreeDocHost::HandleSelectionForFiles(const SSelectionRequest& request) {
    if (CTavoraDoc* document = m_window.GetDocument())
        document->HandleSelectionForFiles(request);
}

bool CDBRepoTreeDocHost::CanShowProperties() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The order of the tests matters, as the bus has no interface object without a connection.
    // Only names that have an owner at this moment count as registered: a file manager that the
    // bus could start on demand, but that is not running yet, gives false.
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kFileManager).value();
}

// The file manager is asked by the path's URL, which holds any character of the path.
void CDBRepoTreeDocHost::ShowProperties(const QString& path) {
    // The constant is passed twice because the service and its interface bear the same name; the
    // object path is that name written with slashes.
    QDBusInterface manager(kFileManager, u"/org/freedesktop/FileManager1"_qs, kFileManager,
                           QDBusConnection::sessionBus());
    // The call waits for the file manager's reply, so the user interface stands still until then.
    // The reply is dropped, an error included, and the caller does not learn whether the window
    // appeared.
    if (manager.isValid())
        manager.call(u"ShowItemProperties"_qs, QStringList{QUrl::fromLocalFile(path).toString()}, QString());
}

void CDBRepoTreeDocHost::RunSmartRename(uint32_t folder, const std::vector<uint32_t>& files) {
    // The selector tells the dialog where the files come from: for folder 42 it is {1, 42}.
    CDlgSmartRename::RenameFiles(m_window.GetDocument(), CQDLBlobDB::SSelector{kFolderSource, folder}, files,
                                 &m_window);
}

// The slide show and the reviewer come with the parts of the program that provide them;
// the relocation, find and off-line cache dialogs are the program's own.
bool CDBRepoTreeDocHost::HasWindow(EWindow window) {
    const SThumbWindowServices& services = SThumbWindowServices::Get();
    // There is no default case, so a compiler can warn about a new enumerator that is not handled;
    // until it is, it falls through to false and its command shows disabled. The two hooks are
    // read at each call, so the answer follows a hook that is set later.
    switch (window) {
    case SlideShowWindow: return bool(services.RunSlideShow);
    case ReviewerWindow: return bool(services.RunReviewer);
    case RelocateWindow:
    case RelocateDriveWindow:
    case FindFolderWindow:
    case OfflineCacheWindow: return true;
    }
    return false;
}

void CDBRepoTreeDocHost::RunSlideShow(const std::vector<uint32_t>& files, QWidget* owner) {
    // An engine implies a document, since Engine() reaches it through the document; the one test
    // therefore covers both arguments.
    if (CTQWinEngine* engine = Engine())
        SThumbWindowServices::ShowSlides(*engine, m_window.GetDocument(), owner, files);
}

void CDBRepoTreeDocHost::RunReviewer(const std::vector<uint32_t>& files, QWidget* owner) {
    SThumbWindowServices::Review(m_window.GetDocument(), files, owner);
}

bool CDBRepoTreeDocHost::AskRelocation(uint32_t folder, const QString& path, SRelocation& chosen) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    CDlgRelocate dialog(*engine, folder, path, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Filled by position, so the order must follow the members of SRelocation: address, medium id,
    // medium serial. All three are strings, and a swapped pair would go unnoticed by the compiler.
    chosen = {dialog.GetNewURI().AsString(), dialog.GetMediaLabel(), dialog.GetMediaSerial()};
    return true;
}

bool CDBRepoTreeDocHost::RelocateDrive(const QString& drive) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    CDlgRelocateDriveNode dialog(*engine, drive, &m_window);
    // Only the acceptance is handed back, as there is no choice left for the caller to apply.
    return dialog.exec() == QDialog::Accepted;
}

uint32_t CDBRepoTreeDocHost::FindFolder() {
    CDlgFindFolder dialog(Engine(), QString(), &m_window);
    return dialog.exec() == QDialog::Accepted ? dialog.GetSelectedFolder() : 0;
}

bool CDBRepoTreeDocHost::AskOfflineCache(uint32_t folder) {
    CTavoraDoc* document = m_window.GetDocument();
    if (!document)
        return false;
    // The dialog takes the document by reference, so a null one has to be turned away before this
    // line.
    CDlgOfflineCache dialog(*document, folder, &m_window);
    return dialog.DoModal() == QDialog::Accepted;
}

CTQScriptManager* CDBRepoTreeDocHost::ScriptManager() {
    CMainFrame* frame = CMainFrame::Get();
    // Scripts belong to the main frame and not to a document, so they can be had without an open
    // database.
    return frame ? frame->GetScriptManager() : nullptr;
}

// Until the folder operation dialog is part of the program, a box with its two choices
// asks; closing it cancels.
IDBRepoTreeHost::EFolderOperation CDBRepoTreeDocHost::AskFolderOperation(const QString& source,
                                                                         const QString& target) {
    // The form of arg with two values fills both places in one pass. Two chained calls would also
    // replace a place mark inside the first path: with a source folder named "50%2", the target
    // would be written into that name too.
    QMessageBox box(QMessageBox::Question, u"Folder Operation"_qs,
                    u"%1\n\n%2"_qs.arg(source, target), QMessageBox::Cancel, &m_window);
    // The box owns both buttons, so the pointers hold until the end of this method and can be
    // compared after exec().
    QPushButton* copy = box.addButton(u"&Copy Folder"_qs, QMessageBox::AcceptRole);
    QPushButton* move = box.addButton(u"&Move Folder"_qs, QMessageBox::AcceptRole);
    // Pressing Enter without choosing copies the folder rather than moving it.
    box.setDefaultButton(copy);
    box.exec();
    // The result of exec() is of no use for buttons added with a text of their own, so the clicked
    // button is asked for. Both have the same role, and only their addresses tell them apart; any
    // other outcome counts as cancel.
    if (box.clickedButton() == copy)
        return FolderOperationCopy;
    return box.clickedButton() == move ? FolderOperationMove : FolderOperationCancel;
}
