#pragma once

#include <QCursor>
#include <cstdint>

// The image view's own cursors, made once from the library's pictures of type 12:
// 3000 the hand, 3006 zoom in, 3007 zoom out, each with its hot spot. GUI thread only.
class KSPIPWndCursors {
public:
    enum ECursor : uint32_t { Hand = 3000, ZoomIn = 3006, ZoomOut = 3007 };

    // The cursor of that id; the arrow when the picture is missing.
    static const QCursor& Get(ECursor id);
};
