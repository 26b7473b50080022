#pragma once

#include "LBitmapBase.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <cstdint>

// A kit bitmap with the operations the document engine applies to decoded images and
// thumbnails. Every operation returns Success or a negative code, and leaves the bitmap
// as it was when it fails.
class LBitmap : public LBitmapBase {
public:
    // Resampling modes of Resize and Size.
    enum ESizeMode : int { SizeNearest = 0, SizeResample = 2, SizeBicubic = 4 };
    // Rotation flags: grow the canvas to hold the whole turned image; blend neighbouring
    // pixels instead of taking the nearest one.
    enum ERotateFlags : int { RotateResize = 0x1, RotateResample = 0x4 };
    // The colour space of UnsharpMask: each colour channel on its own.
    enum EColorSpace : int { ColorSpaceRGB = 2 };
    // The colour models of ColorSeparate and ColorMerge.
    enum EColorSeparation : int { SeparateRGB = 0, SeparateCMYK = 1, SeparateHSV = 2, SeparateHLS = 3 };
    using Planes = std::array<LBitmap, 4>;
    // The channels of GetHistogram: every colour sample together, then red, green, blue.
    enum EChannel : int { ChannelMaster = 0, ChannelRed = 1, ChannelGreen = 2, ChannelBlue = 3 };
    using Histogram = std::array<uint32_t, 256>;
    using Histograms = std::array<Histogram, 4>;
    // The levels RemapIntensity gives each level; entries outside 0..255 are held to it.
    using RemapTable = std::array<int, 256>;
    // How Combine joins a source channel s with the target's channel t (the target being
    // the first image of an arithmetic combination and the source the second). Division
    // scales the quotient to the full range and holds it at 255; a divisor of 0 gives 255
    // for a dividend above 0 and 0 for 0.
    enum ECombineFlags : int {
        CombineAnd = 0,                 // t & s
        CombineOr = 256,                // t | s
        CombineXor = 512,               // t ^ s
        CombineAdd = 768,               // t + s, held at 255
        CombineSourceCopy = 800,        // s replaces t
        CombineSubtractFirst = 1024,    // s - t, held at 0
        CombineSubtractSecond = 1280,   // t - s, held at 0
        CombineMultiply = 1536,         // t * s / 255, rounded
        CombineMultiplyInverse = 1537,  // t * (255 - s) / 255, rounded
        CombineDivideFirst = 1792,      // s * 255 / t, truncated, held at 255
        CombineDivideSecond = 2048,     // t * 255 / s, truncated, held at 255
        CombineAverage = 2304,          // (t + s) / 2, truncated
        CombineMinimum = 2560,          // the smaller of t and s
        CombineMaximum = 2816,          // the larger of t and s
    };
    // The predefined kernels of SpatialFilter. Each is a 3 x 3 kernel over every colour
    // channel, edges repeated, the sum held at 0..255; both give the edges alone, on black,
    // so that adding the result to the image enhances them.
    //   EdgeEnhance       0 -1  0      EdgeEnhanceMore  -1 -1 -1
    //                    -1  4 -1                       -1  8 -1
    //                     0 -1  0                       -1 -1 -1
    enum ESpatialFilter : int { FilterEdgeEnhance = 16, FilterEdgeEnhanceMore = 17 };

    LBitmap() = default;

    // An 8-bit grey bitmap (colour bitmaps are not, whatever their pixels).
    bool IsGrayScale() const { return GetColorOrder() == OrderGray && IsAllocated(); }
    // The number of distinct colours of the whole image.
    int CountColors(int64_t& count) const;
    // Every pixel to a COLORREF (red in the lowest byte); grey bitmaps take its grey.
    int Fill(uint32_t color);
    // Every colour channel v becomes 255 - v.
    int Invert();
    // Joins `source` into this bitmap with its top-left corner at (x, y); what falls
    // outside is cut off. The source is taken in this bitmap's depth and order. With a
    // region only the pixels inside it change.
    int Combine(const LBitmapBase& source, int x, int y, int flags);
    // The same over the rectangle `area` of this bitmap, taken from the source's pixels
    // from `from` on; what lies outside either bitmap is cut off.
    int Combine(const LBitmapBase& source, const QRect& area, QPoint from, int flags);
    // The lookup table of a display gamma in hundredths (100 changes nothing, above
    // brightens), as GammaCorrect applies it; gamma 0 is taken as 100.
    static std::array<uint8_t, 256> GammaTable(unsigned gamma);

