#include "PIPOperations.h"

QColor CPIPOperations::Colour(uint32_t colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

int32_t CPIPOperations::InArea(uint32_t session, int margin, const CImgArea::Operation& op) {
    return Change(session, [&](CPIPSession& s, CImgImage& image) {
        return CImgArea::Apply(image, s.OpRect(), margin, op);
    });
}
