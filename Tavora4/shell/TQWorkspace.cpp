/*
 * Writes and reads the saved window layout as one flat record that starts with its version number.
 * The fields carry no names or tags, so Store and the pair Load and LoadVersioned must go through
 * them in exactly the same order and with the same types. Load reads what every version has, then
 * LoadVersioned sets defaults and reads the later fields as far as the version allows. The memory
 * file functions wrap the same record for a copy held in memory.
 */
#include "shell/TQWorkspace.h"

#include "Archive.h"
#include "TQMemFile.h"
#include "TQPathFunctions.h"

#include <algorithm>
#include <ctime>

CTQWorkspace::CTQWorkspace() : m_tLastUsed(int64_t(std::time(nullptr))) {}

CTQWorkspace::ThumbSizes CTQWorkspace::DefaultThumbSizes() {
    ThumbSizes sizes;
    // In every group, modes 0 and 2 get fixed sizes of 160 and 100 pixels, and the other eight
    // modes the scale factor 1.0.
    for (auto& group : sizes) {
        group.fill(1.0);
        group[0] = -160;
        group[2] = -100;
    }
    return sizes;
}

void CTQWorkspace::Serialize(CArchive& archive) {
    if (archive.IsStoring())
        Store(archive);
    else
        Load(archive);
}

void CTQWorkspace::Store(CArchive& archive) const {
    // A new field needs a higher kVersion, a place at the end of the record, and a read in
    // LoadVersioned behind a test for that version; otherwise existing records are read out of
    // step.
    archive << kVersion;
    archive << m_strDatabase << m_nFolderOID << m_nCategoryOID;
    // Written as its eight raw bytes, not through the archive's operators; Load reads it back in
    // the same way.
    archive.Write(&m_tLastUsed, sizeof m_tLastUsed);
    archive << m_bReadOnly << m_nPaneWidth0 << m_bMaximized << m_nDisplayMode0 << m_nDisplayValue0
            << m_strSortPreset0;
    archive << m_nDisplayMode1 << m_nDisplayValue1 << m_strSortPreset1 << m_nDisplayMode3
            << m_nDisplayValue3 << m_strSortPreset3;
    // Only the stored value changes: a workspace whose active tree is 3 keeps it in memory but
    // comes back from the archive with 0.
    archive << m_bPreviewVisible << m_nPreviewMode << (m_nActiveTree == 3 ? 0 : m_nActiveTree);
    archive << m_nDisplayMode2 << m_nDisplayValue2 << m_strSortPreset2;
    archive << m_nResultPaneWidth << m_nPanelSize0 << m_bPanelVisible0 << m_nPanelSize3
            << m_bPanelVisible3 << m_nPanelSize1 << m_bPanelVisible1 << m_bReopenable;
    // The block goes out without a length, so its size of 256 bytes is part of the record's
    // format.
    archive.Write(m_LayoutBlock.data(), uint32_t(m_LayoutBlock.size()));
    for (int32_t value : m_nLayoutC)
        archive << value;
    archive << m_nPanelValue0 << m_nPanelValue3 << m_nPanelValue1 << m_nPanelFlags0
            << m_nPanelFlags1 << m_nPanelFlags3 << m_nPaneWidth1 << m_nPaneWidth2 << m_nPanelSize2
            << m_bPanelVisible2 << m_nPanelValue2 << m_nPaneWidth3 << m_nPanelFlags2 << m_nLayoutE;
    for (const QString& text : m_strLayoutTexts)
        archive << text;
    // The display mode runs in the outer loop although the array is indexed by group first. The
    // record therefore holds mode 0 of all four groups, then mode 1, and so on; Load uses the same
    // nesting.
    for (int mode = 0; mode < ThumbModes; ++mode)
        for (int group = 0; group < ThumbGroups; ++group)
            archive << m_ThumbSizes[group][mode];
    // Kind 2 comes after kind 3 in the record, and the loading loop names the lists in the same
    // order.
    for (const QStringList* list : {&m_Filters0, &m_Filters1, &m_Filters3, &m_Filters2})
        archive << *list;
    for (bool flag : m_bContentFlags)
        archive << uint8_t(flag ? 1 : 0);
}

void CTQWorkspace::Load(CArchive& archive) {
    uint16_t version = 0;
    archive >> version;
    archive >> m_strDatabase >> m_nFolderOID >> m_nCategoryOID;
    archive.Read(&m_tLastUsed, sizeof m_tLastUsed);
    archive >> m_bReadOnly >> m_nPaneWidth0 >> m_bMaximized >> m_nDisplayMode0 >> m_nDisplayValue0 >>
        m_strSortPreset0;
    archive >> m_nDisplayMode1 >> m_nDisplayValue1 >> m_strSortPreset1 >> m_nDisplayMode3 >>
        m_nDisplayValue3 >> m_strSortPreset3;
    archive >> m_bPreviewVisible >> m_nPreviewMode >> m_nActiveTree;
    archive >> m_nDisplayMode2 >> m_nDisplayValue2 >> m_strSortPreset2;
    archive >> m_nResultPaneWidth >> m_nPanelSize0 >> m_bPanelVisible0 >> m_nPanelSize3 >>
        m_bPanelVisible3 >> m_nPanelSize1 >> m_bPanelVisible1 >> m_bReopenable;
    archive.Read(m_LayoutBlock.data(), uint32_t(m_LayoutBlock.size()));
    LoadVersioned(archive, version);
}