    // Resamples this bitmap into `target` at the target's size, depth and order.
    // SizeResample is bilinear with its support widened by the reduction, so a large
    // reduction averages every source pixel; SizeBicubic is Catmull-Rom.
    int Resize(LBitmap& target, int flags, int mode) const;
    int Size(int width, int height, int mode);
    // Keeps only the rectangle (cut to the bitmap); InvalidParameter when nothing of it is
    // inside. The region is freed.
    int Trim(const QRect& rect);
    // Turns clockwise by hundredths of a degree; corners the turned image leaves empty
    // take `fill` (a COLORREF: red in the lowest byte). Quarter turns move pixels exactly.
    int Rotate(int hundredths, int flags, uint32_t fill);
    // Mirrors left to right.
    int Reverse();
    // Flips top to bottom.
    int Flip();
    // To 8-bit grey (the only depth taken).
    int GrayScale(int bitsPerPixel);
    // To another depth (8, 24 or 32) and colour order.
    int ColorRes(int bitsPerPixel, int colorOrder);
    // Gamma in hundredths (100 = 1.0 changes nothing, above brightens).
    int GammaCorrect(unsigned gamma);
    // Sharpens by `amount` percent of the difference to a Gaussian blur of `radius`
    // pixels where that difference reaches `threshold`.
    int UnsharpMask(int amount, int radius, int threshold, int colorSpace);
    // Splits the image into 8-bit grey planes of a model: RGB blue, green, red; CMYK
    // cyan, magenta, yellow, black (the plain formula); HSV hue, saturation, value; HLS
    // hue, lightness, saturation. Hue 0..255 goes once round the circle. The models of
    // three planes free the fourth.
    int ColorSeparate(Planes& planes, int model) const;
    // Joins the planes of a model, all of one size, into a 24-bit image: the inverse of
    // ColorSeparate, exact for RGB.
    int ColorMerge(const Planes& planes, int model);

    // The editor's tone operations. Each changes only the pixels of the region when one
    // is set; amounts on -1000..1000 are tenths of a percent.
    // Spreads the levels so that each is used about equally (one table for all channels).
    int HistoEqualize(int flags);
    // Stretches the darkest level to black and the lightest to white.
    int StretchIntensity();
    // Adds the amount of white (negative: of black).
    int ChangeIntensity(int amount);
    // Moves the levels away from (toward) mid grey: 1000 doubles the distance, -1000
    // flattens the image to grey.
    int ChangeContrast(int amount);
    // The same around the image's mean level instead of mid grey.
    int HistoContrast(int amount);
    // Turns the hue by degrees.
    int ChangeHue(int degrees);
    int ChangeSaturation(int amount);
    // Adds noise of up to range / 1000 of the full scale, to every channel alike
    // (channel 0) or to red, green or blue alone (1, 2, 3). The generator starts from the
    // same seed on every call: the same image and values give the same pixels.
    int AddNoise(int range, int channel);
    // Levels 2..64 per channel.
    int Posterize(int levels);
    // Levels at or above the threshold are inverted.
    int Solarize(int threshold);
    // Every colour sample v within the region becomes table[v], held to 0..255.
    int RemapIntensity(const RemapTable& table);

    // The counts of every level of one channel over the whole bitmap (a region does not
    // limit them). The master channel counts the red, green and blue samples together; a
    // grey bitmap gives its grey to each colour channel and counts each pixel once in the
    // master channel. InvalidParameter for another channel; the counts stay as they were
    // when it fails.
    int GetHistogram(Histogram& counts, int channel) const;
    // The four channels' counts in one pass, in channel order.
    int GetHistograms(Histograms& counts) const;

    // Red eye removal. With S = r + g + b of a pixel, the pixel counts as red when
    //     765 * (r - max(g, b)) > threshold * S          (threshold 0..255)
    // and then takes `color` (a COLORREF: red in the lowest byte) at its own lightness
    // shifted by `lightness` percent (-100..100): with S' = S * (100 + lightness) / 100,
    // truncated and held at 765, and C = the sum of the colour's channels, each channel c
    // becomes c * S' / C, truncated and held at 255 (S' / 3 in every channel for black).
    // Other pixels, the pixels outside the region and grey bitmaps stay as they are;
    // palette and 16-bit bitmaps come back with 24 bits, the others keep their layout.
    // InvalidParameter outside the ranges, the bitmap unchanged.
    int RedEyeRemove(uint32_t color, int threshold, int lightness);

    // The editor's effect filters, region honoured as above.
    // Tiles of size x size pixels take their mean colour; a size below 2 changes nothing.
    int Mosaic(int size);
    // Each pixel takes the mean colour of the most common level in its size x size window.
    int Oilify(int size);
    // Positive sharpens, negative softens (-1000..1000).
    int Sharpen(int amount);
    // The mean of the dimension x dimension window; a dimension below 2 changes nothing.
    int AverageFilter(int dimension);
    int GaussianFilter(int radius);
    // The mean of `length` pixels along the angle (hundredths of a degree), ahead of the
    // pixel only (unidirectional) or on both sides of it.
    int MotionBlur(int length, int hundredths, bool unidirectional);
    // The median of the size x size window.
    int RemoveNoise(int size);
    // Pixels whose level lies within low..high become white, the others black.
    int IntensityDetect(int low, int high);
    // Grey relief lit from a direction (0 north, then clockwise in eighths of a turn to
    // 7 north-west) with depth 0..1000.
    int Emboss(int direction, int depth);
    // One of the predefined 3 x 3 kernels (ESpatialFilter); NotSupported for another.
    int SpatialFilter(int filter);
    // Cuts away the edges of the colour of the top-left pixel, within the threshold of
    // it; a whole image of that colour stays.
    int AutoTrim(int threshold);

private:
    // One table for every colour channel, inside the region.
    int MapChannels(const std::array<uint8_t, 256>& table);
    // An operation of the imaging core (a kit code) on the pixels in a layout it takes,
    // inside the region; the bitmap stays as it was when it fails.
    int RunCore(const std::function<int(QImage&)>& operation);
};

// The decoded image of the image engine.
using CTQImgBitmap = LBitmap;
