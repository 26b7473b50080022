#pragma once

#include "TQDBObject.h"

#include <cstdint>
#include <vector>

class CTQFile;

// The turns, mirrors, flips and crop a user applied to a file's image without touching
// the file; the windows apply the steps in list order when they load the image.
class CTQCatFileTransform : public CTQDBObject {
public:
    enum EType : int32_t { eRotate = 1, eMirror = 2, eFlip = 3, eCrop = 4 };

    struct SXFrm {
        int32_t Type = 0;
        int32_t Angle = 0; // degrees, as given (not reduced modulo 360)
        int32_t Crop1 = 0;
        int32_t Crop2 = 0;
        int32_t Crop3 = 0;
        int32_t Crop4 = 0;

        bool operator==(const SXFrm& other) const = default;
    };

    CTQCatFileTransform() = default;
    CTQCatFileTransform(const CTQCatFileTransform& other) = default;
    CTQCatFileTransform& operator=(const CTQCatFileTransform& other);
    ~CTQCatFileTransform() override;

    const std::vector<SXFrm>& GetTransforms() const { return m_steps; }

    // A turn that undoes one of the turns ending the list removes that turn instead of
    // adding itself.
    void Rotate(int32_t angle);
    // A second mirror (flip) in a row cancels the first.
    void Mirror();
    void Flip();
    void RotateReset();
    // Only the last crop counts: it replaces any earlier one at the end of the list.
    void Crop(int32_t a, int32_t b, int32_t c, int32_t d);
    void CropReset();
    void ResetAll() { m_steps.clear(); }

    friend CTQFile& operator<<(CTQFile& file, const CTQCatFileTransform& transform);
    friend CTQFile& operator>>(CTQFile& file, CTQCatFileTransform& transform);

private:
    void Toggle(EType type);
    void RemoveAll(EType type);

    std::vector<SXFrm> m_steps;
};

// Record version 16, OID, data version 2, step count, 24 bytes per step.
CTQFile& operator<<(CTQFile& file, const CTQCatFileTransform& transform);
CTQFile& operator>>(CTQFile& file, CTQCatFileTransform& transform);