// The fields added after the first version, each read only from the version that brought
// it; before them, the values that records without them imply.
void CTQWorkspace::LoadVersioned(CArchive& archive, uint16_t version) {
    // Set before any read, so a field that the version lacks ends with a known value. Some differ
    // from those of a new workspace: the pane widths 1 to 3 become 200 here, not -1. A version 6
    // record supplies widths 1 and 2 itself and leaves width 3 at 200.
    m_nPanelValue0 = m_nPanelValue3 = m_nPanelValue1 = 0;
    m_nPanelFlags0 = m_nPanelFlags1 = m_nPanelFlags3 = m_nPanelFlags2 = 0;
    m_nPaneWidth1 = m_nPaneWidth2 = m_nPaneWidth3 = m_nPanelSize2 = 200;
    m_bPanelVisible2 = m_nPanelValue2 = 0;
    if (version > 1)
        archive >> m_nLayoutC[0] >> m_nLayoutC[1];
    if (version > 2)
        archive >> m_nLayoutC[2] >> m_nLayoutC[3];
    if (version > 3)
        archive >> m_nPanelValue0 >> m_nPanelValue3 >> m_nPanelValue1;
    if (version > 4)
        archive >> m_nPanelFlags0 >> m_nPanelFlags1 >> m_nPanelFlags3;
    if (version > 5)
        archive >> m_nPaneWidth1 >> m_nPaneWidth2;
    if (version > 6)
        archive >> m_nPanelSize2 >> m_bPanelVisible2 >> m_nPanelValue2;
    if (version > 7)
        archive >> m_nPaneWidth3;
    if (version > 8)
        archive >> m_nPanelFlags2;
    m_nLayoutE = 1;
    if (version > 9)
        archive >> m_nLayoutE;
    m_strLayoutTexts = {};
    if (version > 10)
        for (QString& text : m_strLayoutTexts)
            archive >> text;
    m_ThumbSizes = DefaultThumbSizes();
    if (version > 11)
        for (int mode = 0; mode < ThumbModes; ++mode)
            for (int group = 0; group < ThumbGroups; ++group)
                archive >> m_ThumbSizes[group][mode];
    for (QStringList* list : {&m_Filters0, &m_Filters1, &m_Filters3, &m_Filters2}) {
        list->clear();
        // Versions 13 to 16 bring no field that is read here: a version 14 record supplies its
        // thumbnail sizes but leaves the filter lists empty. Clearing first drops the filters the
        // object held before.
        if (version > 16)
            archive >> *list;
    }
    m_bContentFlags.fill(true);
    if (version > 17)
        for (bool& flag : m_bContentFlags) {
            // Each flag takes one byte in the record, and any value but 0 reads as true.
            uint8_t stored = 0;
            archive >> stored;
            flag = stored != 0;
        }
}

void CTQWorkspace::LoadFromMemFile(const CTQMemFile& mem) {
    // Reading moves the file position, and mem is const, so the record is read from a copy set
    // back to its start.
    CTQMemFile copy(mem);
    copy.Rewind();
    CArchive archive(copy, CArchive::Load);
    Serialize(archive);
}

void CTQWorkspace::StoreToMemFile(CTQMemFile& mem) const {
    // The record's length is known only after writing, so it is built in a scratch file first.
    // Sizing mem to that length then leaves no rest of a longer earlier record behind it.
    CTQMemFile record(false, 4096, 8192);
    CArchive archive(record, CArchive::Store);
    Store(archive);
    const auto size = uint32_t(record.GetFileSize());
    mem.SetSize(size);
    std::copy_n(record.GetBuffer(), size, mem.GetBuffer());
}

bool CTQWorkspace::IsSamePath(const QString& a, const QString& b) {
    // One Windows-style path is enough to ignore case for both: "C:\Data\A" equals "c:\data\a",
    // while "/data/A" and "/data/a" differ. Only the text is compared; the disk is not consulted.
    const bool windows = IsWindowsStylePath(a) || IsWindowsStylePath(b);
    return a.compare(b, windows ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

bool CTQWorkspace::IsSameDatabase(const CTQWorkspace& other) const {
    return IsSamePath(m_strDatabase, other.m_strDatabase);
}
