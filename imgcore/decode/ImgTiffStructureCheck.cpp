/*
 * Tests the byte-order mark and then walks the directories from a stack of offsets that starts
 * with the one in the header. Entries are tested as they are read, and the directory offsets they
 * hold, like the link to the next directory, go onto the same stack. A value outside the file, a
 * failed read or a 257th distinct directory ends the walk with false.
 */
#include "ImgTiffStructureCheck.h"

#include "ImgByteReader.h"

#include <set>
#include <vector>

namespace {

constexpr int kMaxDirectories = 256;

// Bytes per value of the TIFF field types; 0 for types a reader does not know.
uint64_t TypeSize(uint16_t type) {
    static const uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof(sizes) ? sizes[type] : 0;
}

bool PointsToDirectories(uint16_t tag) {
    return tag == 330 || tag == 34665 || tag == 34853 || tag == 40965;
}

class CWalk {
public:
    explicit CWalk(const QByteArray& bytes, bool bigEndian) : m_reader(bytes, bigEndian) {}

    bool Run(uint32_t first) {
        m_pending.push_back(first);
        while (!m_pending.empty()) {
            const uint32_t at = m_pending.back();
            m_pending.pop_back();
            // Offset 0 ends a chain, and an offset already met is skipped, so directories that
            // link in a circle cannot keep the walk running.
            if (at == 0 || !m_seen.insert(at).second)
                continue;
            if (m_seen.size() > kMaxDirectories || !Directory(at))
                return false;
        }
        return true;
    }

private:
    bool Directory(uint32_t at) {
        if (!m_reader.Seek(at))
            return false;
        const uint16_t count = m_reader.U16();
        for (uint16_t i = 0; i < count && m_reader.Ok(); ++i)
            if (!Entry())
                return false;
        const uint32_t next = m_reader.U32();
        m_pending.push_back(next);
        return m_reader.Ok();
    }

    bool Entry() {
        const uint16_t tag = m_reader.U16();
        const uint16_t type = m_reader.U16();
        const uint64_t count = m_reader.U32();
        const qsizetype valueAt = m_reader.Position();
        const uint32_t offset = m_reader.U32();
        // Up to four bytes sit in the offset field itself. Three values of type 4 take 12 bytes,
        // so at offset 100 the file needs at least 112. A 32-bit count times 8 fits in 64 bits.
        const uint64_t size = count * TypeSize(type);
        if (size > 4 && uint64_t(offset) + size > uint64_t(m_reader.Size()))
            return false;
        if (PointsToDirectories(tag) && TypeSize(type) == 4)
            return Pointers(size > 4 ? offset : uint64_t(valueAt), count);
        return true;
    }

    bool Pointers(uint64_t at, uint64_t count) {
        // The entry loop reads on from the current position, so it has to be put back after the
        // detour.
        const qsizetype resume = m_reader.Position();
        m_reader.Seek(at);
        for (uint64_t i = 0; i < count && m_reader.Ok(); ++i)
            m_pending.push_back(m_reader.U32());
        return m_reader.Ok() && m_reader.Seek(uint64_t(resume));
    }

    CImgByteReader m_reader;
    std::vector<uint32_t> m_pending;
    std::set<uint32_t> m_seen;
};

} // namespace

bool CImgTiffStructureCheck::ValuesInside(const QByteArray& bytes) {
    if (bytes.size() < 8)
        return true;
    if (bytes.startsWith(QByteArrayLiteral("II*\0")))
        return CWalk(bytes, false).Run(qFromLittleEndian<uint32_t>(bytes.constData() + 4));
    if (bytes.startsWith(QByteArrayLiteral("MM\0*")))
        return CWalk(bytes, true).Run(qFromBigEndian<uint32_t>(bytes.constData() + 4));
    return true;
}
