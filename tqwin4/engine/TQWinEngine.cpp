/*
 * Sets up and tears down the engine object and keeps its settings block. The getters answer from
 * the copy in m_appData, while ReadAppData and WriteAppData move the whole block from and to the
 * core engine. EnableCaching changes the copy, switches the core engine and then writes the block
 * back.
 */
#include "TQWinEngine.h"

#include "QDLLogfile.h"
#include "TQFilterStore.h"
#include "TQImageLoader.h"
#include "TQResultCodes.h"
#include "TQWinEngineRegistry.h"

#include <cstring>
#include <ctime>

CTQWinEngine::CTQWinEngine()
    : m_registryNumber(TQWinEngineRegistry::Add(this)), m_updated(std::time(nullptr)),
      m_filters(std::make_unique<CTQFilterStore>(this)) {}

CTQWinEngine::~CTQWinEngine() {
    // Close runs while the image loader and the filters still exist; the registry entry goes last.
    Close();
    try {
        m_imageLoader.reset();
        m_filters.reset();
    } catch (...) {
        // A destructor lets nothing out.
    }
    Info(u"Image Loader deleted");
    ReleaseSafePool();
    TQWinEngineRegistry::Remove(m_registryNumber);
}

uint32_t CTQWinEngine::SetLogFile(CQDLLogfile* log) {
    m_log = log;
    m_engine.SetLogFile(log);
    return TQErr::Ok;
}

TQGuid CTQWinEngine::GetUniqueId() const {
    return m_appData.UniqueId;
}

CTQWinEngine::STQWinAppData CTQWinEngine::GetAppData() const {
    return m_appData;
}

CTQWinEngine::SThumbOptions CTQWinEngine::GetThumbOptions() const {
    return m_appData.ThumbOptions;
}

void CTQWinEngine::GetCachingInfo(bool& on, uint32_t& size) const {
    on = m_appData.Caching != 0;
    size = m_appData.CacheSize;
}

void CTQWinEngine::EnableCaching(bool on, uint32_t size) {
    m_appData.Caching = on ? 1 : 0;
    m_appData.CacheSize = size;
    m_engine.EnableCaching(on, size);
    WriteAppData();
    if (m_log) {
        m_log->AddInformal(on ? u"Database caching enabled" : u"Database caching disabled", 2);
    }
}

void CTQWinEngine::ReadAppData() {
    // A raw copy of the whole struct: it must stay trivially copyable, and a change to its layout
    // changes how a block stored earlier is read.
    std::memcpy(&m_appData, m_engine.GetAppData(), sizeof m_appData);
}

void CTQWinEngine::WriteAppData() {
    m_engine.SetAppData(&m_appData, sizeof m_appData);
}
