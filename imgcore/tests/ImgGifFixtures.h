/*
 * Writes GIF files with any number of frames through giflib, straight into a QByteArray. MakeGif
 * takes one SGifFrameSpec per frame and fills its pixels from GifIndex, so a test can work out any
 * expected pixel from the same spec.
 */
#pragma once

// GIF files written by giflib into memory for the tests.

#include "ImgOwnFixtures.h"

#include <gif_lib.h>
#include <vector>

namespace fixtures {

// Tests fill this by position in braces, so the order of the fields matters.
struct SGifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    int seed = 0;
};

// Index of pixel (x, y) of a frame; the global palette is PaletteColor.
inline int GifIndex(const SGifFrameSpec& f, int x, int y) { return (x * 3 + y + f.seed) % 256; }

// Returning n tells giflib that everything was written; a smaller count would be taken as a write
// error.
inline int GifAppend(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
}

inline QByteArray MakeGif(int width, int height, const std::vector<SGifFrameSpec>& frames) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifAppend, &error);
    // Graphics control extensions need GIF89a, and the version goes out with the screen
    // descriptor, so it is set first.
    EGifSetGifVersion(gif, true);
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = {GifByteType(qRed(PaletteColor(i))), GifByteType(qGreen(PaletteColor(i))),
                     GifByteType(qBlue(PaletteColor(i)))};
    ColorMapObject* map = GifMakeMapObject(256, colors);
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    for (const SGifFrameSpec& f : frames) {
        GraphicsControlBlock gcb {};
        gcb.DisposalMode = f.disposal;
        gcb.TransparentColor = f.transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        // The extension applies to the image that follows it, so it precedes the image descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr);
        std::vector<int> order;
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        // giflib writes lines in the order given, so interlacing is done here. Ten rows go out as
        // 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
            for (int y = f.interlaced ? kStart[pass] : 0; y < f.height; y += f.interlaced ? kStep[pass] : 1)
                order.push_back(y);
        std::vector<GifPixelType> row(size_t(f.width));
        for (int y : order) {
            for (int x = 0; x < f.width; ++x)
                row[size_t(x)] = GifPixelType(GifIndex(f, x, y));
            EGifPutLine(gif, row.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

} // namespace fixtures
