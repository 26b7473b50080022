#pragma once

#include "Locale.h"
#include "TQTable.h"
#include "variables/TQVarTable.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CIPTC;
class COleDateTime;
class CQDLLogfile;
class CTQEXIF;
class CTQWinEngine;
class CTQXMP;
class TQDatabaseDocument;

// The variable table "Image": the variables of one catalogued file at a time. The catalog's
// facts are filled by SetImage; the metadata families (IPTC, EXIF, XMP with GPS, the
// embedded colour profile) are read only when a looked-up name belongs to them, at most
// once per image, so a caption that only names "Image.Name" never opens the file.
// A user makes it for the database document, calls DefineVariables, adds it to a parser,
// then for each file calls SetImage (oid, false) and expands its text; it removes the
// table ("Image") from the parser before deleting it.
class CTQImgVarTable : public CTQVarTable {
public:
    // The variable names one date fills.
    struct SDateNames;

    // Without a document the table has no engine: it defines variables, and SetImage of
    // a file answers 10020 without reading anything.
    explicit CTQImgVarTable(TQDatabaseDocument* document);
    ~CTQImgVarTable() override;

    // Builds the whole variable set with empty values; 10001 or the failing code.
    uint32_t DefineVariables();
    // Starts the file (0: none) and fills its catalog and property values; the metadata
    // now when loadMetadata, else on first use. 10001 or the last failing code.
    uint32_t SetImage(uint32_t oid, bool loadMetadata);
    uint32_t GetOID() const { return m_state.oid; }

    // Every name of a metadata family is this table's, defined or not.
    bool HasVar(const QString& name) override;
    void PushState() override;
    bool PopState() override;
    // Loads the family of the name for the current image first.
    CTQVar* GetVar(const QString& name) override;

    // The loaders of the metadata families; each runs at most once per image.
    virtual void LoadIPTCValues();
    virtual void LoadEXIFValues(bool defineOnly);
    virtual void LoadXMPValues();
    virtual void LoadICCProfileName();
    // The file's off-line cache image.
    QString GetOfflinePath(uint32_t oid) const;

    // The variables of a property set's columns and their values from one record; the
    // prefix is the reference column the set was reached through, empty for the image
    // set. Reference columns bring in the set they refer to, except one already entered
    // on the way down, which would recurse without end.
    uint32_t DefinePropertyVariables(const CTQTable& set, const QString& prefix);
    uint32_t SetPropertyValues(const CTQTable& set, uint32_t record, const QString& prefix);

private:
    // What PushState keeps of the current image.
    struct SState {
        uint32_t oid = 0;
        bool exifLoaded = false;
        bool iptcLoaded = false;
        bool xmpLoaded = false;
        bool iccLoaded = false;
    };
    using SetChain = std::vector<uint32_t>;

    // Sets the value, creating the variable with an empty description when it is missing.
    void SetOrCreate(const QString& name, const CTQProperty& value);
    void SetText(const QString& name, const QString& text);
    void Define(const QString& name, const QString& description);
    void DefineXMPTags();
    void DefineIPTCVariables();

    void EmptyValues();
    uint32_t SetCatalogValues(uint32_t oid, bool& found);
    void SetNameValues(uint32_t oid, const QString& name);
    void SetSizeValues(int32_t width, int32_t height);
    void SetDateValues(const SDateNames& names, const COleDateTime& local);
    void SetEXIFDateParts(const COleDateTime& local);
    void SetCategoryValues(uint32_t oid);
    uint32_t FillPropertyValues();

    // The file's path, or its off-line cache image when it is off line; empty when it
    // cannot be had.
    QString ReadablePath();
    QString FilePath();
    void SetIPTCDateVariants(const QString& name, uint32_t dataset, int32_t type);
    void SetTextOrNull(const QString& name, bool read, const QString& text);
    void SetEXIFDateVariants(const QString& name, uint32_t tag, const QString& description);
    void UpdateCatalogEXIFDate();
    void SetGPSValues();
    void SetXMPRecordValues();

    uint32_t DefineProperties(const CTQTable& set, const QString& prefix, SetChain& chain);
    void FillProperties(const CTQTable& set, uint32_t record, const QString& prefix,
                        SetChain& chain);
    void FillReference(const CTQTable::STQColumn& column, uint32_t reference, const QString& name,
                       SetChain& chain);
    void FillDefault(const CTQTable::STQColumn& column, const QString& name, SetChain& chain);

    QString DateText(const COleDateTime& date, uint32_t flags) const;
    QString TimeText(const COleDateTime& time, uint32_t flags) const;
    CQDLLogfile* EngineLog() const;
    // Inside a catch block: logs the exception and gives its code.
    static uint32_t LogCurrentException(CQDLLogfile* log, int line);

    // The last day formatted in each of the two date forms.
    struct SDateMemo {
        double day = -1e300;
        uint32_t flags = 0;
        QString text;
    };

    SState m_state;
    // Set once in the table's life, when the index's tag variables were made.
    bool m_xmpTagsDefined = false;
    std::vector<SState> m_states;
    CTQWinEngine* m_engine = nullptr;
    TQDatabaseDocument* m_document = nullptr;
    // The document's record, or the table's own one without a document.
    CIPTC* m_iptc = nullptr;
    std::unique_ptr<CIPTC> m_ownIPTC;
    std::unique_ptr<CTQEXIF> m_exif;
    std::unique_ptr<CTQXMP> m_xmp;
    CLocale m_locale;
    mutable std::array<SDateMemo, 2> m_dateMemos;
};
