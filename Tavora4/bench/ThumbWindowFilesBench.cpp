// The thumbnail window's file commands over a catalog of 1,000,000 files (10,000 folders of
// 100) with real folders beside it, each against a baseline of the same work done bare:
// moving the 10,000 selected files of the shown folder "a" to folder "b" through the move
// command, against rename(2) of the same files with the engine's record moves alone;
// deleting them into the desktop trash through the delete command, against
// QFile::moveToTrash with the record removals alone; the read-only toggle of the 100,000
// files of the catalog's first 1,000 folders, made on disk for it, against a loop of stat
// and chmod. Then the grid of a window showing
// the million-file catalog after 10,000 removals reported by the engine, against resetting
// a QListView's model to the remaining files.
#include "BigThumbViews.h"
#include "BigWinCatalog.h"
#include "DocumentBenchHost.h"
#include "KSWindowMessageEvent.h"
#include "SQLiteTransaction.h"
#include "TQCatalog.h"
#include "TQResultCodes.h"
#include "TQCatFile.h"
#include "TQCmdUI.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQThumb.h"
#include "shell/DocHint.h"
#include "thumbs/DlgReadOnlyToggle.h"
#include "thumbs/MoveCopyFolderDialog.h"
#include "thumbs/ThumbWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr uint32_t Folders = 10000;
constexpr uint32_t FilesPerFolder = 100;
constexpr int Selected = 10000;
constexpr int Toggled = 100000;

QString Name(int i) { return QStringLiteral("f%1.jpg").arg(i, 6, 10, QChar(u'0')); }

// Record changes in one transaction whose folder lists are written once at its end, as the
// file processor batches them.
class CRecordBatch {
public:
    explicit CRecordBatch(CTQWinEngine& engine) : m_engine(engine), m_transaction(engine.DB(), true) {
        m_transaction.BeginTrans();
        m_folders.emplace(engine.Catalog(), m_transaction);
    }
    ~CRecordBatch() {
        if (m_engine.Catalog().StoreDeferredFolders() == TQErr::Ok)
            m_transaction.Commit();
        else
            m_transaction.Rollback();
    }
    CRecordBatch(const CRecordBatch&) = delete;
    CRecordBatch& operator=(const CRecordBatch&) = delete;

private:
    CTQWinEngine& m_engine;
    CSQLiteTransaction m_transaction;
    std::optional<CTQCatalog::CDeferredFolders> m_folders;
};

// The catalog's folders lie below "photos" of the benchmark's folder, where none exists
// until the read-only toggle makes its files.
struct SFilesData {
    SFilesData() {
        info = MakeSettledBigCatalog(dir, Folders, FilesPerFolder, Photos());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(u"data"_qs)));
    }
    QString Photos() const { return dir.filePath(u"photos"_qs); }
    // The disk path of the catalog's file with the OID (counted from 1, folder by folder).
    QString PhotoPath(uint32_t oid) const {
        return QStringLiteral("%1/%2/").arg(Photos()).arg((oid - 1) / FilesPerFolder + 1) +
               BenchFileName((oid - 1) % FilesPerFolder);
    }
    QTemporaryDir dir;
    CTQEngine::STQCreateInfo info;
};

SFilesData& Data() {
    static SFilesData data;
    return data;
}

// The files of the catalog's first folders, written empty on disk once; their OIDs.
const std::vector<uint32_t>& ToggledPhotos() {
    static const std::vector<uint32_t> oids = [] {
        std::vector<uint32_t> made;
        made.reserve(Toggled);
        for (uint32_t oid = 1; oid <= uint32_t(Toggled); ++oid) {
            const QString path = Data().PhotoPath(oid);
            if ((oid - 1) % FilesPerFolder == 0)
                QDir().mkpath(QFileInfo(path).path());
            QFile(path).open(QIODevice::WriteOnly);
            made.push_back(oid);
        }
        return made;
    }();
    return oids;
}

