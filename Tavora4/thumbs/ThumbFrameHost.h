#pragma once

#include <cstdint>

class QWidget;

// What a pane of a thumbnail window asks of the frame it lives in: to load one of the
// program's accelerator tables while the pane has the focus, and to drop it afterwards.
// The database child frame and the result window implement it.
class CThumbFrameHost {
public:
    virtual ~CThumbFrameHost() = default;

    virtual void SetAccelTable(uint32_t id) = 0;
    virtual void ClearAccelTable() = 0;

    // The nearest ancestor of the widget that is a host; null when there is none.
    static CThumbFrameHost* Find(const QWidget* widget);
};
