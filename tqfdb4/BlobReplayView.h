#pragma once

#include <cstdint>
#include <vector>

class CTQFile;

// The database as the replay of a journal would leave it, held in memory for a database
// opened read-only: reads see the saved ranges put back and the file cut to its saved
// length, while the file and the journal stay untouched.
class CBlobReplayView {
public:
    // Ranges are added in the order a replay writes them; the first length saved is the
    // one the file is cut to.
    void Add(uint64_t offset, std::vector<uint8_t> bytes);
    void Cut(uint64_t length);
    bool IsEmpty() const { return m_ranges.empty() && !m_cut; }
    void Clear();

    int64_t Length(const CTQFile& file) const;
    // Throws the file stream's read error for bytes beyond the replayed length.
    void Read(CTQFile& file, uint64_t offset, void* buffer, uint32_t n) const;

private:
    struct SRange {
        uint64_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<SRange> m_ranges;
    bool m_cut = false;
    uint64_t m_cutAt = 0;
};
