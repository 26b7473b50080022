#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

// The library's compiled-in pictures of its controls.
namespace ControlPictures {

// Bitmap id; a null image when it is missing or unreadable.
QImage Load(uint32_t id);
// The same with every pixel of colour `from` in `to`, as icons take the button face.
QImage LoadMapped(uint32_t id, const QColor& from, const QColor& to);

} // namespace ControlPictures
