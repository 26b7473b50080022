/*
 * Undoes a mirror, flip or invert by running it again on the target's bitmap and setting the
 * outcome back into the window. Without a target or with another mode the bitmap stays untouched.
 */
#include "imageeditor/TQImgSimpleUndoTask.h"

#include "LBitmapWindow.h"

bool CTQImgSimpleUndoTask::Undo() {
    const bool result = CTQImgUndoTask::Undo();
    LBitmapWindow* target = Target();
    if (!target || m_mode < ModeMirror || m_mode > ModeInvert)
        return result;
    LBitmap bitmap = target->Bitmap();
    switch (m_mode) {
    case ModeMirror:
        bitmap.Reverse();
        break;
    case ModeFlip:
        bitmap.Flip();
        break;
    default:
        bitmap.Invert();
        break;
    }
    target->SetBitmap(bitmap);
    return result;
}
