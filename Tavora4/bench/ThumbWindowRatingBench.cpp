// The thumbnail window's rating, label and turn commands, each against the same work done
// without the window: rating and labelling 10,000 of the 1,000,000 files a window shows,
// through the command, against the document's SetRating and SetLabelByIndex alone; the
// item resets of 100,000 selected files (the document's part left out) against one update
// of the viewport; and turning 1,000 JPEGs of 640 x 480 with EXIF and IPTC data through the
// command, against reading, turning (tjTransform) and writing the same files bare.
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "FakeDatabaseDocument.h"
#include "FirstFileOids.h"
#include "ImgFixtures.h"
#include "TQCmdUI.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "thumbs/ThumbControlEx.h"
#include "thumbs/ThumbDocHost.h"
#include "thumbs/ThumbWindow.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>
#include <turbojpeg.h>

namespace {

constexpr uint32_t Folders = 1000;
constexpr uint32_t FilesPerFolder = 1000;
constexpr uint32_t Files = Folders * FilesPerFolder;
constexpr uint32_t Rated = 10000;
constexpr uint32_t Reset = 100000;
constexpr uint32_t Turned = 1000;
constexpr uint32_t QuarterTurnCommand = CThumbWindow::FirstImageTransformCommand;
// Ratings 3 and 4 by their commands and their values; red and yellow by their commands, and
// by their numbers in the label list.
constexpr uint32_t RatingCommands[] = {CThumbWindow::FirstRatingCommand + 3, CThumbWindow::FirstRatingCommand + 4};
constexpr int32_t Ratings[] = {3, 4};
constexpr uint32_t LabelCommands[] = {CThumbWindow::FirstLabelCommand, CThumbWindow::FirstLabelCommand + 2};
constexpr int32_t LabelNumbers[] = {1, 2};

// The million-file catalog, made once for the rating and label benchmarks.
struct SMillion {
    SMillion() { info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder); }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
};

SMillion& Million() {
    static SMillion million;
    return million;
}

// A catalog of one folder on disk holding 1,000 JPEGs of 640 x 480 with an EXIF block and
// an IPTC headline, catalogued by a document engine as a scan does; each benchmark that
// turns them writes them again first.
struct SPhotos {
    SPhotos() {
        info.Path = dir.filePath(u"bench.tqd4"_qs);
        const QString folderPath = dir.filePath(u"photos"_qs);
        QDir().mkpath(folderPath);
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(1);
        options.iptc = QByteArray("\x1c\x02\x69\x00\x0f" "Harbour at dawn", 20);
        jpeg = fixtures::MakeJpeg(fixtures::Pattern(640, 480), options);
        // Adding a file reads it with the image engine, which makes its thumbnail.
        CTQImgEngine images;
        CTQWinEngine engine;
        engine.SetImageEngine(&images);
        engine.Create(info, {}, QString());
        CTQFolder folder;
        engine.AddFolder(CTQURI(folderPath + u'/', true), folder);
        for (uint32_t i = 1; i <= Turned; ++i) {
            const QString path = folderPath + u'/' + BenchFileName(i);
            Write({path});
            CTQWinEngine::EFileAddAction action = CTQWinEngine::FileNotAdded;
            uint32_t oid = 0;
            engine.AddFile(path, 0, 0, action, oid);
            files.push_back(oid);
        }
    }
    void Write(const std::vector<QString>& paths) const {
        for (const QString& path : paths) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(jpeg);
        }
    }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
    QByteArray jpeg;
    std::vector<uint32_t> files;
};

SPhotos& Photos() {
    static SPhotos photos;
    return photos;
}

// The window of a folder over the catalog opened as a document, in a shown parent, with
// files selected among those it shows; the message boxes are counted and answered Yes.
struct SRatingHost {
    SRatingHost(const QString& path, const std::vector<uint32_t>& shown, std::vector<uint32_t> selected)
        : selection(std::move(selected)) {
        TQMessageBox::SetHandler([this](const QString&, uint32_t, uint32_t) {
            ++boxes;
            return IDYES;
        });
        document = host.Open(path);
        engine = document->GetWinEngine();
        parent.resize(800, 600);
        window.CreateFor(ContentFolder, &parent, {0, 0, 800, 600});
        window.SetDocument(document);
        window.AttachEngine(engine);
        parent.show();
        window.ShowFiles(shown, 1, 1.0);
        window.SelectFiles(selection);
        QApplication::processEvents();
    }
    ~SRatingHost() { window.Clear(); }
    void Run(uint32_t command) {
        window.OnCmdMsg(command, CN_COMMAND, nullptr);
        QApplication::processEvents();
    }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    std::vector<uint32_t> selection;
    int boxes = 0;
    QWidget parent;
    CThumbWindow window;
};

// Each run sets the other of two values, so that no run takes a value away again: through
// the window's command, or by the document's call alone.
void RunCommands(benchmark::State& state, const uint32_t (&commands)[2]) {
    SRatingHost h(Million().info.Path, FirstFiles(Files), FirstFiles(Rated));
    size_t run = 0;
    for (auto _ : state)
        h.Run(commands[run++ % 2]);
    state.SetItemsProcessed(state.iterations() * Rated);
}

