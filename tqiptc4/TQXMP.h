#pragma once

#include "TQXMPDB.h"
#include "XMP.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class CIPTC;
class CQDLLogfile;
class CTQCatFile;
class CTQWinEngine;

// The XMP data of one file with its load, store and conversion logic: the packet embedded
// in an image file or kept in a sidecar ".xmp" file beside it, EXIF and IPTC taken over
// into it, and the rows of the full-text index made from it. Bound to the document engine
// of an open database, it keeps every catalogued file's XMP in the database's XMP store
// and reads the file only when that copy is not current. One object is used by one
// thread; objects on several threads do not disturb each other.
class CTQXMP {
public:
    enum EError : int32_t {
        eOK = 0,
        eGeneric = 1,
        eInvalidFormat = 2,
        eUnsupportedFormat = 3,
        eXMPNotFound = 4,
        eFileNotFound = 5,
        eNoMemory = 6,
        eNotReadable = 7,
        eNotWritable = 8,
        eProcessing = 9,
        eTempFile = 10,
        eWriteFile = 11,
        eUnsupportedFunction = 12,
        eCreateTemp = 13,
        eInvalidPath = 14,
        eTooLarge = 15,
        eContinue = 16,
        eCacheLoad = 17,
        eCacheStore = 18,
        eNoSidecar = 19,
        eOffline = 20,
    };

    // Load options (derived from the settings' XMP options).
    enum ELoadOption : uint32_t {
        eLoadImportIPTC = 0x001,
        eLoadImportEXIF = 0x002,
        eLoadReplace = 0x004,     // imports replace existing values, else fill empty ones
        eLoadReadFile = 0x008,
        eLoadPreferSidecar = 0x010,
        eLoadKeepRating = 0x020,
        eLoadRetainIPTC = 0x040,  // keep converted properties whose IPTC field is empty
        eLoadRetainEXIF = 0x080,  // the same for EXIF fields
    };

    // Store options. 0x004, 0x008 and 0x010 (the imports' choices) are carried for the
    // owner; they change nothing here.
    enum EStoreOption : uint32_t {
        eStoreSidecar = 0x020, // always into the sidecar; data inside the image stays
    };

    // How stores of a catalogued file go out: into the file, then the database's copy; or
    // into that copy alone, marked for a later write-back.
    enum EWriteMode : int32_t {
        eWriteToFile = 0,
        eWriteToCache = 1,
    };

    // What GetFileInfo tells about a file.
    enum EFileInfo : uint32_t {
        eInfoSidecar = 0x002,
        eInfoEmbeds = 0x004,
        eInfoCarries = 0x008,
    };

    // Settable by the owner.
    uint32_t LoadOptions = 0;
    uint32_t StoreOptions = 0;
    EWriteMode WriteMode = eWriteToFile;
    CIPTC* IPTC = nullptr;

    CTQXMP();
    ~CTQXMP();

    // The log for parser errors; null (the default) drops them.
    void SetLog(CQDLLogfile* log) { m_log = log; }

