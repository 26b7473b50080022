#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CArchive;
class CTQMemFile;

// The saved window layout of one database: the recent-database list keeps one per
// database, and the database keeps a copy of its own. The windows of a database read and
// write the fields; the layout values without a name here belong to the database window,
// which alone gives them a meaning, and are kept unchanged.
//
// Thumbnail windows show one of four content kinds: 0 folders, 1 categories, 2 and 3 the
// further kinds (2 the bookmarks). Fields with a kind suffix belong to that kind's window;
// panel fields with suffix 3 belong to the thumbnail window of the result windows.
class CTQWorkspace : public CTQBase {
public:
    static constexpr uint16_t kVersion = 18;
    // The thumbnail size groups: the folder, category and bookmark views and the result
    // windows, ten display modes each.
    static constexpr int ThumbGroups = 4;
    static constexpr int ThumbModes = 10;
    using ThumbSizes = std::array<std::array<double, ThumbModes>, ThumbGroups>;

    // Every field at its default, the last use now.
    CTQWorkspace();
    CTQWorkspace(const CTQWorkspace&) = default;
    CTQWorkspace& operator=(const CTQWorkspace&) = default;
    ~CTQWorkspace() override = default;

    // Writes a record of version 18, or reads one of any version: what an older version
    // lacks gets that version's defaults. Throws the archive's 10203 when the stream ends
    // inside the record or announces more than it holds.
    void Serialize(CArchive& archive);
    // One record from the start of mem (the database's stored copy).
    void LoadFromMemFile(const CTQMemFile& mem);
    // mem becomes exactly one record.
    void StoreToMemFile(CTQMemFile& mem) const;

    // The same database file: POSIX paths equal, Windows-style paths (a drive letter, a UNC
    // name or backslashes) equal without regard to case.
    bool IsSameDatabase(const CTQWorkspace& other) const;
    static bool IsSamePath(const QString& a, const QString& b);

    // The sizes of a workspace that never stored its own.
    static ThumbSizes DefaultThumbSizes();

    QString m_strDatabase;
    uint32_t m_nFolderOID = 0;
    uint32_t m_nCategoryOID = 0;
    // Seconds since 1970 (UTC) of the last open or close.
    int64_t m_tLastUsed = 0;
    int32_t m_bReadOnly = 0;
    // Left pane widths per active tree kind; -1 or 0: not set.
    int32_t m_nPaneWidth0 = -1;
    int32_t m_bMaximized = 0;
    // Per content kind: display mode, a value the windows store as 0, sort preset.
    int32_t m_nDisplayMode0 = 1;
    int32_t m_nDisplayValue0 = 0;
    QString m_strSortPreset0;
    int32_t m_nDisplayMode1 = 1;
    int32_t m_nDisplayValue1 = 0;
    QString m_strSortPreset1;
    int32_t m_nDisplayMode3 = 1;
    int32_t m_nDisplayValue3 = 0;
    QString m_strSortPreset3;
    int32_t m_nDisplayMode2 = 1;
    int32_t m_nDisplayValue2 = 0;
    QString m_strSortPreset2;
    // Property panels: size (below 10 applied as 100), shown, the panel's selection.
    int32_t m_nPanelSize0 = 200;
    int32_t m_bPanelVisible0 = 1;
    int32_t m_nPanelValue0 = 0;
    int32_t m_nPanelSize1 = 200;
    int32_t m_bPanelVisible1 = 0;
    int32_t m_nPanelValue1 = 0;
    int32_t m_nPanelSize3 = 200;
    int32_t m_bPanelVisible3 = 0;
    int32_t m_nPanelValue3 = 0;
    int32_t m_nResultPaneWidth = -1;
    int32_t m_nLayoutB = 1;
    int32_t m_bPreviewVisible = 1;
    int32_t m_nPreviewMode = 0;
    // 0 folders, 1 categories, 2 and 3 the further trees; 3 is stored as 0.
    int32_t m_nActiveTree = 0;
    // Cleared while the database opens from the recent list: only entries with it are
    // offered and kept.
    int32_t m_bReopenable = 1;
    std::array<int32_t, 4> m_nLayoutC = {1, 2, 0, 100};
    int32_t m_nPanelFlags0 = 0;
    int32_t m_nPanelFlags1 = 0;
    int32_t m_nPanelFlags3 = 0;
    int32_t m_nPanelFlags2 = 0;
    int32_t m_nPaneWidth1 = -1;
    int32_t m_nPaneWidth2 = -1;
    int32_t m_nPaneWidth3 = -1;
    int32_t m_nPanelSize2 = 200;
    int32_t m_bPanelVisible2 = 0;
    int32_t m_nPanelValue2 = 0;
    int32_t m_nLayoutE = 1;
    std::array<QString, 4> m_strLayoutTexts;
    // The enabled view filters per content kind.
    QStringList m_Filters0;
    QStringList m_Filters1;
    QStringList m_Filters3;
    QStringList m_Filters2;
    // Negative: a fixed size in pixels; positive: a scale factor.
    ThumbSizes m_ThumbSizes = DefaultThumbSizes();
    // The display flags of the thumbnail windows of kinds 0, 1, 3 and 2, then six more.
    std::array<bool, 10> m_bContentFlags = {true, true, true, true, true,
                                            true, true, true, true, true};
    std::array<uint8_t, 256> m_LayoutBlock = {};

private:
    void Store(CArchive& archive) const;
    void Load(CArchive& archive);
    void LoadVersioned(CArchive& archive, uint16_t version);
};
