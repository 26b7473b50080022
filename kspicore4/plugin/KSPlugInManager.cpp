/*
 * Finds the plug-in for a file extension and owns all plug-in objects. Startup reads the
 * configuration into m_formats and derives m_extensionMap, which leads from extension to plug-in
 * type. GetPlugInForExtension creates an object on first demand, built in or from a library, and
 * keeps it in m_instances by type and thread. Threads therefore do not share a plug-in object, and
 * a worker has to sign off when it ends. m_lock guards m_instances; the formats and the map are
 * read without it, so Startup has to be finished before workers ask.
 */
#include "KSPlugInManager.h"

#include "KSPIConfig.h"
#include "KSPIImage.h"
#include "KSPIMultiMedia.h"
#include "KSPIP.h"
#include "KSPIPDC.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"

#include <QFile>
#include <dlfcn.h>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"KSPlugInManager.cpp";

// Plug-in libraries load from the plug-in folder only: a type that could name a file
// anywhere else is refused.
bool IsPlainFileName(const QString& type) {
    return !type.isEmpty() && type != u"." && type != u".." && !type.contains(u'/') &&
           !type.contains(u'\\') && !type.contains(QChar(0));
}

} // namespace

KSPlugInManager& KSPlugInManager::Instance() {
    // Created on first use and destroyed at program end, where the destructor shuts the manager
    // down.
    static KSPlugInManager manager;
    return manager;
}

KSPlugInManager::~KSPlugInManager() {
    Shutdown();
}

// Gives "jpg" and " .jpg" the same form, ".JPG". A dot anywhere is enough to stop the prefix, so
// "tar.gz" becomes "TAR.GZ".
QString KSPlugInManager::NormalizeExtension(const QString& extension) {
    QString normal = extension.trimmed().toUpper();
    if (!normal.contains(u'.'))
        normal.prepend(u'.');
    return normal;
}

// A null pointer stands for an exception of unknown type, as caught by the catch-all handlers.
void KSPlugInManager::LogException(const std::exception* e, int line) {
    if (!m_log)
        return;
    if (e)
        m_log->AddError(*e, line, kSource);
    else
        m_log->AddError(u"...", line, kSource);
}

