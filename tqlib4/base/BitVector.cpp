/*
 * Keeps a set of numbers as bits in one block of memory, either owned or attached from a caller,
 * and counts, scans, combines and prints them. Beside the bits it keeps a cache, the lowest set
 * bit (m_firstSet) and one past the highest (m_setEnd), both npos when no bit is set. Counting,
 * searching, clearing and comparing trust that cache to be exact, so each change of bits must end
 * by bringing it up to date. They also rely on the padding, the bits between the size and the end
 * of the last 32-bit word, being zero.
 */
#include "BitVector.h"

#include "TQException.h"
#include "TQResultCodes.h"
#include "TQSystemError.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

// Sizes are stored in 32 bits. Sums that may pass this limit are made in 64 bits and compared with
// it before they are narrowed, or they would wrap to a small size.
constexpr uint64_t kMaxBits = std::numeric_limits<uint32_t>::max();

// Buffers may be caller memory of any alignment: every word goes through memcpy, which
// compiles to a plain unaligned load or store.
template <class T> inline T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> inline void Store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}
inline uint64_t Load64(const unsigned char* p) {
    return Load<uint64_t>(p);
}
inline uint32_t Load32(const unsigned char* p) {
    return Load<uint32_t>(p);
}
inline void Store64(unsigned char* p, uint64_t v) {
    Store(p, v);
}
inline void Store32(unsigned char* p, uint32_t v) {
    Store(p, v);
}

// dst = op(dst, src) over bytes (a multiple of 4): whole 64-bit words, then a trailing
// 32-bit word.
template <class Op>
void Combine(unsigned char* dst, const unsigned char* src, uint32_t bytes, Op op) {
    // With 12 bytes, one 64-bit word is combined, then the 32-bit word at offset 8. The operation
    // therefore has to accept both widths. Source and destination may be the same buffer.
    const size_t words = bytes / 8;
#pragma GCC unroll 8
    for (size_t k = 0; k < words; ++k)
        Store64(dst + 8 * k, op(Load64(dst + 8 * k), Load64(src + 8 * k)));
    if (bytes % 8)
        Store32(dst + 8 * words,
                static_cast<uint32_t>(op(Load32(dst + 8 * words), Load32(src + 8 * words))));
}

// The loader runs a CPU-dispatch resolver before ThreadSanitizer has started, and an
// instrumented one ends the program at load: those builds take the plain loop.
#if defined(__SANITIZE_THREAD__)
#define TQ_POPCOUNT_CLONES
#else
// Two versions of each counting function are built, and the loader picks the one with the popcnt
// instruction where the processor has it.
#define TQ_POPCOUNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#endif

// Four running sums keep the popcount units busy instead of waiting on one addition.
TQ_POPCOUNT_CLONES uint64_t PopCount(const unsigned char* p, uint32_t words) {
    uint64_t n[4] = {};
    size_t k = 0;
    // With 10 words, two rounds of four take words 0 to 7 and the loop after this adds words 8 and
    // 9.
    for (; k + 4 <= words; k += 4)
        for (size_t j = 0; j < 4; ++j)
            n[j] += static_cast<uint64_t>(std::popcount(Load64(p + 8 * (k + j))));
    for (; k < words; ++k)
        n[0] += static_cast<uint64_t>(std::popcount(Load64(p + 8 * k)));
    return n[0] + n[1] + n[2] + n[3];
}

// The bits set in both of two runs of whole 64-bit words.
TQ_POPCOUNT_CLONES uint64_t PopCountAnd(const unsigned char* a, const unsigned char* b, uint32_t words) {
    uint64_t n[4] = {};
    size_t k = 0;
    for (; k + 4 <= words; k += 4)
        for (size_t j = 0; j < 4; ++j)
            n[j] += static_cast<uint64_t>(std::popcount(Load64(a + 8 * (k + j)) & Load64(b + 8 * (k + j))));
    for (; k < words; ++k)
        n[0] += static_cast<uint64_t>(std::popcount(Load64(a + 8 * k) & Load64(b + 8 * k)));
    return n[0] + n[1] + n[2] + n[3];
}

// The bits of a 64-bit word from bit `from` upwards / up to and including bit `to`.
inline uint64_t MaskFrom(uint32_t from) {
    // The shift stays within 0 to 63, since shifting by 64 would be undefined. For bit 70 (70 % 64
    // = 6) this keeps bits 6 to 63 of its word, and MaskTo shifts by 57 and keeps bits 0 to 6.
    return ~uint64_t(0) << (from % 64);
}
inline uint64_t MaskTo(uint32_t to) {
    return ~uint64_t(0) >> (63 - to % 64);
}

} // namespace

