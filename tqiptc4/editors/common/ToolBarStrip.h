#pragma once

#include <QSize>
#include <cstdint>
#include <functional>

class QPainter;

namespace tqeditors {

// The picture strip of an editor's tool bar, drawn in code: one picture per button side
// by side on the bar's grey, registered as the library's bitmap of the tool bar's id.
class CToolBarStrip {
public:
    // Paints button i's picture in its cell.
    using Painter = std::function<void(QPainter& painter, int button)>;

    // Draws the strip the first time it is asked for the id and keeps it for the process,
    // as resources are (painting needs the application object, so callers ask when their
    // first window makes its tool bar).
    static void Register(uint32_t bitmapId, int buttons, QSize picture, const Painter& paint);
};

} // namespace tqeditors
