/*
 * Cuts an image to a stored region, with optional cropping, transparency outside and a feathered
 * edge. The region travels in the stream as a size followed by a header and a list of rectangles,
 * and loading rebuilds it by uniting them.
 */
#include "KSRPOpMask.h"

#include "KSPIP.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"

#include <vector>

namespace {

constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kRectSize = 16;

CRect ToCRect(const QRect& r) {
    // QRect::right() is left + width - 1, so the exclusive edges are computed from the size.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Joins rectangles pairwise, so a long list costs n log n rather than n squared.
QRegion Join(const std::vector<QRect>& rects, size_t first, size_t last) {
    if (last - first == 1)
        return QRegion(rects[first]);
    const size_t middle = first + (last - first) / 2;
    return Join(rects, first, middle).united(Join(rects, middle, last));
}

} // namespace

// The 32-byte header holds four 32-bit numbers and the bounding box, and 16 bytes follow for each
// rectangle: two rectangles give 32 + 32 = 64 bytes.
QByteArray KSRPOpMask::RegionData(const QRegion& region) {
    const auto count = uint32_t(region.rectCount());
    CTQMemFile out(false, 4096, 4096);
    out << kHeaderSize << uint32_t(1) << count << count * kRectSize
        << ToCRect(region.boundingRect());
    for (const QRect& r : region)
        out << ToCRect(r);
    return QByteArray(reinterpret_cast<const char*>(out.GetBuffer()), int(out.GetFileSize()));
}

QRegion KSRPOpMask::RegionFromData(KSRPReader& file, uint32_t size) {
    file.CheckLength(size);
    uint32_t headerSize = 0, type = 0, count = 0, rectBytes = 0;
    CRect bound;
    file >> headerSize >> type >> count >> rectBytes >> bound;
    // The size test must come before the subtraction, which would wrap below 32. The product is
    // taken in 64 bits: 0x10000000 rectangles of 16 bytes would wrap to 0 in 32 bits and pass.
    if (headerSize != kHeaderSize || type != 1 || size < kHeaderSize ||
        uint64_t(count) * kRectSize > size - kHeaderSize)
        TQ_THROW(TQErr::FileRead, 0);
    std::vector<QRect> rects;
    for (uint32_t i = 0; i < count; ++i) {
        CRect r;
        file >> r;
        if (!IsRectEmpty(r))
            rects.emplace_back(r.left, r.top, RectWidth(r), RectHeight(r));
    }
    // Bytes the header leaves unaccounted for are skipped.
    file.File().Seek(int64_t(size - kHeaderSize - count * kRectSize), CTQFile::SeekCurrent);
    // Join needs at least one rectangle; an empty range would never reach its end case.
    return rects.empty() ? QRegion() : Join(rects, 0, rects.size());
}

bool KSRPOpMask::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    // A missing region is a failure, unlike an empty one, which goes on to the copy.
    if (!m_region)
        return false;
    KSPIP masked;
    if (!masked.Copy(*image, &*m_region, m_cropToRegion, m_transparentOutside,
                     int16_t(m_featherRadius)))
        return false;
    const bool swapped = image->Swap(masked);
    if (m_transparentOutside)
        image->SetPreMultiplyAlpha(true);
    return swapped;
}

void KSRPOpMask::StoreFields(CTQFile& file) const {
    // No region is written as size 0. An empty region still writes its header, so the two stay
    // distinct in the stream.
    const QByteArray data = m_region ? RegionData(*m_region) : QByteArray();
    file << int32_t(data.size());
    if (!data.isEmpty())
        file.Write(data.constData(), uint32_t(data.size()));
    file << m_transparentOutside << m_featherRadius << m_cropToRegion;
}

void KSRPOpMask::LoadFields(KSRPReader& file) {
    int32_t size = 0;
    file >> size;
    // Size 0 leaves the current region as it was.
    if (size > 0)
        m_region = RegionFromData(file, uint32_t(size));
    file >> m_transparentOutside >> m_featherRadius >> m_cropToRegion;
}
