/*
 * Walks a GIF's records in file order and paints its frames onto one ARGB canvas until the
 * requested page is drawn; later frames are only counted. Each frame is unpacked to palette
 * indexes and drawn, and a frame before the page is then disposed to ready the canvas for the next
 * one. A control extension fills the pending frame object ahead of the image it belongs to. The
 * page's own frame is kept, since it decides the layout of the result.
 */
#include "ImgGifDecoder.h"

#include <gif_lib.h>
#include <memory>
#include <vector>

namespace {

constexpr int kBandRows = 16;

struct SGifSource {
    const QByteArray& bytes;
    qsizetype position = 0;
};

// Near the end of the data this returns fewer bytes than asked, down to 0, and giflib turns the
// short count into a read error.
int OnRead(GifFileType* gif, GifByteType* buffer, int size) {
    auto* source = static_cast<SGifSource*>(gif->UserData);
    const int n = int(std::clamp<qsizetype>(source->bytes.size() - source->position, 0, size));
    memcpy(buffer, source->bytes.constData() + source->position, size_t(n));
    source->position += n;
    return n;
}

struct SGifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// One frame's indices, its place and the control block in front of it.
struct SGifFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int transparent = NO_TRANSPARENT_COLOR;
    int disposal = DISPOSAL_UNSPECIFIED;
    QList<QRgb> colors;
    std::vector<uchar> indices;
};

// A null map yields an empty list, and a frame with no colors then draws nothing.
QList<QRgb> ColorsOf(const ColorMapObject* map) {
    QList<QRgb> colors;
    for (int i = 0; map && i < map->ColorCount; ++i)
        colors.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return colors;
}

class CGifCanvas {
public:
    CGifCanvas(GifFileType* gif, CImgDecodeContext& context) : m_gif(gif), m_context(context) {}

    EImgStatus Run(int page, CImgImage& out);

private:
    EImgStatus ReadExtension(SGifFrame& next);
    // Reads frame `index`: skipped after the page, else drawn (and disposed before it).
    EImgStatus NextFrame(int index, int page, SGifFrame& frame, SGifFrame& target);
    EImgStatus ReadFrame(SGifFrame& frame, bool target);
    EImgStatus ReadRows(SGifFrame& frame, bool target);
    EImgStatus SkipFrame();
    void Draw(const SGifFrame& frame);
    void Dispose(const SGifFrame& frame);
    QImage Result(const SGifFrame& frame, int page) const;

    GifFileType* m_gif;
    CImgDecodeContext& m_context;
    QImage m_canvas;
    QImage m_saved;
};

// The settings go into the frame still to come; other kinds of extension are read through and
// ignored.
EImgStatus CGifCanvas::ReadExtension(SGifFrame& next) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(m_gif, &code, &block) != GIF_OK)
        return EImgStatus::Corrupt;
    GraphicsControlBlock gcb {};
    // The first byte of a giflib block is its length and the content follows, hence block + 1.
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
        DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
        next.transparent = gcb.TransparentColor;
        next.disposal = gcb.DisposalMode;
    }
    // Each sub-block has to be consumed, or the next record would be looked for inside this
    // extension.
    while (block)
        if (DGifGetExtensionNext(m_gif, &block) != GIF_OK)
            return EImgStatus::Corrupt;
    return EImgStatus::Ok;
}

EImgStatus CGifCanvas::ReadRows(SGifFrame& frame, bool target) {
    // Interlaced rows arrive in four passes. With a height of 10 the order is 0, 8, then 4, then
    // 2, 6, then 1, 3, 5, 7, 9.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.interlaced ? 4 : 1;
    int done = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = frame.interlaced ? kStart[pass] : 0; y < frame.height;
             y += frame.interlaced ? kStep[pass] : 1) {
            if (DGifGetLine(m_gif, frame.indices.data() + size_t(y) * size_t(frame.width), frame.width) != GIF_OK)
                return EImgStatus::Corrupt;
            ++done;
            // Progress counts rows received, not the row position, so it also rises steadily
            // through interlaced passes.
            if (target && (done % kBandRows == 0 || done == frame.height) && !m_context.Band(done, frame.height))
                return EImgStatus::Aborted;
        }
    return EImgStatus::Ok;
}

