#pragma once

#include "pages/PPSelPropsPickers.h"

#include <memory>

// The criterion of a time column: times of day between two bounds, and two further ranges
// joined by "Or"; the times carry no time-zone bias.
class CPPSelPropsTime : public CPPSelPropsPickers {
public:
    static constexpr uint32_t TemplateId = 14004;
    static constexpr uint32_t InteractiveId = 15024;
    // From and to of conditions 1 to 3.
    static constexpr std::array<uint32_t, 6> PickerIds = {14241, 14242, 14247, 14248, 14253, 14254};
    static constexpr std::array<uint32_t, 4> Condition2Ids = {14243, 14244, 14245, 14246};
    static constexpr std::array<uint32_t, 4> Condition3Ids = {14249, 14250, 14251, 14252};

    explicit CPPSelPropsTime(QWidget* parent);
    ~CPPSelPropsTime() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

protected:
    int IndexOf(int32_t op) const override;
    int32_t OperatorOf(int index) const override;
};
