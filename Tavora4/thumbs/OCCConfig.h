#pragma once

#include "shell/OneClickConfig.h"
#include "thumbs/OCCItem.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CTQFile;
class CTQWinEngine;
class TQDatabaseDocument;

// A named one-click configuration: five button lists, one per kind, kept as one record of
// the engine's one-click store. Loading drops the buttons whose folder, category,
// splasher or script is gone.
class COCCConfig : public IOneClickConfig {
public:
    using ItemList = std::vector<SOCCItem>;

    // The document is the one whose one-click store is the engine's; it may be null.
    explicit COCCConfig(CTQWinEngine* engine, TQDatabaseDocument* document = nullptr);
    ~COCCConfig() override;

    void SetEngine(CTQWinEngine* engine) { Engine = engine; }

    // Replaces the whole configuration by the stored record of oid; true when it was read.
    // A missing record or a closed store leaves the configuration empty with that Id; an
    // unreadable record keeps the buttons read before the fault.
    bool Load(uint32_t oid) override;
    // Writes the record; OID 0 adds one and gives its OID to oid and Id. True when the
    // store accepted it.
    bool Save(uint32_t& oid);

    ItemList& Items(EOCCKind kind) { return m_items[size_t(kind)]; }
    const ItemList& Items(EOCCKind kind) const { return m_items[size_t(kind)]; }

    TQDatabaseDocument* GetDocument() const override { return m_document; }
    uint32_t GetOid() const override { return Id; }
    void SetOid(uint32_t oid) override { Id = oid; }
    QString GetName() const override { return Name; }
    void SetName(const QString& name) override { Name = name; }
    void TakeButtons(const IOneClickConfig& other) override;
    // Saves under the configuration's own OID; storedOid receives the record's OID.
    bool Store(uint32_t& storedOid) override {
        storedOid = Id;
        return Save(storedOid);
    }
    std::unique_ptr<IOneClickConfig> MakeScratch() const override;

    // The settings' scripts folder with a separator after it, which the targets of Script
    // buttons follow: a slash when the folder is spelt with slashes, else a backslash.
    static QString ScriptFolder();

    CTQWinEngine* Engine;
    uint32_t Id = 0;
    // The OLE date of the stored record at the last load, or of the last save.
    double Stamp = 0;
    QString Name;
    // Carried by the record and written back unchanged.
    QString Remark;

private:
    void ReadRecord(CTQFile& file);
    void WriteRecord(CTQFile& file) const;

    std::array<ItemList, OCCKindCount> m_items;
    TQDatabaseDocument* m_document;
};