std::unique_ptr<uint64_t[]> CBitVector::Allocate(uint32_t bytes) {
    // Rounds up to whole 64-bit words (12 bytes take two) and zeroes them. Init and Resize count
    // on the zeroes: new bits must read as clear.
    return std::make_unique<uint64_t[]>((uint64_t(bytes) + 7) / 8);
}

CBitVector::CBitVector(uint32_t n) {
    Init(n);
}

CBitVector::CBitVector(const char* src, uint32_t bytes, uint32_t bits) {
    AssignMemBlock(reinterpret_cast<const unsigned char*>(src), bytes, bits);
}

CBitVector::CBitVector(const std::vector<uint32_t>& oids) {
    // Setting each OID with a reserve of 32 ends, whatever the order, at the size
    // largest + 33; sizing once keeps a long ascending list linear.
    if (oids.empty())
        return;
    const uint32_t largest = *std::max_element(oids.begin(), oids.end());
    // The 33 is the place of the largest number itself plus the reserve of 32.
    if (uint64_t(largest) + 33 > kMaxBits)
        throw std::bad_alloc();
    Init(largest + 33);
    uint32_t lowest = npos;
    for (const uint32_t v : oids) {
        // Number 13 is bit 5 of byte 1. Bytes addressed this way agree with the 32-bit and 64-bit
        // loads used elsewhere only on a little-endian machine.
        m_buffer[v >> 3] |= static_cast<unsigned char>(1u << (v & 7));
        lowest = std::min(lowest, v);
    }
    m_firstSet = lowest;
    m_setEnd = largest + 1;
}

CBitVector::CBitVector(const CBitVector& o) : CTQBase(o) {
    *this = o;
}

CBitVector::CBitVector(CBitVector&& o) noexcept : CTQBase(o) {
    *this = std::move(o);
}

// An attachment moves along with the pointer, and the source is left empty. An owned block keeps
// its address when its owner moves, so m_buffer stays valid.
CBitVector& CBitVector::operator=(CBitVector&& o) noexcept {
    if (this != &o) {
        m_size = std::exchange(o.m_size, 0);
        m_buffer = std::exchange(o.m_buffer, nullptr);
        m_owned = std::move(o.m_owned);
        m_ownedBytes = std::exchange(o.m_ownedBytes, 0);
        m_firstSet = std::exchange(o.m_firstSet, npos);
        m_setEnd = std::exchange(o.m_setEnd, npos);
    }
    return *this;
}

CBitVector& CBitVector::operator=(const CBitVector& o) {
    if (this == &o)
        return *this;
    const uint32_t bytes = o.BufferSize();
    // When the byte sizes match, the bits are copied into the present buffer, even an attached
    // one, whose memory then changes. Otherwise the new block is allocated before the old one is
    // let go, so a failed allocation leaves the vector as it was.
    if (bytes != BufferSize() || (bytes && !m_buffer)) {
        auto buffer = bytes ? Allocate(bytes) : nullptr;
        Reset();
        if (buffer)
            TakeOwned(std::move(buffer), bytes);
    }
    m_size = o.m_size;
    if (bytes)
        std::memcpy(m_buffer, o.m_buffer, bytes);
    m_firstSet = o.m_firstSet;
    m_setEnd = o.m_setEnd;
    return *this;
}

CBitVector& CBitVector::operator=(const std::vector<uint32_t>& oids) {
    // Replays the growth of setting each OID with a reserve of 32 to find the final
    // size, then allocates once.
    uint64_t size = oids.size();
    if (size > kMaxBits)
        throw std::bad_alloc();
    // The result depends on the order: {5, 10} starts at 2, grows to 38 at 5 and stays there,
    // while {10, 5} ends at 43. {2, 0, 1} stays at 3, where the constructor from the same list
    // would give 35.
    for (const uint32_t v : oids)
        if (v >= size)
            size = uint64_t(v) + 33;
    if (size > kMaxBits)
        throw std::bad_alloc();
    // Built aside and moved in at the end, so a failed allocation leaves the old bits in place.
    CBitVector result(static_cast<uint32_t>(size));
    for (const uint32_t v : oids)
        result.m_buffer[v >> 3] |= static_cast<unsigned char>(1u << (v & 7));
    if (!oids.empty()) {
        const auto [lo, hi] = std::minmax_element(oids.begin(), oids.end());
        result.m_firstSet = *lo;
        result.m_setEnd = *hi + 1;
    }
    return *this = std::move(result);
}

