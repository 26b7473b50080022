// Handing the window's files to other programs: the desktop's applications, the program's
// image editor, an application the user picks and the file manager's properties window.
#include "thumbs/ThumbWindow.h"

#include "QDLLogfile.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/OLFHFunctor.h"
#include "foundation/DesktopLauncher.h"
#include "foundation/FileManagerProperties.h"
#include "shell/IdleLock.h"
#include "shell/TavoraApp.h"
#include "thumbs/DlgChooseApplication.h"
#include "thumbs/EditFunctor.h"
#include "thumbs/OpenFunctor.h"
#include "thumbs/ThumbLog.h"

#include <QDialog>
#include <QGuiApplication>

namespace {

constexpr char16_t Source[] = u"ThumbWindowShell";
constexpr uint32_t Success = 10001;

// Without a handler of off-line media a file is usable when its disk is there now.
class CPresentFilesHandler : public IOffLineFileHandler {
public:
    explicit CPresentFilesHandler(CTQWinEngine& engine) : m_engine(engine) {}

    // Appends, so repeated calls add up and an OID given twice is processed twice.
    void AddOIDs(const std::vector<uint32_t>& oids) override { m_files.insert(m_files.end(), oids.begin(), oids.end()); }
    // Calls the functor for the files in the order they were added. The options are ignored: this
    // handler neither asks for a medium nor makes copies.
    uint32_t Process(const SOptions&, const Functor& functor) override {
        for (const uint32_t oid : m_files) {
            SFileState state;
            state.OID = oid;
            CTQURI uri;
            // A file without a URI or with its disk away is still passed on, just without
            // FlagUsable, so the functor gets to know of it and decides.
            if (m_engine.GetFileURI(oid, uri) == Success) {
                state.Path = uri.WindowsPath();
                if (m_engine.FileSys().IsFileOnline(uri) == Success)
                    state.Flags = SFileState::FlagUsable;
            }
            // The first code other than Success ends the run and is returned: if the functor
            // refuses the third of five files, the last two are not visited.
            if (const uint32_t code = functor(state); code != Success)
                return code;
        }
        return Success;
    }
    QString GetTemporaryCopy(uint32_t) override { return {}; }

private:
    // Held by reference, so the engine must outlive the handler; RunOverFiles creates the handler
    // for the length of one call.
    CTQWinEngine& m_engine;
    std::vector<uint32_t> m_files;
};

} // namespace

// The shared path of OpenFiles and EditFile: it gets a handler, loads it with the OIDs and runs
// the functor over them. Without an engine or files there is nothing to do, which counts as
// Success.
uint32_t CThumbWindow::RunOverFiles(const std::vector<uint32_t>& files, const IOffLineFileHandler::SOptions& options,
                                    COLFHFunctor& functor) {
    if (!m_engine || files.empty())
        return Success;
    try {
        // The creator may yield no handler; the local one that checks the disks directly then
        // takes its place.
        std::unique_ptr<IOffLineFileHandler> handler = IOffLineFileHandler::Creator::Create(m_engine, 0);
        if (!handler)
            handler = std::make_unique<CPresentFilesHandler>(*m_engine);
        handler->AddOIDs(files);
        return COLFHFunctor::Run(*handler, options, functor);
    } catch (...) {
        LogThumbException(__LINE__, Source);
        return Success;
    }
}

// The functor learns the number of files before it sees the first one. Temporary copies are ruled
// out here, while EditFile permits them.
void CThumbWindow::OpenFiles(const std::vector<uint32_t>& files) {
    COpenFunctor_ open(int32_t(files.size()));
    IOffLineFileHandler::SOptions options;
    options.AskForMedium = true;
    options.AllowTemporaryCopy = false;
    RunOverFiles(files, options, open);
}

void CThumbWindow::EditFile(uint32_t file) {
    const CTavoraApp* app = TavoraApp();
    // Without an application object the functor is built with a null document template.
    CEditFunctor_ edit(app ? app->GetImgDocTemplate() : nullptr);
    IOffLineFileHandler::SOptions options;
    options.AskForMedium = true;
    options.AllowTemporaryCopy = true;
    RunOverFiles({file}, options, edit);
}

// False means that the command is not one of these two and the caller may try elsewhere.
bool CThumbWindow::OnShellCommand(uint32_t id) {
    switch (id) {
    case FilePropertiesCommand: ShowFileProperties(); return true;
    case ChooseApplicationCommand: ChooseApplication(); return true;
    default: return false;
    }
}

// Works on the focused file, not on the whole selection.
void CThumbWindow::ShowFileProperties() {
    const uint32_t file = GetFocusedFile();
    if (file == 0 || !m_engine)
        return;
    const CIdleLock idle;
    // The database's own information on the file comes with its dialog; until then Ctrl
    // asks for nothing.
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
        return;
    try {
        CTQURI uri;
        if (m_engine->GetFileURI(file, uri) != Success)
            return;
        QString error;
        // A refusal with an empty error text is passed over; just a failure with a text reaches
        // the log.
        if (!AskFileManagerProperties(uri.WindowsPath(), error) && !error.isEmpty())
            if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                log->AddError(u"Shell Error: "_qs + error, __LINE__, Source);
    } catch (...) {
        LogThumbException(__LINE__, Source, u"Shell Error");
    }
}

// Hands path and error text straight through, which keeps the desktop call apart from the checks
// in ShowFileProperties.
bool CThumbWindow::AskFileManagerProperties(const QString& path, QString& error) {
    return CFileManagerProperties::Show(path, &error);
}

void CThumbWindow::ChooseApplication() {
    const uint32_t file = GetFocusedFile();
    if (file == 0 || !m_engine)
        return;
    const CIdleLock idle;
    try {
        CTQURI uri;
        if (m_engine->GetFileURI(file, uri) != Success)
            return;
        // A local file is handed over as a path, anything else as its full URI. The same string
        // serves to find the MIME type and to start the program, so the two agree.
        const bool local = uri.Type() == CTQURI::eLocal;
        const QString target = local ? uri.WindowsPath() : uri.AsString();
        CDlgChooseApplication dialog(CDesktopLauncher::ApplicationsFor(CDesktopLauncher::MimeTypeOf(target, local)), this);
        // Closing the dialog without a choice starts nothing.
        if (dialog.Run() != QDialog::Accepted)
            return;
        // As with the desktop's own dialog, a program that does not start says so itself.
        CDesktopLauncher::StartEntry(dialog.GetChosenEntry(), target);
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}
