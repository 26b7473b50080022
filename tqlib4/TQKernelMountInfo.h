#pragma once

#include "TQMountInfoSource.h"
#include "TQUniqueFd.h"

#include <cstdint>
#include <sys/types.h>

// The kernel's mount table of this process (/proc/self/mountinfo), held open: the kernel
// flags the open file (POLLPRI) whenever a mount comes or goes, so asking for a change
// costs one poll and no reading. Not safe across threads: its provider serialises calls.
class CTQKernelMountInfo : public CTQMountInfoSource {
public:
    CTQKernelMountInfo();

    bool Changed() override;
    QByteArray Read() override;

private:
    // Opens the table again when the process left the mount namespace the open table
    // shows; true when it did.
    bool FollowNamespace();

    CTQUniqueFd m_file;
    uint64_t m_namespace = 0; // the inode of the mount namespace m_file shows
    pid_t m_process = 0;      // the process that last looked at its namespace
};