bool KSPlugInManager::Startup(CQDLLogfile* log, const QString& folder) {
    m_log = log;
    CQDLogfileMethodTracker track(m_log, 0, u"KSPlugInManager::Startup", __LINE__, kSource);
    // Releases the plug-ins of an earlier start while their old folder and map are no longer
    // needed; it does nothing on the first start.
    Shutdown();
    bool result = false;
    try {
        m_folder = folder;
        AddTrailingSlash(m_folder);
        if (m_log) {
            m_log->AddInformal(TQFormat(u"  Loading plug-ins from folder '%s'", m_folder), 2);
            m_log->AddInformal(TQFormat(u"  Processing configuration file '%s'", u"kspiconfig.xml"),
                               2);
        }
        QString error;
        // Merging keeps formats already in m_formats, and entries of the file replace those with
        // the same ID.
        result = KSPIConfig().LoadConfig(m_folder + QStringLiteral("kspiconfig.xml"), m_formats, error, true);
        if (result)
            BuildExtensionMap();
        else if (m_log)
            m_log->AddError(
                TQFormat(u"Error while parsing the plug-in configuration file: '%s'", error));
        // A file that cannot be read leaves the manager running without formats.
        result = true;
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    // Set after a failure too, so that Shutdown clears whatever was built up to then.
    m_started = true;
    return result;
}

void KSPlugInManager::BuildExtensionMap() {
    for (const SKSPIConfigFormat& format : m_formats) {
        // If two formats name the same extension, the later one in m_formats decides the plug-in
        // type.
        for (const QString& extension : format.Extensions)
            m_extensionMap[extension] = format.PlugInType;
    }
}

bool KSPlugInManager::Shutdown() {
    // Makes repeated calls harmless: Startup and the destructor both call this without knowing the
    // state.
    if (!m_started)
        return true;
    CQDLogfileMethodTracker track(m_log, 0, u"KSPlugInManager::Shutdown", __LINE__, kSource);
    try {
        m_extensionMap.clear();
        std::lock_guard lock(m_lock);
        // Covers the objects of all threads, so no worker may still be using a plug-in when this
        // runs.
        for (auto& entry : m_instances)
            ReleaseInstance(entry.second);
        m_instances.clear();
        m_iconCache.clear();
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    m_started = false;
    return true;
}

// An exception from Uninitialize is logged and goes no further, so that Reset still frees the
// object and its library, and the caller's loop reaches the remaining ones.
void KSPlugInManager::ReleaseInstance(KSPlugInInstance& instance) {
    try {
        if (instance.Instance())
            instance.Instance()->Uninitialize();
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    instance.Reset();
}

// Two extensions mapped to the same type give one thread the same object, while a second thread
// gets its own. The pointer belongs to the manager and is valid until that thread signs off or
// Shutdown runs.
KSPIFileFormat* KSPlugInManager::GetPlugInForExtension(const QString& extension) {
    const auto mapped = m_extensionMap.find(NormalizeExtension(extension));
    if (mapped == m_extensionMap.end())
        return nullptr;
    try {
        std::lock_guard lock(m_lock);
        const InstanceKey key{mapped->second, std::this_thread::get_id()};
        auto found = m_instances.find(key);
        if (found == m_instances.end()) {
            KSPlugInInstance created = CreateInstance(mapped->second);
            // An empty result is not stored, so the next request for this type tries to create it
            // again.
            if (created.Instance())
                found = m_instances.emplace(key, std::move(created)).first;
        }
        if (found != m_instances.end())
            return found->second.Instance();
        if (m_log)
            m_log->AddInformal(TQFormat(u"KSPIMgr: No plug-in for extension '%s'", extension), 4);
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    return nullptr;
}

// Built-in types are tested first, so a library file of the same name is not loaded. They carry a
// null module, for which nothing has to be closed.
KSPlugInInstance KSPlugInManager::CreateInstance(const QString& type) {
    std::unique_ptr<KSPIFileFormat> builtIn;
    if (type == u"KSPIIMGDEF")
        builtIn = std::make_unique<KSPIImage>();
    else if (type == u"KSPIMM")
        builtIn = std::make_unique<KSPIMultiMedia>();
    if (!builtIn)
        return LoadLibraryInstance(type);
    builtIn->Initialize(m_folder);
    return KSPlugInInstance(std::move(builtIn), QString(), nullptr);
}

KSPlugInInstance KSPlugInManager::LoadLibraryInstance(const QString& type) {
    const QString path = m_folder + type + QStringLiteral(".tqpi");
    if (m_log)
        m_log->AddInformal(TQFormat(u"Loading plug-in %s", path), 4);
    // Declared before the plug-in object on purpose of order: locals die in reverse, so if
    // Initialize throws, the object goes before its library is closed.
    KSPlugInInstance::ModulePtr module;
    // A refused name leaves the module null and ends in the same warning as a failed load.
    // RTLD_NOW makes missing symbols fail here and not in the middle of a later call; RTLD_LOCAL
    // keeps one library's symbols from being used to resolve those of others.
    if (IsPlainFileName(type))
        module.reset(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL));
    if (!module) {
        if (m_log)
            m_log->AddWarning(TQFormat(u"Loading failed for plug-in %s", path), 1);
        return {};
    }
    // A library without the factory, or whose factory gives nothing, is closed again.
    const auto create =
        reinterpret_cast<KSPICreatePlugInFn>(dlsym(module.get(), "KSPI_CreatePlugIn"));
    std::unique_ptr<KSPIFileFormat> instance(create ? create() : nullptr);
    if (!instance)
        return {};
    instance->Initialize(m_folder);
    return KSPlugInInstance(std::move(instance), path, std::move(module));
}

// Searches m_formats because the map knows only the plug-in type. The first format listing the
// extension wins; without a match, id and cls stay untouched.
bool KSPlugInManager::GetFormatIDFromExtension(const QString& extension, QString& id,
                                               QString& cls) const {
    const QString normal = NormalizeExtension(extension);
    for (const SKSPIConfigFormat& format : m_formats) {
        if (format.Extensions.contains(normal, Qt::CaseInsensitive)) {
            id = format.ID;
            cls = format.Class;
            return true;
        }
    }
    return false;
}

// Tells that the extension is configured, not that its plug-in can be loaded.
bool KSPlugInManager::IsSupportedExtension(const QString& extension) const {
    return m_extensionMap.count(NormalizeExtension(extension)) != 0;
}

void KSPlugInManager::GetExtensionList(std::vector<QString>& list) const {
    list.clear();
    for (const auto& entry : m_extensionMap)
        list.push_back(entry.first);
}

// Called by a worker at its end, as KSPILoaderDelegate::Invoke does. The system may reuse a thread
// id, and an entry left behind would then pass to an unrelated new thread.
void KSPlugInManager::SignOffThread(std::thread::id threadId) {
    CQDLogfileMethodTracker track(m_log, 5, u"KSPlugInManager::SignOffThread", __LINE__, kSource);
    std::lock_guard lock(m_lock);
    for (auto entry = m_instances.begin(); entry != m_instances.end();) {
        if (entry->first.second == threadId) {
            ReleaseInstance(entry->second);
            // erase returns the next entry; the iterator to the removed one must not be advanced.
            entry = m_instances.erase(entry);
        } else {
            ++entry;
        }
    }
}
