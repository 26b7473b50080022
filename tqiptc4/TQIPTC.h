#pragma once

#include "TQIPTCINI.h"
#include "TQProperty.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class COleDateTime;
class CQDLLogfile;
class CTQIPTCUserReader;
namespace Exiv2 {
class IptcData;
}

// The IPTC-IIM record of one file: one field per dataset of the application record, the
// dataset descriptors, and the user's lists, synonyms and templates that the editors offer.
// Files are read and written through Exiv2 (JPEG APP13, TIFF and TIFF-based raw files, PSD;
// a CRW's record lives in its THM file). The object is a plain value holder without locks:
// one thread uses one object.
class CIPTC {
public:
    enum EError : int32_t {
        eOK = 0,
        eFailed = 1,          // cannot be encoded, a write failed, or an exception
        eNoIPTC = 3,          // the file holds no IPTC data
        eFileNotFound = 4,    // the file (or a CRW's THM) does not exist
        eNotReadable = 6,     // the file cannot be read
        eReadOnly = 7,        // the file cannot be written
        eUnsupported = 11,    // type not handled, or not the type its name says
        eNotInitialized = 13, // no dataset descriptors loaded
    };

    // Where a file holds its record.
    enum EKind : int32_t { eKindNone = 0, eKindJPEG = 1, eKindTIFF = 2, eKindPSD = 3 };

    struct SIPTCFormatInfo {
        int32_t kind = eKindNone;
        int32_t flags = 0;
    };

    // One dataset of the application record (record 2) with its values: texts, or the
    // bytes of a binary dataset.
    struct SIPTCItem {
        uint32_t dataset = 0;
        QList<CTQProperty> values;
    };

    // Synonyms of a dataset's terms.
    using SynonymMap = std::map<CTQProperty, QList<CTQProperty>>;

    struct STemplate {
        QString name;
        std::vector<SIPTCItem> fields;
        bool createdDateFromExif = false;
        bool releaseDateFromExif = false;
        // The time zone of the EXIF dates, in minutes east of UTC.
        int32_t exifTimeBias = 0;
    };

    // The record is encoded in at most this many bytes.
    static constexpr int MaxRecordBytes = 65536;

    CIPTC();
    ~CIPTC();

    // Loads the descriptors ("tqiptctags.ipt" of the program folder, "tqiptcusr4.ipt" of
    // the user folder), the user lists, synonyms and templates, and the text settings.
    // eOK when descriptors were loaded, else eNotInitialized.
    EError Initialize(const QString& programFolder, const QString& userFolder);
    EError ShutDown();
    bool IsInitialized() const { return m_initialized; }
    // Stores changed user lists, synonyms and templates; false when a file could not be
    // written or the record is not initialised.
    bool SaveChanges();
    // Not initialised, or user data changed since it was loaded or saved.
    bool IsDirty() const;
    // The code page of texts in files without a character set; 0 is the ANSI code page.
    void SetCodePage(int codePage);
    // Receives the damaged user files and the write failures.
    void SetLogfile(CQDLLogfile* log) { m_log = log; }

    std::vector<SIPTCItem>& Fields() { return m_fields; }
    const std::vector<SIPTCItem>& Fields() const { return m_fields; }
    // Empties the list; true, with the values, when the record holds the field.
    bool GetField(uint32_t dataset, QList<CTQProperty>& values) const;
    // Replaces the field's values; a field the record lacks is appended.
    void SetField(uint32_t dataset, const QList<CTQProperty>& values);
    // Appends one value, after removing the field's values when replace is set.
    void SetField(uint32_t dataset, const CTQProperty& value, bool replace);
    // The first value as CCYYMMDD: that day at 12:00:00, no zone.
    bool GetFieldDate(uint32_t dataset, CTQProperty& date) const;
    // The first value as HHMMSS (zone 0) or HHMMSS+HHMM: that time on 1 January 1980.
    bool GetFieldTime(uint32_t dataset, CTQProperty& time) const;

    static QString FormatDate(const COleDateTime& date);
    // HHMMSS and the zone as sign, hours and minutes; "+0000" with fixedZone.
    static QString FormatTime(const COleDateTime& time, bool fixedZone, int32_t bias);
    // The default zone, in minutes east of UTC, kept in the profile.
    static void SetDefaultTZ(int32_t bias);
    static QString GetDefaultTZStr();

