/*
 * Forwards to LExifComments, turning the result of Take into 1 or 0.
 */
#include "TQVovaEXIF.h"

#include "LExifComments.h"

int CTQVovaEXIF::ReadComments(const CTQImgBitmap& bitmap) {
    return LExifComments::Take(bitmap) ? 1 : 0;
}

void CTQVovaEXIF::ClearComments() {
    LExifComments::Clear();
}
