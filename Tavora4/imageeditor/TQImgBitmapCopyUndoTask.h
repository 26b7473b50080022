#pragma once

#include "LBitmap.h"
#include "imageeditor/TQImgUndoTask.h"

#include <QString>

// The step that keeps a copy of the whole bitmap: 24-bit colour bitmaps in a private
// temporary file ("TQT...") so that memory stays low, the others (grey, palette, 16 and
// 32 bits) and any copy the file cannot take in memory.
class CTQImgBitmapCopyUndoTask : public CTQImgUndoTask {
public:
    using CTQImgUndoTask::CTQImgUndoTask;
    // Deletes the temporary file.
    ~CTQImgBitmapCopyUndoTask() override;

    int64_t GetSize() const override;
    bool Prepare(CTQImgUndoManager* manager) override;
    bool Undo() override;
    bool TargetChanged() const override;

    // The file holding the copy; empty while it is in memory or used.
    const QString& GetTempPath() const { return m_tempPath; }

private:
    bool SaveToTempFile(const LBitmap& bitmap);
    void RemoveTempFile();

    QString m_tempPath;
    int m_bitsPerPixel = 0;
    int m_colorOrder = LBitmapBase::OrderBGR;
    LBitmap m_copy;
    // The target's change key when the copy was taken.
    int64_t m_preparedKey = 0;
};
