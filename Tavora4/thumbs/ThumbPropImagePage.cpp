/*
 * Edits the image property set for a list of files through one editor. SetFiles reads the set's
 * columns and one source file's cells, and MakeItems joins them into rows. CommitProperties takes
 * the rows back from the editor and passes them to WriteFiles, which calls WriteFile per file
 * inside a transaction; the pass is repeated without the files that failed. AttachEngine has to
 * come first: without an engine SetFiles empties the editor and a commit does nothing. The page
 * keeps no file list, so the caller must commit before it replaces its own.
 */
#include "thumbs/ThumbPropImagePage.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQPropDB.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "propui/TQPropEditor.h"
#include "shell/TavoraApp.h"

#include <QResizeEvent>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"ThumbPropWnd";
constexpr uint32_t CommitHelpId = 19;

// A binary search: the list must be in ascending order, which is why CommitProperties sorts failed
// before it filters with it.
bool Contains(const std::vector<uint32_t>& sorted, uint32_t file) {
    return std::binary_search(sorted.begin(), sorted.end(), file);
}

} // namespace

CThumbPropImagePage::CThumbPropImagePage(QWidget* parent)
    : QWidget(parent), m_editor(std::make_unique<CTQPropEditor>(this)) {}

CThumbPropImagePage::~CThumbPropImagePage() = default;

void CThumbPropImagePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_editor->setGeometry(rect());
}

void CThumbPropImagePage::AttachEngine(CTQWinEngine* engine) {
    m_engine = engine;
    m_editor->Init(engine, true);
}

void CThumbPropImagePage::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    if (!m_engine) {
        m_editor->SetItems({});
        return;
    }
    CTQTable set;
    if (const uint32_t code = m_engine->GetImagePropertiesTable(set); code != TQErr::Ok)
        TQ_THROW(code, 0);
    // The focused file wins, then a lone file. Files {7} with focused 0 read file 7; files {7, 9}
    // with focused 0 give source 0, so no cells are read and the rows show the column defaults.
    const uint32_t source = focused != 0 ? focused : files.size() == 1 ? files.front() : 0;
    std::vector<STQPropColumnData> cells;
    // Cells from a failed read are kept only when there is one per column; otherwise they are
    // dropped and MakeItems falls back to the defaults.
    if (source != 0 && m_engine->GetImageProperties(source, cells) != TQErr::Ok &&
        cells.size() != set.Columns().size())
        cells.clear();
    m_editor->SetItems(MakeItems(set, cells));
}

// One row per column of the set, in display order: the cell's value, or the column's
// default where the cell is missing or null.
std::vector<STQPropEditorItem> CThumbPropImagePage::MakeItems(const CTQTable& set,
                                                              const std::vector<STQPropColumnData>& cells) const {
    std::vector<STQPropEditorItem> items;
    items.reserve(set.Columns().size());
    for (const CTQTable::STQColumn& column : set.Columns()) {
        STQPropEditorItem item;
        item.kind = STQPropEditorItem::KindProperty;
        item.label = column.name;
        item.setOid = set.Properties().oid;
        item.readOnly = !m_engine->IsMutable();
        item.column = column;
        item.database = m_engine->GetPropertyDatabase();
        item.displayOrder = column.displayOrder;
        std::vector<STQPropColumnData>::const_iterator cell;
        // A null cell counts as not stored, so it shows the default just like a missing one.
        const bool stored = CTQTable::GetColumnData(column.columnOid, cells, cell) && !cell->value.IsNull();
        item.value = stored ? cell->value : column.defaultValue;
        items.push_back(std::move(item));
    }
    // The sort is stable, so columns with the same displayOrder stay in the set's order.
    std::stable_sort(items.begin(), items.end(), [](const STQPropEditorItem& a, const STQPropEditorItem& b) {
        return a.displayOrder < b.displayOrder;
    });
    return items;
}

// Writes what can be written and still reports the files that could not. With files {4, 5, 6}
// where 5 fails, the first pass is undone, the second writes {4, 6} and commits, and the result is
// the code file 5 gave.
uint32_t CThumbPropImagePage::CommitProperties(const std::vector<uint32_t>& shown) {
    if (!m_engine || shown.empty() || !m_editor->IsModified())
        return TQErr::Ok;
    const CWaitCursor wait;
    std::vector<STQPropEditorItem> items;
    m_editor->GetItems(items);
    std::vector<uint32_t> files = shown;
    std::vector<uint32_t> failed;
    uint32_t firstFailure = TQErr::Ok;
    uint32_t result = TQErr::Ok;
    try {
        // A failed write can leave its transaction able only to roll back: a pass with
        // failures is undone and the files it wrote are written again without the others.
        while (!files.empty()) {
            const size_t before = failed.size();
            result = WriteFiles(items, files, failed, firstFailure);
            // No new failure means the pass has committed. Otherwise at least one file leaves the
            // list below, so the loop ends at the latest when the list is empty.
            if (result != TQErr::Ok || failed.size() == before)
                break;
            std::sort(failed.begin(), failed.end());
            std::erase_if(files, [&failed](uint32_t file) { return Contains(failed, file); });
        }
    } catch (const CTQException& e) {
        result = e.GetCode();
    } catch (const std::exception&) {
        result = TQErr::Framework;
    } catch (...) {
        result = TQErr::Unknown;
    }
    // Logs only what stopped a whole pass; failures of single files were logged in WriteFiles.
    if (result != TQErr::Ok && Log())
        Log()->AddError(result, __LINE__, Source);
    // The last pass may have gone through, or no file may be left; either way the files left out
    // turn the result into the first failure's code.
    if (result == TQErr::Ok && !failed.empty())
        result = firstFailure;
    if (result != TQErr::Ok)
        Report(result, failed.size());
    return result;
}

