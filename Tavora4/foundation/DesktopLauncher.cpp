/*
 * Finds the desktop entry for a file's MIME type and runs its command, or lists the entries that
 * handle a type. OpenWithDefault passes its choice to StartEntry, which takes an address as well
 * as a path. The GIO header precedes the Qt ones because Qt defines signals as a macro, a name GIO
 * uses for a struct field.
 */
#include <gio/gdesktopappinfo.h>

#include "foundation/DesktopLauncher.h"

#include "foundation/ShellLink.h"
#include "foundation/TQFileAssoc.h"
#include "foundation/TQMimeApps.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <memory>

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

} // namespace

QString CDesktopLauncher::MimeTypeOf(const QString& path, bool local) {
    const QMimeDatabase types;
    // Matching by extension alone never opens the path, which an address needs.
    return (local ? types.mimeTypeForFile(path) : types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)).name();
}

bool CDesktopLauncher::OpenWithDefault(const QString& path) {
    const QString entry = CTQFileAssoc::GetDefaultDesktopEntry(MimeTypeOf(path));
    return !entry.isEmpty() && StartEntry(entry, path);
}

bool CDesktopLauncher::StartEntry(const QString& entry, const QString& target) {
    CShellLink link;
    if (!link.Load(entry))
        return false;
    const QStringList command = link.MakeCommand({target});
    return !command.isEmpty() && QProcess::startDetached(command.front(), command.mid(1));
}

std::vector<CDesktopLauncher::SApplication> CDesktopLauncher::ApplicationsFor(const QString& mimeType) {
    std::vector<SApplication> applications;
    for (const QString& entry : CTQMimeApps::DesktopEntriesFor(mimeType)) {
        // The pointer owns the reference GIO returns; an entry it cannot load gives null and is
        // left out.
        const std::unique_ptr<GDesktopAppInfo, ObjectUnref> app(
            g_desktop_app_info_new_from_filename(QFile::encodeName(entry).constData()));
        if (app)
            applications.push_back({QString::fromUtf8(g_app_info_get_name(G_APP_INFO(app.get()))), entry});
    }
    return applications;
}
