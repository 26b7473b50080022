#pragma once

#include "KSPIConfigFormat.h"
#include "KSPlugInInstance.h"
#include "TQBase.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QImage>
#include <QString>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CQDLLogfile;
class KSPIFileFormat;
class KSPIP;

// The one object of the process that knows which file formats can be opened and by
// which plug-in. It reads "kspiconfig.xml" of the plug-in folder, maps extensions to
// plug-in types and hands out plug-in objects, one per type and thread, so that no
// plug-in object is ever shared by two threads. Plug-in libraries are loaded only from
// the plug-in folder. Beside that it keeps the file-type icons by extension.
class KSPlugInManager : public CTQBase {
public:
    // The system's icon size.
    static constexpr int SM_CXICON = 32;
    static constexpr int SM_CYICON = 32;

    static KSPlugInManager& Instance();
    ~KSPlugInManager() override;
    KSPlugInManager(const KSPlugInManager&) = delete;
    KSPlugInManager& operator=(const KSPlugInManager&) = delete;

    // Reads the configuration and builds the extension map; a second start-up first
    // releases everything of the first.
    bool Startup(CQDLLogfile* log, const QString& folder);
    // Releases every plug-in object and icon; the format list stays. Always true.
    bool Shutdown();

    // The calling thread's plug-in object for the extension, or null. Owned by the
    // manager; used only by the calling thread.
    KSPIFileFormat* GetPlugInForExtension(const QString& extension);
    // Id and class of the first format in file order that lists the extension.
    bool GetFormatIDFromExtension(const QString& extension, QString& id, QString& cls) const;
    bool IsSupportedExtension(const QString& extension) const;
    void GetExtensionList(std::vector<QString>& list) const;
    // Releases the plug-in objects of one thread.
    void SignOffThread(std::thread::id threadId);

    // The icon of the path's file type, kept by extension: every later file of the same
    // extension gets the icon of the first one. For the GUI thread only.
    bool GetIcon(const QString& path, QImage& icon);
    // Draws that icon centred into a new 32-bit image of at least the icon's size.
    bool GetIcon(const QString& path, KSPIP* image, const CSize& size, COLORREF background);

    CQDLLogfile* LogFile() { return m_log; }
    const CQDLLogfile* LogFile() const { return m_log; }
    const QString& Folder() const { return m_folder; }

protected:
    KSPlugInManager() = default;

    // The desktop's icon for the file's type; a plain file icon when the desktop has none.
    virtual QImage GetAssociatedIcon(const QString& path, bool large);

private:
    using InstanceKey = std::pair<QString, std::thread::id>;

    // Trimmed, upper case, with a leading dot unless it holds one.
    static QString NormalizeExtension(const QString& extension);
    void BuildExtensionMap();
    // A new initialised plug-in object of the type, or an empty instance.
    KSPlugInInstance CreateInstance(const QString& type);
    KSPlugInInstance LoadLibraryInstance(const QString& type);
    // Uninitialises and destroys one instance, then frees its library.
    void ReleaseInstance(KSPlugInInstance& instance);
    void LogException(const std::exception* e, int line);

    CQDLLogfile* m_log = nullptr;
    bool m_started = false;
    QString m_folder;
    std::vector<SKSPIConfigFormat> m_formats;
    std::map<QString, QString> m_extensionMap;
    std::mutex m_lock; // guards the instance map and the creation of instances
    std::map<InstanceKey, KSPlugInInstance> m_instances;
    std::map<QString, QImage> m_iconCache;
};