uint32_t CThumbPropImagePage::WriteFiles(const std::vector<STQPropEditorItem>& items,
                                         const std::vector<uint32_t>& files, std::vector<uint32_t>& failed,
                                         uint32_t& firstFailure) {
    CSQLiteTransaction transaction(m_engine->DB(), false);
    if (!transaction.BeginTrans())
        return TQErr::Unknown;
    bool allWritten = true;
    // The loop goes on after a failure, so one pass finds the failing files together and fewer
    // passes are needed.
    for (uint32_t file : files) {
        const uint32_t code = WriteFile(file, items);
        if (code == TQErr::Ok)
            continue;
        if (Log())
            Log()->AddError(code, __LINE__, Source);
        failed.push_back(file);
        // The caller hands in the same variable on each pass, so a later pass cannot replace the
        // code of the first failure.
        if (firstFailure == TQErr::Ok)
            firstFailure = code;
        allWritten = false;
    }
    // Returns without Commit, so the pass is undone; Ok here means only that the pass ran, and the
    // grown failed list tells the caller to try again.
    if (!allWritten)
        return TQErr::Ok;
    return transaction.Commit() ? TQErr::Ok : TQErr::Unknown;
}

// A file without a record gets one of every row; a record of as many cells as there are
// rows takes the changed rows; any other record is written back as it was.
uint32_t CThumbPropImagePage::WriteFile(uint32_t file, const std::vector<STQPropEditorItem>& items) {
    std::vector<STQPropColumnData> cells;
    uint32_t read = m_engine->GetImageProperties(file, cells);
    // The store reads a file without a record as a record of empty cells.
    const auto empty = [](const STQPropColumnData& cell) { return cell.value.IsNull(); };
    // Null cells alone do not prove that the record is missing, so HasRecord decides. An empty
    // cell list also passes all_of and gets the same check.
    if (read == TQErr::Ok && std::all_of(cells.begin(), cells.end(), empty) &&
        !m_engine->GetPropertyDatabase()->HasRecord(CTQPropDB::ImageSet, file))
        read = TQErr::NotFound;
    if (read == TQErr::NotFound) {
        cells.clear();
        for (const STQPropEditorItem& item : items)
            cells.push_back({item.column.columnOid, item.value});
    } else if (read != TQErr::Ok) {
        return read;
    } else if (cells.size() == items.size()) {
        for (const STQPropEditorItem& item : items) {
            std::vector<STQPropColumnData>::iterator cell;
            // Only modified rows are copied: the editor shows one file's values, and copying the
            // untouched rows would spread them over the other files' own values.
            if (item.modified && CTQTable::GetColumnData(item.column.columnOid, cells, cell))
                cell->value = item.value;
        }
    }
    return m_engine->SetImageProperties(file, cells);
}

void CThumbPropImagePage::Report(uint32_t code, size_t notWritten) const {
    QString text = CTQWinEngine::GetErrorMessage(code);
    if (notWritten > 0)
        text += TQFormat(notWritten == 1 ? u"\n\n%lu file not written (error %lu)."
                                         : u"\n\n%lu files not written (error %lu).",
                         uint32_t(notWritten), code);
    TQMessageBox::Show(text, MB_OK | MB_ICONERROR, CommitHelpId);
}

bool CThumbPropImagePage::IsModified() const {
    return m_editor->IsModified();
}

int CThumbPropImagePage::GetEditRow() const {
    return m_editor->GetEditIndex();
}

void CThumbPropImagePage::EndEdit() {
    m_editor->EndEdit(false);
}

void CThumbPropImagePage::SelectRow(int row) {
    m_editor->EditItem(row);
}

CQDLLogfile* CThumbPropImagePage::Log() const {
    // Without an engine, or with one that has no log file, errors go to the application's log.
    if (m_engine && m_engine->LogFile())
        return m_engine->LogFile();
    return CTavoraApp::GetLogFile();
}
