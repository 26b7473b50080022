#pragma once

#include "TQXMPDB.h"
#include "XMP.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class CIPTC;
class CQDLLogfile;

// The XMP data of one file with its load, store and conversion logic: the packet embedded
// in an image file or kept in a sidecar ".xmp" file beside it, EXIF and IPTC taken over
// into it, and the rows of the full-text index made from it. One object is used by one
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

    // Settable by the owner.
    uint32_t LoadOptions = 0;
    uint32_t StoreOptions = 0;
    int32_t WriteMode = 0;
    CIPTC* IPTC = nullptr;

    CTQXMP();
    ~CTQXMP();

    // The log for parser errors; null (the default) drops them.
    void SetLog(CQDLLogfile* log) { m_log = log; }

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
    // Merges the XMP of an XMP or image file into the current data; with overwrite its
    // simple values replace existing ones (arrays and structs only fill empty ones), else
    // only missing or empty properties are added.
    EError AppendFile(const QString& path, bool overwrite, bool reserved);
    // Writes the current data as a stand-alone XMP file; withWrapper keeps the packet
    // wrapper.
    EError StoreXMPFile(const QString& path, bool withWrapper);
    // Writes the current data as the XMP of the image file: embedded where the format
    // takes it, else into its sidecar.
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
    // The packet of an XMP file, or of an image file or its sidecar.
    EError LoadPacket(const QString& path, const QString& sidecar, SXMPMeta& meta, bool& found);
    bool Replacing(bool replace) const;
    void LogParserError(const char* message, const QString& format) const;

    SXMPMeta m_meta;
    CQDLLogfile* m_log = nullptr;
    QString m_loadedFrom;
    QString m_xmpFileName;
    QString m_imageFileName;
};
