// The lookup of the freedesktop association lists, over GLib's key-file reader (the lists'
// keys hold "/", which QSettings would take for groups).
#include <gio/gdesktopappinfo.h>

#include "foundation/TQMimeApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <memory>

namespace {

// Lets unique_ptr release a key file through GLib's own function, so the early returns below need
// no cleanup.
struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

// A file that is missing and one that cannot be parsed both give null; callers test the pointer
// and go on to the next file.
KeyFile LoadKeyFile(const QString& path) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_file(file.get(), QFile::encodeName(path).constData(), G_KEY_FILE_NONE, nullptr))
        return {};
    return file;
}

QStringList StringList(GKeyFile* file, const char* group, const QString& key) {
    // Starts at 0 because GLib returns null for a missing group or key: the loop is then skipped,
    // g_strfreev accepts the null, and the caller gets an empty list.
    gsize count = 0;
    gchar** values = g_key_file_get_string_list(file, group, key.toUtf8().constData(), &count, nullptr);
    QStringList list;
    for (gsize i = 0; i < count; ++i)
        list << QString::fromUtf8(values[i]).trimmed();
    g_strfreev(values);
    // Trimming can leave empty entries: "a.desktop; ;b.desktop" splits into three values, and the
    // middle one is dropped here.
    list.removeAll(QString());
    return list;
}

// The type and its parents, nearest first ("text/html" before "text/plain").
QStringList TypeAndParents(const QString& mimeType) {
    // The name as asked stays first even when the MIME database does not know it, so a list that
    // names such a type still matches; it just has no parents to fall back on.
    QStringList types{mimeType};
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        types += type.allAncestors();
    return types;
}

