// The border mask dialog's preview render of a 12-megapixel image (the mask decoded from
// its file each time, as the dialog does) against AddImageFrame called on a copy with the
// same options; listing a folder of 10,000 presets against QDir::entryList with the same
// filter; and the image engine's header read (GetFileInfo), as the image file dialog makes
// it, over 1,000,000 directory entries against QImageReader::size() on the same paths.
#include "BenchApplication.h"
#include "GradientImage.h"
#include "LBitmap.h"
#include "TQImgEngine.h"
#include "foundation/AddImageFrame.h"
#include "foundation/FrameOptions.h"
#include "imageeditor/DlgTQImgMaskFrame.h"
#include "imageeditor/MaskFramePresets.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

namespace {

// The benchmarks come in three pairs, each with the program's own code first and its baseline
// second. Each pair shares a fixture kept in a function's static variable, built at the first call
// and removed when the process ends. The fixture is fetched before the timing loop, so writing
// images, presets and links does not count in the results.
constexpr int kPresets = 10000;
constexpr int kEntries = 1000000;
constexpr int kLinkFolders = 1000;

// The image, its mask file and the program's application the dialog reads its settings from.
struct SMaskScene {
    // Declared before app, so the folder is removed only after the application object that points
    // at it is gone.
    QTemporaryDir dir;
    std::unique_ptr<CTavoraApp> app;
    LBitmap photo;
    SFrameOptions options;
    // The order matters: the Qt application comes first, and the settings must be handed to the
    // program before their preset folder can be set. That folder is the temporary one, which keeps
    // the dialog away from the user's own presets.
    SMaskScene() {
        BenchApplication();
        app = std::make_unique<CTavoraApp>();
        app->SetSettings(std::make_unique<CSettings>());
        app->GetSettings()->Data.PresetFolder = dir.path();
        photo.SetImage(Gradient(4000, 3000));
        options.MaskImagePath = dir.filePath(QStringLiteral("mask.png"));
        Gradient(640, 480).save(options.MaskImagePath, "PNG");
        options.FillKind = SFrameOptions::KindColor;
        options.HorizontalSpace = options.VerticalSpace = 100;
    }
};

SMaskScene& Scene() {
    static SMaskScene scene;
    return scene;
}

// Makes the inherited RenderPreview public, so the loop can call it directly instead of waiting
// for the dialog to do so.
class CBenchMaskFrame : public CDlgTQImgMaskFrame {
public:
    using CDlgTQImgMaskFrame::RenderPreview;
};

void BM_MaskFrameDialogRender(benchmark::State& state) {
    SMaskScene& scene = Scene();
    CBenchMaskFrame dialog;
    dialog.SetSource(scene.photo);
    dialog.SetOptions(scene.options);
    dialog.show();
    for (auto _ : state)
        dialog.RenderPreview();
    // 4000 x 3000 pixels are 12,000,000.
    state.counters["megapixels"] = 12;
}
BENCHMARK(BM_MaskFrameDialogRender)->Unit(benchmark::kMillisecond);

void BM_AddImageFrameOnACopy(benchmark::State& state) {
    SMaskScene& scene = Scene();
    for (auto _ : state) {
        // Image and options are copied inside the loop, so each pass starts from the scene's
        // values and the copying is part of the time.
        LBitmap copy = scene.photo;
        SFrameOptions options = scene.options;
        benchmark::DoNotOptimize(AddImageFrame(copy, options));
    }
}
BENCHMARK(BM_AddImageFrameOnACopy)->Unit(benchmark::kMillisecond);

// A folder of presets, and as many other files the list leaves out.
struct SPresetFolder {
    QTemporaryDir dir;
    // Saves one real preset and gives it further names as hard links, which avoids writing the
    // same content again for each entry. The seed matches the filter too, so a full folder lists
    // 10,001 presets beside 10,000 text files.
    SPresetFolder() {
        const CMaskFramePresets presets(dir.path());
        const SFrameOptions options;
        presets.Save(QStringLiteral("seed"), options);
        const QByteArray seed = dir.filePath(QStringLiteral("seed.tqmb")).toLocal8Bit();
        for (int i = 0; i < kPresets; ++i) {
            const QByteArray name = dir.filePath(QStringLiteral("preset %1.tqmb").arg(i)).toLocal8Bit();
            static_cast<void>(::link(seed.constData(), name.constData()));
            const QByteArray other = dir.filePath(QStringLiteral("other %1.txt").arg(i)).toLocal8Bit();
            static_cast<void>(::link(seed.constData(), other.constData()));
        }
    }
};

SPresetFolder& Presets() {
    static SPresetFolder folder;
    return folder;
}

void BM_MaskFramePresetList(benchmark::State& state) {
    const CMaskFramePresets presets(Presets().dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(presets.List());
}
BENCHMARK(BM_MaskFramePresetList)->Unit(benchmark::kMillisecond);

// The filter is case-sensitive and NoSort is given, so the baseline is the cost of reading and
// matching names without ordering them.
void BM_QDirEntryListOfPresets(benchmark::State& state) {
    const QDir folder(Presets().dir.path());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            folder.entryList({QStringLiteral("*.tqmb")}, QDir::Files | QDir::CaseSensitive, QDir::NoSort));
}
BENCHMARK(BM_QDirEntryListOfPresets)->Unit(benchmark::kMillisecond);

// 1,000,000 hard links to three small files, in folders of 1,000.
struct SLinkedFiles {
    QTemporaryDir dir;
    QStringList paths;
    SLinkedFiles() {
        // The sources lie in the same temporary folder as the links, since a hard link cannot
        // cross file systems. They are not in paths themselves.
        const QString sources[] = {dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("b.png")),
                                   dir.filePath(QStringLiteral("c.gif"))};
        Gradient(64, 48).save(sources[0], "JPG");
        Gradient(64, 48).save(sources[1], "PNG");
        Gradient(64, 48).convertToFormat(QImage::Format_Indexed8).save(sources[2], "GIF");
        paths.reserve(kEntries);
        for (int folder = 0; folder < kLinkFolders; ++folder) {
            const QString sub = dir.filePath(QString::number(folder));
            QDir().mkpath(sub);
            for (int i = 0; i < kEntries / kLinkFolders; ++i) {
                // The three sources take turns, and the last four characters of the source path
                // become the extension: entry 4 has 4 % 3 = 1 and is named 4.png.
                const QString& source = sources[i % 3];
                const QString path = sub + u'/' + QString::number(i) + source.right(4);
                // link() takes bytes, so both names go through Qt's file name encoding.
                static_cast<void>(::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()));
                paths << path;
            }
        }
    }
};

