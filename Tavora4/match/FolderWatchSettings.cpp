/*
 * Stores the folder watch settings of one database in a binary file and reads them back. Save
 * writes the record to memory and then replaces the file; Load reads into a temporary record and
 * accepts it only for the right database. The two stream operators define the layout and must list
 * the same fields in the same order.
 */
#include "match/FolderWatchSettings.h"

#include "TQFile.h"
#include "TQFileReplacer.h"
#include "TQMemFile.h"
#include "TQPathFunctions.h"
#include "TQWinEngine.h"

#include <QByteArrayView>
#include <exception>

namespace {

// A fixed-size field; a file that ends inside it is damaged.
template <class T> void ReadField(CTQFile& file, T& value) {
    // The check comes before the read, so a short file throws instead of leaving the value half
    // read.
    file.CheckLength(sizeof value);
    file >> value;
}

// A count and its OIDs; the count is checked against the bytes left by the list reader.
void ReadList(CTQFile& file, std::vector<uint32_t>& list) {
    file.CheckLength(sizeof(uint32_t));
    file >> list;
}

void ReadRaw(CTQFile& file, void* buffer, uint32_t n) {
    file.CheckLength(n);
    file.Read(buffer, n);
}

} // namespace

// The database's extension is dropped: D:\Data\Photos.abc gives D:\Data\Photos.fwp.
QString SFolderWatchSettings::FilePath(CTQWinEngine& engine) {
    QString drive;
    QString folder;
    QString name;
    SplitPathEx(engine.GetNameAndPath(), &drive, &folder, &name, nullptr);
    QString path = drive + folder;
    AddTrailingSlash(path);
    return path + name + u".fwp"_qs;
}

bool SFolderWatchSettings::Load(const QString& path, const TQGuid& database) {
    if (!CTQFile::FileExists(path))
        return false;
    try {
        CTQFile file;
        file.Open(path, true, false);
        // Reading can throw halfway, so it fills a local record; this object changes only after
        // the id has matched.
        SFolderWatchSettings read;
        file >> read;
        if (!(read.DatabaseId == database))
            return false;
        *this = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SFolderWatchSettings::Save(const QString& path) const {
    try {
        // The whole record is built in memory first, so an error while writing it comes before the
        // file is touched.
        CTQMemFile stream(false, 4096, 4096);
        stream << *this;
        CTQFileReplacer replacer(path);
        replacer.Write(QByteArrayView(stream.GetBuffer(), stream.GetFileSize()));
        replacer.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The parts other than list entries add up to FixedSize: 2 for the version, 16 for the id, 4 for
// four flags, 8 for two counts, 20 for five numbers and 1024 reserved, together 1074. Two folders
// and one category make 1086 bytes.
CTQFile& operator<<(CTQFile& file, const SFolderWatchSettings& settings) {
    file << SFolderWatchSettings::Version;
    file.Write(&settings.DatabaseId, sizeof settings.DatabaseId);
    file << settings.DetectDuplicates << settings.Folders << settings.IncludeSubFolders
         << settings.Categories << settings.DuplicateAction << settings.DuplicateCategory << settings.UseCRC
         << settings.SelectionTemplate << settings.MinSimilarity << settings.KeepResultSets << settings.Interval;
    file.Write(settings.Reserved.data(), uint32_t(settings.Reserved.size()));
    return file;
}

CTQFile& operator>>(CTQFile& file, SFolderWatchSettings& settings) {
    uint16_t version = 0;
    ReadField(file, version);
    ReadRaw(file, &settings.DatabaseId, sizeof settings.DatabaseId);
    ReadField(file, settings.DetectDuplicates);
    ReadList(file, settings.Folders);
    ReadField(file, settings.IncludeSubFolders);
    ReadList(file, settings.Categories);
    ReadField(file, settings.DuplicateAction);
    ReadField(file, settings.DuplicateCategory);
    ReadField(file, settings.UseCRC);
    ReadField(file, settings.SelectionTemplate);
    ReadField(file, settings.MinSimilarity);
    ReadField(file, settings.KeepResultSets);
    ReadField(file, settings.Interval);
    // The reserved bytes are kept as read, so loading and saving again preserves them.
    ReadRaw(file, settings.Reserved.data(), uint32_t(settings.Reserved.size()));
    return file;
}
