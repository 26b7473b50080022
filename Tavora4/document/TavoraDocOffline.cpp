// The off-line cache's folder, the list of cached folders ("tqfolders.olc") and the paths
// of the cache images.
#include "document/TavoraDoc.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQFileReplacer.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGuid.h"
#include "TQMemFile.h"
#include "document/TavoraDocText.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString ListFileName = QStringLiteral("tqfolders.olc");
// A damaged folder tree must not keep the walk to the root going for ever.
constexpr int MaxFolderDepth = 4096;

// Without an application or its settings the result is empty, which GetOfflineCacheFolder takes as
// no cache at all.
QString CacheFolderSetting() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? settings->Data.CacheFolder : QString();
}

// The separator of a cache path: the forward slash when the setting has one.
QChar SeparatorOf(const QString& folder) {
    // A setting with both kinds of slash counts as one with forward slashes.
    return folder.contains(u'/') ? u'/' : u'\\';
}

} // namespace

// The parts are written in hex without leading zeros: Data1 0x1A, Data2 0x2 and Data3 0x30 start
// the name with "1a230", and a byte 0x05 adds "5". Existing caches are found by this name, so
// another format would leave their images behind.
QString CTavoraDoc::OfflineCacheFolderName(const TQGuid& id) {
    QString name = QString::asprintf("%x%x%x", id.Data1, unsigned(id.Data2), unsigned(id.Data3));
    for (uint8_t byte : id.Data4)
        name += QString::number(byte, 16);
    return name;
}

// Asked for every file of a refresh: made again only when the setting or the database
// changed.
QString CTavoraDoc::GetOfflineCacheFolder() const {
    const QString setting = CacheFolderSetting();
    if (setting.isEmpty() || !m_WinEngine.IsOpen())
        return {};
    const TQGuid id = m_WinEngine.GetUniqueId();
    SCacheFolder& made = m_offlineCacheFolder;
    if (made.Folder.isEmpty() || made.Setting != setting || !(made.Id == id)) {
        const QChar separator = SeparatorOf(setting);
        QString folder = setting;
        if (!folder.endsWith(separator))
            folder += separator;
        // The result ends with a separator in every case. Callers append file names directly, and
        // the image paths take their separator from its last character.
        made = {setting, id, folder + OfflineCacheFolderName(id) + separator};
    }
    return made.Folder;
}

void CTavoraDoc::SaveOfflineFolderList() {
    try {
        const QString folder = GetOfflineCacheFolder();
        if (folder.isEmpty())
            return;
        // QDir::mkdir makes one level only, so the folder named in the settings must exist
        // already. The second test looks at the outcome, whoever made the folder.
        if (!QFileInfo(folder).isDir())
            QDir().mkdir(folder);
        if (!QFileInfo(folder).isDir()) {
            TavoraDocText::Warn(u"Offline Cache folder does not exist and cannot be created. Check your settings!"_qs,
                                __LINE__);
            return;
        }
        // The list is streamed into memory first, so a failure there comes before the file on disk
        // is involved.
        CTQMemFile list(false, 4096, 4096);
        list << m_OfflineFolders;
        CTQFileReplacer file(folder + ListFileName);
        file.Write(QByteArrayView(list.GetBuffer(), list.GetFileSize()));
        file.Commit();
        m_bOfflineListUnread = false;
    } catch (...) {
        LogFailure(u"SaveOfflineFolderList"_qs, __LINE__, false);
    }
}

void CTavoraDoc::LoadOfflineFolderList() {
    // Emptied before any early return, so a database without a cache folder or a list file does
    // not keep the folders of the one before it.
    m_OfflineFolders.clear();
    OfflineFolderListChanged();
    m_bOfflineListUnread = false;
    const QString folder = GetOfflineCacheFolder();
    if (folder.isEmpty())
        return;
    const QString path = folder + ListFileName;
    if (!QFileInfo::exists(path))
        return;
    try {
        CTQFile file;
        file.Open(path, true, false);
        file >> m_OfflineFolders;
        file.Close();
    } catch (const std::exception&) {
        // Marks a list that is there but could not be read, as against one that does not exist.
        // The next completed save clears the mark.
        m_bOfflineListUnread = true;
        LogFailure(u"LoadOfflineFolderList"_qs, __LINE__, false);
    } catch (...) {
        m_bOfflineListUnread = true;
    }
    OfflineFolderListChanged();
}

