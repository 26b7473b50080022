// Reading ahead across folder ends: a scan of many small folders would otherwise let the
// workers run dry at the end of each one, and a single large file would hold up every
// worker once the few files behind it were read.
#include "TQScanFeed.h"

#include "TQScanPipeline.h"

CTQScanFeed::CTQScanFeed(CTQScanPipeline& pipeline, size_t window,
                         std::vector<const Folder*> order, Lister lister, Jobber jobber)
    : m_pipeline(pipeline), m_window(std::max<size_t>(1, window)), m_order(std::move(order)),
      m_ahead(m_order.size()), m_lister(std::move(lister)), m_jobber(std::move(jobber)) {
    m_index.reserve(m_order.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        m_index.emplace(m_order[i], i);
}

bool CTQScanFeed::Files(const Folder& folder, FileList& files) {
    const auto found = m_index.find(&folder);
    if (found == m_index.end() || found->second < m_writerFolder) {
        uint32_t id = 0;
        return m_lister(folder, files, id);
    }
    const size_t index = found->second;
    Abandon(index);
    List(index);
    files = m_ahead[index].Files;
    return m_ahead[index].Ok;
}

std::unique_ptr<STQScanAhead> CTQScanFeed::Take(const Folder& folder, size_t i) {
    const auto found = m_index.find(&folder);
    if (found == m_index.end() || found->second != m_writerFolder || i != m_writerFile)
        return nullptr;
    HandOut(m_writerFolder, i);
    const SAhead& ahead = m_ahead[m_writerFolder];
    if (i >= ahead.Jobs.size())
        return nullptr;
    const size_t job = ahead.Jobs[i];
    ++m_writerFile;
    --m_out;
    // The freed place goes to the next file before the wait, so no worker waits with it.
    HandOut(m_writerFolder, i);
    return job == NoJob ? nullptr : m_pipeline.Take(job);
}

void CTQScanFeed::Stop() {
    m_pipeline.Stop();
}

void CTQScanFeed::List(size_t folder) {
    SAhead& ahead = m_ahead[folder];
    if (ahead.Listed)
        return;
    ahead.Listed = true;
    ahead.Ok = m_lister(*m_order[folder], ahead.Files, ahead.Id);
    if (!ahead.Ok)
        ahead.Files.clear();
}

void CTQScanFeed::HandOut(size_t folder, size_t file) {
    while (m_nextFolder < m_order.size()) {
        const bool needed =
            m_nextFolder < folder || (m_nextFolder == folder && m_nextFile <= file);
        if (!needed && m_out >= m_window)
            return;
        List(m_nextFolder);
        SAhead& ahead = m_ahead[m_nextFolder];
        if (m_nextFile >= ahead.Files.size()) {
            ++m_nextFolder;
            m_nextFile = 0;
            continue;
        }
        std::optional<STQScanJob> job =
            m_jobber(*m_order[m_nextFolder], ahead.Id, ahead.Files[m_nextFile]);
        ahead.Jobs.push_back(job ? m_pipeline.Given() : NoJob);
        if (job)
            m_pipeline.Give(std::move(*job));
        ++m_out;
        ++m_nextFile;
    }
}

// The writer entered `before`: what is still out for the folders it left or skipped is
// waited for and dropped, and their listings are freed.
void CTQScanFeed::Abandon(size_t before) {
    for (; m_writerFolder < before; ++m_writerFolder, m_writerFile = 0) {
        SAhead& ahead = m_ahead[m_writerFolder];
        for (size_t i = m_writerFile; i < ahead.Jobs.size(); ++i) {
            if (ahead.Jobs[i] != NoJob)
                m_pipeline.Take(ahead.Jobs[i]);
            --m_out;
        }
        ahead.Files = FileList();
        ahead.Jobs = std::vector<size_t>();
    }
    if (m_nextFolder < before) {
        m_nextFolder = before;
        m_nextFile = 0;
    }
}