SLinkedFiles& Linked() {
    static SLinkedFiles files;
    return files;
}

void BM_FileInfoHeaders(benchmark::State& state) {
    const QStringList& paths = Linked().paths;
    for (auto _ : state) {
        int64_t pixels = 0;
        for (const QString& path : paths) {
            STQImgFileInfo info;
            // Only a result of 10001 adds to the sum. The product is 64 bits wide because a
            // million images of 64 x 48 would reach 3,072,000,000, more than a 32-bit int holds.
            if (CTQImgEngine::GetFileInfo(path, info) == 10001)
                pixels += int64_t(info.Width) * info.Height;
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["files"] = double(paths.size());
}
// One iteration is already a pass over the whole path list, so the library is kept from choosing a
// count itself.
BENCHMARK(BM_FileInfoHeaders)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QImageReaderSizes(benchmark::State& state) {
    const QStringList& paths = Linked().paths;
    for (auto _ : state) {
        int64_t pixels = 0;
        for (const QString& path : paths) {
            // A new reader for each path, so opening the file and detecting its format count as
            // well. For formats that support it, size() needs no decoding of the pixels.
            const QSize size = QImageReader(path).size();
            pixels += int64_t(size.width()) * size.height();
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["files"] = double(paths.size());
}
BENCHMARK(BM_QImageReaderSizes)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
