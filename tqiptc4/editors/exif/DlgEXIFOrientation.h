#pragma once

#include "DialogBase.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

namespace tqeditors {

// "EXIF Image Orientation": one of the eight EXIF orientations, item n being the value n,
// or "Unchanged" (item 0).
class CDlgEXIFOrientation : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 20016;
    enum EControl : uint32_t { IdOK = 1, IdCancel = 2, IdOrientation = 20053 };

    explicit CDlgEXIFOrientation(QWidget* parent);

    void OnInitDialog() override;
    void accept() override;

    // Set by the caller before the dialog runs and read after OK; a value without an
    // item selects nothing and is kept.
    int32_t m_nIndex = 0;

    QComboBox* List() { return &m_list; }

private:
    void BuildControls();

    QLabel m_prompt;
    QComboBox m_list;
    QPushButton m_ok;
    QPushButton m_cancel;
};

} // namespace tqeditors
