// Stored thumbnails: made from the loaded image, and decoded again for the windows.
#include "TQImageLoader.h"

#include "../engine/TQWinExceptionCode.h"
#include "LBuffer.h"
#include "LMemoryFile.h"
#include "TQCatFileTransform.h"
#include "TQEngineRecords.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Images above this many bytes are first reduced to ten times the box.
constexpr int64_t kOneStepBytes = 31457280;
constexpr int kDefaultBox = 200;

uint32_t Caught(int line) { return TQWinExceptionCode(nullptr, line, u"TQImageLoader", 10003); }

// The cap is applied while the value is still unsigned, so a huge setting cannot turn negative as
// an int: 70000 becomes 65535, and 0 becomes 200.
int BoxSide(uint32_t side) { return side == 0 ? kDefaultBox : int(std::min<uint32_t>(side, 65535)); }

} // namespace

QSize CTQImageLoader::ThumbnailBox(const STQThumbInfoNew& settings) {
    return {BoxSide(settings.MaxWidth), BoxSide(settings.MaxHeight)};
}

// Gives the longer side of the thumbnail box.
int CTQImageLoader::LoadSide(const STQThumbInfoNew& settings) {
    const QSize box = ThumbnailBox(settings);
    return std::max(box.width(), box.height());
}

// Maps a quality setting to the factor passed to SaveBitmap. The limits are tested from the
// highest down, so the first one reached decides: 80 misses 89, reaches 79 and gives -2. Anything
// under 25 gives -8.
int CTQImageLoader::QualityFactor(uint32_t quality) {
    if (quality >= 89)
        return -1;
    if (quality >= 79)
        return -2;
    if (quality >= 65)
        return -3;
    if (quality >= 45)
        return -4;
    if (quality >= 25)
        return -7;
    return -8;
}

// Blends the loaded image with a background colour according to its alpha plane and puts the
// result in out. The loaded image itself is not changed, because the blending is done in a copy.
int CTQImageLoader::OverBackground(uint32_t color, LBitmap& out) const {
    const QImage& alpha = m_extras.Alpha;
    const QImage& pixels = m_image.Image();
    // Blending needs one alpha byte for each pixel and three colour bytes to mix; without a
    // matching plane or enough depth the image is passed on as it is.
    if (alpha.isNull() || alpha.size() != pixels.size() || pixels.depth() < 24) {
        out = m_image;
        return LBase::Success;
    }
    // Every kit layout of 24 or 32 bits keeps red, green and blue in its first three bytes,
    // blue first or red first.
    const bool blueFirst = m_image.GetColorOrder() == LBitmap::OrderBGR;
    // The colour holds red in its low byte and blue in its third, so the ends are swapped to match
    // the byte order of the pixels.
    const int background[3] = {int(blueFirst ? (color >> 16) & 0xFF : color & 0xFF), int((color >> 8) & 0xFF),
                               int(blueFirst ? color & 0xFF : (color >> 16) & 0xFF)};
    const int step = pixels.depth() / 8;
    QImage laid = pixels.copy();
    if (laid.isNull())
        return LBase::ErrorNoMemory;
    for (int y = 0; y < laid.height(); ++y) {
        uchar* row = laid.scanLine(y);
        const uchar* cover = alpha.constScanLine(y);
        for (int x = 0; x < laid.width(); ++x, row += step) {
            const int a = cover[x];
            // Fully opaque pixels already have their final value.
            if (a == 255)
                continue;
            for (int c = 0; c < 3; ++c)
                row[c] = uchar((row[c] * a + background[c] * (255 - a) + 127) / 255);
        }
    }
    return out.SetImage(laid);
}

