/*
 * Supplies the ids, the picker kind and the operator mapping for date columns; the pickers base
 * does the rest.
 */
#include "pages/PPSelPropsDate.h"

namespace {

[[maybe_unused]] const bool g_registered = CPPSelPropsBase::Register({CTQProperty::eDate}, &CPPSelPropsDate::Make);

} // namespace

CPPSelPropsDate::CPPSelPropsDate(QWidget* parent)
    : CPPSelPropsPickers({TemplateId, InteractiveId, PickerIds, Condition2Ids, Condition3Ids, CDatePicker::EKind::Date},
                         parent) {}

CPPSelPropsDate::~CPPSelPropsDate() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsDate::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsDate>(parent);
}

// Any operator but 1 selects index 0, so a stored 2 is written back as 0.
int CPPSelPropsDate::IndexOf(int32_t op) const {
    return op == 1 ? 1 : 0;
}

int32_t CPPSelPropsDate::OperatorOf(int index) const {
    return index != 0 ? 1 : 0;
}
