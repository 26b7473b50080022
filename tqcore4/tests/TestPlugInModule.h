#pragma once

#include "plugin/TestMatchPlugIn.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QString>

// The test plug-in module held open by the test itself, so that its answers can be set
// before the host loads it and its counts read after; every test starts from fresh state.
class TestPlugInModule {
public:
    explicit TestPlugInModule(const char* path = TQCORE4_TEST_PLUGIN) : m_path(path) {
        m_handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_handle, nullptr) << dlerror();
        if (!m_handle)
            return;
        auto state = reinterpret_cast<TestPlugIn_StateProc>(dlsym(m_handle, "TestPlugIn_State"));
        m_state = state ? state() : nullptr;
        EXPECT_NE(m_state, nullptr);
        if (m_state)
            *m_state = STestPlugInState();
    }
    TestPlugInModule(const TestPlugInModule&) = delete;
    TestPlugInModule& operator=(const TestPlugInModule&) = delete;
    ~TestPlugInModule() {
        if (m_handle)
            dlclose(m_handle);
    }

    STestPlugInState& operator*() { return *m_state; }
    STestPlugInState* operator->() { return m_state; }
    QString Path() const { return QString::fromUtf8(m_path); }

private:
    const char* m_path;
    void* m_handle = nullptr;
    STestPlugInState* m_state = nullptr;
};
