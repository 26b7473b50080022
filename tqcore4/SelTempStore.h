#pragma once

#include "TQBase.h"
#include "TQSelector.h"

#include <cstdint>
#include <map>
#include <vector>

class CTQEngine;
class CTQMemFile;

#pragma pack(push, 1)
// The head of the stored template block.
struct STQSelTempHeader {
    char Magic[4] = {'T', 'Q', 'S', 'T'};
    uint16_t Version = 16;
    uint16_t Reserved1 = 0;
    uint32_t Count = 0;
    uint32_t LastOid = 0; // OIDs are never handed out twice
    unsigned char Reserved[256] = {};
};
#pragma pack(pop)
static_assert(sizeof(STQSelTempHeader) == 272);

// The selection templates of one database: selectors users run again by name, kept in
// memory and stored as one checksummed block in the engine's setting 100.
class CSelTempStore : public CTQBase {
public:
    static constexpr uint32_t SettingNumber = 100;

    CSelTempStore() = default;
    CSelTempStore(const CSelTempStore&) = delete;
    CSelTempStore& operator=(const CSelTempStore&) = delete;
    ~CSelTempStore() override;

    void SetEngine(CTQEngine* engine) { m_engine = engine; }

    bool Create();
    bool Open();
    bool Flush();
    uint32_t Clear();

    uint32_t GetTemplate(uint32_t oid, CTQSelector& selector) const;
    uint32_t AddTemplate(const CTQSelector& selector, uint32_t& oid);
    uint32_t RemoveTemplate(uint32_t oid);
    uint32_t SetTemplate(uint32_t oid, const CTQSelector& selector);
    uint32_t GetTemplates(std::vector<uint32_t>& oids) const;

private:
    bool ReadOnly() const;
    uint32_t Failed(uint32_t code, int line) const;
    void Info(QStringView text) const;
    void Write(CTQMemFile& mem) const;
    void Read(CTQMemFile& mem);
    bool Store(CTQMemFile& mem);

    std::map<uint32_t, CTQSelector> m_templates;
    CTQEngine* m_engine = nullptr;
    STQSelTempHeader m_header;
    // Setting 100 is written only once the templates were read or changed: after a failed
    // read, writing would replace every stored template with nothing.
    bool m_writable = false;
};
