#include "ImgEncodeContext.h"

#include "ImgExifBlock.h"

namespace {

// Large enough that a file goes out in few system calls, small beside any image.
constexpr qsizetype kGatherBytes = 1 << 20;
constexpr SImgExifField kOrientation{EImgExifIfd::Main, 0x0112};

// The EXIF block as the saved pixels stand: pixels turned at load are upright now, so
// the block must not ask a viewer to turn them again.
QByteArray ExifForSave(const SImgFileFacts& facts) {
    if (facts.exif.isEmpty() || !facts.orientationApplied)
        return facts.exif;
    CImgExifBlock block(facts.exif);
    int64_t orientation = 1;
    if (!block.Integer(kOrientation, orientation) || orientation == 1)
        return facts.exif;
    block.SetInteger(kOrientation, CImgExifBlock::Short, 1);
    return block.ToBytes();
}

} // namespace

CImgEncodeContext::CImgEncodeContext(const CImgImage& image, const SImgEncodeRequest& request,
                                     ImgWriteFn write)
    : m_request(request), m_write(std::move(write)), m_percent(request.progress) {
    const SImgFileFacts& facts = image.Facts();
    m_exif = ExifForSave(facts);
    m_iptc = facts.iptc;
    m_xmp = facts.xmp;
    if (request.writeIcc)
        m_icc = facts.icc;
}

bool CImgEncodeContext::Write(const void* data, size_t size) {
    if (m_failed)
        return false;
    if (m_buffer.capacity() < kGatherBytes)
        m_buffer.reserve(kGatherBytes);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const size_t n = std::min(size, size_t(kGatherBytes - m_buffer.size()));
        m_buffer.append(bytes, qsizetype(n));
        bytes += n;
        size -= n;
        if (m_buffer.size() == kGatherBytes && !Flush())
            return false;
    }
    return true;
}

bool CImgEncodeContext::Flush() {
    if (!m_failed && !m_buffer.isEmpty() && !m_write(m_buffer))
        m_failed = true;
    m_buffer.resize(0);
    return !m_failed;
}

bool CImgEncodeContext::Band(int64_t done, int64_t total) {
    m_percent.Report(done, total);
    return !m_failed && !(m_request.abort && m_request.abort->load(std::memory_order_relaxed));
}

EImgStatus CImgEncodeContext::CheckSize(const CImgImage& image, int64_t maxSide, int bytesPerPixel,
                                        int64_t maxBytes) {
    const int64_t width = image.Width();
    const int64_t height = image.Height();
    if (width < 1 || height < 1 || width > maxSide || height > maxSide)
        return EImgStatus::TooLarge;
    // Both factors are below 2^31 and bytesPerPixel is small: no product overflows.
    return width * bytesPerPixel * height < maxBytes ? EImgStatus::Ok : EImgStatus::TooLarge;
}