// The target dialog answers with folder "b", to be added to the database.
class CChosenFolder : public IMoveCopyFolderDialog {
public:
    explicit CChosenFolder(QString folder) : m_folder(std::move(folder)) {}
    bool DoModal() override { return true; }
    QString GetFolder() const override { return m_folder; }
    bool GetAddToDatabase() const override { return true; }

private:
    QString m_folder;
};

// Hands the engine's notifications to the window as the document's views do, and then to
// the document.
class CHintRelay : public QObject {
public:
    CHintRelay(CThumbWindow& window, QPointer<QObject> document) : m_window(window), m_document(std::move(document)) {}
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CTQWinEngine::TQWinEngineNotifyMessage) {
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            CDocHint hint;
            hint.Class = int32_t(record->Code);
            hint.Code = int32_t(record->Value1);
            hint.Id = record->Value2;
            hint.Param = reinterpret_cast<uintptr_t>(record->Data);
            m_window.CheckShownFolder(nullptr, CThumbWindow::HintEngine, &hint);
        }
        const std::optional<intptr_t> reply =
            KSWindowMessageEvent::Send(m_document, message->Message(), message->WParam(), message->LParam());
        message->SetReply(reply.value_or(1));
        return true;
    }

private:
    CThumbWindow& m_window;
    QPointer<QObject> m_document;
};

