/*
 * Times JPEG decoding, thumbnailing, resizing and copying of one 24-megapixel photo, with Qt's
 * scaling and copying beside our own. BigJpeg encodes the photo in memory for the benchmarks that
 * start from a file's bytes, and Big decodes those bytes for the ones that start from pixels. Both
 * are made on first use and then kept in statics, so the benchmarks share the same input. Except
 * for the abort benchmark, each hands a pointer to its result to DoNotOptimize, which keeps the
 * compiler from dropping the work.
 */
#include "ImgBenchPhoto.h"
#include "ImgImage.h"
#include "ImgLoader.h"
#include "ImgResampler.h"
#include "ImgThumbnailer.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <atomic>
#include <cstdio>

namespace {

// A 6000 x 4000 photo-like JPEG (smooth gradients with detail), made once.
const QByteArray& BigJpeg() {
    // The lambda runs on the first call only; later calls return the same array, so references to
    // it stay valid until the program ends.
    static const QByteArray bytes = [] {
        const QImage& image = BenchPhoto();
        jpeg_compress_struct cinfo {};
        jpeg_error_mgr error {};
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // With a null buffer and size 0, libjpeg allocates the memory itself and enlarges it as
        // the output grows. The buffer then belongs to this function, which has to free it.
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = 6000;
        cinfo.image_height = 4000;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set first; the quality comes after,
        // because the defaults would overwrite its quantisation tables.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            // libjpeg takes rows through non-const pointers but only reads them when compressing,
            // so the shared photo stays unchanged.
            JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        // The buffer pointer and size are final only after jpeg_finish_compress; the bytes are
        // copied here because the buffer is freed next.
        QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
        free(buffer);
        // Left for the comparisons with the command-line tools (djpeg, vipsthumbnail).
        if (FILE* f = fopen("/tmp/imgcore_bench_24mp.jpg", "wb")) {
            fwrite(out.constData(), 1, size_t(out.size()), f);
            fclose(f);
        }
        return out;
    }();
    return bytes;
}

void BM_JpegFullDecode24MP(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage image;
        CImgLoader::LoadBytes(BigJpeg(), "jpg", {}, image);
        benchmark::DoNotOptimize(image.Row(0));
    }
}
BENCHMARK(BM_JpegFullDecode24MP)->Unit(benchmark::kMillisecond);

void BM_JpegEighthDecode24MP(benchmark::State& state) {
    SImgDecodeRequest request;
    // 750 x 500 is exactly one eighth of 6000 x 4000, so a decoder that can scale by 1/8 still
    // meets both minimums.
    request.minWidth = 750;
    request.minHeight = 500;
    for (auto _ : state) {
        CImgImage image;
        CImgLoader::LoadBytes(BigJpeg(), "jpg", request, image);
        benchmark::DoNotOptimize(image.Row(0));
    }
}
BENCHMARK(BM_JpegEighthDecode24MP)->Unit(benchmark::kMillisecond);

void BM_Thumbnail200Of24MP(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage image;
        CImgThumbnailer::LoadBytes(BigJpeg(), "jpg", 200, 200, CImgResampler::Bicubic, true, {},
                                   image);
        benchmark::DoNotOptimize(image.Row(0));
    }
}
BENCHMARK(BM_Thumbnail200Of24MP)->Unit(benchmark::kMillisecond);

// The full-size decoded photo, kept so that the resize and copy benchmarks do not decode it again
// in each iteration.
const CImgImage& Big() {
    static const CImgImage image = [] {
        CImgImage decoded;
        CImgLoader::LoadBytes(BigJpeg(), "jpg", {}, decoded);
        return decoded;
    }();
    return image;
}

void BM_ResizeBilinear6000To1500(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage out;
        CImgResampler::Resize(Big(), 1500, 1000, CImgResampler::Bilinear, out);
        benchmark::DoNotOptimize(out.Row(0));
    }
}
// Wall time is reported because the CPU time counted by default is that of the calling thread
// alone and would miss work done on other threads.
BENCHMARK(BM_ResizeBilinear6000To1500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QImageSmooth6000To1500(benchmark::State& state) {
    for (auto _ : state) {
        // The source and the target size are those of the bilinear benchmark above, so the two
        // times can be compared directly.
        const QImage out = Big().Pixels().scaled(1500, 1000, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QImageSmooth6000To1500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Dup24MP(benchmark::State& state) {
    for (auto _ : state) {
        CImgImage copy = Big();
        copy.MutableRow(0)[0] = 1;  // a write makes the copy real
        benchmark::DoNotOptimize(copy.Row(0));
    }
}
BENCHMARK(BM_Dup24MP)->Unit(benchmark::kMillisecond);

void BM_QImageCopy24MP(benchmark::State& state) {
    for (auto _ : state) {
        // QImage::copy duplicates the pixels at once, so no write is needed here to force the
        // copy.
        QImage copy = Big().Pixels().copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}
BENCHMARK(BM_QImageCopy24MP)->Unit(benchmark::kMillisecond);

// Rows decoded after an abort is set at the first progress report.
void BM_AbortLatency(benchmark::State& state) {
    for (auto _ : state) {
        // The flag is made anew in each iteration, since the callback leaves it true. It is
        // declared before the request, which holds a pointer and a reference to it, and so
        // outlives it.
        std::atomic<bool> abort{false};
        SImgDecodeRequest request;
        request.abort = &abort;
        request.progress = [&abort](int) { abort = true; };
        CImgImage image;
        CImgLoader::LoadBytes(BigJpeg(), "jpg", request, image);
    }
}
BENCHMARK(BM_AbortLatency)->Unit(benchmark::kMillisecond);

} // namespace
