#pragma once

#include "TQBase.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTQImgVarTable;
class TQDatabaseDocument;

// One file of a rename: its present name, its records and the name computed for it.
struct SRenameEntry {
    QString OldName;
    uint32_t FileOID = 0;
    uint32_t FolderOID = 0;
    QString NewName;
    // 0 normal, 1 the new name is also another entry's in the same folder.
    uint16_t State = 0;
    // Whether the new name was computed with the case-sensitive replacements.
    bool CaseSensitive = false;
};

// Computes new file names from a naming mask: literal text, image variables in braces,
// replacement groups "/search/replacement/" applied to the old name, runs of "#" for a
// zero-padded running number, "*" for the old name and "?" for its next character. It
// renames nothing: moving the files is its callers' work. Its own "Image" variable table
// stays registered with the application's variable parser for the renamer's lifetime.
class CSmartRenamer : public CTQBase {
public:
    // What happens to digits of the old name before the mask is applied.
    enum ENumbering : int32_t {
        RemoveAllNumbers = 0,
        RemoveLeadingNumbers = 1,
        RemoveTrailingNumbers = 2,
        KeepNumbers = 3,
    };
    // A mask that needs more steps (characters taken plus replacements made) keeps the
    // old name, so a self-repeating mask cannot stall a list of a million files.
    static constexpr int MaxSteps = 500;

    explicit CSmartRenamer(TQDatabaseDocument* document);
    ~CSmartRenamer() override;
    CSmartRenamer(const CSmartRenamer&) = delete;
    CSmartRenamer& operator=(const CSmartRenamer&) = delete;

    // Replaces the list; start and step become 1. Always true.
    bool SetItems(const std::vector<SRenameEntry>& items);
    // The list, which the dialog reads and reorders in place.
    std::vector<SRenameEntry>& GetItems() { return m_items; }
    void SetMask(const QString& mask) { m_mask = mask; }
    const QString& GetMask() const { return m_mask; }

    // Numbers the entries from start by step and stores each non-empty new name; the
    // number that would follow the last entry. After an exception the list is as it was
    // and the number reached is returned.
    int32_t BuildNewNames(int32_t start, int32_t step, int32_t numbering, bool caseSensitive,
                          bool wholeName);
    // One new name: the old name itself for an empty mask or one that cannot be applied.
    // With wholeName the extension is part of the name and nothing is appended.
    QString BuildName(uint32_t oid, const QString& oldName, const QString& mask, int32_t number,
                      int32_t numbering, bool caseSensitive, bool wholeName);

private:
    // Expands the mask's variables for the file and applies its replacement groups to
    // base; mask becomes what remains for the name. False (mask as it came) for a group
    // left open or a walk past MaxSteps.
    bool ApplyPattern(uint32_t oid, QString& mask, const QString& base, QString& newBase,
                      bool caseSensitive);
    void ExpandVariables(uint32_t oid, QString& mask);
    void RegisterTable();

    std::vector<SRenameEntry> m_items;
    QString m_mask;
    int32_t m_start = 1;
    int32_t m_step = 1;
    std::unique_ptr<CTQImgVarTable> m_table;
    bool m_registered = false;
    TQDatabaseDocument* m_document = nullptr;
};