// The frame's size is checked against the limits before its index buffer exists.
EImgStatus CGifCanvas::ReadFrame(SGifFrame& frame, bool target) {
    const GifImageDesc& d = m_gif->Image;
    frame.left = d.Left, frame.top = d.Top, frame.width = d.Width, frame.height = d.Height;
    frame.interlaced = d.Interlace;
    // A frame's own palette takes precedence over the global one.
    frame.colors = ColorsOf(d.ColorMap ? d.ColorMap : m_gif->SColorMap);
    if (EImgStatus s = m_context.CheckSize(frame.width, frame.height, 1); s != EImgStatus::Ok)
        return s;
    // Frames before the page report no bands and so are not polled while their rows are read; this
    // test is their chance to stop.
    if (m_context.AbortRequested())
        return EImgStatus::Aborted;
    frame.indices.assign(size_t(frame.width) * size_t(frame.height), 0);
    return ReadRows(frame, target);
}

// Passes over the compressed data without unpacking it, which is enough to count a frame and needs
// no index buffer.
EImgStatus CGifCanvas::SkipFrame() {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(m_gif, &codeSize, &block) != GIF_OK)
        return EImgStatus::Corrupt;
    while (block)
        if (DGifGetCodeNext(m_gif, &block) != GIF_OK)
            return EImgStatus::Corrupt;
    return EImgStatus::Ok;
}

void CGifCanvas::Draw(const SGifFrame& frame) {
    // The copy must be taken before painting, because Dispose puts it back to undo this frame.
    if (frame.disposal == DISPOSE_PREVIOUS)
        m_saved = m_canvas.copy();
    // A frame may reach past the canvas: at left 90 and 20 wide on a canvas of 100, only 10
    // columns are drawn.
    const int right = std::min(frame.left + frame.width, m_canvas.width());
    const int bottom = std::min(frame.top + frame.height, m_canvas.height());
    for (int y = frame.top; y < bottom; ++y) {
        const uchar* src = frame.indices.data() + size_t(y - frame.top) * size_t(frame.width);
        auto* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
        for (int x = frame.left; x < right; ++x) {
            const int index = src[x - frame.left];
            // A transparent index, or one beyond the palette, leaves the earlier pixel showing.
            if (index != frame.transparent && index < frame.colors.size())
                dst[x] = frame.colors[index];
        }
    }
}

void CGifCanvas::Dispose(const SGifFrame& frame) {
    // The frame's area becomes fully transparent (0), not the background color named in the file.
    if (frame.disposal == DISPOSE_BACKGROUND)
        for (int y = frame.top; y < std::min(frame.top + frame.height, m_canvas.height()); ++y)
            for (int x = frame.left; x < std::min(frame.left + frame.width, m_canvas.width()); ++x)
                reinterpret_cast<QRgb*>(m_canvas.scanLine(y))[x] = 0;
    else if (frame.disposal == DISPOSE_PREVIOUS && !m_saved.isNull())
        m_canvas = m_saved;
}

