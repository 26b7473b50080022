// Adding, changing, moving, copying and removing files and folders, with the items the
// engine keeps beside a file record: its similarity record, thumbnail, image properties,
// XMP data and the match plug-ins' records.
#include "TQEngineFrame.h"

#include "SQLiteTransaction.h"
#include "TQBitmap.h"
#include "TQPropDB.h"
#include "TQSQLite.h"
#include "TQThumb.h"
#include "TQXMPDB.h"

#include <ctime>

namespace {
constexpr char16_t Source[] = u"TQEngine";
} // namespace

// The folder of the file must exist; a file of the same name there is updated under its
// OID, anything else gets a new OID.
uint32_t CTQEngine::FileFolderStep(CTQCatFile& file, bool& update) {
    SetUpdated();
    // Checked before an OID is drawn, so a file with a bad folder does not use one up.
    const CTQFolder* folder = m_catalog.GetFolder(file.Properties().FolderOid);
    if (!folder) {
        Error(TQCoreErr::InvalidFolder, u"Folder not found", __LINE__);
        return TQCoreErr::InvalidFolder;
    }
    // Zero means no file of that name is in the folder, and so decides between update and insert.
    const uint32_t existing = m_catalog.FolderLookupFile(*folder, file.Properties().Name);
    update = existing != 0;
    file.Oid() = update ? existing : m_catalog.GenerateFileOID();
    // A generator that has run out returns zero, which therefore cannot be a valid OID.
    return file.Oid() != 0 ? TQErr::Ok : TQCoreErr::OidsExhausted;
}

// An existing record under the OID is replaced, so inserts and updates share this path.
uint32_t CTQEngine::WriteShape(uint32_t oid, const STQDBRec_3& record) {
    CTQCatalog::CallWriteHook();
    return CTQSQLite::MapTQERR(m_stores[StoreShape].Set(oid, &record, sizeof record, true));
}

// Fills in the file's properties in memory and stores its similarity record. The catalog record is
// not written here: the caller has to do that afterwards, or the new date, checksum and flags are
// lost. The file must already have its OID, since the similarity record is stored under it.
uint32_t CTQEngine::ProcessFile(CTQCatFile& file, const CTQBitmap& bitmap, bool update, uint32_t crc,
                               const STQDBRec_3* shape) {
    Info(u"+ TQEngine::PF");
    uint32_t result = TQErr::Ok;
    try {
        SetUpdated();
        CTQCatFile::SData& data = file.Properties();
        data.Added = int32_t(std::time(nullptr));
        data.CRC = crc;
        // Just the grayscale bit is set or cleared, and the others are kept. Clearing matters on
        // an update, when a colour picture replaces a gray one.
        data.Flags = uint16_t(bitmap.IsGrayScale() ? data.Flags | CTQBitmap::GrayScaleFlag
                                                   : data.Flags & ~CTQBitmap::GrayScaleFlag);
        STQDBRec_3 record{};
        // A record supplied by the caller saves the calculation. Otherwise the match data is
        // calculated from the bitmap, and the remaining fields stay zero.
        if (shape)
            record = *shape;
        else
            m_shape.CalcShapeInfo(bitmap, record.MatchInfo, ShapeThreshold);
        Info(update ? u"Update" : u"Insert", 3);
        result = WriteShape(file.Oid(), record);
    } catch (...) {
        result = CaughtCode(__LINE__);
    }
    Info(u"- TQEngine::PF");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::PF", __LINE__);
    return result;
}

// The record, the similarity record and (second form) the thumbnail are written in one
// transaction that commits on every path, so a crash leaves all of them or none.
uint32_t CTQEngine::AddFile(CTQCatFile& file, const CTQBitmap& bitmap, uint32_t crc,
                            const STQDBRec_3* shape) {
    Info(u"+ TQEngine::AddFile");
    // Set inside the lambda and read after it. That failure is logged where it happens, so the end
    // of the method does not log it again.
    bool preprocessFailed = false;
    const uint32_t result = Write(true, true, [&] {
        // Opened before the first change, so that the similarity record and the catalog record
        // fall into the same transaction. Every way through the lambda ends in End, which receives
        // the code.
        CTQCatalog::CWriteScope scope(m_catalog);
        bool update = false;
        uint32_t code = FileFolderStep(file, update);
        if (code == TQErr::Ok) {
            code = ProcessFile(file, bitmap, update, crc, shape);
            preprocessFailed = code != TQErr::Ok;
            if (preprocessFailed)
                Error(code, u"Preprocess failed", __LINE__);
        }
        if (code == TQErr::Ok) {
            file.Properties().CRC = crc;
            // FileFolderStep has set the OID either way: an update keeps the existing one, and
            // with it everything stored under it.
            code = update ? m_catalog.UpdateFile(file) : m_catalog.AddFile(file.Properties().FolderOid, file);
        }
        return scope.End(code);
    });
    if (preprocessFailed)
        return result;
    Info(u"- TQEngine::AddFile");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::AddFile", __LINE__);
    return result;
}