    bool GetDescriptor(uint32_t dataset, CTQIPTCINI::STagInfo& tag) const;
    bool GetDescriptors(std::vector<CTQIPTCINI::STagInfo>& tags) const;

    bool GetUserList(uint32_t dataset, QList<CTQProperty>& list) const;
    // The texts of a user list's entries (each entry's `String()`, in the list's order).
    // A thesaurus of many entries fills a list box at every opening of its page, so the
    // texts are made once and shared until the list changes.
    bool GetUserListTexts(uint32_t dataset, QStringList& texts) const;
    bool SetUserList(uint32_t dataset, const QList<CTQProperty>& list);
    bool GetSynonymList(uint32_t dataset, SynonymMap& map) const;
    bool SetSynonymList(uint32_t dataset, const SynonymMap& map);
    // Empties the list; true when the term has at least one synonym.
    bool GetSynonyms(uint32_t dataset, const CTQProperty& term, QList<CTQProperty>& list) const;

    const std::vector<STemplate>& Templates() const { return m_templates; }
    bool GetTemplate(const QString& name, STemplate& stored) const;
    // Replaces the template of that name, or adds it.
    bool SetTemplate(const QString& name, const STemplate& stored);
    // Stores the record's fields under the name; a new template has its options off.
    bool StoreTemplate(const QString& name);
    // Sets the record's fields from the template; keep leaves fields that have a text.
    bool LoadTemplate(const QString& name, bool keep);
    bool DeleteTemplate(const QString& name);

    // A path or an extension, with or without the dot, in any letter case.
    static bool IsSupportedFormat(const QString& pathOrExtension);
    static SIPTCFormatInfo GetFormatFromFileExt(const QString& pathOrExtension);

    // Replaces the fields by one empty field per descriptor, then fills them from the
    // file; datasets without descriptor are appended. info is set for eOK and eNoIPTC.
    EError ReadIPTCBlob(const QString& path, SIPTCFormatInfo& info);
    // Writes the whole record as the file's IPTC data, in the place the file's own
    // container has for it, replacing the file atomically.
    EError WriteIPTCBlob(const QString& path, const SIPTCFormatInfo& info);
    // WriteIPTCBlob on the file's bytes in memory, for a caller that replaces the file
    // itself: the same checks of the path and the same answers; on eOK the bytes are what
    // WriteIPTCBlob would have put in the file, else they stay as they were. A file whose
    // record lives in another file (a CRW's THM) is eUnsupported here.
    EError WriteIPTCBlob(const QString& path, QByteArray& bytes) const;

    static QString GetErrorMessage(EError code, const QString& path);

private:
    SIPTCItem* Find(uint32_t dataset);
    const SIPTCItem* Find(uint32_t dataset) const;
    // The first value's text with the placeholders expanded for the dataset.
    bool FirstText(uint32_t dataset, QString& text) const;
    void ResetFields();
    // Appends the datasets of the application record to the fields; false when there
    // are none.
    bool Fill(const Exiv2::IptcData& data);
    CTQProperty ValueOf(uint32_t dataset, const QByteArray& bytes, bool utf8) const;
    bool NeedsUtf8() const;
    QByteArray BytesOf(uint32_t dataset, const CTQProperty& value, bool utf8) const;
    void Encode(Exiv2::IptcData& record) const;
    // The checks of a write into the file at the path, and the record to write; target is
    // the file that holds the record.
    EError Prepare(const QString& path, QString& target, Exiv2::IptcData& record) const;
    void LoadUserData(const QString& userFolder);
    void LoadUserFile(const QString& path,
                      const std::function<void(CTQIPTCUserReader&)>& read) const;
    bool SaveUserLists() const;
    bool SaveTemplates() const;
    void LogDamage(const QString& path, const QString& why) const;
    int CodePage() const;

    std::vector<SIPTCItem> m_fields;
    std::vector<CTQIPTCINI::STagInfo> m_tags;
    std::map<uint32_t, QList<CTQProperty>> m_userLists;
    mutable std::mutex m_userTextsLock;
    mutable std::map<uint32_t, QStringList> m_userTexts;
    std::map<uint32_t, SynonymMap> m_synonyms;
    std::vector<STemplate> m_templates;
    QString m_userFolder;
    bool m_initialized = false;
    bool m_userListsChanged = false;
    bool m_templatesChanged = false;
    // 0 means the ANSI code page.
    int m_codePage = 0;
    bool m_forceUtf8 = false;
    bool m_preferLf = false;
    CQDLLogfile* m_log = nullptr;
};