QStringList ApplicationFolders() {
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

// The lists in the order they are consulted.
std::vector<KeyFile> AssociationLists() {
    // Both calls give the user's folder before the system's, and the callers take the first match,
    // so this order decides whose setting wins.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders += ApplicationFolders();
    // The variable may name several desktops: "ubuntu:GNOME" makes each folder be searched for
    // ubuntu-mimeapps.list, then gnome-mimeapps.list, then mimeapps.list.
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(u':', Qt::SkipEmptyParts);
    std::vector<KeyFile> lists;
    for (const QString& folder : folders) {
        QStringList names;
        for (const QString& desktop : desktops)
            names << desktop + u"-mimeapps.list"_qs;
        names << u"mimeapps.list"_qs;
        for (const QString& name : names)
            if (KeyFile list = LoadKeyFile(folder + u'/' + name))
                lists.push_back(std::move(list));
    }
    return lists;
}

// The desktop entry file of an application id, when the entry can be started.
QString UsableEntry(const QString& id) {
    // An id is a bare file name; with a "/" in it, locate would search a path below the
    // applications folders instead.
    if (id.contains(u'/') || !id.endsWith(u".desktop"_qs))
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (path.isEmpty())
        return {};
    GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(QFile::encodeName(path).constData());
    if (!app)
        return {};
    // Read before the unref, which gives up the reference that keeps the object alive here.
    const bool hidden = g_desktop_app_info_get_is_hidden(app);
    g_object_unref(app);
    return hidden ? QString() : path;
}

// Without a removed set no id is filtered: the default applications are looked up that way, the
// added and named ones with the removals of their type.
QString FirstUsable(const QStringList& ids, const QSet<QString>& removed = {}) {
    for (const QString& id : ids)
        if (!removed.contains(id))
            if (QString path = UsableEntry(id); !path.isEmpty())
                return path;
    return {};
}

// The applications of one folder that name the type: its cache when the folder has one,
// else the entries themselves.
QStringList NamedInFolder(const QString& folder, const QString& type) {
    // A cache that loads is taken as the folder's full answer. When it does not name the type the
    // result is empty, and the entries are not opened one by one.
    if (KeyFile cache = LoadKeyFile(folder + u"/mimeinfo.cache"_qs))
        return StringList(cache.get(), "MIME Cache", type);
    QStringList ids;
    // Sorted by name, so that the first usable entry does not depend on the order the file system
    // lists them in.
    const QStringList entries = QDir(folder).entryList({u"*.desktop"_qs}, QDir::Files, QDir::Name);
    for (const QString& entry : entries)
        if (KeyFile file = LoadKeyFile(folder + u'/' + entry))
            if (StringList(file.get(), "Desktop Entry", u"MimeType"_qs).contains(type))
                ids << entry;
    return ids;
}

// The associations the lists add to the type and those they remove from it.
struct SAssociations {
    // The removals are just tested for membership, while the additions keep the order of the
    // lists, since the first usable one is chosen.
    QSet<QString> removed;
    QStringList added;
};

// Both parts are gathered over the lists before either is used, so a removal counts wherever in
// the lists the association was added.
SAssociations AssociationsOf(const std::vector<KeyFile>& lists, const QString& type) {
    SAssociations found;
    for (const KeyFile& list : lists) {
        for (const QString& id : StringList(list.get(), "Removed Associations", type))
            found.removed.insert(id);
        found.added += StringList(list.get(), "Added Associations", type);
    }
    return found;
}

QString FallbackEntry(const std::vector<KeyFile>& lists, const QString& type) {
    const SAssociations associations = AssociationsOf(lists, type);
    if (QString path = FirstUsable(associations.added, associations.removed); !path.isEmpty())
        return path;
    for (const QString& folder : ApplicationFolders())
        if (QString path = FirstUsable(NamedInFolder(folder, type), associations.removed); !path.isEmpty())
            return path;
    return {};
}

// Every usable entry of the ids, in order, that is not removed and not listed yet.
void AppendUsable(const QStringList& ids, const QSet<QString>& removed, QSet<QString>& seen, QStringList& entries) {
    for (const QString& id : ids) {
        if (removed.contains(id) || seen.contains(id))
            continue;
        // Marked before the check, so an unusable id that several folders name is looked up once.
        // A removed id is not marked: removals belong to one type, and the same id may still be
        // listed for a parent type.
        seen.insert(id);
        if (QString path = UsableEntry(id); !path.isEmpty())
            entries << path;
    }
}

} // namespace

QString CTQMimeApps::DefaultDesktopEntry(const QString& mimeType) {
    if (mimeType.isEmpty())
        return {};
    const std::vector<KeyFile> lists = AssociationLists();
    const QStringList types = TypeAndParents(mimeType);
    // The defaults are tried for the type and its parents before any fallback. A default set for
    // "text/plain" therefore wins over an association added for "text/html" when "text/html" is
    // asked.
    for (const QString& type : types)
        for (const KeyFile& list : lists)
            if (QString path = FirstUsable(StringList(list.get(), "Default Applications", type)); !path.isEmpty())
                return path;
    for (const QString& type : types)
        if (QString path = FallbackEntry(lists, type); !path.isEmpty())
            return path;
    return {};
}

QStringList CTQMimeApps::DesktopEntriesFor(const QString& mimeType) {
    QStringList entries;
    if (mimeType.isEmpty())
        return entries;
    const QString chosen = DefaultDesktopEntry(mimeType);
    if (!chosen.isEmpty())
        entries << chosen;
    // The chosen entry is a full path while the lists hold ids, so its file name is what keeps it
    // from being listed twice. Without a default this is an empty string, which equals no id.
    QSet<QString> seen{QFileInfo(chosen).fileName()};
    const std::vector<KeyFile> lists = AssociationLists();
    for (const QString& type : TypeAndParents(mimeType)) {
        const SAssociations associations = AssociationsOf(lists, type);
        AppendUsable(associations.added, associations.removed, seen, entries);
        for (const QString& folder : ApplicationFolders())
            AppendUsable(NamedInFolder(folder, type), associations.removed, seen, entries);
    }
    return entries;
}
