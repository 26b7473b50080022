#include "shell/TavoraApp.h"

#include "QDLLogfile.h"
#include "TQFileReplacer.h"
#include "TQFormat.h"
#include "res/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr char16_t Source[] = u"TavoraApp";

const QByteArray MimePackage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <mime-type type=\"application/x-tavora-database\">\n"
    "    <comment>Tavora database</comment>\n"
    "    <glob pattern=\"*.tqd4\"/>\n"
    "  </mime-type>\n"
    "</mime-info>\n";

// An argument of Exec by the desktop-entry rules: quoted, '"', '`', '$' and '\' escaped
// with a backslash and '%' doubled; then the string escape of the key file doubles every
// backslash.
QByteArray QuotedExec(const QString& program) {
    QByteArray quoted;
    for (const char c : program.toUtf8()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return '"' + quoted.replace("\\", "\\\\") + '"';
}

QByteArray DesktopEntry(const QString& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tavora\n"
           "Comment=Catalogue large collections of images\n"
           "Exec=" + QuotedExec(program) + " %f\n"
           "Icon=" + QByteArray(CProgramIcon::Name) + "\n"
           "MimeType=application/x-tavora-database;\n"
           "Categories=Graphics;Photography;\n"
           "Terminal=false\n";
}

// Replaces the file when its content differs; true when it was written.
bool WriteWhenChanged(const QString& path, const QByteArray& content) {
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.read(content.size() + 1) == content)
        return false;
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    try {
        CTQFileReplacer replacer(path);
        replacer.Write(content);
        replacer.Commit();
        return true;
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(e, __LINE__, Source);
        return false;
    }
}

} // namespace

void CTavoraApp::RegisterShellFileTypes() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString mime = data + u"/mime"_qs;
    if (WriteWhenChanged(mime + u"/packages/tavora4.xml"_qs, MimePackage)) {
        QProcess update;
        update.start(u"update-mime-database"_qs, {mime});
        const bool ran = update.waitForFinished(30'000);
        if (CQDLLogfile* log = GetLogFile())
            log->AddInformal(TQFormat(u"  update-mime-database: %s, exit code %d",
                                      ran ? u"finished"_qs : update.errorString(), update.exitCode()),
                             2, 0, Source);
    }
    // The entry names the icon by its theme name: the icon goes first.
    WriteWhenChanged(CProgramIcon::InstallPath(data), CProgramIcon::Svg());
    WriteWhenChanged(data + u"/applications/tavora4.desktop"_qs, DesktopEntry(GetProgramFile()));
}
