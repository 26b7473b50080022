// A plug-in library as a third party would build it, for the tests of the manager and
// the loader. Files it loads hold "<width>x<height>"; the word "fail" makes the load fail
// and "throw" makes it throw.
// Files with the extension .BLK wait at a gate the test holds shut, so that a test can
// keep loads running, and so semaphore units taken, for as long as it needs.
#include "KSPIFileFormat.h"
#include "KSPIP.h"

#include <QFile>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace {

std::atomic<int> g_live{0};
std::atomic<bool> g_factoryNull{false};

struct SGate {
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    int waiting = 0;
};

SGate& Gate() {
    static SGate gate;
    return gate;
}

class KSPITestPlugIn : public KSPIFileFormat {
public:
    KSPITestPlugIn() { ++g_live; }
    ~KSPITestPlugIn() override { --g_live; }

    void Uninitialize() override {}
    SPlugInInfo* GetInfo() override {
        SetLastError(eErrNone, QString());
        m_info.ID = QStringLiteral("KSPITEST");
        return &m_info;
    }
    void Configure(uint32_t) override {}
    bool Reset(uint32_t) override { return true; }
    bool Prepare(uint32_t) override { return true; }
    bool ReleaseImage() override { return true; }

    bool LoadFile(const QString& file, KSPIP* image, SLoadInfo*, bool) override {
        image->Unload();
        m_aborted = false;
        if (file.endsWith(u".BLK", Qt::CaseInsensitive))
            WaitAtGate();
        if (!ReportProgress(50) || m_aborted)
            return false;
        QFile in(file);
        const QByteArray text = in.open(QIODevice::ReadOnly) ? in.readAll().trimmed() : "fail";
        if (text == "throw")
            throw std::runtime_error("test plug-in thrown");
        const QList<QByteArray> size = text.split('x');
        if (size.size() != 2) {
            SetLastError(EErrorClass(7), QStringLiteral("not a test file"));
            return false;
        }
        return image->Create(size[0].toInt(), size[1].toInt(), 24, 0x00336699) && image->HasImage();
    }

    void AbortLoad() override {
        std::lock_guard lock(Gate().lock);
        m_aborted = true;
        Gate().changed.notify_all();
    }

private:
    void WaitAtGate() {
        std::unique_lock lock(Gate().lock);
        ++Gate().waiting;
        Gate().changed.notify_all();
        Gate().changed.wait(lock, [this] { return !Gate().held || m_aborted; });
        --Gate().waiting;
    }

    std::atomic<bool> m_aborted{false};
};

} // namespace

extern "C" {

#ifndef KSPI_TEST_NO_EXPORT
__attribute__((visibility("default"))) KSPIFileFormat* KSPI_CreatePlugIn() {
    if (g_factoryNull)
        return nullptr;
    return std::make_unique<KSPITestPlugIn>().release();
}
#endif

__attribute__((visibility("default"))) int KSPITest_LiveInstances() {
    return g_live;
}

__attribute__((visibility("default"))) void KSPITest_SetFactoryNull(bool on) {
    g_factoryNull = on;
}

__attribute__((visibility("default"))) void KSPITest_SetHold(bool held) {
    std::lock_guard lock(Gate().lock);
    Gate().held = held;
    Gate().changed.notify_all();
}

// Waits until that many loads wait at the gate.
__attribute__((visibility("default"))) void KSPITest_WaitForWaiting(int count) {
    std::unique_lock lock(Gate().lock);
    Gate().changed.wait(lock, [count] { return Gate().waiting >= count; });
}

} // extern "C"