// For callers that already have the thumbnail and the similarity record, so no bitmap is
// processed. The catalog record is written first here and the items that hang on its OID follow;
// each step runs only if the one before succeeded.
uint32_t CTQEngine::AddFile(CTQCatFile& file, CTQThumb& thumb, const STQDBRec_3& record) {
    Info(u"+ TQEngine::AddFile");
    const uint32_t result = Write(true, true, [&] {
        CTQCatalog::CWriteScope scope(m_catalog);
        bool update = false;
        uint32_t code = FileFolderStep(file, update);
        if (code == TQErr::Ok)
            code = update ? m_catalog.UpdateFile(file) : m_catalog.AddFile(file.Properties().FolderOid, file);
        // Reads the new entry back before anything is stored under its OID. If the catalog cannot
        // find what it has just accepted, its index is damaged and the add ends as an internal
        // error.
        if (code == TQErr::Ok && !m_catalog.GetFile(file.Oid())) {
            code = TQCoreErr::Internal;
            Error(code, u"Index corrupted. Run Diagnosis & Repair!", __LINE__);
        }
        if (code == TQErr::Ok) {
            file.Properties().Added = int32_t(std::time(nullptr));
            code = WriteShape(file.Oid(), record);
        }
        if (code == TQErr::Ok) {
            // SetThumb receives no separate OID, so the thumbnail itself must carry the file's,
            // which a new file got only a few steps earlier.
            thumb.Oid() = file.Oid();
            code = update ? SetThumb(thumb) : AddThumb(file.Oid(), thumb);
        }
        return scope.End(code);
    });
    Info(u"- TQEngine::AddFile");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::AddFile", __LINE__);
    return result;
}

// The file must carry the OID of an existing record, since no lookup by name is made. With a
// bitmap, the similarity record and the date are renewed as well; without one, just the checksum
// and the catalog record change, and a shape passed along is ignored.
uint32_t CTQEngine::SetFile(CTQCatFile& file, const CTQBitmap* bitmap, uint32_t crc,
                            const STQDBRec_3* shape) {
    return FinalLog(Write(false, true, [&] {
                        CTQCatalog::CWriteScope scope(m_catalog);
                        uint32_t code = bitmap ? ProcessFile(file, *bitmap, true, crc, shape) : TQErr::Ok;
                        // A failed similarity record keeps the catalog record from being written,
                        // so the two do not drift apart.
                        if (code != TQErr::Ok) {
                            Error(code, u"Processing file in SetFile", __LINE__);
                        } else {
                            file.Properties().CRC = crc;
                            code = m_catalog.UpdateFile(file);
                        }
                        SetUpdated();
                        return scope.End(code);
                    }),
                    __LINE__);
}

