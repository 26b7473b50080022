#include "shell/TavoraApp.h"

#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "shell/StartupGreeting.h"
#include "shell/TQMultiDocTemplate.h"

#include <QProcess>

namespace {

constexpr uint32_t IdRescanFolder = 32881;
constexpr int32_t FirstRunDone = 3;

} // namespace

void CTavoraApp::SetStartupGreeting(std::unique_ptr<CStartupGreeting> greeting) {
    m_pGreeting = std::move(greeting);
}

// The welcome on first runs or when the user keeps it on, else the tip of the day when its
// switch is on; then the main window repaints.
void CTavoraApp::OnStartupGreeting() {
    if (m_bGreetingWanted && m_pGreeting) {
        const bool firstRun =
            CTQProfile::GetInt(QStringLiteral("Settings"), QStringLiteral("FirstRun"), 0) < FirstRunDone;
        const bool welcome = m_pGreeting->ShouldShowWelcome();
        if (firstRun || welcome) {
            if (welcome)
                ShowWelcome();
        } else if (m_pGreeting->ShowTipsAtStart()) {
            m_pGreeting->ShowTipOfTheDay(CTQGUIMessages::TQMainWindow());
        }
    }
    if (QWidget* main = CTQGUIMessages::TQMainWindow())
        main->update();
}

void CTavoraApp::ShowWelcome() {
    for (;;) {
        switch (m_pGreeting->ShowWelcome(CTQGUIMessages::TQMainWindow())) {
        case CStartupGreeting::NewDatabase:
            if (GetDatabaseTemplate())
                OnFileNew();
            return;
        case CStartupGreeting::Tutorial:
            OpenTutorialFromWelcome();
            return;
        case CStartupGreeting::RescanFolder: {
            TQMultiDocTemplate* databases = GetDatabaseTemplate();
            if (databases && databases->GetDocumentCount() > 0) {
                CTQGUIMessages::PostCommand(IdRescanFolder);
                return;
            }
            TQMessageBox::Show(QStringLiteral("This command requires an open database.\nIf you don't "
                                              "have created a database yet, click the option to "
                                              "create a new database."),
                               MB_OK);
            break;
        }
        default:
            return;
        }
    }
}

// The desktop has one way to open a document; the reader message follows its failure.
void CTavoraApp::OpenTutorialFromWelcome() {
    const QString path = GetAppFolder() + QStringLiteral("tqtut.pdf");
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {path}))
        TQMessageBox::Show(QStringLiteral("Cannot find Adobe Acrobat Reader!\nYou need Acrobat Reader "
                                          "to view the online manual.\nA PDF reader can be installed "
                                          "with the system's package manager."),
                           MB_OK);
}