CBitVector::~CBitVector() = default;

// Frees the block owned before, so bits to be kept must be copied out first. The size and the
// cache are left to the caller.
void CBitVector::TakeOwned(std::unique_ptr<uint64_t[]> buffer, uint32_t bytes) {
    m_owned = std::move(buffer);
    m_ownedBytes = bytes;
    m_buffer = reinterpret_cast<unsigned char*>(m_owned.get());
}

// A bit beyond the size makes the vector grow: bit 100 with a reserve of 32 gives 133 bits.
void CBitVector::Set(uint32_t i, uint32_t reserve) {
    if (i >= m_size) {
        const uint64_t n = uint64_t(i) + 1 + reserve;
        if (n > kMaxBits)
            throw std::bad_alloc();
        Resize(static_cast<uint32_t>(n));
    }
    m_buffer[i >> 3] |= static_cast<unsigned char>(1u << (i & 7));
    if (m_firstSet == npos) {
        m_firstSet = i;
        m_setEnd = i + 1;
    } else if (i < m_firstSet) {
        m_firstSet = i;
    } else if (m_setEnd < i + 1) {
        m_setEnd = i + 1;
    }
}

void CBitVector::Clear(uint32_t i) {
    if (!m_buffer || i >= m_size)
        return;
    m_buffer[i >> 3] &= static_cast<unsigned char>(~(1u << (i & 7)));
    // Only clearing an end of the cached range moves the cache. With bits 3 and 9 set, clearing 3
    // scans up to 9, and clearing 9 instead scans down to 3 and makes m_setEnd 4. The single-bit
    // case comes first because the scans would find nothing.
    if (i == m_firstSet && m_setEnd == m_firstSet + 1)
        MarkEmpty();
    else if (i == m_firstSet)
        m_firstSet = ScanNext(i);
    else if (i + 1 == m_setEnd)
        m_setEnd = ScanPrev(i) + 1;
}

void CBitVector::Toggle(uint32_t i) {
    if (Test(i))
        Clear(i);
    else
        Set(i, 32);
}

void CBitVector::Clear() {
    if (!m_buffer || m_firstSet == npos)
        return;
    // Only the words that the cache says may hold set bits.
    const uint32_t first = m_firstSet / 32 * 4;
    // Byte offsets of whole 32-bit words: a lowest bit of 40 and an m_setEnd of 101 clear bytes 4
    // to 15.
    const uint32_t end = (m_setEnd - 1) / 32 * 4 + 4;
    std::memset(m_buffer + first, 0, end - first);
    MarkEmpty();
}

void CBitVector::Set() {
    if (!m_buffer)
        return;
    std::memset(m_buffer, 0xFF, BufferSize());
    ClearPadding();
    m_firstSet = 0;
    m_setEnd = m_size;
}

void CBitVector::Reset() {
    // Only an owned block is freed; attached memory is just forgotten.
    m_owned.reset();
    m_ownedBytes = 0;
    m_buffer = nullptr;
    m_size = 0;
    MarkEmpty();
}

void CBitVector::Init(uint32_t n) {
    // Allocated before Reset, so that a failure leaves the vector unchanged.
    auto buffer = n ? Allocate(BytesFor(n)) : nullptr;
    Reset();
    if (buffer) {
        TakeOwned(std::move(buffer), BytesFor(n));
        m_size = n;
    }
}

