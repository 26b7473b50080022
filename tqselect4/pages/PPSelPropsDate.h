#pragma once

#include "pages/PPSelPropsPickers.h"

#include <memory>

// The criterion of a date column: dates between two bounds, and two further ranges joined
// by "Or"; the dates are days without a time-zone bias.
class CPPSelPropsDate : public CPPSelPropsPickers {
public:
    static constexpr uint32_t TemplateId = 14003;
    static constexpr uint32_t InteractiveId = 15019;
    // From and to of conditions 1 to 3.
    static constexpr std::array<uint32_t, 6> PickerIds = {14227, 14228, 14229, 14231, 14230, 14232};
    static constexpr std::array<uint32_t, 4> Condition2Ids = {14233, 14234, 14235, 14236};
    static constexpr std::array<uint32_t, 4> Condition3Ids = {14237, 14238, 14239, 14240};

    explicit CPPSelPropsDate(QWidget* parent);
    ~CPPSelPropsDate() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

protected:
    int IndexOf(int32_t op) const override;
    int32_t OperatorOf(int index) const override;
};
