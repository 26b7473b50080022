#pragma once

#include "foundation/ServiceCreator.h"

#include <QString>
#include <cstdint>

class QWidget;

// The modeless progress dialog that scripts open; destroyed by its owner.
class CDlgWaitModal {
public:
    using Creator = CServiceCreator<CDlgWaitModal, const QString&, int32_t, int32_t, QWidget*, bool>;

    virtual ~CDlgWaitModal() = default;
    virtual bool SetRange(int32_t low, int32_t high) = 0;
    virtual void SetProgress(int32_t position) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual bool IsCancelled() const = 0;
};

// The dialog with its message, range, parent and cancel button; null when none can be made.
inline std::unique_ptr<CDlgWaitModal> CreateWaitDialog(const QString& message, int32_t low, int32_t high,
                                                       QWidget* parent, bool cancel) {
    return CDlgWaitModal::Creator::Create(message, low, high, parent, cancel);
}
