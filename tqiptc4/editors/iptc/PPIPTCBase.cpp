#include "PPIPTCBase.h"

namespace tqeditors {

CPPIPTCBase::CPPIPTCBase(uint32_t templateId, const QString& caption)
    : TQPropertyPage(templateId, caption) {}

CPPIPTCBase::~CPPIPTCBase() = default;

bool CPPIPTCBase::UpdateData(bool) {
    return true;
}

} // namespace tqeditors
