#pragma once

#include "TQFileSystemAccessor.h"
#include "TQScanReader.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CTQScanPipeline;

// Hands the files of a whole scan to the pipeline in the order the writer will meet them,
// folder after folder, so that the workers run on into the next folder while the writer
// finishes this one and past one slow file. The writer still takes every result in list
// order; at most `window` listed files lie between the writer and the last file handed
// out, which bounds the thumbnails waiting for it.
class CTQScanFeed {
public:
    using Folder = CTQFileSystemAccessor::FSAFolder;
    using FileList = std::vector<CTQFileSystemAccessor::FSAFileInfo>;
    // Lists a folder as the writer sees it and gives its catalog id as it stands now (0
    // while the catalog does not know it); false when it cannot be listed.
    using Lister = std::function<bool(const Folder& folder, FileList& files, uint32_t& id)>;
    // The job of one listed file, none when the listing already shows it current.
    using Jobber = std::function<std::optional<STQScanJob>(const Folder& folder, uint32_t id,
                                                           const STQFindData& file)>;

    // `order`: the folders in the order the writer visits them.
    CTQScanFeed(CTQScanPipeline& pipeline, size_t window, std::vector<const Folder*> order,
                Lister lister, Jobber jobber);
    CTQScanFeed(const CTQScanFeed&) = delete;
    CTQScanFeed& operator=(const CTQScanFeed&) = delete;

    // The folder's listing, the one the jobs were made from; false when it could not be
    // listed. The writer calls this when it enters the folder.
    bool Files(const Folder& folder, FileList& files);
    // The result for the i-th file of the folder, waiting for it; null when none was
    // read ahead (the listing showed it current, the folder is not in the order, or the
    // scan was stopped).
    std::unique_ptr<STQScanAhead> Take(const Folder& folder, size_t i);
    void Stop();

private:
    static constexpr size_t NoJob = SIZE_MAX;
    struct SAhead {
        bool Listed = false;
        bool Ok = false;
        uint32_t Id = 0;
        FileList Files;
        std::vector<size_t> Jobs;
    };

    void List(size_t folder);
    // Hands out files until the window is full or, at least, up to the writer's position.
    void HandOut(size_t folder, size_t file);
    void Abandon(size_t before);

    CTQScanPipeline& m_pipeline;
    size_t m_window;
    std::vector<const Folder*> m_order;
    std::unordered_map<const Folder*, size_t> m_index;
    std::vector<SAhead> m_ahead;
    Lister m_lister;
    Jobber m_jobber;
    // The next file to hand out, and the writer's next file, as folder and file index.
    size_t m_nextFolder = 0;
    size_t m_nextFile = 0;
    size_t m_writerFolder = 0;
    size_t m_writerFile = 0;
    // Listed files handed out (with a job or none) that the writer has not taken yet.
    size_t m_out = 0;
};
