#pragma once

#include <cstdint>

// A frame that lets the window with the focus put its own shortcut table in place of the
// frame's (the database child frame and the result window are such frames). The window
// finds its frame as its nearest ancestor implementing this interface.
class CThumbFrameHost {
public:
    virtual ~CThumbFrameHost() = default;
    // Takes the frame's own table away (keeping it) and loads the table of the id.
    virtual void SetAccelTable(uint32_t id) = 0;
    // Gives the frame its own table back.
    virtual void ClearAccelTable() = 0;
};
