#pragma once

#include "TQUniqueFd.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

// Mount points coming and going. The kernel flags the mount table as changed (an
// exceptional condition on an open mountinfo file); the mounts are then compared with
// those seen before, through the volume provider, so tests can change them.
class CMountWatch {
public:
    // A drive added (0x100; 0x20 for an optical drive) or removed (0x80; 0x40).
    using Sink = std::function<void(int code, const QString& mountPoint)>;

    explicit CMountWatch(Sink sink);
    ~CMountWatch();
    CMountWatch(const CMountWatch&) = delete;
    CMountWatch& operator=(const CMountWatch&) = delete;

    // Takes the current mounts and starts watching; the watching part may fail where
    // there is no mount table to open, the mounts are still taken.
    void Open();
    void Close();
    // Tells the mounts added and removed since the last look.
    void Check();

private:
    void OnChanged();

    Sink m_sink;
    CTQUniqueFd m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<QString, uint32_t> m_driveTypes; // by mount point
};