// The program around the database opened as a document, with a folder window in a shown
// parent; its engine's notifications reach the window.
struct SFilesHost {
    SFilesHost() {
        document = host.Open(Data().info.Path);
        engine = document->GetWinEngine();
        a = AddFolder(u"a"_qs, aOid);
        b = AddFolder(u"b"_qs, bOid);
        parent.resize(800, 600);
        window.CreateFor(ContentFolder, &parent, {0, 0, 800, 600});
        window.SetDocument(document);
        window.AttachEngine(engine);
        parent.show();
        QPointer<QObject> target;
        uint32_t id = 0;
        engine->GetNotifyCallbackWindow(target, id);
        relay = std::make_unique<CHintRelay>(window, target);
        engine->SetNotifyCallbackWindow(relay.get(), id);
        IMoveCopyFolderDialog::Creator::Set(
            [this](CTQWinEngine*, int, QWidget*) { return std::make_unique<CChosenFolder>(b); });
        CTavoraApp::SetModifierQuery([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    }
    ~SFilesHost() {
        IMoveCopyFolderDialog::Creator::Set(nullptr);
        CTavoraApp::SetModifierQuery(nullptr);
        window.Clear();
    }
    QString AddFolder(const QString& name, uint32_t& oid) {
        const QString path = Data().dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        CTQFolder folder;
        engine->AddFolder(CTQURI(path, true), folder);
        oid = folder.Oid();
        std::vector<uint32_t> old;
        engine->GetFolderFiles(oid, old, false);
        for (const uint32_t file : old)
            engine->RemoveFile(file);
        return path + u'/';
    }
    // Writes count empty files into the folder and records them.
    std::vector<uint32_t> Fill(const QString& folder, uint32_t folderOid, int count) {
        std::vector<uint32_t> oids;
        oids.reserve(size_t(count));
        CTQEngine& core = *engine;
        const CRecordBatch batch(*engine);
        CTQThumb thumb;
        const unsigned char pixels[] = {1, 2, 3, 4};
        thumb.Create(160, 120, 1, sizeof pixels, pixels);
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        for (int i = 0; i < count; ++i) {
            QFile(folder + Name(i)).open(QIODevice::WriteOnly);
            CTQCatFile file(0, Name(i), folderOid);
            core.AddFile(file, thumb, shape);
            oids.push_back(file.Oid());
        }
        return oids;
    }
    void ShowSelected(const std::vector<uint32_t>& files, uint32_t folder) {
        window.ShowFiles(files, folder, 1.0);
        window.SelectFiles(files);
        QApplication::processEvents();
    }
    bool Run(uint32_t command) { return window.OnCmdMsg(command, CN_COMMAND, nullptr); }

    DocumentBenchHost host;
    CTavoraDoc* document = nullptr;
    CTQWinEngine* engine = nullptr;
    QString a, b;
    uint32_t aOid = 0, bOid = 0;
    QWidget parent;
    CThumbWindow window;
    std::unique_ptr<CHintRelay> relay;
};

// Puts the files of b back into a, on disk and in the records, without the window.
void MoveBack(SFilesHost& h, const std::vector<uint32_t>& files) {
    const CRecordBatch batch(*h.engine);
    for (size_t i = 0; i < files.size(); ++i) {
        std::rename(QFile::encodeName(h.b + Name(int(i))).constData(), QFile::encodeName(h.a + Name(int(i))).constData());
        h.engine->MoveFileW(files[i], h.aOid, Name(int(i)), false);
    }
}

void BM_MoveCommand(benchmark::State& state) {
    SFilesHost h;
    const std::vector<uint32_t> files = h.Fill(h.a, h.aOid, Selected);
    for (auto _ : state) {
        state.PauseTiming();
        h.ShowSelected(files, h.aOid);
        state.ResumeTiming();
        h.Run(CThumbWindow::MoveCommand);
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["left"] = h.window.GetItemCount();
        MoveBack(h, files);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_MoveCommand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_RenameAndRecordMovesAlone(benchmark::State& state) {
    SFilesHost h;
    const std::vector<uint32_t> files = h.Fill(h.a, h.aOid, Selected);
    for (auto _ : state) {
        {
            const CRecordBatch batch(*h.engine);
            for (int i = 0; i < Selected; ++i) {
                std::rename(QFile::encodeName(h.a + Name(i)).constData(), QFile::encodeName(h.b + Name(i)).constData());
                h.engine->MoveFileW(files[size_t(i)], h.bOid, Name(i), false);
            }
        }
        state.PauseTiming();
        MoveBack(h, files);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_RenameAndRecordMovesAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void EmptyTrash() {
    QDir(Data().dir.filePath(u"data/Trash"_qs)).removeRecursively();
}

void BM_DeleteCommandToTrash(benchmark::State& state) {
    SFilesHost h;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<uint32_t> files = h.Fill(h.a, h.aOid, Selected);
        h.ShowSelected(files, h.aOid);
        state.ResumeTiming();
        h.Run(CThumbWindow::DeleteCommand);
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["left"] = h.window.GetItemCount();
        EmptyTrash();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_DeleteCommandToTrash)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_MoveToTrashAndRecordRemovalsAlone(benchmark::State& state) {
    SFilesHost h;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<uint32_t> files = h.Fill(h.a, h.aOid, Selected);
        state.ResumeTiming();
        {
            const CRecordBatch batch(*h.engine);
            for (int i = 0; i < Selected; ++i) {
                QFile::moveToTrash(h.a + Name(i));
                h.engine->RemoveFile(files[size_t(i)]);
            }
        }
        state.PauseTiming();
        EmptyTrash();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Selected);
}
BENCHMARK(BM_MoveToTrashAndRecordRemovalsAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The records of the toggled files' folders name the volume that holds them, so that the
// window finds the files on line.
void PlaceToggledFolders(SFilesHost& h) {
    const CRecordBatch batch(*h.engine);
    for (uint32_t oid = 1; oid <= uint32_t(Toggled) / FilesPerFolder; ++oid) {
        CTQFolder folder;
        if (h.engine->GetFolder(oid, folder) != TQErr::Ok ||
            !h.engine->FileSys().GetFolderMediaInfo(folder.URI(), folder.MediaID(), folder.MediaSerial()))
            return;
        h.engine->SetFolder(folder);
    }
    // The folder states the accessor keeps for a minute were read before the records changed.
    h.engine->FileSys().ClearCache();
}

void BM_ReadOnlyToggleCommand(benchmark::State& state) {
    SFilesHost h;
    const std::vector<uint32_t>& files = ToggledPhotos();
    PlaceToggledFolders(h);
    h.ShowSelected(files, 1);
    const CDlgReadOnlyToggle::Runner previous = CDlgReadOnlyToggle::SetRunner([](CDlgReadOnlyToggle& dialog) {
        dialog.SetChoice(CDlgReadOnlyToggle::ChoiceToggle);
        return int(QDialog::Accepted);
    });
    // A file left out (found off line, say) would make the figure look better than it is:
    // the counter tells how many runs flipped the last file's write bit on disk.
    const QByteArray last = QFile::encodeName(Data().PhotoPath(files.back()));
    const auto writable = [&] {
        struct stat status {};
        return ::stat(last.constData(), &status) == 0 && (status.st_mode & S_IWUSR) != 0;
    };
    int flipped = 0;
    for (auto _ : state) {
        const bool before = writable();
        h.Run(CThumbWindow::ReadOnlyCommand);
        flipped += writable() != before;
    }
    state.counters["flipped"] = flipped;
    CDlgReadOnlyToggle::SetRunner(previous);
    state.SetItemsProcessed(state.iterations() * Toggled);
}
BENCHMARK(BM_ReadOnlyToggleCommand)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void BM_StatAndChmodLoop(benchmark::State& state) {
    SFilesHost h;
    std::vector<QString> paths;
    for (const uint32_t oid : ToggledPhotos())
        paths.push_back(Data().PhotoPath(oid));
    for (auto _ : state) {
        for (const QString& file : paths) {
            const QByteArray path = QFile::encodeName(file);
            struct stat status {};
            if (::stat(path.constData(), &status) == 0)
                ::chmod(path.constData(), (status.st_mode & 07777) ^ (S_IWUSR | S_IWGRP | S_IWOTH));
        }
    }
    state.SetItemsProcessed(state.iterations() * Toggled);
}
BENCHMARK(BM_StatAndChmodLoop)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

std::vector<uint32_t> MillionFiles() {
    std::vector<uint32_t> files(bigthumbs::Files);
    for (uint32_t i = 0; i < bigthumbs::Files; ++i)
        files[i] = i + 1;
    return files;
}

// Every hundredth file of the catalog.
std::vector<uint32_t> Removed() {
    std::vector<uint32_t> removed;
    for (uint32_t oid = 50; oid <= bigthumbs::Files; oid += bigthumbs::Files / Selected)
        removed.push_back(oid);
    return removed;
}

void BM_GridAfterRemovals(benchmark::State& state) {
    bigthumbs::SCatalogFirst catalog;
    bigthumbs::SBenchFrame frame;
    QWidget parent;
    CThumbWindow window;
    parent.resize(800, 600);
    window.CreateFor(ContentCategory, &parent, {0, 0, 800, 600});
    window.AttachEngine(&bigthumbs::Big().engine);
    parent.show();
    const std::vector<uint32_t> all = MillionFiles();
    const std::vector<uint32_t> removed = Removed();
    for (auto _ : state) {
        state.PauseTiming();
        window.ShowFiles(all, 1, 1.0);
        QApplication::processEvents();
        state.ResumeTiming();
        for (const uint32_t oid : removed) {
            CDocHint hint;
            hint.Class = int32_t(CTQWinEngine::CBObjectChanged);
            hint.Code = int32_t(CTQWinEngine::CBFileRemoved);
            hint.Id = oid;
            window.CheckShownFolder(nullptr, CThumbWindow::HintEngine, &hint);
        }
        benchmark::DoNotOptimize(window.Files().size());
        QApplication::processEvents();
    }
    state.counters["shown"] = window.GetItemCount();
    window.Clear();
}
BENCHMARK(BM_GridAfterRemovals)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ListViewModelOfTheRest(benchmark::State& state) {
    bigthumbs::Application();
    COidListModel model;
    QListView view;
    ShowAsThumbnailGrid(view, model);
    const std::vector<uint32_t> removed = Removed();
    for (auto _ : state) {
        state.PauseTiming();
        model.Reset(int(bigthumbs::Files));
        QApplication::processEvents();
        state.ResumeTiming();
        std::vector<uint32_t> rest;
        rest.reserve(bigthumbs::Files - removed.size());
        size_t next = 0;
        for (uint32_t oid = 1; oid <= bigthumbs::Files; ++oid) {
            if (next < removed.size() && removed[next] == oid)
                ++next;
            else
                rest.push_back(oid);
        }
        model.Reset(std::move(rest));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListViewModelOfTheRest)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
