/*
 * Ties a plug-in object to the library its code comes from, so that both are released together and
 * in the right order.
 */
#include "KSPlugInInstance.h"

#include <dlfcn.h>

void KSPlugInInstance::SModuleCloser::operator()(void* module) const {
    dlclose(module);
}

KSPlugInInstance::KSPlugInInstance(std::unique_ptr<KSPIFileFormat> instance, QString modulePath,
                                   ModulePtr module)
    : m_module(std::move(module)), m_modulePath(std::move(modulePath)),
      m_instance(std::move(instance)) {}

KSPlugInInstance& KSPlugInInstance::operator=(KSPlugInInstance&& other) noexcept {
    if (this != &other) {
        // The old pair goes first, while its library is still open; assigning over the members
        // could close it too early.
        Reset();
        m_instance = std::move(other.m_instance);
        m_modulePath = std::move(other.m_modulePath);
        m_module = std::move(other.m_module);
    }
    return *this;
}

// The object's destructor is code inside the library, so the object must be gone before dlclose.
void KSPlugInInstance::Reset() {
    m_instance.reset();
    m_module.reset();
}
