/*
 * Configures the shared picker page for time columns and maps its operators one to one.
 */
#include "pages/PPSelPropsTime.h"

namespace {

[[maybe_unused]] const bool g_registered = CPPSelPropsBase::Register({CTQProperty::eTime}, &CPPSelPropsTime::Make);

} // namespace

CPPSelPropsTime::CPPSelPropsTime(QWidget* parent)
    : CPPSelPropsPickers({TemplateId, InteractiveId, PickerIds, Condition2Ids, Condition3Ids, CDatePicker::EKind::Time},
                         parent) {}

CPPSelPropsTime::~CPPSelPropsTime() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsTime::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsTime>(parent);
}

// Stored operator and radio index are equal, so 1 gives 1; OperatorOf must stay the exact inverse.
int CPPSelPropsTime::IndexOf(int32_t op) const {
    return op;
}

int32_t CPPSelPropsTime::OperatorOf(int index) const {
    return index;
}
