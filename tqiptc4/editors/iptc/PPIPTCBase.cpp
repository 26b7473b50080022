#include "PPIPTCBase.h"

#include "editors/common/EditorHelp.h"

namespace tqeditors {

CPPIPTCBase::CPPIPTCBase(uint32_t templateId, const QString& caption)
    : TQPropertyPage(templateId, caption) {}

CPPIPTCBase::~CPPIPTCBase() = default;

bool CPPIPTCBase::UpdateData(bool) {
    return true;
}

// A dialog opened over the page hands its Help command to the page, which asks the
// window that opened the editor, as its own help does.
bool CPPIPTCBase::event(QEvent* event) {
    if (CEditorHelp::IsHelpCommand(event)) {
        CEditorHelp::Request(m_pHelpTarget, CEditorHelp::TopicIPTC);
        return true;
    }
    return TQPropertyPage::event(event);
}

} // namespace tqeditors
