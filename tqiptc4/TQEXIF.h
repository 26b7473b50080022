#pragma once

#include "TQProperty.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class COleDateTime;
class CQDLLogfile;
struct STQExifParsed;

// The EXIF data of one image file: every field the system knows (the main image's
// directory, then the Exif and GPS directories), each with the values the file holds,
// followed by the fields of the camera's maker note. Files are read and written through
// Exiv2; the object itself is a plain value holder and takes no lock, so one thread
// uses one object.
class CTQEXIF {
public:
    enum EError : int32_t {
        eOK = 0,
        eException = 1,        // the reader failed unexpectedly
        eUnknownStructure = 2, // no image structure the reader knows, or a damaged one
        eNoExif = 3,           // the container holds no EXIF data
        eCannotOpen = 4,       // missing, unreadable, read-only on store, or a CRW without THM
        eCannotMap = 5,        // larger than the reader takes, or a read error
        eEmpty = 6,            // the file has no bytes
    };

    struct SField {
        static constexpr uint32_t ClearedTag = 0xFFFF;
        static constexpr uint16_t ClearedType = 7;

        // The 16-bit tag of the directory entry.
        uint32_t tag = ClearedTag;
        // The TIFF field type (1 BYTE ... 12 DOUBLE).
        uint16_t type = ClearedType;
        QString name;
        QList<CTQProperty> values;
        bool present = false;
        bool editable = false;
        bool gps = false;
        bool makerNote = false;
        bool changed = false;

        // The first value, or a null value when there is none.
        CTQProperty GetValue() const;
        // Replaces every value by this one and marks the field changed.
        void SetValue(const CTQProperty& value);
    };

    CTQEXIF();
    ~CTQEXIF();
    CTQEXIF(const CTQEXIF& other);
    CTQEXIF& operator=(const CTQEXIF& other);

    // Every known field, without values; the maker-note fields are dropped.
    void Reset();

    static bool IsSupportedFormat(const QString& path);
    static bool CanWriteFormat(const QString& path);

    // Reads the file's fields; the previous ones are replaced, also on failure.
    EError LoadFile(const QString& path);
    // Writes the changed fields into the file, keeping its other metadata and its image.
    // Without a changed field the file is left untouched. A file that would come back
    // without a field it holds (less those the store removes) is left as it was:
    // eUnknownStructure, with the fields it would lose in the log.
    EError StoreFile(const QString& path);
    // Receives the stores that a file would not survive.
    void SetLogfile(CQDLLogfile* log) { m_log = log; }

    const QList<SField>& Fields() const { return m_fields; }
    // The first field with the tag, present or not; maker-note fields share the
    // numbers of standard ones and are reached through Fields() by name.
    bool GetField(uint32_t tag, SField& field) const;
    // Replaces the first field with the tag; false when there is none.
    bool SetField(uint32_t tag, const SField& field);

    // The display text of a field with values: dates as stored, GPS coordinates as
    // degrees, minutes and seconds with their reference letter, else the reader's own
    // interpretation (in English, whatever the user's locale).
    bool GetFormattedField(uint32_t tag, QString& text) const;
    // The same for the field at that place of Fields(): a maker-note field, whose number a
    // standard field may share, gets its own text.
    bool GetFormattedFieldAt(qsizetype index, QString& text) const;
    // The first of DateTimeOriginal, DateTimeDigitized and DateTime that reads as
    // "YYYY:MM:DD HH:MM:SS".
    bool GetFileDateTime(COleDateTime& date) const;
    // 1 sRGB; 2 Adobe RGB when the data follow the DCF option-file rules; else the
    // ColorSpace value as stored (0 when there is none).
    int32_t GetColorSpace() const;

private:
    // The XMP conversion takes Exiv2's fields of a read as they are.
    friend class CTQXMPConverter;

    const SField* Find(uint32_t tag) const;
    QString FormatGps(const SField& field) const;
    static EError Read(const QString& path, STQExifParsed& parsed);
    // Fills the field list from a load's fields, in the order of the file; the number
    // of fields it filled.
    qsizetype Fill(std::shared_ptr<STQExifParsed> parsed);

    QList<SField> m_fields;
    // What the last load read, for the interpreted texts and the colour-space test.
    std::shared_ptr<const STQExifParsed> m_parsed;
    CQDLLogfile* m_log = nullptr;
};
