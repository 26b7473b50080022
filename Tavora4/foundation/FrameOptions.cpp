#include "foundation/FrameOptions.h"

#include "TQFile.h"

#include <array>

void WriteFrameOptions(CTQFile& file, const SFrameOptions& options) {
    file << SFrameOptions::kVersion << options.MaskImagePath << options.InvertMask
         << options.HorizontalSpace << options.VerticalSpace << options.CanvasColor
         << options.FillKind << options.FillColor << options.FillImageMode
         << options.FillImagePath;
    const std::array<uint8_t, SFrameOptions::kReservedBytes> reserved{};
    file.Write(reserved.data(), uint32_t(reserved.size()));
}

void ReadFrameOptions(CTQFile& file, SFrameOptions& options) {
    uint16_t version = 0;
    SFrameOptions read;
    file >> version >> read.MaskImagePath >> read.InvertMask >> read.HorizontalSpace >>
        read.VerticalSpace >> read.CanvasColor >> read.FillKind >> read.FillColor >>
        read.FillImageMode >> read.FillImagePath;
    // A memory stream reads zeros past its end instead of failing: asking for the
    // reserved bytes first makes a preset cut short fail in every stream.
    file.CheckLength(SFrameOptions::kReservedBytes);
    std::array<uint8_t, SFrameOptions::kReservedBytes> reserved{};
    file.Read(reserved.data(), uint32_t(reserved.size()));
    read.MaskBitmap = std::move(options.MaskBitmap);
    read.FillBitmap = std::move(options.FillBitmap);
    options = std::move(read);
}
