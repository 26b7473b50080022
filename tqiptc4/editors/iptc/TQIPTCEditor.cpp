#include "TQIPTCEditor.h"

#include "KSWindowMessage.h"

#include <QString>

const uint32_t CTQIPTCEditor::m_RegMsg = KSWindowMessage::Register(QStringLiteral("TQIPTCEditorMsg"));
