#pragma once

#include "TQBase.h"

#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// One bit per OID: the form in which every set of files passes through the system. Bits
// live in little-endian 32-bit words (bit i is bit i % 8 of byte i / 8); the bits from
// the size to the end of the last word are always 0. The vector caches the range of its
// set bits, so counting and iteration of small clustered sets do not scan it all.
class CBitVector : public CTQBase {
public:
    static constexpr uint32_t npos = 0xFFFFFFFF;

    static constexpr std::array<unsigned char, 256> m_BitCountTable = [] {
        std::array<unsigned char, 256> table{};
        for (unsigned b = 0; b < 256; ++b)
            table[b] = static_cast<unsigned char>(std::popcount(b));
        return table;
    }();

    CBitVector() = default;
    explicit CBitVector(uint32_t n);
    // As AssignMemBlock.
    CBitVector(const char* src, uint32_t bytes, uint32_t bits);
    // Sets every OID of the list; a non-empty list gives the size largest + 33.
    explicit CBitVector(const std::vector<uint32_t>& oids);
    CBitVector(const CBitVector& o);
    CBitVector(CBitVector&& o) noexcept;
    CBitVector& operator=(const CBitVector& o);
    CBitVector& operator=(CBitVector&& o) noexcept;
    // Init(number of OIDs), then every OID set as by Set(oid, 32).
    CBitVector& operator=(const std::vector<uint32_t>& oids);
    ~CBitVector() override;

    // 4 * ceil(size / 32) bytes: whole 32-bit words.
    uint32_t BufferSize() const { return BytesFor(m_size); }
    uint32_t MinBufferSize() const { return static_cast<uint32_t>((uint64_t(m_size) + 7) / 8); }
    uint32_t Size() const { return m_size; }
    const unsigned char* GetList() const { return m_buffer; }
    uint32_t FirstSet() const { return m_firstSet; }
    uint32_t LastSet() const { return m_setEnd == npos ? npos : m_setEnd - 1; }

    bool Test(uint32_t i) const {
        return m_buffer && i < m_size && (m_buffer[i >> 3] >> (i & 7)) & 1;
    }
    bool operator[](uint32_t i) const { return Test(i); }

    // Sets bit i; an index beyond the size first grows the vector to i + 1 + reserve bits.
    // Growth beyond 2^32 - 1 bits or memory throws std::bad_alloc, leaving the vector as
    // it was.
    void Set(uint32_t i, uint32_t reserve = 0);
    void Clear(uint32_t i);
    // Clears a set bit, sets a clear one (reserving 32 bits of growth).
    void Toggle(uint32_t i);

    // All bits 0 / all bits 1; the size stays.
    void Clear();
    void Set();
    // Size 0, no buffer, owning.
    void Reset();
    // Size n, all bits 0, an owned buffer.
    void Init(uint32_t n);
    virtual bool Resize(uint32_t n);

    // Uses caller memory (a multiple of 4 bytes, any alignment) without owning it; the
    // size is bits, or bytes * 8 when bits is 0. Memory that is not a multiple of 4 bytes
    // or too small for bits throws CTQException 10091.
    void Attach(const unsigned char* buf, uint32_t bytes, uint32_t bits);
    // Gives back attached memory and leaves the vector empty; null for an owned buffer.
    unsigned char* Detach();
    void AssignMemBlock(const unsigned char* src, uint32_t bytes, uint32_t bits);

    // Set bits with index in [a, b], both included.
    uint32_t Count(uint32_t a, uint32_t b) const;
    uint32_t Count() const;
    // Set bits from the first set bit up to and including i.
    uint32_t Count(uint32_t i) const;
    // The lowest set index >= i, or npos.
    uint32_t NextSet(uint32_t i) const;
    // The highest set index <= min(i, size - 1), or npos.
    uint32_t PrevSet(uint32_t i) const;

    // The number of bits set in both vectors, without building their intersection.
    uint32_t CountCommon(const CBitVector& o) const;

    // Calls f(index) for every set bit in ascending order.
    template <class F> void ForEachSet(F&& f) const;

    // In-place set algebra.
    CBitVector& operator~();
    CBitVector& operator&=(const CBitVector& o);
    CBitVector& operator|=(const CBitVector& o);
    CBitVector& operator^=(const CBitVector& o);

    // Equal sets compare equal whatever the sizes; a vector without buffer equals only
    // another without buffer.
    bool operator==(const CBitVector& o) const;
    // Orders by the number of set bits, not by the sets.
    bool operator<(const CBitVector& o) const { return Count() < o.Count(); }
    bool operator<=(const CBitVector& o) const { return Count() <= o.Count(); }
    bool operator>(const CBitVector& o) const { return Count() > o.Count(); }
    bool operator>=(const CBitVector& o) const { return Count() >= o.Count(); }

    // The set bits' indices in ascending order.
    void Convert(std::vector<uint32_t>& out) const;
    // "(S:000004, C:000002):0101": size, count, then the bits from size - 1 down to 0.
    QString AsString() const;
    // Fills the bits [from, to) (to 0: the size) with the 8-bit pattern repeated.
    void SetMask(unsigned char pattern, uint32_t from, uint32_t to);

protected:
    void UpdateSetIterator();
    void UpdateSetIterator(uint32_t from, uint32_t to);

private:
    static uint32_t BytesFor(uint64_t bits) { return static_cast<uint32_t>((bits + 31) / 32 * 4); }
    static std::unique_ptr<uint64_t[]> Allocate(uint32_t bytes);
    // The 64-bit word k of the buffer; the last word may hold only 32 bits.
    uint64_t Word(uint32_t k) const {
        uint64_t w = 0;
        const uint32_t at = k * 8;
        std::memcpy(&w, m_buffer + at, BufferSize() - at >= 8 ? 8 : 4);
        return w;
    }
    uint32_t WordCount() const { return (BufferSize() + 7) / 8; }
    uint32_t ScanNext(uint32_t i) const;
    uint32_t ScanPrev(uint32_t i) const;
    void ClearPadding();
    // The shared part of |= and ^=: false when the result is already complete.
    bool Merge(const CBitVector& o, bool exclusive);
    // Takes an owned buffer that has room for `bytes` bytes, zero beyond the vector's own.
    void TakeOwned(std::unique_ptr<uint64_t[]> buffer, uint32_t bytes);
    void MarkEmpty() { m_firstSet = m_setEnd = npos; }

    uint32_t m_size = 0;
    unsigned char* m_buffer = nullptr;
    std::unique_ptr<uint64_t[]> m_owned;
    // Room of the owned buffer in bytes; the bytes beyond BufferSize() are always zero,
    // so growing within it needs neither a copy nor clearing.
    uint32_t m_ownedBytes = 0;
    uint32_t m_firstSet = npos;
    uint32_t m_setEnd = npos;
};

template <class F> void CBitVector::ForEachSet(F&& f) const {
    if (m_firstSet == npos)
        return;
    const uint32_t last = (m_setEnd - 1) / 64;
    for (uint32_t k = m_firstSet / 64; k <= last; ++k)
        for (uint64_t w = Word(k); w != 0; w &= w - 1)
            f(k * 64 + static_cast<uint32_t>(std::countr_zero(w)));
}
