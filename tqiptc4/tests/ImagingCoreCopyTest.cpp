#include "ImgThreadPool.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>

namespace {

struct DlClose {
    void operator()(void* handle) const { dlclose(handle); }
};
using Library = std::unique_ptr<void, DlClose>;

using InstanceFunction = CImgThreadPool& (*)();

// CImgThreadPool::Instance as a library finds it: its own definition when it holds a copy
// of the imaging core, else the one of the first library it depends on that has it.
InstanceFunction InstanceSeenBy(void* library) {
    return reinterpret_cast<InstanceFunction>(dlsym(library, "_ZN14CImgThreadPool8InstanceEv"));
}

std::string ObjectDefining(const void* address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : std::string();
}

} // namespace

// The metadata classes and the GUI library both split pixel work into bands on the
// imaging core's pool; with a copy of the core in each, a process would run two pools
// (and two Exiv2 set-ups) as soon as the loader stopped binding both to the first copy.
TEST(ImagingCoreCopy, TheGuiAndMetadataLibrariesReachOnePoolThroughOneCopyOfTheCore) {
    const Library gui(dlopen("libtqgui4.so", RTLD_NOW));
    const Library metadata(dlopen("libtqiptc4.so", RTLD_NOW));
    ASSERT_NE(gui, nullptr) << dlerror();
    ASSERT_NE(metadata, nullptr) << dlerror();
    const InstanceFunction fromGui = InstanceSeenBy(gui.get());
    const InstanceFunction fromMetadata = InstanceSeenBy(metadata.get());
    ASSERT_NE(fromGui, nullptr);
    ASSERT_NE(fromMetadata, nullptr);

    EXPECT_EQ(&fromGui(), &fromMetadata());
    EXPECT_EQ(&fromGui(), &CImgThreadPool::Instance());
    EXPECT_EQ(fromGui, fromMetadata);
    const std::string defining = ObjectDefining(reinterpret_cast<const void*>(fromGui));
    EXPECT_NE(defining.find("libimgcore.so"), std::string::npos) << defining;
}
