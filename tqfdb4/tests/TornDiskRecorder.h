#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A disk whose cache writes back in any order: for the files it watches, it keeps their
// bytes as of their last sync and every write, cut and deletion asked of them since. A
// power cut keeps each unsynced write, per 512-byte sector, or loses it, independently;
// Torn builds one such outcome from a fixed seed. The test program stands in for the C
// library's write, pwrite, ftruncate, fsync and unlink to feed it.
class CTornDiskRecorder {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr int64_t kSector = 512;

    struct SChange {
        enum class EKind { Write, Truncate, Delete } kind = EKind::Write;
        int64_t offset = 0; // of a write; the new length of a cut
        Bytes bytes;
    };
    // What a power cut now could leave of one file.
    struct SFile {
        std::shared_ptr<const Bytes> synced; // null: it did not exist at its last sync
        std::vector<SChange> changes;
    };
    struct SImage {
        bool exists = false;
        Bytes bytes;
    };

    static CTornDiskRecorder& Get();

    // Watches the given paths (absolute, as the process names them), which stand as they
    // are now on disk as synced. Before each sync of one of them the callback runs: a
    // power cut could come there. The recorder ignores its own process while it runs.
    void Start(const std::vector<std::string>& paths, std::function<void()> beforeSync);
    void Stop();
    bool On() const { return m_on; }
    // The watched files, in the order given to Start.
    std::vector<SFile> Now() const;
    static SImage Torn(const SFile& file, uint32_t seed);

    // Called by the stand-ins for the C library.
    void Written(int fd, const void* data, size_t n, int64_t offset);
    void Truncated(int fd, int64_t length);
    void Deleted(const char* path);
    void BeforeSync(int fd);
    void Synced(int fd);

private:
    int Watched(int fd) const;
    int WatchedPath(const std::string& path) const;
    static std::shared_ptr<const Bytes> ReadNow(const std::string& path);

    bool m_on = false;
    bool m_inCallback = false;
    std::vector<std::string> m_paths;
    std::vector<SFile> m_files;
    std::function<void()> m_beforeSync;
};