template <class Call>
void RunAlone(benchmark::State& state, const int32_t (&values)[2], Call call) {
    SRatingHost h(Million().info.Path, FirstFiles(Files), FirstFiles(Rated));
    size_t run = 0;
    for (auto _ : state) {
        call(*h.document, h.selection, values[run++ % 2]);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * Rated);
}

void BM_RatingCommandOn10000Files(benchmark::State& state) {
    RunCommands(state, RatingCommands);
}
BENCHMARK(BM_RatingCommandOn10000Files)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

void BM_SetRatingAlone(benchmark::State& state) {
    RunAlone(state, Ratings, [](CTavoraDoc& document, const std::vector<uint32_t>& files, int32_t rating) {
        document.SetRating(files, rating, true);
    });
}
BENCHMARK(BM_SetRatingAlone)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

void BM_LabelCommandOn10000Files(benchmark::State& state) {
    RunCommands(state, LabelCommands);
}
BENCHMARK(BM_LabelCommandOn10000Files)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

void BM_SetLabelByIndexAlone(benchmark::State& state) {
    RunAlone(state, LabelNumbers, [](CTavoraDoc& document, const std::vector<uint32_t>& files, int32_t number) {
        document.SetLabelByIndex(files, number, true);
    });
}
BENCHMARK(BM_SetLabelByIndexAlone)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3);

// A document that takes the rating and stores nothing: the command is then the window's
// own share, the wait cursor and the item resets with their paint.
class CNoRatingDocument : public FakeDatabaseDocument, public CThumbDocHost {
public:
    explicit CNoRatingDocument(CTQWinEngine* engine) : m_engine(engine) {}
    CTQWinEngine* GetWinEngine() override { return m_engine; }
    void UpdateCategoryAssignment(const std::vector<uint32_t>&, bool) override {}
    void SetCategoryAssignmentImmediate(bool) override {}

private:
    CTQWinEngine* m_engine;
};

void BM_ItemResetsOf100000Files(benchmark::State& state) {
    SRatingHost h(Million().info.Path, FirstFiles(Files), FirstFiles(Reset));
    CNoRatingDocument bare(h.engine);
    h.window.SetDocument(&bare);
    for (auto _ : state)
        h.Run(RatingCommands[0]);
    h.window.SetDocument(h.document);
    state.SetItemsProcessed(state.iterations() * Reset);
}
BENCHMARK(BM_ItemResetsOf100000Files)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

void BM_OneViewportUpdate(benchmark::State& state) {
    SRatingHost h(Million().info.Path, FirstFiles(Files), FirstFiles(Reset));
    QWidget* viewport = h.window.GetThumbControl()->viewport();
    for (auto _ : state) {
        viewport->update();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OneViewportUpdate)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// The paths of the photos' files, asked of the engine as the command does.
std::vector<QString> PathsOf(CTQWinEngine& engine, const std::vector<uint32_t>& files) {
    std::vector<QString> paths;
    for (const uint32_t file : files) {
        CTQURI uri;
        engine.GetFileURI(file, uri);
        paths.push_back(uri.WindowsPath());
    }
    return paths;
}

void BM_QuarterTurnCommandOf1000Jpegs(benchmark::State& state) {
    SRatingHost h(Photos().info.Path, Photos().files, Photos().files);
    Photos().Write(PathsOf(*h.engine, h.selection));
    for (auto _ : state)
        h.Run(QuarterTurnCommand);
    state.counters["boxes"] = h.boxes;
    state.SetItemsProcessed(state.iterations() * Turned);
}
BENCHMARK(BM_QuarterTurnCommandOf1000Jpegs)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

struct STjCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// Reads, turns with every marker copied, and writes each file.
void TurnBare(void* handle, const std::vector<QString>& paths) {
    tjtransform transform{};
    transform.op = TJXOP_ROT90;
    transform.options = TJXOPT_PERFECT;
    for (const QString& path : paths) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QByteArray jpeg = in.readAll();
        in.close();
        unsigned char* turned = nullptr;
        unsigned long size = 0;
        if (tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()), (unsigned long)jpeg.size(),
                        1, &turned, &size, &transform, 0) == 0) {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(reinterpret_cast<const char*>(turned), qint64(size));
        }
        tjFree(turned);
    }
}

void BM_BareTjTransformOf1000Jpegs(benchmark::State& state) {
    SRatingHost h(Photos().info.Path, Photos().files, Photos().files);
    const std::vector<QString> paths = PathsOf(*h.engine, h.selection);
    Photos().Write(paths);
    const std::unique_ptr<void, STjCloser> handle(tjInitTransform());
    for (auto _ : state)
        TurnBare(handle.get(), paths);
    state.SetItemsProcessed(state.iterations() * Turned);
}
BENCHMARK(BM_BareTjTransformOf1000Jpegs)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

} // namespace