    // The engine of the open database; null unbinds. Every call by OID needs one.
    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }
    CTQWinEngine* Engine() const { return m_engine; }

    SXMPMeta& XMPMeta() { return m_meta; }
    const SXMPMeta& XMPMeta() const { return m_meta; }

    // Properties, texts in UTF-8. GetField: 0 with the value, 14 when the property is
    // missing or the path is bad, 1 on any other failure.
    int GetField(const std::string& schema, const std::string& path, std::string& value) const;
    // Sets a simple property, creating it: 0, 14 for a bad path, else 2 (logged).
    int SetField(const std::string& schema, const std::string& path, const std::string& value);
    // Deletes the property and everything below it; false on a toolkit error.
    bool Remove(const std::string& schema, const std::string& path);
    // Deletes an array's items from the last; the array itself stays. False when the
    // property is no array or on a toolkit error.
    bool RemoveArray(const std::string& schema, const std::string& path);

    static QString UTF82Unicode(const std::string& text);
    static std::string ToUTF8(const QString& text);
    // The index of the pattern's first occurrence in the text (both UTF-8, compared as
    // UTF-16, upper-cased when ignoreCase); -1 when there is none.
    static int FindUTF8(const std::string& text, const std::string& pattern, bool ignoreCase);
    // A known namespace URI as its display name; a text starting with one as the name,
    // "/" and the rest; anything else unchanged.
    static QString FullPath2FriendlyName(const std::string& pathOrURI);
    // The display text of a value. The property is named by namespace URI and toolkit
    // path, or by a full-text index tag alone (schema empty). Without format, the value.
    static QString GetFormattedValue(const QString& schema, const QString& path,
                                     const QString& value, bool format);
    // The text of an error code; empty for a code without one.
    static QString GetErrorMessage(int error);

    // Loads an XMP file (".xmp") or the XMP of an image file in place of the current data;
    // the image path names the image an XMP file belongs to. With applyImports the load
    // options' EXIF and IPTC imports run on the image. loaded tells whether a packet was
    // read. The OID is that of the catalogued file, 0 for none.
    EError LoadFile(const QString& path, const QString& imagePath, bool applyImports,
                    bool* loaded, uint32_t oid);
    // The XMP of a catalogued file: the database's copy when it is current (its CRC and
    // time are the file record's, or it waits to be written back) and the load options do
    // not ask for the file, else the file or its sidecar, whose data then replaces the
    // copy. path receives the image's path; loaded tells whether the file was read. 4 when
    // the file has none and no import made any, 5 for an unknown file, 20 for a file off
    // line without a copy.
    EError LoadFile(uint32_t oid, QString* path, bool* loaded);

    // Bits of EFileInfo for a catalogued file; false and 0 without an engine or for an
    // unknown file. With load, the file's XMP is loaded too.
    bool GetFileInfo(uint32_t oid, uint32_t& flags, bool load);

    // Stores the current data for a catalogued file as the write mode says: into the file
    // (or its sidecar) and the database, or into the database alone, pending. 5 unknown,
    // 20 off line, 8 not writable (the database's copy then stays as it was).
    EError StoreFile(uint32_t oid);
    // The data loaded for the source, else its copy in the database, stored for the target
    // as StoreFile does.
    EError CopyToFile(uint32_t source, uint32_t target);
    // Writes the database's copy into the file: its sidecar when it has one or the copy
    // came from one, else into the image when it holds XMP; elsewhere only with
    // allowCreate (19 otherwise). A packet equal to the file's is not written. 17 when the
    // database has no copy.
    EError UpdateFileXMPFromCache(uint32_t oid, bool allowCreate);

    // Sets xmp:Rating (removed for 0 or less) or xmp:Label (removed for null or empty) of
    // a catalogued file and stores it; document and instance ids are made when missing.
    EError SetRank(uint32_t oid, int32_t rating);
    EError SetLabel(uint32_t oid, const QString* label);
    // The top-level properties of an XMP file go into the file's XMP: with replace they
    // replace its own, else missing or empty ones are taken and missing array items added.
    EError ApplyTemplate(uint32_t oid, const QString& templatePath, bool replace);

    // Merges the XMP of an XMP or image file into the current data; with overwrite its
    // simple values replace existing ones (arrays and structs only fill empty ones), else
    // only missing or empty properties are added.
    EError AppendFile(const QString& path, bool overwrite, bool reserved);
    // Writes the current data as a stand-alone XMP file; withWrapper keeps the packet
    // wrapper.
    EError StoreXMPFile(const QString& path, bool withWrapper);
    // Writes the current data as the XMP of the image file: embedded where the format
    // takes it, else into its sidecar. Only in write mode 0: else 12.
    EError CopyToFile(const QString& imagePath);

    // The image's EXIF or IPTC data converted into the current data: with replace they
    // overwrite, else the load options' replace bit decides.
    EError LoadEXIF(const QString& imagePath, bool replace);
    EError LoadIPTC(const QString& imagePath, bool replace);
    // A new data set from the image's EXIF and IPTC, with new document and instance ids.
    EError Construct(const QString& imagePath, uint32_t oid);

    QString LoadedFromFile() const { return m_loadedFrom; }
    QString XMPFileName() const { return m_xmpFileName; }
    QString ImageFileName() const { return m_imageFileName; }

    // One full-text index row per leaf value of the data.
    std::vector<SFTIRecord> FTIRecords() const;
    // Replaces the record's file's index rows by those of its packet; false (logged) for a
    // packet that does not parse or a store that fails. Without a packet, true.
    static bool ZADedierterUpdateFTI_36(SXMPRecord& record, CTQXMPDB* store, CQDLLogfile* log);

