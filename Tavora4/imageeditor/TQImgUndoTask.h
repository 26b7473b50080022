#pragma once

#include "imageeditor/UndoTask.h"

class LBitmapWindow;

// An undo step of the bitmap shown in a bitmap window (not owned; null undoes nothing).
class CTQImgUndoTask : public CUndoTask {
public:
    CTQImgUndoTask(uint32_t labelId, LBitmapWindow* target) : CUndoTask(labelId), m_target(target) {}

    bool Undo() override { return true; }

protected:
    LBitmapWindow* Target() const { return m_target; }

private:
    LBitmapWindow* m_target;
};
