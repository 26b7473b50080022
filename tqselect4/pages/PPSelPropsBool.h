/*
 * Declares the boolean page, whose boxes, int variables and record are kept in step by the
 * overrides below.
 */
#pragma once

#include "pages/PPSelPropsBase.h"

#include <memory>

// The criterion of a boolean column: the values a file's property may have, true, false
// or none.
class CPPSelPropsBool : public CPPSelPropsBase {
public:
    // Control ids need to differ within one page only: 14216 is also an edit's id on the number
    // page.
    static constexpr uint32_t TemplateId = 14001;
    static constexpr uint32_t InteractiveId = 15020;
    static constexpr uint32_t TrueId = 14215;
    static constexpr uint32_t FalseId = 14216;
    static constexpr uint32_t UnspecifiedId = 14217;

    explicit CPPSelPropsBool(QWidget* parent);
    ~CPPSelPropsBool() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QCheckBox& TrueBox() { return m_true; }
    QCheckBox& FalseBox() { return m_false; }
    QCheckBox& UnspecifiedBox() { return m_unspecified; }

protected:
    void RecordToControls() override;
    void ControlsToRecord() override;
    void DoDataExchange(CDataExchange& dx) override;

private:
    QCheckBox m_true;
    QCheckBox m_false;
    QCheckBox m_unspecified;
    // Hold 0 or 1 as of the last exchange, so they lag behind the boxes until UpdateData(true).
    int m_checkTrue = 0;
    int m_checkFalse = 0;
    int m_checkUnspecified = 0;
};
