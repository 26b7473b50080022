/*
 * Holds the shared steps behind calls that edit pixels: InArea runs an area operation through
 * Change, limited to the rectangle from OpRect.
 */
#include "PIPOperations.h"

QColor CPIPOperations::Colour(uint32_t colorRef) {
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

int32_t CPIPOperations::TakeMemoryImage(CPIPSession& session, CImgImage image) {
    if (image.IsNull())
        return session.Fail(EImgStatus::OutOfMemory);
    SImgFileFacts& facts = image.Facts();
    facts.formatId = EImgFormatId::BMP;
    facts.libraryFormat = ImgLibraryCode::Bmp;
    facts.fullWidth = image.Width();
    facts.fullHeight = image.Height();
    // The size is read above because this move gives the image away, and facts refers into it.
    session.SetImage(std::move(image));
    session.Fail(EImgStatus::Ok);
    return 1;
}

QRect CPIPOperations::OpRect(CPIPSession& session) {
    const SPIPSettings& s = session.Settings();
    if (s.opLeft < 0 || s.opRight <= s.opLeft || s.opBottom <= s.opTop)
        return {};
    // QRect's corner constructor includes the second point, so right and bottom lose one: 10 to 20
    // covers x 10..19.
    return QRect(QPoint(s.opLeft, s.opTop), QPoint(s.opRight - 1, s.opBottom - 1));
}

int32_t CPIPOperations::InArea(uint32_t session, int margin, const CImgArea::Operation& op) {
    return Change(session, [&](CPIPSession& s, CImgImage& image) {
        return CImgArea::Apply(image, OpRect(s), margin, op);
    });
}