bool CBitVector::Resize(uint32_t n) {
    if (n == m_size)
        return true;
    if (n == 0) {
        Reset();
        return true;
    }
    const uint32_t bytes = BufferSize();
    const uint32_t newBytes = BytesFor(n);
    // Spare room can be used without clearing it: it has been zero since it was allocated, because
    // shrinking to fewer bytes moves to a smaller block instead of leaving old bits behind.
    const bool roomLeft = m_owned && newBytes > bytes && newBytes <= m_ownedBytes;
    if ((newBytes != bytes || !m_buffer) && !roomLeft) {
        // An owned buffer that grows doubles its room, so that adding OIDs one by one
        // moves the bits a logarithmic number of times.
        const uint32_t room =
            m_owned && newBytes > bytes
                ? std::max(newBytes, std::min(2 * m_ownedBytes, BytesFor(kMaxBits)))
                : newBytes;
        // An owned block of 20 bytes that needs 24 gets 40. Attached memory whose byte count
        // changes is copied into an owned block here; from then on changes no longer reach the
        // caller's memory.
        auto buffer = Allocate(room);
        if (m_buffer)
            std::memcpy(buffer.get(), m_buffer, std::min(bytes, newBytes));
        TakeOwned(std::move(buffer), room);
    }
    m_size = n;
    // Needed also when the bytes stay the same: after shrinking from 40 to 33 bits and growing
    // back, bits 33 to 39 must read as clear.
    ClearPadding();
    // Only shrinking can touch the cache. With bits 3 and 90 set, a new size of 50 scans down from
    // 49 and makes m_setEnd 4.
    if (m_firstSet != npos) {
        if (m_firstSet >= n)
            MarkEmpty();
        else if (m_setEnd > n)
            m_setEnd = ScanPrev(n - 1) + 1;
    }
    return true;
}

void CBitVector::ClearPadding() {
    // A size that fills its last word has no padding, and the mask below would come out as 0 and
    // wipe that word. With 40 bits the mask is 0xFF.
    if (m_size % 32 == 0)
        return;
    unsigned char* last = m_buffer + BufferSize() - 4;
    const uint32_t word = Load32(last);
    const uint32_t kept = word & ((1u << (m_size % 32)) - 1);
    // Attached memory is written only when it actually holds padding bits.
    if (kept != word)
        Store32(last, kept);
}

void CBitVector::Attach(const unsigned char* buf, uint32_t bytes, uint32_t bits) {
    const uint64_t size = bits ? bits : uint64_t(bytes) * 8;
    // Checked before Reset, so a refused call keeps the present contents. 12 bytes with bits 0
    // give 96 bits; asking for 97 bits of them is refused.
    if (bytes % 4 != 0 || size > kMaxBits || BytesFor(size) > bytes)
        TQ_THROW(TQErr::BitVectorAttach, TQSystemError::InvalidParameter);
    Reset();
    if (size == 0)
        return;
    // The memory stays the caller's and must outlive the attachment. Changing methods write
    // straight into it, and so does ClearPadding here if padding bits are set.
    m_buffer = const_cast<unsigned char*>(buf);
    m_size = static_cast<uint32_t>(size);
    ClearPadding();
    UpdateSetIterator();
}

unsigned char* CBitVector::Detach() {
    // Gives back only attached memory; an owned block stays with the vector and the answer is
    // null.
    if (!m_buffer || m_owned)
        return nullptr;
    unsigned char* buf = m_buffer;
    m_buffer = nullptr;
    Reset();
    return buf;
}

void CBitVector::AssignMemBlock(const unsigned char* src, uint32_t bytes, uint32_t bits) {
    const uint64_t size = bits ? bits : uint64_t(bytes) * 8;
    if (size > kMaxBits)
        throw std::bad_alloc();
    // Init frees an owned block, so src must not point into this vector's own bits.
    Init(static_cast<uint32_t>(size));
    if (!m_buffer)
        return;
    // A source shorter than the size leaves the remaining bits clear, and a longer one is cut. 5
    // bytes with bits 0 give 40 bits in an 8-byte buffer.
    std::memcpy(m_buffer, src, std::min(bytes, BufferSize()));
    ClearPadding();
    UpdateSetIterator();
}

uint32_t CBitVector::Count(uint32_t a, uint32_t b) const {
    if (!m_buffer || m_firstSet == npos)
        return 0;
    // Both ends are inclusive. Narrowing them to the cached range also keeps every word read below
    // inside the buffer.
    a = std::max(a, m_firstSet);
    b = std::min(b, m_setEnd - 1);
    if (a > b)
        return 0;
    const uint32_t wa = a / 64;
    const uint32_t wb = b / 64;
    if (wa == wb)
        return static_cast<uint32_t>(std::popcount(Word(wa) & MaskFrom(a) & MaskTo(b)));
    uint64_t n = static_cast<uint64_t>(std::popcount(Word(wa) & MaskFrom(a)));
    // For bits 10 to 200, words 1 and 2 are counted whole. The last word goes through Word
    // instead, as the buffer may hold only half of it.
    n += PopCount(m_buffer + 8 * (wa + 1), wb - wa - 1);
    n += static_cast<uint64_t>(std::popcount(Word(wb) & MaskTo(b)));
    return static_cast<uint32_t>(n);
}

