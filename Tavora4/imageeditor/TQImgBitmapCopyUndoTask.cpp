/*
 * Takes a copy of the target's bitmap before a change and puts it back once. Prepare records the
 * format and change key, then stores the copy in a temporary file or in m_copy; a non-empty
 * m_tempPath tells Undo to use the file. Either store is given up by the undo.
 */
#include "imageeditor/TQImgBitmapCopyUndoTask.h"

#include "LBitmapWindow.h"
#include "QDLLogfile.h"
#include "TQFileFunctions.h"
#include "shell/TavoraApp.h"

#include <QFile>

namespace {

void LogError(const QString& text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"UndoTask");
}

} // namespace

CTQImgBitmapCopyUndoTask::~CTQImgBitmapCopyUndoTask() { RemoveTempFile(); }

// Clearing the path makes a repeated call harmless, as when the destructor runs after Undo.
void CTQImgBitmapCopyUndoTask::RemoveTempFile() {
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    m_tempPath.clear();
}

int64_t CTQImgBitmapCopyUndoTask::GetSize() const {
    // Only a copy in memory adds to the size; one held in a file does not.
    return CTQImgUndoTask::GetSize() + (m_copy.IsAllocated() ? m_copy.GetMemSize() : 0);
}

bool CTQImgBitmapCopyUndoTask::Prepare(CTQImgUndoManager* manager) {
    CTQImgUndoTask::Prepare(manager);
    if (!Target())
        return false;
    const LBitmap& bitmap = Target()->Bitmap();
    m_bitsPerPixel = bitmap.GetBitsPerPixel();
    m_colorOrder = bitmap.GetColorOrder();
    m_preparedKey = bitmap.ChangeKey();
    // Files hold 24-bit copies; grey, palette, 16 and 32-bit copies stay in memory.
    if (m_bitsPerPixel == 24 && SaveToTempFile(bitmap))
        return true;
    m_copy = bitmap;
    return m_copy.IsAllocated();
}

bool CTQImgBitmapCopyUndoTask::SaveToTempFile(const LBitmap& bitmap) {
    // Without a private temporary folder the copy stays in memory: a shared folder would
    // let others read or swap the file.
    const QString folder = GetTempFolder();
    if (folder.isEmpty() || !MakeTempFileName(folder, u"TQT"_qs, m_tempPath)) {
        // A leftover path would send Undo to a file that was never written.
        m_tempPath.clear();
        return false;
    }
    if (const int code = bitmap.Save(m_tempPath, LBitmapBase::FileBmp, 0); code != LBase::Success) {
        LogError(u"Cannot write the undo copy %1 (%2)"_qs.arg(m_tempPath).arg(code), __LINE__);
        // Drops a partly written file and its path, so Prepare falls back to memory.
        RemoveTempFile();
        return false;
    }
    return true;
}

bool CTQImgBitmapCopyUndoTask::Undo() {
    LBitmapWindow* target = Target();
    if (!target)
        return false;
    if (!m_tempPath.isEmpty()) {
        LBitmap restored;
        const int code = restored.Load(m_tempPath, 0, m_colorOrder);
        // The file goes even when loading failed, so a second Undo finds no copy and returns
        // false.
        RemoveTempFile();
        if (code != LBase::Success) {
            LogError(u"Cannot read the undo copy (%1)"_qs.arg(code), __LINE__);
            return false;
        }
        target->SetBitmap(restored);
        return true;
    }
    if (!m_copy.IsAllocated())
        return false;
    target->SetBitmap(m_copy);
    m_copy.Free();
    return true;
}

bool CTQImgBitmapCopyUndoTask::TargetChanged() const {
    return Target() && Target()->Bitmap().ChangeKey() != m_preparedKey;
}