// Writes the catalog record alone. The similarity record, thumbnail and other items stay as they
// are, so this form suits changes that leave the picture untouched.
uint32_t CTQEngine::SetFile(CTQCatFile& file) {
    return FinalLog(Write(false, true, [&] {
                        const uint32_t code = m_catalog.UpdateFile(file);
                        SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

// The items beside the file are stored under its OID and not its name, so a rename needs no change
// to them.
uint32_t CTQEngine::RenameFile(uint32_t oid, const QString& name) {
    return FinalLog(Write(false, true, [&] {
                        const uint32_t code = m_catalog.RenameFile(oid, name);
                        SetUpdated();
                        return code;
                    }),
                    __LINE__);
}

// The folder is both input and output: it leaves with the OID of the existing entry or with a new
// one. Adding the same folder twice therefore gives one entry.
uint32_t CTQEngine::AddFolder(CTQFolder& folder) {
    Info(u"+ TQEngine::AddFolder");
    if (m_log)
        m_log->AddFormat(u"  %s Media-ID: %s, Serial %s", 3, __LINE__, Source, folder.URI().AsString(),
                         folder.MediaID(), folder.MediaSerial());
    const uint32_t result = Write(false, true, [&] {
        // Tested before anything changes, so a lack of space leaves the catalog as it was.
        if (!DiskSpaceCheck(FolderSpaceNeeded))
            return TQCoreErr::DiskSpace;
        SetUpdated();
        uint32_t code = TQErr::Ok;
        // The address, the media ID and the serial together identify a folder. The same path on
        // another disk is a different folder and gets an entry of its own.
        if (const uint32_t present = m_catalog.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial())) {
            if (m_log)
                m_log->AddFormat(u"Folder already in database. OID is %lu", 4, __LINE__, Source, present);
            code = GetFolder(present, folder);
            if (code == TQErr::Ok)
                code = m_catalog.UpdateFolder(folder);
            if (code == TQErr::NotFound)
                Error(code, u"Update failed with invalid OID", __LINE__);
        } else {
            Info(u"New Folder", 4);
            folder.Oid() = m_catalog.GenerateFolderOID();
            // An OID of zero means there are none left, and the folder is then not added.
            code = folder.Oid() != 0 ? m_catalog.AddFolder(folder) : TQCoreErr::OidsExhausted;
        }
        SetUpdated();
        return code;
    });
    Info(u"- TQEngine::AddFolder");
    return FinalLog(result, __LINE__);
}

// Each step goes on after a failure; the thumbnail's removal gives the result, unless
// the XMP rows could not go: their store's rollback dooms the transaction around it, so
// that failure is the caller's to hear.
uint32_t CTQEngine::RemoveDependendItems(uint32_t oid) {
    CTQCatalog::CallWriteHook();
    if (const uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreShape].Delete(oid)); code != TQErr::Ok)
        Error(code, u"TQEngine::DB::Remove", __LINE__);
    // Each plug-in keeps its own file of records, which has to be told about the removal
    // separately.
    for (const std::unique_ptr<CTQMatchPlugIn>& plugIn : m_plugIns)
        plugIn->RemoveImage(oid);
    const uint32_t result = RemoveThumb(oid);
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::ThumbDB::Remove", __LINE__);
    RemoveImageProperties(oid);
    const uint32_t xmp = DeleteXMP(oid);
    SetUpdated();
    // If the thumbnail was removed or was not there and the XMP rows failed, the XMP code is
    // returned. If the thumbnail failed in another way, its own code is returned, whatever the XMP
    // rows did. If both went well, the result is Ok.
    return xmp != TQErr::Ok && (result == TQErr::Ok || result == TQErr::NotFound) ? xmp : result;
}

// Removes what is stored beside the files of a folder and, if asked, of all folders below it, but
// leaves the catalog alone. The lists of files and children are read from the catalog, so this has
// to run before the folder is removed there. It stops at the first failure; undoing the part
// already done is left to the caller's transaction.
uint32_t CTQEngine::RemoveFolderDependends(uint32_t oid, bool recursive) {
    CTQFolder folder;
    uint32_t result = GetFolder(oid, folder);
    if (result != TQErr::Ok) {
        Error(result, u"", __LINE__);
        return result;
    }
    for (uint32_t file : folder.Files()) {
        result = RemoveDependendItems(file);
        if (result != TQErr::Ok) {
            Error(result, u"", __LINE__);
            return result;
        }
    }
    // The flag is part of the loop's condition, so without it the children are not visited at all.
    for (size_t child = 0; recursive && child < folder.Children().size(); ++child) {
        result = RemoveFolderDependends(folder.Children()[child], recursive);
        if (result != TQErr::Ok) {
            Error(result, u"", __LINE__);
            break;
        }
    }
    SetUpdated();
    return result;
}

// The items beside the file go first and the catalog record last, so a failure on the way leaves
// the file listed and the removal can be tried again.
uint32_t CTQEngine::RemoveFile(uint32_t oid) {
    Info(u"+ TQEngine::RemoveFile");
    const uint32_t result = Write(false, true, [&] {
        SetUpdated();
        const uint32_t code = RemoveDependendItems(oid);
        // NotFound is accepted: a file that never got a thumbnail can still be removed.
        if (code != TQErr::Ok && code != TQErr::NotFound) {
            Error(code, u"Failed to remove file from catalog", __LINE__);
            return code;
        }
        return m_catalog.RemoveFile(oid);
    });
    Info(u"- TQEngine::RemoveFile");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::RemoveFile", __LINE__);
    return result;
}

// Everything in one transaction: a failure rolls back the stores, and the connection's
// rollback procedure reads the catalog back from them.
uint32_t CTQEngine::RemoveFolder(uint32_t oid) {
    Info(u"+ TQEngine::RemoveFolder");
    const uint32_t result = Write(false, true, [&] {
        SetUpdated();
        CSQLiteTransaction transaction(m_db.get(), false);
        // The returns below leave without a commit, and the transaction then rolls back as it goes
        // out of scope.
        if (!transaction.BeginTrans())
            return TQErr::Unknown;
        uint32_t code = RemoveFolderDependends(oid, true);
        if (code != TQErr::Ok) {
            Error(code, u"Removing folder dependends", __LINE__);
            return code;
        }
        // Follows the removal of the items because that step still needed the catalog's lists. The
        // folders below go with it, as they did there.
        code = m_catalog.RemoveFolder(oid, true);
        if (code != TQErr::Ok) {
            Error(code, u"Removing folder from catalog", __LINE__);
            return code;
        }
        SetUpdated();
        // A commit can fail too, for example on a full disk, and its reason is then taken from the
        // transaction.
        return transaction.Commit() ? TQErr::Ok : CTQSQLite::MapTQERR(transaction.Result());
    });
    Info(u"- TQEngine::RemoveFolder");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::RemoveFolder", __LINE__);
    return result;
}

// The replaced file's property record and XMP data go with it.
uint32_t CTQEngine::DropReplaced(uint32_t replaced) {
    // A file need not have a property record, so there may be nothing to remove. The code returned
    // is that of the XMP data.
    if (m_props->HasRecord(CTQPropDB::ImageSet, replaced))
        RemoveImageProperties(replaced);
    return DeleteXMP(replaced);
}

// Moves a file and, if the target name is taken, replaces the file there. With takeOver the moved
// file inherits the image properties and groups of the replaced one. These are read before the
// move, written to the moved file after it, and the replaced file's own data is dropped last.
uint32_t CTQEngine::MoveFileW(uint32_t oid, uint32_t folderOid, const QString& name, bool takeOver) {
    Info(u"+ TQEngine::MoveFile");
    const uint32_t result = Write(false, true, [&] {
        SetUpdated();
        // Has to come before the move, since afterwards the name leads to the moved file.
        const uint32_t replaced = LookupFile(name, folderOid);
        CTQPropDB::Record properties;
        std::vector<uint32_t> groups;
        if (takeOver && replaced != 0) {
            if (m_props->HasRecord(CTQPropDB::ImageSet, replaced)) {
                if (const uint32_t code = GetImageProperties(replaced, properties); code != TQErr::Ok) {
                    Error(code, u"", __LINE__);
                    // The move goes on without the inheritance, so the moved file keeps the
                    // properties and groups it had.
                    takeOver = false;
                }
            }
            m_catalog.GetFileGroups(replaced, groups, false);
        }
        const uint32_t code = m_catalog.MoveFile(oid, folderOid, name);
        if (code != TQErr::Ok)
            return code;
        if (takeOver && replaced != 0) {
            // If the replaced file had no properties, the moved file's own are kept. The groups
            // below are set even from an empty list.
            if (!properties.empty())
                if (const uint32_t set = SetImageProperties(oid, properties); set != TQErr::Ok)
                    Error(set, u"", __LINE__);
            // The move is already done at this point, so a failure to pass something on is logged
            // and does not change the result.
            if (const uint32_t set = m_catalog.SetFileGroups(oid, groups, false); set != TQErr::Ok)
                Error(set, u"", __LINE__);
        }
        if (replaced != 0)
            DropReplaced(replaced);
        return code;
    });
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::MoveFile", __LINE__);
    Info(u"- TQEngine::MoveFile");
    return result;
}

// The similarity record and the thumbnail of the source, copied to the new OID.
uint32_t CTQEngine::CopyStoredItems(uint32_t source, uint32_t copy) {
    // Starts zeroed, so a shorter stored record leaves zeros behind it and not chance bytes in the
    // copy.
    STQDBRec_3 record{};
    uint32_t code = CTQSQLite::MapTQERR(m_stores[StoreShape].Get(source, &record, sizeof record));
    if (code != TQErr::Ok) {
        Error(code, u"Getting original file", __LINE__);
        return code;
    }
    code = WriteShape(copy, record);
    if (code != TQErr::Ok) {
        Error(code, u"Setting new file", __LINE__);
        return code;
    }
    CTQThumb thumb;
    code = GetThumb(source, thumb);
    // A source whose thumbnail cannot be read makes the whole copy fail, because CopyFileW commits
    // only if this step succeeds.
    return code == TQErr::Ok ? AddThumb(copy, thumb) : code;
}

// The copy's record and every item it inherits commit in one transaction: a failure or a
// crash at any step leaves no trace of the copy, and the rollback reads the catalog back.
uint32_t CTQEngine::CopyFileW(uint32_t oid, uint32_t folderOid, uint32_t& newOid, const QString& name,
                              bool takeOver) {
    Info(u"+ TQEngine::CopyFile");
    // Callers see zero if the copy fails before an OID is given out. The value is meaningful only
    // together with an Ok result, since a later failure rolls the copy back.
    newOid = 0;
    const uint32_t result = Write(false, true, [&] {
        SetUpdated();
        const uint32_t replaced = LookupFile(name, folderOid);
        const bool fromReplaced = takeOver && replaced != 0;
        CTQPropDB::Record properties;
        std::vector<uint32_t> groups;
        // Copying file 5 over file 9 with takeOver inherits from 9, and without it from 5. With
        // takeOver and a free target name the source is 5 again, but the condition below then
        // skips the properties and just the groups are passed on.
        const uint32_t inheritFrom = fromReplaced ? replaced : oid;
        if ((!takeOver || fromReplaced) && m_props->HasRecord(CTQPropDB::ImageSet, inheritFrom)) {
            if (const uint32_t code = GetImageProperties(inheritFrom, properties); code != TQErr::Ok) {
                Error(code, u"", __LINE__);
                takeOver = false;
            }
        }
        // Read before the copy is made, while the catalog still holds the replaced file under its
        // name.
        m_catalog.GetFileGroups(inheritFrom, groups, false);
        CSQLiteTransaction transaction(m_db.get(), false);
        if (!transaction.BeginTrans())
            return TQErr::Unknown;
        uint32_t code = m_catalog.CopyFile(oid, folderOid, newOid, name);
        if (code != TQErr::Ok)
            return code;
        // The steps sit in a lambda of their own so that a failing one can leave early and its
        // code still reaches the commit test below.
        code = [&] {
            CTQCatFile source;
            CTQCatFile copy;
            // The two records are not used further: reading them makes sure that the catalog knows
            // both the source and the copy before items are stored under the new OID.
            uint32_t step = GetFile(oid, source);
            step = step == TQErr::Ok ? GetFile(newOid, copy) : step;
            step = step == TQErr::Ok ? CopyStoredItems(oid, newOid) : step;
            if (step != TQErr::Ok)
                return step;
            if (takeOver && replaced != 0) {
                // The replaced file's properties are already in memory, so its record can go
                // before they are written to the copy further down.
                DropReplaced(replaced);
            } else {
                if (!properties.empty()) {
                    uint32_t row = newOid;
                    // A failure here ends the copy, unlike the inherited properties and groups
                    // below, whose failures are just logged.
                    step = m_props->AddRecord(CTQPropDB::ImageSet, row, properties, true);
                    if (step != TQErr::Ok)
                        return step;
                }
                if (replaced != 0)
                    DropReplaced(replaced);
            }
            m_xmp->Copy(oid, newOid);
            // Comes after the XMP data is copied, so the properties taken over from the replaced
            // file are set last.
            if (takeOver && replaced != 0 && !properties.empty())
                if (const uint32_t set = SetImageProperties(newOid, properties); set != TQErr::Ok)
                    Error(set, u"", __LINE__);
            if (const uint32_t set = m_catalog.SetFileGroups(newOid, groups, false); set != TQErr::Ok)
                Error(set, u"", __LINE__);
            return uint32_t(TQErr::Ok);
        }();
        // Commits only if every step succeeded. In all other cases the transaction ends without a
        // commit and is rolled back.
        if (code == TQErr::Ok && !transaction.Commit())
            code = CTQSQLite::MapTQERR(transaction.Result());
        return code;
    });
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::CopyFile", __LINE__);
    Info(u"- TQEngine::CopyFile");
    return result;
}
