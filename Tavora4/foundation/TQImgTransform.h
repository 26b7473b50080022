#pragma once

#include "TQBase.h"

#include <cstdint>

class CTQCatFileTransform;
class CTQWinEngine;
class LBitmap;

// Shows a freshly loaded image as the user turned it: the turns, mirrors and flips
// stored for the database file are applied to the bitmap in their order.
class CTQImgTransform : public CTQBase {
public:
    explicit CTQImgTransform(CTQWinEngine* engine) : m_engine(engine) {}

    // True when the file has a transform and every step of it succeeded. A file without
    // one gives false with the bitmap untouched; a failing step is logged and ends the
    // work with the steps before it applied.
    bool Apply(LBitmap& bitmap, uint32_t fileOid);
    // The same with the file's transform read before: true when every step succeeded.
    bool Apply(LBitmap& bitmap, const CTQCatFileTransform& transform);
    // The file's stored transform; false when it has none or the read failed (logged).
    bool Read(uint32_t fileOid, CTQCatFileTransform& transform);

private:
    void LogError(uint32_t code, int line) const;

    CTQWinEngine* m_engine;
};
