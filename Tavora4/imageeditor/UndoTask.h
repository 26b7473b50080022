#pragma once

#include <QString>
#include <cstdint>

class CTQImgUndoManager;

// One undo step of the image editor: the name it shows in the Undo item (a string id) and
// the document's modified flag from before its command, given back when it goes.
class CUndoTask {
public:
    explicit CUndoTask(uint32_t labelId);
    virtual ~CUndoTask() = default;
    CUndoTask(const CUndoTask&) = delete;
    CUndoTask& operator=(const CUndoTask&) = delete;

    // The memory the step holds, in bytes.
    virtual int64_t GetSize() const { return 20; }
    // Runs before the command changes anything; false when the step cannot be kept.
    virtual bool Prepare(CTQImgUndoManager* manager);
    virtual bool Undo() = 0;
    virtual void AfterUndo() {}
    // The command changed what the step can give back since Prepare, so a command that
    // failed halfway must be undone rather than forgotten.
    virtual bool TargetChanged() const { return false; }

    uint32_t GetLabelId() const { return m_labelId; }
    const QString& GetLabel() const { return m_label; }
    CTQImgUndoManager* GetManager() const { return m_manager; }
    bool GetModifiedBefore() const { return m_modifiedBefore; }
    void SetModifiedBefore(bool modified) { m_modifiedBefore = modified; }

private:
    uint32_t m_labelId;
    QString m_label;
    CTQImgUndoManager* m_manager = nullptr;
    bool m_modifiedBefore = false;
};
