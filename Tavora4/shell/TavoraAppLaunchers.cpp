#include "shell/TavoraApp.h"

#include "DlgPrompt.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQStringTable.h"
#include "foundation/ShellLink.h"
#include "foundation/TQFileAssoc.h"
#include "res/Tavora4Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr char16_t Source[] = u"TavoraApp";
constexpr uint32_t UserToolsHintId = 12984;

enum : uint32_t {
    IdHomePage = 34201,
    IdForum = 34202,
    IdDownloadPage = 34203,
    IdViewLogFile = 34224,
    IdUserTools = 34247,
    IdToolsProgram = 34225,
    IdTutorial = 34226,
    IdDatabaseConverter = 35449,
};

// Schemes that name a page, a mail address or a file; any other (smb:, a program's own
// handler, a Windows drive) is not handed to the desktop.
constexpr const char16_t* OpenableSchemes[] = {u"http", u"https", u"ftp", u"mailto", u"file"};

const QString ReaderHint = QStringLiteral("A PDF reader can be installed with the system's package manager.");

// The scheme of a link ("" for a path): letters, digits, "+", "-" and "." before the first
// colon, beginning with a letter.
QString SchemeOf(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0 || !text.front().isLetter())
        return QString();
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = text[i];
        if (!c.isLetterOrNumber() && c != u'+' && c != u'-' && c != u'.')
            return QString();
    }
    return text.left(colon).toLower();
}

// A program would run rather than open: a desktop entry, or a regular file that may be
// executed.
bool IsProgram(const QString& path) {
    if (QFileInfo(path).suffix().compare(u"desktop"_qs, Qt::CaseInsensitive) == 0)
        return true;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// Pages, mail addresses, documents and folders may be opened; programs may not, however
// the link names them.
bool MayOpen(const QString& link) {
    const QString scheme = SchemeOf(link);
    if (scheme.isEmpty())
        return !IsProgram(link);
    if (std::find(std::begin(OpenableSchemes), std::end(OpenableSchemes), scheme) ==
        std::end(OpenableSchemes))
        return false;
    return scheme != u"file" || !IsProgram(QUrl(link).toLocalFile());
}

bool Start(const QStringList& command) {
    return !command.isEmpty() && QProcess::startDetached(command.front(), command.mid(1));
}

bool OpenWithDesktop(const QString& target) {
    return Start({QStringLiteral("xdg-open"), target});
}

QString String(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

} // namespace

QStringList CTavoraApp::BrowserCommand(const QString& desktopEntry, const QString& link) {
    CShellLink entry;
    if (desktopEntry.isEmpty() || !entry.Load(desktopEntry))
        return {};
    return entry.MakeCommand({link});
}

bool CTavoraApp::OpenWithBrowser(const QString& text) {
    try {
        QString link = text;
        if (!link.contains(u':') && link.contains(u'@'))
            link.prepend(u"mailto:"_qs);
        if (!MayOpen(link))
            return false;
        return OpenWithDesktop(link) || Start(BrowserCommand(CTQFileAssoc::GetDefaultDesktopEntry(u"text/html"_qs), link));
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = GetLogFile())
            log->AddError(10002, __LINE__, Source);
        TQMessageBox::ShowException(e);
    } catch (...) {
        if (CQDLLogfile* log = GetLogFile())
            log->AddError(10002, __LINE__, Source);
    }
    return false;
}

bool CTavoraApp::IsLauncherCommand(uint32_t id) {
    switch (id) {
    case IdHomePage:
    case IdForum:
    case IdDownloadPage:
    case IdViewLogFile:
    case IdUserTools:
    case IdToolsProgram:
    case IdTutorial:
    case IdDatabaseConverter:
        return true;
    default:
        return false;
    }
}

// Failures of the links, the log and the tools program are not reported.
void CTavoraApp::OnLauncherCommand(uint32_t id) {
    switch (id) {
    case IdHomePage:
        OpenWithBrowser(String(9920));
        break;
    case IdForum:
        OpenWithBrowser(String(9924));
        break;
    case IdDownloadPage:
        OpenWithBrowser(QStringLiteral("https://www.kestrane.com/download.php"));
        break;
    case IdViewLogFile:
        OnViewLogFile();
        break;
    case IdUserTools:
        RegisterTavora4Strings();
        ShowCoachMessage(UserToolsHintId, CDlgPrompt::IconInformation, 0, QString(),
                         CTQGUIMessages::TQMainWindow());
        OpenWithDesktop(GetCommonAppDataFolder() + u"UserTools"_qs);
        break;
    case IdToolsProgram:
        OnToolsProgram();
        break;
    case IdTutorial:
        OnTutorial();
        break;
    case IdDatabaseConverter:
        OnDatabaseConverter();
        break;
    default:
        break;
    }
}

void CTavoraApp::OnTutorial() {
    const QString path = GetAppFolder() + u"tqtut.pdf"_qs;
    if (!FileExists(path)) {
        TQMessageBox::Show(TQFormat(u"Cannot find the tutorial document \n\n%s\n\n. The tutorial is "
                                    u"installed with the Tavora core package.",
                                    path),
                           MB_OK | MB_ICONWARNING);
        return;
    }
    if (!OpenWithDesktop(path))
        TQMessageBox::Show(TQFormat(u"Cannot find Adobe Acrobat Reader or an error occured while "
                                    u"reading the file '%s'!\nYou need Acrobat Reader to view the "
                                    u"tutorial.\n",
                                    path) +
                               ReaderHint,
                           MB_OK | MB_ICONERROR);
}

void CTavoraApp::OnDatabaseConverter() {
    const QString path = GetAppFolder() + u"kscdbconverter"_qs;
    if (!Start({path}))
        TQMessageBox::Show(TQFormat(u"Cannot find the Database Converter application '%s' or there "
                                    u"was a problem starting the application!",
                                    path),
                           MB_OK | MB_ICONERROR);
}

void CTavoraApp::OnToolsProgram() {
    const QString path = GetAppFolder() + u"tqtools"_qs;
    if (FileExists(path))
        Start({path});
}

void CTavoraApp::OnViewLogFile() {
    if (const CQDLLogfile* log = GetLogFile(); log && !log->GetFilename().isEmpty())
        OpenWithDesktop(log->GetFilename());
}
