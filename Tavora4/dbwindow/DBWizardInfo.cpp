/*
 * Turns the wizard's record into scan flags and file masks, and converts it to and from the bytes
 * of the stored profile. Store and ReadBody are two halves of one format without field names: the
 * position alone tells what a value is, so a change to one needs the same change in the other.
 * Fields of later versions stand at the end and are read only when the version number covers them.
 * Load fills a copy and replaces the record only once everything has been read.
 */
#include "dbwindow/DBWizardInfo.h"

#include "TQException.h"
#include "TQFile.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <unordered_map>

namespace {

// Fixed-size fields read short return zeros: the bytes are counted first, so a profile
// cut short is refused instead.
template <class T> T ReadValue(CTQFile& file) {
    // With 3 bytes left, for instance, a uint32_t is refused because 3 is less than 4. The
    // exception is what Load turns into false.
    int64_t position = 0;
    file.GetFilePosition(position);
    if (file.GetFileSize() - position < int64_t(sizeof(T)))
        TQ_THROW(TQErr::FileRead, TQSystemError::HandleEof);
    T value{};
    file >> value;
    return value;
}

void AppendType(SDBWizardInfo& info, const CTQImgEngine::SFileDescriptor& type) {
    info.FileTypes.push_back(type);
    for (const QString& pattern : type.Patterns)
        info.Extensions.push_back(pattern);
}

void ReadTypes(CTQFile& file, SDBWizardInfo& info) {
    // Has to outlive byId, which holds pointers into this vector.
    const std::vector<CTQImgEngine::SFileDescriptor> known = CTQImgEngine::GetFileDescriptors();
    std::unordered_map<uint32_t, const CTQImgEngine::SFileDescriptor*> byId;
    for (const auto& type : known)
        byId.emplace(type.Id, &type);
    std::vector<uint32_t> ids;
    file >> ids;
    info.FileTypes.clear();
    info.Extensions.clear();
    // An id the image engine does not know is dropped without failing the load.
    for (uint32_t id : ids)
        if (const auto found = byId.find(id); found != byId.end())
            AppendType(info, *found->second);
}

void ReadBody(CTQFile& file, uint16_t version, SDBWizardInfo& info) {
    info.Task = ReadValue<int32_t>(file);
    file >> info.Folder;
    for (bool* flag : {&info.Recursive, &info.SkipHiddenFolders, &info.SkipEmptyFolders, &info.FTPLogin,
                       &info.FTPSaveLogin, &info.ForceUpdate})
        *flag = ReadValue<bool>(file);
    file >> info.FTPUser >> info.FTPPassword >> info.AssignCategories;
    for (bool* flag : {&info.NewImagesOnly, &info.BookmarkNew, &info.BookmarkUpdated, &info.ImportDescriptions})
        *flag = ReadValue<bool>(file);
    info.DescriptionProperty = ReadValue<uint32_t>(file);
    for (bool* flag : {&info.EmptyPropertiesOnly, &info.IgnoreQuotes, &info.WriteProtocol})
        *flag = ReadValue<bool>(file);
    // Steps over the byte Store writes as false after WriteProtocol. Without this read ImportIPTC
    // would get that byte and ImportEXIF the one meant for ImportIPTC.
    ReadValue<bool>(file);
    info.ImportIPTC = ReadValue<bool>(file);
    info.ImportEXIF = ReadValue<bool>(file);
    QString reserved;
    file >> reserved >> info.ProtocolFile;
    ReadTypes(file, info);
    // The flag was read above only to keep the position. The three values after it are the
    // defaults for older profiles: a version 2 profile has its own CreateOfflineCache, but
    // AllFormats stays true and the stored types give way to all of the engine's.
    info.ForceUpdate = false;
    info.CreateOfflineCache = false;
    info.AllFormats = true;
    info.KeepVirtualTransformations = false;
    if (version > 1)
        info.CreateOfflineCache = ReadValue<bool>(file);
    if (version > 2)
        info.AllFormats = ReadValue<bool>(file);
    if (version > 3)
        info.KeepVirtualTransformations = ReadValue<int32_t>(file) != 0;
    if (info.AllFormats)
        info.BuildExtensions();
}

} // namespace

uint32_t SDBWizardInfo::ScanFlags() const {
    const std::pair<bool, uint32_t> flags[] = {
        {NewImagesOnly, NewFilesOnlyFlag}, {Recursive, RecursiveFlag},   {SkipHiddenFolders, SkipHiddenFlag},
        {SkipEmptyFolders, SkipEmptyFlag}, {ForceUpdate, ForceUpdateFlag}, {BookmarkNew, BookmarkNewFlag},
        {BookmarkUpdated, BookmarkUpdatedFlag}, {KeepVirtualTransformations, KeepTransformFlag},
    };
    // A record with its initial values gives 0x02 | 0x04 | 0x08 = 0x0E: recursive, skipping hidden
    // and empty folders.
    uint32_t result = 0;
    for (const auto& [on, flag] : flags)
        if (on)
            result |= flag;
    return result;
}

void SDBWizardInfo::BuildExtensions() {
    // Moved out first because AppendType adds to FileTypes, which must not grow while it is being
    // walked.
    std::vector<CTQImgEngine::SFileDescriptor> types = std::move(FileTypes);
    if (types.empty() || AllFormats)
        types = CTQImgEngine::GetFileDescriptors();
    FileTypes.clear();
    Extensions.clear();
    for (const auto& type : types)
        AppendType(*this, type);
}

void SDBWizardInfo::Store(CTQFile& file) const {
    file << StoredVersion << Task << Folder;
    for (bool flag : {Recursive, SkipHiddenFolders, SkipEmptyFolders, FTPLogin, FTPSaveLogin, ForceUpdate})
        file << flag;
    file << FTPUser << QString() << AssignCategories;
    for (bool flag : {NewImagesOnly, BookmarkNew, BookmarkUpdated, ImportDescriptions})
        file << flag;
    file << DescriptionProperty;
    for (bool flag : {EmptyPropertiesOnly, IgnoreQuotes, WriteProtocol, false, ImportIPTC, ImportEXIF})
        file << flag;
    file << QString() << ProtocolFile;
    std::vector<uint32_t> ids;
    ids.reserve(FileTypes.size());
    for (const auto& type : FileTypes)
        ids.push_back(type.Id);
    // The last flag takes four bytes, not one, matching the int32_t that ReadBody reads for
    // version 4.
    file << ids << CreateOfflineCache << AllFormats << int32_t(KeepVirtualTransformations ? 1 : 0);
}

// Version 0 was never written: such a profile is as foreign as a later one.
bool SDBWizardInfo::Load(CTQFile& file) {
    try {
        const uint16_t version = ReadValue<uint16_t>(file);
        if (version == 0 || version > StoredVersion)
            return false;
        SDBWizardInfo loaded = *this;
        ReadBody(file, version, loaded);
        *this = std::move(loaded);
        return true;
    } catch (const CTQException&) {
        return false;
    }
}