private:
    // A catalogued file as the engine knows it.
    struct SCatalogued {
        QString path;
        uint32_t crc = 0;
        int32_t modified = 0;
    };
    // Where a store of the file goes.
    enum ETarget { eNowhere = 0, eEmbedded = 1, eSidecar = 2 };
    // The index rows of the properties one edit touched, before and after it.
    struct SRowChange {
        std::vector<SFTIRecord> before;
        std::vector<SFTIRecord> after;
    };

    // The packet of an XMP file, or of an image file or its sidecar.
    EError LoadPacket(const QString& path, const QString& sidecar, SXMPMeta& meta, bool& found);
    EError Parse(const char* packet, size_t size, SXMPMeta& meta);

    // The database side.
    EError Lookup(uint32_t oid, SCatalogued& file) const;
    bool Online(uint32_t oid) const;
    // The database's copy with its packet parsed into meta: 17 without one, 2 when its
    // packet does not parse.
    EError ReadCached(SXMPRecord& record, SXMPMeta& meta);
    bool IsCurrent(const SXMPRecord& record, const SCatalogued& file) const;
    EError ReadFromFile(uint32_t oid, const SCatalogued& file, const SXMPRecord* previous,
                        bool& loaded);
    // Writes the record and the index rows of the current data in one transaction: all of
    // them, or with rows only those the edit changed.
    EError WriteCache(SXMPRecord& record, const SRowChange* rows = nullptr);
    bool WriteChangedRows(uint32_t oid, const SRowChange& rows);
    // StoreFile that rewrites only the changed index rows when given them.
    EError Store(uint32_t oid, const SRowChange* rows);
    void FillRecord(SXMPRecord& record) const;
    void KeepRatingAndLabel(const SXMPRecord& previous);
    void EnsureIds();
    // LoadFile, with empty data for a file without XMP; indexed tells whether the
    // database's rows are those of the data loaded.
    EError CheckedLoad(uint32_t oid, bool* indexed = nullptr);
    // The rows of xmp:name and of the document and instance ids.
    std::vector<SFTIRecord> BasicRows(const char* name) const;
    // The rows of one top-level property.
    std::vector<SFTIRecord> FTIRecords(const char* ns, const char* property) const;
    // Sets the XMP basic property of the file, or removes it for null, and stores.
    EError SetBasic(uint32_t oid, const char* name, const std::string* value);
    void Adopt(uint32_t oid, ETarget source);

    // The file side.
    ETarget StoreTarget(const QString& imagePath, ETarget source) const;
    EError WriteTo(const SXMPMeta& meta, const QString& imagePath, ETarget target,
                   ETarget& written) const;
    static bool Writable(const QString& path);
    static std::string Canonical(const SXMPMeta& meta);
    bool Replacing(bool replace) const;
    void LogParserError(const char* message, const QString& format) const;
    // The log set, else the engine's.
    CQDLLogfile* Log() const;

    SXMPMeta m_meta;
    CQDLLogfile* m_log = nullptr;
    CTQWinEngine* m_engine = nullptr;
    // The catalogued file the current data was loaded for, and where it came from.
    uint32_t m_oid = 0;
    ETarget m_source = eNowhere;
    std::string m_parseError;
    QString m_loadedFrom;
    QString m_xmpFileName;
    QString m_imageFileName;
};
