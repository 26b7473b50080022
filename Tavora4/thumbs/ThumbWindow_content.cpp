// What the window shows: the files of a content or a result entry, in one of the three
// display modes.
#include "thumbs/ThumbWindow.h"

#include "TQFolder.h"
#include "TQResultCodes.h"
#include "TQVolumeFunctions.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbLog.h"

#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ThumbWindow";

// The FAT family as the mount table names it; exFAT keeps times finely enough.
bool IsFatFileSystem(const QString& name) {
    static const char16_t* const names[] = {u"vfat", u"msdos", u"fat", u"fat32"};
    return std::any_of(std::begin(names), std::end(names), [&](const char16_t* fat) {
        // The whole name has to match, ignoring case: VFAT is taken, exfat is not, although it
        // contains fat.
        return name.compare(QStringView(fat), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

// No value means the volume could not be queried, which is kept apart from a known file system
// outside the FAT family.
std::optional<bool> CThumbWindow::IsFatVolume(const QString& path) {
    SVolumeInfo info;
    if (!GetVolumeInfo(path, info))
        return std::nullopt;
    return IsFatFileSystem(info.fileSystemName);
}

// An id equal to the current one makes this a refresh: selection, focus and scroll position are
// carried over to the new list. For other content they are not restored.
void CThumbWindow::ShowFiles(const std::vector<uint32_t>& files, uint32_t contentId,
                             double scale) {
    const bool sameContent = contentId == m_contentId;
    // The old state has to be read before Clear() and the refill replace the list it describes.
    const uint32_t focused = GetFocusedFile();
    const int lastSelected = ShowsThumbnails() ? m_control.GetLastSelected() : -1;
    std::vector<uint32_t> selection;
    int topRow = 0;
    if (sameContent) {
        GetSelectedFiles(selection);
        topRow = m_control.GetTopRow();
    }
    Clear();
    m_scale = scale;
    m_contentId = contentId;
    m_files.reserve(files.size());
    for (const uint32_t file : files) {
        // With content id 0 the first file's id serves for the window and its entries: files 7 and
        // 9 give m_contentId 7 and the pairs (7, 7) and (9, 7).
        if (m_contentId == 0)
            m_contentId = file;
        m_files.push_back({file, m_contentId, 0.0});
    }
    RefreshView(false);
    // Both values belong to the previous content. CheckFolderVolume() can return without setting
    // the flag and then relies on the false stored here.
    m_lastFolderCheck.reset();
    m_forceFolderCheck = false;
    if (m_contentKind == ContentFolder)
        CheckFolderVolume();
    if (sameContent && ShowsThumbnails())
        RestoreSelection(selection, focused, lastSelected, topRow);
    UpdatePanelWithSelection();
}

// A folder off line, unknown or on a volume that cannot be asked counts as not FAT.
void CThumbWindow::CheckFolderVolume() {
    if (!m_engine || m_engine->FileSys().IsFolderOnline(m_contentId) != TQErr::Ok)
        return;
    CTQFolder folder;
    if (m_engine->GetFolder(m_contentId, folder) != TQErr::Ok)
        return;
    m_forceFolderCheck = IsFatVolume(folder.URI().WindowsPath()).value_or(false);
}

// A focused file that is gone leaves the focus where the block of selected files that
// held it began.
void CThumbWindow::RestoreSelection(const std::vector<uint32_t>& selection, uint32_t focused,
                                    int lastSelected, int topRow) {
    m_control.SelectFiles(selection);
    const int count = m_control.GetItemCount();
    if (focused == 0 || count == 0)
        return;
    int index = m_control.FindFileIndex(focused);
    if (index < 0)
        index = count <= 1 ? 0
                           : std::clamp(lastSelected - int(selection.size()) + 1, 0, count - 1);
    m_control.SetItemSelected(index, true);
    m_control.ClearFocusMarks();
    m_control.SetFocusItem(index, true);
    // The old top row is set first, so that EnsureVisible() has the last word if the focused item
    // now lies outside the rows shown.
    m_control.SetTopRow(topRow);
    m_control.EnsureVisible(index);
}

void CThumbWindow::ShowResultSet(const CTQCatFile& reference,
                                 const std::vector<SThumbFileEntry>& entries,
                                 const std::vector<uint32_t>& matchFiles, double scale) {
    Clear();
    m_scale = scale;
    // A later ShowFiles() with a nonzero content id cannot match this 0, so it does not carry the
    // result set's selection over.
    m_contentId = 0;
    m_files = entries;
    m_matchFiles = matchFiles;
    m_referenceFile = reference;
    RefreshView(false);
    m_lastFolderCheck.reset();
    m_forceFolderCheck = false;
    UpdatePanelWithSelection();
}

void CThumbWindow::SetDisplayMode(int32_t mode, double scale) {
    try {
        if (mode < 0 || mode > 2)
            mode = 0;
        m_scale = scale;
        m_displayMode = mode;
        m_control.SetDisplayMode(mode);
        // The selection is taken before RefreshView() and put back after it, so that it survives
        // the change of mode.
        std::vector<uint32_t> selection;
        m_control.GetSelectedFiles(selection);
        RefreshView(false);
        m_control.SelectFiles(selection);
        m_control.setFocus();
    } catch (...) {
        LogThumbException(__LINE__, Source);
    }
}

// With preferFocus a focused file decides alone; the selection is asked only when no file has the
// focus. No selected files count as not on line.
bool CThumbWindow::IsSelectionOnline(bool preferFocus) {
    if (preferFocus)
        if (const uint32_t focused = GetFocusedFile())
            return IsFileOnline(focused);
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return false;
    return CheckFilesOnline(files, preferFocus);
}

bool CThumbWindow::IsSelectionWritable(bool any) {
    std::vector<uint32_t> files;
    if (!GetSelectedFiles(files))
        return false;
    return CheckFilesWritable(files, any);
}

bool CThumbWindow::HasSelection() {
    std::vector<uint32_t> files;
    // A focused file is enough even when none is selected, and the selection is then not gathered.
    return GetFocusedFile() != 0 || GetSelectedFiles(files);
}
