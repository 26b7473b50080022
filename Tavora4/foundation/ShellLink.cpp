// Shortcuts as desktop entries. GLib's key files read and write them because they do
// the entry format's escaping exactly as the desktop's launchers expect it.
#include <glib.h>

#include "foundation/ShellLink.h"

#include "TQException.h"
#include "TQFileReplacer.h"
#include "foundation/DesktopExecLine.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>

namespace {

// Lets Load return early at any of its checks without leaking the key file.
struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

// A string value; empty when the entry has no such key.
std::optional<QString> Text(GKeyFile* file, const char* key, bool localised = false) {
    // The locale variant picks the translation for the current locale, such as "Comment[de]", and
    // falls back to the plain key. Both calls hand over a newly allocated string or null.
    gchar* raw = localised ? g_key_file_get_locale_string(file, CShellLink::Group, key,
                                                          nullptr, nullptr)
                           : g_key_file_get_string(file, CShellLink::Group, key, nullptr);
    if (!raw)
        return std::nullopt;
    // The QString is a copy, so GLib's buffer can be freed right after it.
    QString text = QString::fromUtf8(raw);
    g_free(raw);
    return text;
}

std::optional<int> Number(GKeyFile* file, const char* key) {
    // GLib gives 0 on failure, which is also a valid value, so the error alone tells the two
    // apart. A value that is no integer, such as "abc", ends as nullopt like a missing key.
    GError* error = nullptr;
    const int value = g_key_file_get_integer(file, CShellLink::Group, key, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    return value;
}

// A NUL would end the value early; the entry cannot hold one.
void SetText(GKeyFile* file, const char* key, QString value) {
    value.remove(QChar(0));
    // GLib stores its own copy, so the temporary UTF-8 bytes need to live only for this call.
    g_key_file_set_string(file, CShellLink::Group, key, value.toUtf8().constData());
}

// A regular file with an execute bit: the caller runs as root in tests, so access()
// would say yes to any file.
bool IsExecutable(const QString& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a program counts. The regular-file test keeps out
    // folders, whose execute bits mean that they may be entered.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

} // namespace

bool CShellLink::Load(const QString& linkFile) {
    QFile file(linkFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    // One byte more than the limit is asked for, so a file that grew after the size check is still
    // noticed below.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    const KeyFile keys(g_key_file_new());
    if (bytes.size() > MaxFileSize ||
        !g_key_file_load_from_data(keys.get(), bytes.constData(), gsize(bytes.size()),
                                   G_KEY_FILE_NONE, nullptr))
        return false;
    const std::optional<QString> exec = Text(keys.get(), "Exec");
    QString program, arguments;
    // This is the last exit with false. No setter has run before it, so a failed Load leaves the
    // record as it was.
    if (!exec || !CDesktopExecLine::SplitProgram(*exec, program, arguments))
        return false;
    SetPath(program);
    SetArguments(arguments);
    if (const auto folder = Text(keys.get(), "Path"))
        SetWorkingDirectory(*folder);
    // A Comment that is present but empty still wins over Name; Name is looked at only when the
    // key is missing.
    if (const auto comment = Text(keys.get(), "Comment", true))
        SetDescription(*comment);
    else if (const auto name = Text(keys.get(), "Name", true))
        SetDescription(*name);
    if (const auto icon = Text(keys.get(), "Icon"))
        SetIconPath(*icon);
    if (const auto index = Number(keys.get(), IconIndexKey))
        SetIconIndex(*index);
    if (const auto hotKey = Number(keys.get(), HotKeyKey))
        SetHotKey(uint16_t(*hotKey));
    if (const auto show = Number(keys.get(), ShowCommandKey))
        SetShowCommand(*show);
    return true;
}

bool CShellLink::Save(const QString& linkFile) const {
    const KeyFile keys(g_key_file_new());
    SetText(keys.get(), "Type", u"Application"_qs);
    // The entry format requires a Name, so a record without a description takes the file's name up
    // to its last dot: "My.Tool.desktop" gives "My.Tool".
    SetText(keys.get(), "Name", GetDescription().isEmpty() ? QFileInfo(linkFile).completeBaseName()
                                                          : GetDescription());
    if (!GetDescription().isEmpty())
        SetText(keys.get(), "Comment", GetDescription());
    SetText(keys.get(), "Exec", ExecLine());
    if (!GetWorkingDirectory().isEmpty())
        SetText(keys.get(), "Path", GetWorkingDirectory());
    if (!GetIconPath().isEmpty())
        SetText(keys.get(), "Icon", GetIconPath());
    // Index, hot key and show command are written only when they differ from a new record's
    // defaults; Load into a new record then ends with the same values.
    if (GetIconIndex() != 0)
        g_key_file_set_integer(keys.get(), Group, IconIndexKey, GetIconIndex());
    if (GetHotKey() != 0)
        g_key_file_set_integer(keys.get(), Group, HotKeyKey, GetHotKey());
    if (GetShowCommand() != ShowNormal)
        g_key_file_set_integer(keys.get(), Group, ShowCommandKey, GetShowCommand());
    gsize length = 0;
    gchar* data = g_key_file_to_data(keys.get(), &length, nullptr);
    // The bytes are copied with their explicit length before GLib's buffer is released.
    const QByteArray bytes(data, qsizetype(length));
    g_free(data);
    // A failed write or commit arrives as an exception and becomes the plain false that callers
    // expect.
    try {
        CTQFileReplacer replacer(linkFile);
        replacer.Write(bytes);
        replacer.Commit();
        return true;
    } catch (const CTQException&) {
        return false;
    }
}

bool CShellLink::Resolve(QObject*, uint32_t) {
    const QString& program = GetPath();
    // A name with a slash is a path already: PATH is not searched and the stored path stays as it
    // is.
    if (program.contains(u'/'))
        return IsExecutable(program);
    if (program.isEmpty())
        return false;
    const QByteArray path = qgetenv("PATH");
    for (const QByteArray& folder : path.split(':')) {
        // An empty PATH element means the current folder, as in a shell: "/usr/bin::/bin" searches
        // it second.
        const QString candidate = QFile::decodeName(folder.isEmpty() ? "." : folder) + u'/' + program;
        if (IsExecutable(candidate)) {
            // program refers to the record's own path, which this call overwrites, so nothing may
            // use it as the searched name afterwards. The absolute form keeps a match in "." valid
            // after a change of the current folder.
            SetPath(QFileInfo(candidate).absoluteFilePath());
            return true;
        }
    }
    return false;
}
