#pragma once

#include "imageeditor/TQImgUndoTask.h"

// The step of an operation that is its own inverse: undone by applying it once more, so
// it keeps no pixels.
class CTQImgSimpleUndoTask : public CTQImgUndoTask {
public:
    enum EMode : int { ModeMirror = 0, ModeFlip = 1, ModeInvert = 2 };

    CTQImgSimpleUndoTask(uint32_t labelId, LBitmapWindow* target, int mode)
        : CTQImgUndoTask(labelId, target), m_mode(mode) {}

    bool Undo() override;

private:
    int m_mode;
};