// Scales an image to the target size, in two steps when it is large. With a 200 by 200 box, a
// 12000 by 9000 image of 24 bits takes about 324 million bytes, so it is first reduced to 2000 by
// 1500 and then to 200 by 150.
int CTQImageLoader::ThumbnailBitmap(const LBitmap& image, const QSize& target,
                                    const STQThumbInfoNew& settings, LBitmap& out) const {
    out = image;
    if (target == QSize(image.GetWidth(), image.GetHeight()))
        return LBase::Success;
    if (image.GetMemSize() > kOneStepBytes) {
        const QSize box = ThumbnailBox(settings);
        // FitInto does not enlarge, so an image that is already smaller than ten times the box
        // keeps its size in this step.
        const QSize between = FitInto(image.GetWidth(), image.GetHeight(), box.width() * 10,
                                      box.height() * 10);
        LBitmap reduced;
        if (int code = reduced.Create(between.width(), between.height(), image.GetBitsPerPixel(),
                                      image.GetColorOrder());
            code != LBase::Success)
            return code;
        if (int code = image.Resize(reduced, 164, LBitmap::SizeResample); code != LBase::Success)
            return code;
        out = std::move(reduced);
    }
    return out.Size(target.width(), target.height(), LBitmap::SizeResample);
}

// Makes the stored thumbnail from the loaded image: background, scaling, encoding, then the
// record. Each step that fails returns before Create, so thumb is left as it was.
uint32_t CTQImageLoader::Thumbnail(CTQThumb& thumb, const STQThumbInfoNew& settings,
                                   const CTQWinEngine::SThumbOptions& options) {
    try {
        CTQImgEngine::ClearErrorList();
        if (!m_image.IsAllocated())
            return 0;
        const QSize box = ThumbnailBox(settings);
        const QSize target = FitInto(m_image.GetWidth(), m_image.GetHeight(), box.width(), box.height());
        // Transparent areas show the background, never the colour stored under them.
        LBitmap laid;
        // This has to precede scaling: the alpha plane matches the image only at its loaded size,
        // and scaling first would mix hidden colours into the visible edges.
        if (int code = OverBackground(options.Color, laid); code != LBase::Success)
            return CTQImgEngine::MapVOVAErrorCode(code);
        LBitmap sized;
        if (int code = ThumbnailBitmap(laid, target, settings, sized); code != LBase::Success)
            return CTQImgEngine::MapVOVAErrorCode(code);
        LBuffer buffer;
        LMemoryFile file(sized);
        if (int code = file.SaveBitmap(buffer, LMemoryFile::FormatThumbnail, 0,
                                       QualityFactor(settings.Quality));
            code != LBase::Success)
            return CTQImgEngine::MapVOVAErrorCode(code);
        // The record gets the sides of the box, not the fitted size of the image inside it.
        thumb.Create(uint32_t(box.width()), uint32_t(box.height()), m_info.ThumbMarker != 0 ? 1 : 0,
                     buffer.GetSize(), buffer.GetData());
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}

// Carries out the steps in their stored order, each on the result of the one before. The loaded
// bitmap must be the state before the first step, since it is the fallback.
void CTQImageLoader::ApplyTransform(const CTQCatFileTransform& transform, const LBitmap& loaded,
                                    LBitmap& bitmap) {
    for (const CTQCatFileTransform::SXFrm& step : transform.GetTransforms()) {
        int code = LBase::Success;
        switch (step.Type) {
        case CTQCatFileTransform::eRotate:
            // The angle is reduced to less than a full turn and then passed in hundredths of a
            // degree: 450 becomes 90 and is passed as 9000.
            code = bitmap.Rotate(int(int64_t(step.Angle) % 360 * 100),
                                 LBitmap::RotateResize | LBitmap::RotateResample, 0);
            break;
        case CTQCatFileTransform::eMirror:
            code = bitmap.Reverse();
            break;
        case CTQCatFileTransform::eFlip:
            code = bitmap.Flip();
            break;
        default:
            // Crops and other steps are not shown on thumbnails.
            break;
        }
        if (code != LBase::Success) {
            // A failed step discards the earlier ones too, so the thumbnail appears either with
            // all its handled steps or with none.
            bitmap = loaded;
            return;
        }
    }
}

// Without a box the factor sets the size; otherwise the box does and the factor is ignored. The
// signs of both are disregarded.
void CTQImageLoader::Scale(const CTQWinEngine::SScaleInfo& scale, LBitmap& bitmap) {
    const int box = std::abs(scale.BoxSize);
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (box < 1) {
        const double factor = std::fabs(scale.Factor);
        if (factor != 1.0)
            bitmap.Size(int(width * factor), int(height * factor),
                        factor > 1 ? LBitmap::SizeBicubic : LBitmap::SizeResample);
        return;
    }
    QSize target;
    // With Enlarge the longer side becomes exactly the box side, whether that grows or shrinks the
    // image: 100 by 50 in a box of 200 becomes 200 by 100. Without it the image can only shrink.
    if (scale.Enlarge) {
        target = width >= height ? QSize(box, std::max(1, MulDiv(height, box, width)))
                                 : QSize(std::max(1, MulDiv(width, box, height)), box);
    } else {
        target = FitInto(width, height, box, box);
    }
    bitmap.Size(target.width(), target.height(), LBitmap::SizeBicubic);
}

// Decodes a stored thumbnail and prepares it for display. It does not catch exceptions; both
// ExtractThumb methods do that around it. The caller's bitmap is assigned only at the end, so a
// decoding error leaves it untouched.
uint32_t CTQImageLoader::Extract(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                                 const CTQWinEngine::SScaleInfo& scale,
                                 const CTQCatFileTransform* transform,
                                 const CTQWinEngine::SThumbUSMParams* usm) const {
    const LBuffer buffer(thumb.Data(), thumb.DataSize());
    LBitmap loaded;
    LMemoryFile file(loaded);
    if (int code = file.LoadBitmap(buffer, 24, LBitmap::OrderBGR); code != LBase::Success)
        return CTQImgEngine::MapVOVAErrorCode(code);
    LBitmap work = loaded;
    if (transform)
        ApplyTransform(*transform, loaded, work);
    // Scaling follows the transform so that the box applies to the turned shape, and precedes
    // sharpening so that this works on the final pixels.
    Scale(scale, work);
    // The profile is applied only when both settings ask for it and there is an engine to do it.
    if (m_engine && m_icc.UseThumbsProfile() && m_icc.UseDisplayProfile())
        m_engine->ApplyICCProfile(work);
    if (usm)
        work.UnsharpMask(usm->Amount, usm->Radius, usm->Threshold, LBitmap::ColorSpaceRGB);
    // A gamma of 100 stands for no correction.
    if (gamma != 100)
        work.GammaCorrect(gamma);
    bitmap = std::move(work);
    return TQErr::Ok;
}

uint32_t CTQImageLoader::ExtractThumb(const CTQThumb& thumb, CTQImgBitmap& bitmap, unsigned gamma,
                                      const CTQWinEngine::SScaleInfo& scale,
                                      const CTQCatFileTransform* transform,
                                      const CTQWinEngine::SThumbUSMParams* usm) const {
    try {
        return Extract(thumb, bitmap, gamma, scale, transform, usm);
    } catch (...) {
        return Caught(__LINE__);
    }
}

uint32_t CTQImageLoader::ExtractThumb(const CTQThumb& thumb, std::unique_ptr<QImage>& bitmap,
                                      unsigned gamma, const CTQWinEngine::SScaleInfo& scale,
                                      const CTQCatFileTransform* transform,
                                      const CTQWinEngine::SThumbUSMParams* usm) const {
    try {
        CTQImgBitmap image;
        if (uint32_t code = Extract(thumb, image, gamma, scale, transform, usm); code != TQErr::Ok)
            return code;
        // The pointer is replaced only after a successful extraction. If the conversion below then
        // yields a null image, the caller is left holding an empty QImage along with the error
        // code.
        bitmap = std::make_unique<QImage>();
        QImage screen = image.Image().convertToFormat(QImage::Format_RGB32);
        if (screen.isNull())
            return 10006;
        *bitmap = std::move(screen);
        return TQErr::Ok;
    } catch (...) {
        return Caught(__LINE__);
    }
}
