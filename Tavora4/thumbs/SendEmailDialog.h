#pragma once

#include "foundation/ServiceCreator.h"

#include <cstdint>
#include <vector>

class TQDatabaseDocument;
class QWidget;

// The modal "Send Images via Email" dialog for (document, files, window). Until the
// component that makes it sets its creator the thumbnail window's e-mail command is
// disabled.
class ISendEmailDialog {
public:
    using Creator = CServiceCreator<ISendEmailDialog, TQDatabaseDocument*, const std::vector<uint32_t>&, QWidget*>;

    virtual ~ISendEmailDialog() = default;
    virtual void DoModal() = 0;
};