// Only the words where both vectors have set bits are read.
uint32_t CBitVector::CountCommon(const CBitVector& o) const {
    if (!m_buffer || !o.m_buffer || m_firstSet == npos || o.m_firstSet == npos)
        return 0;
    const uint32_t a = std::max(m_firstSet, o.m_firstSet);
    const uint32_t end = std::min(m_setEnd, o.m_setEnd);
    if (a >= end)
        return 0;
    // Whole words in bulk; the last word, which may hold only 32 bits in either buffer,
    // on its own.
    const uint32_t first = a / 64;
    const uint32_t last = (end - 1) / 64;
    // No masks are needed: a bit outside the shared range is clear in at least one of the two
    // vectors.
    uint64_t n = PopCountAnd(m_buffer + 8 * first, o.m_buffer + 8 * first, last - first);
    n += static_cast<uint64_t>(std::popcount(Word(last) & o.Word(last)));
    return static_cast<uint32_t>(n);
}

uint32_t CBitVector::Count() const {
    return m_firstSet == npos ? 0 : Count(m_firstSet, m_setEnd - 1);
}

uint32_t CBitVector::Count(uint32_t i) const {
    return m_firstSet == npos || i < m_firstSet ? 0 : Count(m_firstSet, i);
}

// Finds the first set bit at or after i from the bits alone, without the cache, so it can rebuild
// the cache. From 70 with the next bit at 130, word 1 is empty and word 2 gives 2 * 64 + 2.
uint32_t CBitVector::ScanNext(uint32_t i) const {
    if (i >= m_size)
        return npos;
    const uint32_t words = WordCount();
    uint32_t k = i / 64;
    uint64_t w = Word(k) & MaskFrom(i);
    while (w == 0) {
        if (++k >= words)
            return npos;
        w = Word(k);
    }
    return k * 64 + static_cast<uint32_t>(std::countr_zero(w));
}

uint32_t CBitVector::ScanPrev(uint32_t i) const {
    if (m_size == 0)
        return npos;
    i = std::min(i, m_size - 1);
    uint32_t k = i / 64;
    uint64_t w = Word(k) & MaskTo(i);
    while (w == 0) {
        if (k == 0)
            return npos;
        w = Word(--k);
    }
    // Bit 70 is bit 6 of word 1 and has 57 zeros above it: 64 + 63 - 57 = 70.
    return k * 64 + 63 - static_cast<uint32_t>(std::countl_zero(w));
}

// Bit i itself counts, so a walk goes on from i + 1. The cache answers at and outside its ends,
// and only the inside is scanned.
uint32_t CBitVector::NextSet(uint32_t i) const {
    if (m_firstSet == npos || i >= m_setEnd)
        return npos;
    return i <= m_firstSet ? m_firstSet : ScanNext(i);
}

uint32_t CBitVector::PrevSet(uint32_t i) const {
    if (m_firstSet == npos || i < m_firstSet)
        return npos;
    return i >= m_setEnd - 1 ? m_setEnd - 1 : ScanPrev(i);
}

void CBitVector::UpdateSetIterator() {
    m_firstSet = m_buffer ? ScanNext(0) : npos;
    m_setEnd = m_firstSet == npos ? npos : ScanPrev(m_size - 1) + 1;
}

// Widens the cache after bits were set between from and to. It does not narrow it, so cleared bits
// need the full recomputation.
void CBitVector::UpdateSetIterator(uint32_t from, uint32_t to) {
    const uint32_t first = ScanNext(from);
    if (first == npos)
        return;
    const uint32_t end = ScanPrev(std::min(to, m_size - 1)) + 1;
    if (m_firstSet == npos) {
        m_firstSet = first;
        m_setEnd = end;
        return;
    }
    m_firstSet = std::min(m_firstSet, first);
    if (to >= m_setEnd)
        m_setEnd = std::max(m_setEnd, end);
}

CBitVector& CBitVector::operator~() {
    if (!m_buffer)
        return *this;
    // Inverts this vector in place, not a copy. The padding turns to ones as well, hence the
    // clearing that follows.
    Combine(m_buffer, m_buffer, BufferSize(), [](auto a, auto) { return ~a; });
    ClearPadding();
    UpdateSetIterator();
    return *this;
}