void CTavoraDoc::SetOfflineFolderList(const std::vector<uint32_t>& oids) {
    if (!m_WinEngine.IsOpen())
        return;
    m_OfflineFolders = oids;
    OfflineFolderListChanged();
    SaveOfflineFolderList();
}

void CTavoraDoc::AddOfflineCachedFolder(uint32_t oid) {
    // A folder that is listed already is not added twice, and the list file is not written again.
    if (OfflineFolderIndex().contains(oid))
        return;
    m_OfflineFolders.push_back(oid);
    OfflineFolderListChanged();
    SaveOfflineFolderList();
}

void CTavoraDoc::OfflineFolderListChanged() {
    // No real list has this length, so the next lookup makes the index again even when the length
    // stays the same, as when {3, 4} is replaced by {3, 5}.
    m_offlineIndexedCount = SIZE_MAX;
}

// The list is public and may be changed behind the index, so a change of its length makes
// the index again; the document's own changes say so.
const std::unordered_set<uint32_t>& CTavoraDoc::OfflineFolderIndex() const {
    if (m_offlineIndexedCount != m_OfflineFolders.size()) {
        m_offlineIndex = std::unordered_set<uint32_t>(m_OfflineFolders.begin(), m_OfflineFolders.end());
        m_offlineIndexedCount = m_OfflineFolders.size();
    }
    return m_offlineIndex;
}

// With folder 12 inside 7, 7 inside 3, and only 3 listed, folder 12 is cached with ancestors and
// not cached without them. The walk reads one folder record for each level; a parent of 0 or a
// failed lookup ends it as not cached.
bool CTavoraDoc::IsOfflineCached(uint32_t folder, bool withAncestors) const {
    const std::unordered_set<uint32_t>& cached = OfflineFolderIndex();
    if (cached.contains(folder))
        return true;
    if (!withAncestors || cached.empty())
        return false;
    CTQFolder record;
    for (int depth = 0; depth < MaxFolderDepth; ++depth) {
        if (m_WinEngine.GetFolder(folder, record) != 10001 || record.ParentFolder() == 0)
            return false;
        folder = record.ParentFolder();
        if (cached.contains(folder))
            return true;
    }
    return false;
}

// File 12345 gets "12/12345.jpg" below the cache folder, and file 7 gets "7/7.jpg"; the older
// place is directly in the cache folder. With lookup set nothing on disk is changed.
QString CTavoraDoc::GetOfflineCacheImagePath(uint32_t oid, bool lookup) {
    const QString base = GetOfflineCacheFolder();
    if (base.isEmpty())
        return {};
    const QChar separator = base.back();
    const QString digits = QString::number(oid);
    const QString nestedFolder = base + digits.left(2) + separator;
    const QString nested = nestedFolder + digits + u".jpg"_qs;
    const QString flat = base + digits + u".jpg"_qs;
    // When neither image exists the nested path comes back, so a caller must still test that the
    // file is there.
    if (lookup)
        return QFileInfo::exists(flat) ? flat : nested;
    // A flat image left here would win the next lookup over the new nested one.
    if (QFileInfo::exists(flat))
        QFile::remove(flat);
    if (!QFileInfo::exists(nested) && !QFileInfo(nestedFolder).isDir() && !QDir().mkdir(nestedFolder)) {
        TavoraDocText::Error(u"Failed to create off-line cache folder"_qs, __LINE__);
        // The flat path still serves as a target, because a lookup tries it first.
        return flat;
    }
    return nested;
}

bool CTavoraDoc::HasOfflineCacheImage(uint32_t oid) {
    const QString path = GetOfflineCacheImagePath(oid, true);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void CTavoraDoc::DeleteOfflineCacheImage(uint32_t oid) {
    const QString base = GetOfflineCacheFolder();
    if (base.isEmpty())
        return;
    const QString digits = QString::number(oid);
    // Both places are cleared without asking which one is in use; removing a file that does not
    // exist just fails quietly.
    QFile::remove(base + digits + u".jpg"_qs);
    QFile::remove(base + digits.left(2) + base.back() + digits + u".jpg"_qs);
}
