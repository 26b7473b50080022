/*
 * Lets libtiff write complete TIFF files into a QByteArray. WriteTiff opens a TIFF over an
 * STiffSink, calls the given function once per directory to set tags and write pixels, and returns
 * the bytes after closing. WriteTiffDirectory is the ready-made body for such a function, driven
 * by STiffOptions, and MakeTiff joins the two. Its pixels come from TiffSample, which tests call
 * again to know what a decoder must return.
 */
#pragma once

// TIFF files written by libtiff into memory for the tests.

#include <QByteArray>
#include <functional>
#include <tiffio.h>
#include <vector>

namespace fixtures {

// libtiff's client I/O over a growing byte array.
struct STiffSink {
    QByteArray bytes;
    int64_t position = 0;

    static tmsize_t Read(thandle_t h, void* data, tmsize_t n) {
        auto* s = static_cast<STiffSink*>(h);
        // Clamped to what is left, so a read near the end is short: with 10 bytes, position 8 and
        // n = 4 it returns 2.
        const int64_t got = std::clamp<int64_t>(s->bytes.size() - s->position, 0, n);
        memcpy(data, s->bytes.constData() + s->position, size_t(got));
        s->position += got;
        return tmsize_t(got);
    }
    static tmsize_t Write(thandle_t h, void* data, tmsize_t n) {
        auto* s = static_cast<STiffSink*>(h);
        // Grows only when the write passes the end, since libtiff also goes back to patch offsets
        // in bytes already written. A gap left by a seek is filled with zeros: size 8, position 12
        // and n = 4 give 16 bytes, with 8 to 11 zero.
        if (s->position + n > s->bytes.size())
            s->bytes.resize(qsizetype(s->position + n), '\0');
        memcpy(s->bytes.data() + s->position, data, size_t(n));
        s->position += n;
        return n;
    }
    static toff_t Seek(thandle_t h, toff_t off, int whence) {
        auto* s = static_cast<STiffSink*>(h);
        // libtiff passes the offset unsigned; the cast to int64_t makes a backward relative seek
        // negative again.
        s->position = (whence == SEEK_CUR ? s->position : whence == SEEK_END ? s->bytes.size() : 0) +
                      int64_t(off);
        return toff_t(s->position);
    }
    // Nothing to release: the sink belongs to WriteTiff, which still needs its bytes after the
    // close.
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) { return toff_t(static_cast<STiffSink*>(h)->bytes.size()); }
    // 0 tells libtiff that the data cannot be mapped, so it goes through Read instead.
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}
};

// Writes the file: `write` is called once per directory with the open TIFF; `mode` "w8"
// writes a BigTIFF ("w8b" big-endian).
inline QByteArray WriteTiff(int directories, const std::function<void(TIFF*, int)>& write,
                            const char* mode = "w") {
    STiffSink sink;
    TIFF* tif = TIFFClientOpen("mem", mode, &sink, STiffSink::Read, STiffSink::Write, STiffSink::Seek,
                               STiffSink::Close, STiffSink::Size, STiffSink::Map, STiffSink::Unmap);
    for (int d = 0; d < directories; ++d) {
        write(tif, d);
        // Finishes this directory and starts an empty one, so the function has to set all its tags
        // again on each call.
        TIFFWriteDirectory(tif);
    }
    // Must come before the bytes are returned, because closing flushes what libtiff still holds.
    TIFFClose(tif);
    return sink.bytes;
}

// The default 21 x 13 is a multiple of neither 4 nor 16, so the last strip and the edge tiles are
// only partly filled.
struct STiffOptions {
    int width = 21;
    int height = 13;
    int spp = 3;
    int bps = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    int tile = 0;         // 0 = strips of 4 rows; else square tiles of this size
    bool alpha = false;   // the last sample is unassociated alpha
    int subfileType = 0;
};

// Sample c of pixel (x, y); 16-bit files hold it times 257.
inline int TiffSample(int x, int y, int c) { return (x * 37 + y * 11 + c * 50) % 256; }

inline void WriteTiffDirectory(TIFF* tif, const STiffOptions& o) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, o.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, o.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, o.spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, o.bps);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, o.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, o.compression);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, o.subfileType);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (o.alpha) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (o.photometric == PHOTOMETRIC_PALETTE) {
        // Entry i is the colour (i, 255 - i, i / 2), scaled to the 16 bits of a TIFF colour map.
        // The halving is done in whole numbers before the scaling, so entry 151 has blue 75.
        static uint16_t r[256], g[256], b[256];
        for (int i = 0; i < 256; ++i)
            r[i] = uint16_t(i * 257), g[i] = uint16_t((255 - i) * 257), b[i] = uint16_t(i / 2 * 257);
        TIFFSetField(tif, TIFFTAG_COLORMAP, r, g, b);
    }
    const int bytes = o.bps / 8;
    // p points at the first byte of the sample; callers multiply their sample index by bytes to
    // get there.
    auto sample = [&](uchar* p, int x, int y, int c) {
        const int v = TiffSample(x, y, c);
        if (bytes == 2)
            reinterpret_cast<uint16_t*>(p)[0] = uint16_t(v * 257);
        else
            p[0] = uchar(v);
    };
    if (o.tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, o.tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, o.tile);
        // The size follows from the tile, sample and depth tags, so all of them must be set before
        // this call.
        std::vector<uchar> tile(size_t(TIFFTileSize(tif)));
        for (int ty = 0; ty < o.height; ty += o.tile)
            for (int tx = 0; tx < o.width; tx += o.tile) {
                // An edge tile is filled only inside the image: at width 21 the second tile of 16
                // gets 5 columns. Without the clearing, the rest would keep pixels of the tile
                // before.
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = 0; y < o.tile && ty + y < o.height; ++y)
                    for (int x = 0; x < o.tile && tx + x < o.width; ++x)
                        for (int c = 0; c < o.spp; ++c)
                            sample(tile.data() + ((y * o.tile + x) * o.spp + c) * bytes, tx + x, ty + y, c);
                TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0);
            }
        return;
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    std::vector<uchar> row(size_t(o.width * o.spp * bytes));
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x < o.width; ++x)
            for (int c = 0; c < o.spp; ++c)
                sample(row.data() + (x * o.spp + c) * bytes, x, y, c);
        TIFFWriteScanline(tif, row.data(), uint32_t(y), 0);
    }
}

// All pages get the same tags and pixels.
inline QByteArray MakeTiff(const STiffOptions& options, int pages = 1, const char* mode = "w") {
    return WriteTiff(pages, [&](TIFF* tif, int) { WriteTiffDirectory(tif, options); }, mode);
}

} // namespace fixtures