CBitVector& CBitVector::operator&=(const CBitVector& o) {
    if (!m_buffer)
        return *this;
    if (!o.m_buffer) {
        Clear();
        return *this;
    }
    const uint32_t bytes = BufferSize();
    const uint32_t common = std::min(bytes, o.BufferSize());
    Combine(m_buffer, o.m_buffer, common, [](auto a, auto b) { return a & b; });
    // Bits that the other vector has no room for count as clear there; the size of this one stays.
    std::memset(m_buffer + common, 0, bytes - common);
    UpdateSetIterator();
    return *this;
}

// True means that bits were combined and the caller must still update the cache. False means that
// it is right already: the other vector was copied with its cache, or had nothing to add.
bool CBitVector::Merge(const CBitVector& o, bool exclusive) {
    if (!m_buffer) {
        *this = o;
        return false;
    }
    if (!o.m_buffer)
        return false;
    // Growing first gives every word of the other buffer a counterpart here.
    if (m_size < o.m_size)
        Resize(o.m_size);
    if (exclusive)
        Combine(m_buffer, o.m_buffer, o.BufferSize(), [](auto a, auto b) { return a ^ b; });
    else
        Combine(m_buffer, o.m_buffer, o.BufferSize(), [](auto a, auto b) { return a | b; });
    return true;
}

CBitVector& CBitVector::operator|=(const CBitVector& o) {
    if (Merge(o, false) && o.m_firstSet != npos) {
        // A union's range of set bits is the union of the ranges.
        const bool empty = m_firstSet == npos;
        m_firstSet = empty ? o.m_firstSet : std::min(m_firstSet, o.m_firstSet);
        m_setEnd = empty ? o.m_setEnd : std::max(m_setEnd, o.m_setEnd);
    }
    return *this;
}

CBitVector& CBitVector::operator^=(const CBitVector& o) {
    // Equal bits cancel out, so the two ranges do not tell the new one: {3, 9} with {3} leaves
    // {9}.
    if (Merge(o, true))
        UpdateSetIterator();
    return *this;
}

bool CBitVector::operator==(const CBitVector& o) const {
    if (!m_buffer || !o.m_buffer)
        return !m_buffer && !o.m_buffer;
    const bool shorterIsThis = BufferSize() <= o.BufferSize();
    const CBitVector& shorter = shorterIsThis ? *this : o;
    const CBitVector& longer = shorterIsThis ? o : *this;
    const uint32_t bytes = shorter.BufferSize();
    if (std::memcmp(shorter.m_buffer, longer.m_buffer, bytes) != 0)
        return false;
    // Sizes may differ as long as the same bits are set; the cache shows whether the longer vector
    // has any beyond the compared bytes.
    return longer.m_setEnd == npos || longer.m_setEnd <= bytes * 8;
}

void CBitVector::Convert(std::vector<uint32_t>& out) const {
    out.clear();
    out.reserve(Count());
    ForEachSet([&out](uint32_t i) { out.push_back(i); });
}

QString CBitVector::AsString() const {
    QString text = QString::asprintf("(S:%06u, C:%06u):", m_size, Count());
    const qsizetype head = text.size();
    text.resize(head + qsizetype(m_size), u'0');
    // Bit 0 is written rightmost: 5 bits with 0 and 3 set give "(S:000005, C:000002):01001".
    ForEachSet([&](uint32_t i) { text[head + qsizetype(m_size - 1 - i)] = u'1'; });
    return text;
}

void CBitVector::SetMask(unsigned char pattern, uint32_t from, uint32_t to) {
    if (to == 0 || to > m_size)
        to = m_size;
    if (!m_buffer || from >= to)
        return;
    // The pattern repeats in each byte counted from bit 0, not from the start of the range.
    // Pattern 0x0F over bits 4 up to but not including 12 clears 4 to 7 and sets 8 to 11.
    const uint64_t fill = pattern * 0x0101010101010101ull;
    const uint32_t words = WordCount();
    for (uint32_t k = from / 64; k <= (to - 1) / 64 && k < words; ++k) {
        uint64_t mask = ~uint64_t(0);
        if (k == from / 64)
            mask &= MaskFrom(from);
        if (k == (to - 1) / 64)
            mask &= MaskTo(to - 1);
        const uint64_t w = (Word(k) & ~mask) | (fill & mask);
        unsigned char* at = m_buffer + 8 * k;
        // A buffer may end in half a 64-bit word, and a full store there would write past its end.
        if (BufferSize() - 8 * k >= 8)
            Store64(at, w);
        else
            Store32(at, static_cast<uint32_t>(w));
    }
    // The pattern may clear bits as well as set them, so the whole cache is recomputed.
    UpdateSetIterator();
}