QImage CGifCanvas::Result(const SGifFrame& frame, int page) const {
    const bool covers = frame.left == 0 && frame.top == 0 && frame.width == m_canvas.width() &&
                        frame.height == m_canvas.height();
    // Only the first page can stay indexed, as later ones may mix the palettes of several frames.
    if (page == 0 && covers && frame.transparent == NO_TRANSPARENT_COLOR && !frame.colors.isEmpty()) {
        QImage indexed(reinterpret_cast<const uchar*>(frame.indices.data()), frame.width,
                       frame.height, frame.width, QImage::Format_Indexed8);
        indexed.setColorTable(frame.colors);
        // The wrapper only borrows the frame's index buffer, so a deep copy is needed for the
        // image to outlive it.
        return indexed.copy();
    }
    // One pixel that is not opaque keeps the alpha layout; a fully opaque canvas drops to three
    // bytes per pixel.
    for (int y = 0; y < m_canvas.height(); ++y)
        for (int x = 0; x < m_canvas.width(); ++x)
            if (qAlpha(reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y))[x]) != 255)
                return m_canvas;
    return m_canvas.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_BGR888);
}

EImgStatus CGifCanvas::NextFrame(int index, int page, SGifFrame& frame, SGifFrame& target) {
    if (DGifGetImageDesc(m_gif) != GIF_OK)
        return EImgStatus::Corrupt;
    if (index > page)
        return SkipFrame();
    if (EImgStatus s = ReadFrame(frame, index == page); s != EImgStatus::Ok)
        return s;
    Draw(frame);
    // The page's own frame is not disposed, since the result shows the canvas with it still in
    // place.
    if (index < page)
        Dispose(frame);
    else
        target = std::move(frame);
    return EImgStatus::Ok;
}

EImgStatus CGifCanvas::Run(int page, CImgImage& out) {
    if (EImgStatus s = m_context.Allocate(m_gif->SWidth, m_gif->SHeight, QImage::Format_ARGB32, m_canvas);
        s != EImgStatus::Ok)
        return s;
    // Pixels that no frame paints keep alpha 0, which Result looks for.
    m_canvas.fill(0);
    SGifFrame next, target;
    int frames = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (type != TERMINATE_RECORD_TYPE) {
        EImgStatus s = DGifGetRecordType(m_gif, &type) == GIF_OK ? EImgStatus::Ok : EImgStatus::Corrupt;
        if (s == EImgStatus::Ok && type == EXTENSION_RECORD_TYPE) {
            s = ReadExtension(next);
        } else if (s == EImgStatus::Ok && type == IMAGE_DESC_RECORD_TYPE) {
            s = NextFrame(frames++, page, next, target);
            // Control settings hold for one frame only; this also gives the moved-from object a
            // fresh state.
            next = SGifFrame();
        }
        // Damage after the page only hides the later frames from the count.
        if (s == EImgStatus::Corrupt && frames > page && !target.indices.empty())
            break;
        if (s != EImgStatus::Ok)
            return s;
    }
    // A file without frames is corrupt, while page 5 of a file with three frames is merely
    // unsupported.
    if (frames <= page)
        return frames == 0 || page < 0 ? EImgStatus::Corrupt : EImgStatus::Unsupported;
    out.SetPixels(Result(target, page));
    out.Facts().pageCount = frames;
    out.Facts().libraryFormat = target.interlaced ? ImgLibraryCode::GifInterlaced : ImgLibraryCode::Gif;
    return EImgStatus::Ok;
}

} // namespace

EImgStatus CImgGifDecoder::Decode(const QByteArray& bytes, CImgDecodeContext& context,
                                  CImgImage& out) {
    SGifSource source{bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, SGifCloser> gif(DGifOpen(&source, OnRead, &error));
    if (!gif)
        return EImgStatus::Corrupt;
    // The facts are filled before the size check, so the caller has the dimensions even for a file
    // refused as too large.
    out.Facts().fullWidth = gif->SWidth;
    out.Facts().fullHeight = gif->SHeight;
    out.Facts().libraryFormat = ImgLibraryCode::Gif;
    // Every GIF holds palette indexes of at most eight bits.
    out.Facts().headerBitsPerPixel = 8;
    if (EImgStatus s = context.CheckSize(gif->SWidth, gif->SHeight, 8); s != EImgStatus::Ok)
        return s;
    CGifCanvas canvas(gif.get(), context);
    return canvas.Run(context.Request().page, out);
}
