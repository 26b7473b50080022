#pragma once

#include "KSPIFileFormat.h"

#include <QString>
#include <memory>

// One loaded plug-in object and, for a plug-in library, the library it lives in. The
// object goes before its library: members are destroyed in reverse order.
class KSPlugInInstance {
public:
    // Closes a library handle of dlopen.
    struct SModuleCloser {
        void operator()(void* module) const;
    };
    using ModulePtr = std::unique_ptr<void, SModuleCloser>;

    KSPlugInInstance() = default;
    KSPlugInInstance(std::unique_ptr<KSPIFileFormat> instance, QString modulePath,
                     ModulePtr module);
    KSPlugInInstance(KSPlugInInstance&&) noexcept = default;
    // The held object goes before its library, then the other's are taken.
    KSPlugInInstance& operator=(KSPlugInInstance&& other) noexcept;

    KSPIFileFormat* Instance() const { return m_instance.get(); }
    const QString& ModulePath() const { return m_modulePath; }
    bool HasModule() const { return m_module != nullptr; }
    // Destroys the object, then frees the library.
    void Reset();

private:
    ModulePtr m_module;
    QString m_modulePath;
    std::unique_ptr<KSPIFileFormat> m_instance;
};
