// File associations from the freedesktop MIME database and the user's default
// applications, as a file manager would find them.
#include <gio/gdesktopappinfo.h>

#include "foundation/TQFileAssoc.h"
#include "foundation/TQMimeApps.h"

#include "TQPathFunctions.h"

#include <QFile>
#include <QMimeDatabase>
#include <memory>

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

QString FindOnPath(const char* program) {
    gchar* found = program ? g_find_program_in_path(program) : nullptr;
    if (!found)
        return {};
    QString path = QString::fromUtf8(found);
    g_free(found);
    return path;
}

} // namespace

bool CTQFileAssoc::GetAssociation(const QString& extension, SFileAssocInfo& info) {
    QString ext = extension;
    if (ext.contains(u'/'))
        SplitPathEx(ext, nullptr, nullptr, nullptr, &ext);
    if (!ext.contains(u'.'))
        ext.prepend(u'.');
    info.programPath.clear();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(u"x"_qs + ext, QMimeDatabase::MatchExtension);
    const QString entry = CTQMimeApps::DefaultDesktopEntry(type.name());
    if (entry.isEmpty())
        return false;
    const std::unique_ptr<GDesktopAppInfo, ObjectUnref> desktopApp(
        g_desktop_app_info_new_from_filename(QFile::encodeName(entry).constData()));
    GAppInfo* app = G_APP_INFO(desktopApp.get());
    if (!app)
        return false;
    info.programPath = FindOnPath(g_app_info_get_executable(app));
    if (info.programPath.isEmpty())
        return false;
    info.extension = ext.toLower();
    info.shellInfo = type.isDefault() ? 0 : 1;
    if (info.shellInfo) {
        info.displayName = ext;
        info.typeName = type.comment().trimmed();
    }
    info.programDescription = QString::fromUtf8(g_app_info_get_name(app));
    return true;
}

QString CTQFileAssoc::GetDefaultDesktopEntry(const QString& mimeType) {
    return CTQMimeApps::DefaultDesktopEntry(mimeType);
}
