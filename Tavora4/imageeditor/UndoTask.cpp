#include "imageeditor/UndoTask.h"

#include "res/Tavora4Strings.h"

CUndoTask::CUndoTask(uint32_t labelId) : m_labelId(labelId), m_label(LoadTavora4String(labelId)) {}

bool CUndoTask::Prepare(CTQImgUndoManager* manager) {
    m_manager = manager;
    return true;
}
