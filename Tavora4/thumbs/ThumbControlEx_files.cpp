// The file list: loading it, the questions the views ask of it, selecting and marking.
#include "thumbs/ThumbControlEx.h"

#include "TQCatFile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "WaitCursor.h"
#include "shell/MainFrame.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/ThumbCache.h"
#include "thumbs/ThumbLODSettings.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

// Replaces the whole list. A failure in the guarded part becomes a result code, and what follows
// still runs, so the grid is laid out and shown with the cells that were added before the failure.
uint32_t CThumbControlEx::SetFiles(const std::vector<SThumbFileEntry>& files, uint32_t flags,
                                   double zoom) {
    m_manualOrder = false;
    uint32_t result = TQErr::Ok;
    CWaitCursor wait;
    CMainFrame* frame = CMainFrame::Get();
    try {
        ResetContent();
        if (frame) {
            frame->BeginProgress(0, int32_t(files.size()));
            frame->SetStatusText(TQStringTable::Lookup(LoadingTextId).value_or(QString()));
        }
        // The set's statistics are kept in the cache, so the cache is cleared before
        // MeasureSetInfo fills them, and LimitZoom, which reads them, comes after that.
        m_cache->Clear();
        m_cache->SetScale(zoom);
        m_zoom = zoom;
        m_index.Clear();
        m_index.Reserve(files.size());
        Items().reserve(files.size());
        MeasureSetInfo(files);
        LimitZoom();
        FillItems(files, flags);
    } catch (const CTQException&) {
        TIIconLogCaught(__LINE__);
        result = TQErr::Unknown;
    } catch (const std::exception& e) {
        TIIconLogCaught(__LINE__);
        TQMessageBox::ShowException(e);
        result = TQErr::Framework;
    } catch (...) {
        TIIconLogCaught(__LINE__);
        result = TQErr::Unknown;
    }
    // Takes the cell size from the largest item, and runs after a failure too, because the old
    // cells are already gone by then.
    RecalcLayout(false);
    RepaintAll();
    // The end of the progress shows the idle text, which the focused file then replaces.
    if (frame)
        frame->EndProgress();
    // The base class's count is asked directly, which leaves out the flush of the override below.
    if (CThumbControlWnd::GetItemCount() > 0) {
        SetItemSelected(0, true);
        SetFocusItem(0, true);
    }
    return result;
}

// The cells of one list share one layout, measured once in the GUI font.
void CThumbControlEx::FillItems(const std::vector<SThumbFileEntry>& files, uint32_t flags) {
    // The setting is read once for the whole list, as the layout is.
    const int32_t folderLines = LoadThumbLODSettings().PathLines;
    const STIIconLayout layout = CTIIcon::MeasureLayout(*this, flags, folderLines);
    // Every cell of the list starts with the layout's size.
    SetCellSize(layout.Size);
    CMainFrame* frame = CMainFrame::Get();
    int32_t done = 0;
    for (const SThumbFileEntry& entry : files) {
        // Cell and index entry are added in the same order, one each per file. The selection and
        // file queries answer from the index alone, so the two must stay in step.
        Items().push_back(MakeIcon(entry, layout));
        m_index.Append(entry.Oid);
        if (frame)
            frame->SetProgress(++done);
    }
}

std::unique_ptr<CTIIcon> CThumbControlEx::MakeIcon(const SThumbFileEntry& entry,
                                                  const STIIconLayout& layout) {
    return std::make_unique<CTIIcon>(*this, entry.Oid, entry.Similarity, layout);
}

// At most the first SetInfoFiles files are measured, which keeps the cost of a large list bounded.
void CThumbControlEx::MeasureSetInfo(const std::vector<SThumbFileEntry>& files) {
    std::vector<uint32_t> first;
    const size_t count = std::min(files.size(), SetInfoFiles);
    first.reserve(count);
    for (size_t i = 0; i < count; ++i)
        first.push_back(files[i].Oid);
    MeasureSetInfo(first);
}

// Without an engine or files the statistics stay as they are. An error is only logged, so a list
// still loads when it can't be measured.
void CThumbControlEx::MeasureSetInfo(const std::vector<uint32_t>& first) {
    if (!m_engine || first.empty())
        return;
    if (const uint32_t code = m_engine->GetThumbSetInfo(first, m_cache->GetThumbSetInfo());
        code != TQErr::Ok)
        TIIconLogError(code, __LINE__);
}

// After a clear the shown cells keep their sizes: the statistics come from the first
// files shown, as when the list was loaded.
void CThumbControlEx::MeasureShownSetInfo() {
    std::vector<uint32_t> first;
    const int count = std::min(CThumbControlWnd::GetItemCount(), int(SetInfoFiles));
    first.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        first.push_back(static_cast<CTIIcon*>(CThumbControlWnd::GetItem(i))->GetFile());
    MeasureSetInfo(first);
}

// Only a negative zoom is limited, by its magnitude: with a largest side of 4000 and a lower
// floor, -5000 becomes -4000 while -3000 stays. The floor applies when the measured files are
// smaller than it or nothing was measured.
void CThumbControlEx::LimitZoom() {
    if (m_zoom >= 0)
        return;
    const CTQEngine::SThumbSetInfo& info = m_cache->GetThumbSetInfo();
    const int32_t largest = std::max(info.MaxWidth, info.MaxHeight);
    const double limit = largest >= ZoomLimitFloor ? largest : ZoomLimitFloor;
    if (std::fabs(m_zoom) >= limit)
        m_zoom = -limit;
}

