#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class TQDatabaseDocument;

// What the configurations dialog uses of the one-click bar's configuration: its document,
// OID, name and five button lists, and reading and writing its record in the document's
// one-click store.
class IOneClickConfig {
public:
    virtual ~IOneClickConfig() = default;

    virtual TQDatabaseDocument* GetDocument() const = 0;
    // 0 before the configuration was first stored.
    virtual uint32_t GetOid() const = 0;
    virtual void SetOid(uint32_t oid) = 0;
    virtual QString GetName() const = 0;
    virtual void SetName(const QString& name) = 0;
    // Takes the five button lists of other.
    virtual void TakeButtons(const IOneClickConfig& other) = 0;

    // Reads the record of oid; true when it was found and read.
    virtual bool Load(uint32_t oid) = 0;
    // Writes the record: OID 0 adds one, another OID replaces that one. storedOid receives
    // the record's OID; true on success.
    virtual bool Store(uint32_t& storedOid) = 0;
    // An empty configuration of the same document, to read records into.
    virtual std::unique_ptr<IOneClickConfig> MakeScratch() const = 0;
};
