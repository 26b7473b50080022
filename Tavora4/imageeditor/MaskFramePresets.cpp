/*
 * Maps preset names to files in one folder and lists, writes, reads and deletes them.
 * GetPresetPath forms the path that Save, Load and Delete share, while List goes the other way and
 * turns file names back into preset names. Names given to those three must already have passed
 * IsValidName.
 */
#include "imageeditor/MaskFramePresets.h"

#include "TQFile.h"
#include "TQFileReplacer.h"
#include "TQMemFile.h"
#include "foundation/FrameOptions.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr QStringView kForbidden = u"\"*./:<>?@\\|";

} // namespace

CMaskFramePresets::CMaskFramePresets(const QString& folder) : m_folder(folder) {
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

QString CMaskFramePresets::GetPresetPath(const QString& name) const {
    return m_folder + name + QString::fromUtf16(Extension);
}

// An empty folder is answered first, because QDir takes an empty path for the current directory.
QStringList CMaskFramePresets::List() const {
    if (m_folder.isEmpty())
        return {};
    // POSIX names are case-sensitive: only the extension the presets are saved with counts.
    QStringList names = QDir(m_folder).entryList({u"*"_qs + QString::fromUtf16(Extension)},
                                                 QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    // The view's length leaves out the terminating null, so 5 characters are chopped: "wide.tqmb"
    // becomes "wide".
    const qsizetype extension = QStringView(Extension).size();
    // Sorted on folded copies: one fold a name instead of one a comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString& name : names) {
        name.chop(extension);
        keyed.emplace_back(name.toCaseFolded(), std::move(name));
    }
    // Pairs compare the folded name first and the real name second, so "Blue" and "blue" keep a
    // fixed order.
    std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (auto& entry : keyed)
        sorted.push_back(std::move(entry.second));
    return sorted;
}

bool CMaskFramePresets::IsValidName(const QString& trimmed) {
    return !trimmed.isEmpty() &&
           std::none_of(trimmed.begin(), trimmed.end(), [](QChar c) { return kForbidden.contains(c); });
}

void CMaskFramePresets::Save(const QString& name, const SFrameOptions& options) const {
    // The options are serialised in memory first, so an exception there comes before the replacer
    // exists.
    CTQMemFile stream(false, 4096, 4096);
    WriteFrameOptions(stream, options);
    CTQFileReplacer replacer(GetPresetPath(name));
    replacer.Write(QByteArrayView(stream.GetBuffer(), stream.GetFileSize()));
    replacer.Commit();
}

void CMaskFramePresets::Load(const QString& name, SFrameOptions& options) const {
    CTQFile file;
    file.Open(GetPresetPath(name), true, false);
    ReadFrameOptions(file, options);
    file.Close();
}

bool CMaskFramePresets::Delete(const QString& name) const {
    const QString path = GetPresetPath(name);
    // QFile::remove fails on a missing file, hence the test before it.
    return !QFile::exists(path) || QFile::remove(path);
}