void CThumbControlEx::ResetContent() {
    // The rename refers to its cell by index, so it is cancelled, dropping the typed text, before
    // the cells go.
    EndRename(true);
    DeleteAllItems();
    m_matchMode = false;
    RepaintAll();
}

// The index keeps the selected slots in the grid's order, so a selection of a million
// cells is read without touching a cell.
bool CThumbControlEx::GetSelectedFiles(std::vector<uint32_t>& files) {
    Flush();
    m_index.SelectedFiles(files);
    return !files.empty();
}

// The index holds the files in the grid's order, so a million files are one copy instead
// of a walk over a million cells.
bool CThumbControlEx::GetAllFiles(std::vector<uint32_t>& files) {
    Flush();
    m_index.Files(files);
    return !files.empty();
}

// Returns 0 when no cell has the focus, so 0 can't be told from a file of that number.
uint32_t CThumbControlEx::GetFocusedFile() {
    const CTIIcon* icon = GetIcon(GetFocusIndex());
    return icon ? icon->GetFile() : 0;
}

int CThumbControlEx::FindFileIndex(uint32_t file) {
    Flush();
    return IndexOf(file);
}

// Goes from file to slot to grid position without a flush. FindFileIndex flushes first and is the
// one to use when changes may be pending.
int CThumbControlEx::IndexOf(uint32_t file) const {
    return m_index.IndexOfSlot(m_index.FindSlot(file));
}

// The cast relies on the grid holding CTIIcon cells, as MakeIcon builds them. An index out of
// range gives null.
CTIIcon* CThumbControlEx::GetIcon(int index) {
    return static_cast<CTIIcon*>(GetItem(index));
}

void CThumbControlEx::RefreshItem(int index, bool reload) {
    CTIIcon* icon = GetIcon(index);
    if (!icon)
        return;
    if (reload)
        icon->ReloadFile();
    else
        icon->SetDataStale();
    InvalidateItem(index);
}

// Sets the state of each cell, so cells whose file isn't wanted lose their selection. Files that
// aren't in the list are ignored, and an empty list deselects everything and leaves the focus
// index alone.
void CThumbControlEx::SelectFiles(const std::vector<uint32_t>& files) {
    Flush();
    ClearFocusMarks();
    // The set keeps this to one pass over the cells however many files are asked for.
    const std::unordered_set<uint32_t> wanted(files.begin(), files.end());
    for (int i = 0; i < CThumbControlWnd::GetItemCount(); ++i)
        SetItemSelected(i, wanted.count(GetIcon(i)->GetFile()) > 0);
    if (const int first = GetFirstSelected(); first >= 0) {
        EnsureVisible(first);
        SetFocusItem(first, true);
    }
}

// Marks are only set here, not taken back. Match mode lasts until ResetContent and also changes
// the text that FileInfoTip asks for.
void CThumbControlEx::MarkMatches(const std::vector<uint32_t>& originals, const CTQCatFile& reference) {
    Flush();
    m_matchMode = true;
    const std::unordered_set<uint32_t> original(originals.begin(), originals.end());
    const uint32_t crc = reference.Properties().CRC;
    for (int i = 0; i < CThumbControlWnd::GetItemCount(); ++i) {
        CTIIcon* icon = GetIcon(i);
        if (original.count(icon->GetFile()))
            icon->SetAlsoOriginal(true);
        CTQCatFile record;
        // Identical means an equal CRC in the file's record. A record that can't be read is logged
        // and skipped, but a mark as original set just before stays.
        const uint32_t code = m_engine ? m_engine->GetFile(icon->GetFile(), record) : TQErr::Unknown;
        if (code != TQErr::Ok) {
            TIIconLogError(code, __LINE__);
            continue;
        }
        if (record.Properties().CRC == crc)
            icon->SetIdentical(true);
    }
    RepaintAll();
}

const CTQEngine::SThumbSetInfo& CThumbControlEx::GetThumbSetInfo() const {
    return m_cache->GetThumbSetInfo();
}

// File 0 stands for the whole cache.
void CThumbControlEx::RemoveCachedThumb(uint32_t file) {
    if (file == 0) {
        ClearCache();
        return;
    }
    m_cache->Remove(file);
}

void CThumbControlEx::ClearCache() {
    if (!m_cache)
        return;
    m_cache->Clear();
    MeasureShownSetInfo();
}

// This and the next three overrides flush before the base class answers. Code in this class that
// names CThumbControlWnd explicitly bypasses the flush.
int CThumbControlEx::GetItemCount() const {
    FlushQuietly();
    return CThumbControlWnd::GetItemCount();
}

CThumbItem* CThumbControlEx::GetItem(int index) const {
    FlushQuietly();
    return CThumbControlWnd::GetItem(index);
}

int CThumbControlEx::GetFocusIndex() const {
    FlushQuietly();
    return CThumbControlWnd::GetFocusIndex();
}

int CThumbControlEx::GetFirstSelected() const {
    FlushQuietly();
    return CThumbControlWnd::GetFirstSelected();
}
