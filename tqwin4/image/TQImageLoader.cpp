// Loading a file and turning it into the similarity bitmap.
#include "TQImageLoader.h"

#include "../engine/TQWinExceptionCode.h"
#include "TQBitmap.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kNoBitmap = 10901;

// Copies one R,G,B,X row into the bitmap with X = 0 and tells whether its pixels are
// all grey.
bool CopyRow(const unsigned char* source, int width, unsigned char* target) {
    // Colour found early only changes the answer; the remaining pixels are still copied. The
    // source must hold four bytes for each pixel.
    bool grey = true;
    for (int x = 0; x < width; ++x, source += 4, target += 4) {
        target[0] = source[0];
        target[1] = source[1];
        target[2] = source[2];
        target[3] = 0;
        grey = grey && source[0] == source[1] && source[1] == source[2];
    }
    return grey;
}

// The work bitmap's rows into the bitmap; a row that cannot be read whole is skipped.
uint32_t CopyRows(const LBitmap& work, CTQBitmap& bitmap, bool testGrey) {
    // When testGrey is false the bitmap ends up marked as not grey, even if all its pixels are.
    bitmap.SetGrayScale(testGrey);
    bitmap.Create(uint32_t(work.GetWidth()), uint32_t(work.GetHeight()), testGrey);
    if (!bitmap.GetData())
        return kNoBitmap;
    const int bytes = work.GetBytesPerLine();
    std::vector<unsigned char> row(size_t(bytes), 0);
    bool grey = testGrey;
    for (int y = 0; y < work.GetHeight(); ++y) {
        // A skipped row leaves its target bytes as Create left them and has no say in the grey
        // result.
        if (work.GetRow(y, row.data(), bytes) != bytes)
            continue;
        unsigned char* target = bitmap.GetData() + size_t(y) * bitmap.GetBytesPerRow();
        // CopyRow is called on its own line because inside the && below it would be bypassed, and
        // its row left uncopied, once a coloured row had been met.
        const bool rowGrey = CopyRow(row.data(), work.GetWidth(), target);
        grey = grey && rowGrey;
    }
    bitmap.SetGrayScale(grey);
    return TQErr::Ok;
}

uint32_t Caught(int line) { return TQWinExceptionCode(nullptr, line, u"TQImageLoader", 10003); }

} // namespace

CTQImageLoader::CTQImageLoader(CTQImgEngine* engine) : m_engine(engine) {}

// Computes a * b / c, rounded to the nearest integer with halves going away from zero; a zero
// divisor gives -1. The product is formed in 64 bits, but the quotient must fit an int.
int CTQImageLoader::MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const int64_t product = int64_t(a) * b;
    const int64_t half = (c < 0 ? -int64_t(c) : int64_t(c)) / 2;
    // Half the divisor is added in the direction of the result's sign, because integer division
    // cuts toward zero: 7 * 1 / 2 becomes 8 / 2 = 4, and -7 * 1 / 2 becomes -8 / 2 = -4.
    const int64_t rounded = (product < 0) == (c < 0) ? product + (c < 0 ? -half : half)
                                                    : product - (c < 0 ? -half : half);
    return int(rounded / c);
}

// Keeps the proportions and never enlarges. For a 200 by 200 box, 4000 by 3000 fits by width and
// gives 200 by 150; 3000 by 4000 would be 267 high, so the height decides and gives 150 by 200.
// Neither side drops below 1, so 10000 by 10 gives 200 by 1.
QSize CTQImageLoader::FitInto(int width, int height, int boxWidth, int boxHeight) {
    if (width < 1 || height < 1)
        return {1, 1};
    const int w1 = std::min(width, boxWidth);
    const int h1 = MulDiv(w1, height, width);
    if (h1 < std::min(height, boxHeight))
        return {std::max(1, w1), std::max(1, h1)};
    const int h2 = std::min(height, boxHeight);
    return {std::max(1, MulDiv(h2, width, height)), std::max(1, h2)};
}

uint32_t CTQImageLoader::LoadImageForProcessing(const QString& path, uint32_t* crc, int size,
                                                bool embeddedPreview,
                                                const std::atomic<bool>* abort) {
    CTQImgEngine::ClearErrorList();
    if (!m_engine)
        return TQErr::Error;
    // Fills m_image, which both Convert methods and Thumbnail read, so a load has to come before
    // them.
    return m_engine->LoadImageForProcessing(path, m_image, m_info, m_pages, crc, size,
                                            embeddedPreview, abort, &m_extras);
}

uint32_t CTQImageLoader::LoadImageForProcessing(const CTQURI& uri, uint32_t* crc, int size,
                                                bool embeddedPreview) {
    return LoadImageForProcessing(uri.WindowsPath(), crc, size, embeddedPreview);
}

// Every similarity bitmap is made from 32-bit R,G,B,X rows: a 24-bit copy is converted
// first, so its rows are never read as if they had four bytes a pixel.
int CTQImageLoader::WorkBitmap(int width, int height, bool resample, LBitmap& work) const {
    // Without resampling the given width and height are ignored and the image keeps its own size.
    if (!resample) {
        work = m_image;
        return work.ColorRes(32, LBitmap::OrderRGB);
    }
    if (int code = work.Create(width, height, 32, LBitmap::OrderRGB); code != LBase::Success)
        return code;
    return m_image.Resize(work, 164, LBitmap::SizeResample);
}

// A positive size gives a square of that side whatever the image's proportions; zero or less keeps
// the image's size. The grey flag is found from the pixels.
uint32_t CTQImageLoader::Convert(CTQBitmap& bitmap, int size) {
    try {
        CTQImgEngine::ClearErrorList();
        if (!m_image.IsAllocated())
            return TQErr::Framework;
        LBitmap work;
        if (int code = WorkBitmap(size, size, size > 0, work); code != LBase::Success)
            return CTQImgEngine::MapVOVAErrorCode(code);
        return CopyRows(work, bitmap, true);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQImageLoader::Convert(CTQBitmap& bitmap, int width, int height, bool grey) {
    try {
        if (!m_image.IsAllocated())
            return kNoBitmap;
        const int w = m_image.GetWidth();
        const int h = m_image.GetHeight();
        int targetWidth = w;
        int targetHeight = h;
        // A single given side sets the other from the proportions: 800 by 600 with width 400 and
        // height 0 becomes 400 by 300. Two given sides are taken as they are, and with none the
        // image's own size is the target.
        if (width > 0) {
            targetWidth = width;
            targetHeight = height > 0 ? height : MulDiv(width, h, w);
        } else if (height > 0) {
            targetWidth = MulDiv(height, w, h);
            targetHeight = height;
        }
        const bool resample = targetWidth != w && targetHeight != h;
        LBitmap work;
        if (int code = WorkBitmap(targetWidth, targetHeight, resample, work); code != LBase::Success)
            return CTQImgEngine::MapVOVAErrorCode(code);
        if (grey) {
            if (int code = work.GrayScale(8); code != LBase::Success)
                return CTQImgEngine::MapVOVAErrorCode(code);
            // GrayScale leaves 8 bits a pixel, while CopyRow steps through four bytes, so the rows
            // are widened again.
            if (int code = work.ColorRes(32, LBitmap::OrderRGB); code != LBase::Success)
                return CTQImgEngine::MapVOVAErrorCode(code);
        }
        return CopyRows(work, bitmap, grey);
    } catch (...) {
        return Caught(__LINE__);
    }
}
