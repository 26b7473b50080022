#pragma once

#include "imageeditor/UndoTask.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class CCmdUI;
class CTQImgContainer;

// The undo steps of one image container, oldest first; Undo reverts the newest. There is
// no redo and no limit: whole-bitmap copies wait in temporary files.
class CTQImgUndoManager {
public:
    static constexpr uint32_t CmdEditUndo = 57643;
    static constexpr uint32_t UndoTextId = 12820;
    static constexpr uint32_t UndoFormatId = 12823;
    static constexpr uint32_t CannotPrepareId = 12800;
    static constexpr uint32_t UndoFailedId = 12801;

    CTQImgUndoManager();
    // Clears.
    ~CTQImgUndoManager();
    CTQImgUndoManager(const CTQImgUndoManager&) = delete;
    CTQImgUndoManager& operator=(const CTQImgUndoManager&) = delete;

    // The container told of every removed step (may be null).
    void SetContainer(CTQImgContainer* container) { m_container = container; }

    // Prepares the step and keeps it: true when the command may go on, with the step or,
    // after asking (12800), without one; false when the command must not run.
    bool AddTask(std::unique_ptr<CUndoTask> task);
    // Removes the newest step, reverting it when `undo` is set; false for an empty list
    // or a failed undo (12801, the step is dropped all the same).
    bool UndoLast(bool undo);
    bool DiscardLast() { return UndoLast(false); }
    // Takes back the newest step of a command that did not finish: undone when the
    // command changed what the step keeps, else discarded.
    bool AbandonLast();
    void Clear();

    int GetCount() const { return int(m_tasks.size()); }
    const CUndoTask* GetLast() const { return m_tasks.empty() ? nullptr : m_tasks.back().get(); }

    // The Undo command; false for other commands.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    void OnUpdateEditUndo(CCmdUI& ui) const;
    void OnEditUndo();

    // Logs an exception that ended an editing action under the source name and shows its
    // text with the error icon.
    static void ReportException(std::exception_ptr error, const QString& source, int line);

private:
    std::vector<std::unique_ptr<CUndoTask>> m_tasks;
    CTQImgContainer* m_container = nullptr;
    QString m_undoText;
    QString m_undoFormat;
};
