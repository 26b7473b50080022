/*
 * Puts a database engine behind the CTQSelQueries interface, so code holding the base class can
 * run selection queries without knowing the engine type; the only state added here is the engine
 * pointer.
 */
#pragma once

#include "TQSelQueries.h"

// A forward declaration is enough because only a pointer is held, which spares includers the
// engine's header.
class CTQEngine;

// The selection queries served by a database engine.
class CTQEngineSelQueries : public CTQSelQueries {
public:
    // Stores the pointer without checking it for null.
    explicit CTQEngineSelQueries(CTQEngine* engine) : m_engine(engine) {}

    // With override, a signature changed only in the base class stops compilation here instead of
    // silently leaving a separate method.
    uint32_t GetFile(uint32_t oid, CTQCatFile& file) override;
    uint32_t GetImagePropertiesTable(CTQTable& table) override;
    uint32_t GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) override;
    uint32_t FindXMPFTI(const QString* tag, const QString& query, bool regularExpression,
                        std::vector<uint32_t>& oids) override;
    uint32_t SelectFileFormats(const CBitVector& formats, CBitVector& files) override;
    uint32_t SelectCategories(const std::vector<uint32_t>& categories, int op, CBitVector& files) override;
    uint32_t SelectFolders(const std::vector<uint32_t>& folders, int op, bool subFolders,
                           CBitVector& files) override;
    uint32_t SelectByOrientation(bool portrait, CBitVector& files) override;
    uint32_t GetFileGroups(uint32_t file, std::vector<uint32_t>& groups) override;
    uint32_t GetGroupImages(uint32_t group, CBitVector& files) override;
    BulkRecords GetBulkRecords() override;
    std::vector<CTQMatchPlugIn*> GetMatchPlugIns() override;

private:
    // Not owned: the implicit destructor leaves the engine alone.
    CTQEngine* m_engine;
};
