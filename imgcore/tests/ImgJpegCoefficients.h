#pragma once

#include <QByteArray>
#include <QImage>
#include <QTransform>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace fixtures {

// The quantised DCT coefficients of a baseline JPEG, per component a grid of 8 x 8
// blocks: what a lossless transform must carry over exactly (decoded pixels may differ
// by a few levels, since chroma upsampling and the integer inverse DCT do not commute
// with mirroring and turning).
struct SJpegCoefficients {
    using Block = std::array<int16_t, 64>; // row-major: v * 8 + u
    struct SComponent {
        int blocksWide = 0;
        int blocksHigh = 0;
        std::vector<Block> blocks; // row-major
        bool operator==(const SComponent&) const = default;
    };
    std::vector<SComponent> components;
    bool operator==(const SJpegCoefficients&) const = default;
};

struct SJpegCoefficientError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Empty components when the bytes do not decode.
inline SJpegCoefficients ReadJpegCoefficients(const QByteArray& jpeg) {
    SJpegCoefficients out;
    jpeg_decompress_struct cinfo {};
    SJpegCoefficientError error {};
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<SJpegCoefficientError*>(info->err)->jump, 1);
    };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&cinfo);
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        SJpegCoefficients::SComponent component;
        component.blocksWide = int(comp.width_in_blocks);
        component.blocksHigh = int(comp.height_in_blocks);
        for (JDIMENSION row = 0; row < comp.height_in_blocks; ++row) {
            JBLOCKARRAY line = (*cinfo.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], row, 1, FALSE);
            for (JDIMENSION col = 0; col < comp.width_in_blocks; ++col) {
                SJpegCoefficients::Block block;
                for (int k = 0; k < 64; ++k)
                    block[size_t(k)] = line[0][col][k];
                component.blocks.push_back(block);
            }
        }
        out.components.push_back(std::move(component));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// The coefficients a lossless transform of an image of whole blocks gives: kind 1 to 3
// quarter turns clockwise, 4 mirror (left to right), 5 flip (top to bottom).
inline SJpegCoefficients TransformedCoefficients(const SJpegCoefficients& in, int kind) {
    using Block = SJpegCoefficients::Block;
    auto transpose = [](const SJpegCoefficients::SComponent& c) {
        SJpegCoefficients::SComponent t{c.blocksHigh, c.blocksWide, {}};
        t.blocks.resize(c.blocks.size());
        for (int by = 0; by < c.blocksHigh; ++by)
            for (int bx = 0; bx < c.blocksWide; ++bx) {
                const Block& b = c.blocks[size_t(by * c.blocksWide + bx)];
                Block& o = t.blocks[size_t(bx * t.blocksWide + by)];
                for (int v = 0; v < 8; ++v)
                    for (int u = 0; u < 8; ++u)
                        o[size_t(u * 8 + v)] = b[size_t(v * 8 + u)];
            }
        return t;
    };
    auto mirror = [](const SJpegCoefficients::SComponent& c, bool across) {
        SJpegCoefficients::SComponent m = c;
        for (int by = 0; by < c.blocksHigh; ++by)
            for (int bx = 0; bx < c.blocksWide; ++bx) {
                const int sx = across ? c.blocksWide - 1 - bx : bx;
                const int sy = across ? by : c.blocksHigh - 1 - by;
                const Block& b = c.blocks[size_t(sy * c.blocksWide + sx)];
                Block& o = m.blocks[size_t(by * c.blocksWide + bx)];
                for (int v = 0; v < 8; ++v)
                    for (int u = 0; u < 8; ++u)
                        o[size_t(v * 8 + u)] = int16_t(((across ? u : v) & 1) ? -b[size_t(v * 8 + u)]
                                                                             : b[size_t(v * 8 + u)]);
            }
        return m;
    };
    SJpegCoefficients out;
    for (const SJpegCoefficients::SComponent& c : in.components) {
        switch (kind) {
        case 1: out.components.push_back(mirror(transpose(c), true)); break;
        case 2: out.components.push_back(mirror(mirror(c, true), false)); break;
        case 3: out.components.push_back(mirror(transpose(c), false)); break;
        case 4: out.components.push_back(mirror(c, true)); break;
        default: out.components.push_back(mirror(c, false)); break;
        }
    }
    return out;
}

// What each kind does to decoded pixels, as Qt computes it.
inline QImage TransformedPixels(const QImage& image, int kind) {
    switch (kind) {
    case 4: return image.mirrored(true, false);
    case 5: return image.mirrored(false, true);
    default: return image.transformed(QTransform().rotate(90.0 * kind));
    }
}

} // namespace fixtures
