#include "TQVolumeProvider.h"

#include "TQSystemVolumeProvider.h"

#include <mutex>

namespace {

std::mutex gMutex;
std::shared_ptr<CTQVolumeProvider> gInstalled;

std::shared_ptr<CTQVolumeProvider> SystemProvider() {
    static const auto provider = std::make_shared<CTQSystemVolumeProvider>();
    return provider;
}

} // namespace

std::shared_ptr<CTQVolumeProvider> CTQVolumeProvider::Current() {
    const std::lock_guard lock(gMutex);
    return gInstalled ? gInstalled : SystemProvider();
}

void CTQVolumeProvider::Install(std::shared_ptr<CTQVolumeProvider> provider) {
    const std::lock_guard lock(gMutex);
    gInstalled = std::move(provider);
}
