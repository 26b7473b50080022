#include "TQBulkRecords.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// The compact form of the bulk cache. A cell is one type byte and 8 value bytes; a text
// or binary value lives once in a store of 1 MiB blocks (the same bytes in many cells
// share one copy) and its cell holds its place there; a currency symbol is an index into
// a small table, kept only for the columns that have symbols at all. A value that does
// not fit this form (a type beyond the known ones, a reserved word, a buffer beyond one
// block, value bytes beside a buffer) is kept whole, by its cell index.

namespace {

using EType = CTQProperty::EType;

constexpr uint32_t BlockBits = 20;
constexpr uint32_t BlockSize = 1u << BlockBits;
// A text or binary cell's 8 bytes: the store offset above 24 bits of size.
constexpr uint32_t SizeBits = 24;
// A text or binary value without a buffer (a stored null of such a column).
constexpr uint64_t NoBuffer = ~uint64_t(0);
constexpr uint16_t NoSymbol = 0xFFFF;
// The stored form of a value: version, type, reserved word, size, wide-string marker,
// symbol length; then the symbol, the 8 value bytes and the buffer.
constexpr uint32_t HeadBytes = 22;
constexpr uint16_t StoredVersion = 4;
constexpr uint32_t WideMarker = 0xFFFFFFFF;

bool OwnsBuffer(int32_t type) {
    return type == CTQProperty::eString || type == CTQProperty::eURL || type == CTQProperty::eBlob;
}

bool IsText(int32_t type) {
    return type == CTQProperty::eString || type == CTQProperty::eURL;
}

template <class T> T Load(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

} // namespace

// The texts and binary values, each distinct one once. While filling, a hash table of
// their places finds a value already held; Finish drops it.
struct CTQBulkRecords::SStore {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    uint64_t used = 0;
    std::vector<uint64_t> table;
    size_t entries = 0;

    const unsigned char* At(uint64_t ref) const {
        const uint64_t offset = ref >> SizeBits;
        return blocks[offset >> BlockBits].get() + (offset & (BlockSize - 1));
    }
    static uint32_t SizeOf(uint64_t ref) { return uint32_t(ref & ((1u << SizeBits) - 1)); }
    static size_t Hash(const unsigned char* bytes, uint32_t n) {
        return std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(bytes), n));
    }

    // The place of the bytes (1 to BlockSize of them), stored anew when not yet held.
    uint64_t Put(const unsigned char* bytes, uint32_t n) {
        if (2 * (entries + 1) > table.size())
            Grow();
        const size_t mask = table.size() - 1;
        size_t slot = Hash(bytes, n) & mask;
        for (; table[slot] != 0; slot = (slot + 1) & mask) {
            const uint64_t ref = table[slot];
            if (SizeOf(ref) == n && std::memcmp(At(ref), bytes, n) == 0)
                return ref;
        }
        if ((used & (BlockSize - 1)) + n > BlockSize || (used >> BlockBits) >= blocks.size()) {
            used = uint64_t(blocks.size()) << BlockBits;
            blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(BlockSize));
        }
        const uint64_t ref = used << SizeBits | n;
        std::memcpy(blocks.back().get() + (used & (BlockSize - 1)), bytes, n);
        used += n;
        table[slot] = ref;
        ++entries;
        return ref;
    }

    void Grow() {
        std::vector<uint64_t> old(std::max<size_t>(1024, table.size() * 2), 0);
        old.swap(table);
        const size_t mask = table.size() - 1;
        for (const uint64_t ref : old) {
            if (ref == 0)
                continue;
            size_t slot = Hash(At(ref), SizeOf(ref)) & mask;
            while (table[slot] != 0)
                slot = (slot + 1) & mask;
            table[slot] = ref;
        }
    }

    // The last block shrinks to what it holds; the table goes.
    void Finish() {
        std::vector<uint64_t>().swap(table);
        entries = 0;
        if (blocks.empty())
            return;
        const uint32_t last = uint32_t(used - (uint64_t(blocks.size() - 1) << BlockBits));
        auto exact = std::make_unique_for_overwrite<unsigned char[]>(std::max(last, 1u));
        std::memcpy(exact.get(), blocks.back().get(), last);
        blocks.back() = std::move(exact);
    }

    // A copy holds the values only (no table: it is not filled further).
    std::unique_ptr<SStore> Copy() const {
        auto copy = std::make_unique<SStore>();
        copy->used = used;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const size_t n = i + 1 < blocks.size()
                                 ? BlockSize
                                 : size_t(std::max<uint64_t>(1, used - (uint64_t(i) << BlockBits)));
            copy->blocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(n));
            std::memcpy(copy->blocks.back().get(), blocks[i].get(), n);
        }
        return copy;
    }
};

CTQBulkRecords::CTQBulkRecords() : m_store(std::make_unique<SStore>()) {}

CTQBulkRecords::CTQBulkRecords(const CTQBulkRecords& other)
    : m_columnOids(other.m_columnOids), m_columnTypes(other.m_columnTypes),
      m_records(other.m_records), m_types(other.m_types), m_values(other.m_values),
      m_symbols(other.m_symbols), m_symbolTable(other.m_symbolTable), m_special(other.m_special),
      m_store(other.m_store->Copy()) {}

CTQBulkRecords& CTQBulkRecords::operator=(const CTQBulkRecords& other) {
    if (this != &other)
        *this = CTQBulkRecords(other);
    return *this;
}

CTQBulkRecords::CTQBulkRecords(CTQBulkRecords&&) noexcept = default;
CTQBulkRecords& CTQBulkRecords::operator=(CTQBulkRecords&&) noexcept = default;
CTQBulkRecords::~CTQBulkRecords() = default;

size_t CTQBulkRecords::FindRow(uint32_t record) const {
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), record);
    return it != m_records.end() && *it == record ? size_t(it - m_records.begin()) : size();
}

CTQBulkRecords::Record CTQBulkRecords::at(uint32_t record) const {
    const size_t row = FindRow(record);
    if (row == size())
        throw std::out_of_range("CTQBulkRecords::at");
    return Cells(row);
}

CTQProperty CTQBulkRecords::Value(size_t row, size_t column) const {
    const size_t cell = row * ColumnCount() + column;
    const uint8_t type = m_types[cell];
    if (type == Special)
        return m_special.at(cell);
    CTQProperty value;
    CTQProperty::SData& d = value.m_data;
    d.type = EType(type);
    const uint64_t bytes = m_values[cell];
    if (!OwnsBuffer(type)) {
        std::memcpy(d.value.data(), &bytes, sizeof bytes);
    } else if (bytes != NoBuffer) {
        d.size = SStore::SizeOf(bytes);
        d.data = std::make_unique_for_overwrite<unsigned char[]>(d.size);
        std::memcpy(d.data.get(), m_store->At(bytes), d.size);
    }
    if (!m_symbols[column].empty())
        d.currencySymbol = m_symbolTable[m_symbols[column][row]];
    return value;
}

CTQBulkRecords::Record CTQBulkRecords::Cells(size_t row) const {
    Record cells(ColumnCount());
    for (size_t column = 0; column < cells.size(); ++column) {
        cells[column].coid = m_columnOids[column];
        cells[column].value = Value(row, column);
    }
    return cells;
}

void CTQBulkRecords::clear() {
    *this = CTQBulkRecords();
}

void CTQBulkRecords::Begin(std::vector<uint32_t> columnOids,
                           std::vector<CTQProperty::EType> columnTypes) {
    clear();
    m_columnOids = std::move(columnOids);
    m_columnTypes = std::move(columnTypes);
    m_symbols.resize(ColumnCount());
    m_symbolTable.emplace_back();
    m_rowTypes.assign(ColumnCount(), 0);
    m_rowValues.assign(ColumnCount(), 0);
    m_rowSymbols.assign(ColumnCount(), 0);
}

uint16_t CTQBulkRecords::SymbolIndex(QStringView symbol) {
    if (symbol.isEmpty())
        return 0;
    for (size_t i = 1; i < m_symbolTable.size(); ++i) {
        if (m_symbolTable[i] == symbol)
            return uint16_t(i);
    }
    // Many different symbols are no currency symbols: such cells are kept whole.
    if (m_symbolTable.size() >= 1024)
        return NoSymbol;
    m_symbolTable.push_back(symbol.toString());
    return uint16_t(m_symbolTable.size() - 1);
}

// The common stored form, read without building a value: version 4, a known type, no
// reserved word, the wide-string symbol, a text with its terminator. Anything else is
// left to the value's own reader (false).
bool CTQBulkRecords::DecodeStored(size_t column, const unsigned char* bytes, uint32_t size) {
    if (size < HeadBytes + 8 || Load<uint16_t>(bytes) != StoredVersion ||
        Load<uint32_t>(bytes + 6) != 0 || Load<uint32_t>(bytes + 14) != WideMarker)
        return false;
    int32_t type = Load<int32_t>(bytes + 2);
    const uint32_t bufferSize = Load<uint32_t>(bytes + 10);
    const uint32_t units = Load<uint32_t>(bytes + 18);
    const uint64_t valueAt = HeadBytes + 2 * uint64_t(units);
    if (valueAt + 8 > size)
        return false;
    if (type == CTQProperty::eNull)
        type = m_columnTypes[column];
    if (type < 0 || type > CTQProperty::eDateTime)
        return false;
    uint64_t value = Load<uint64_t>(bytes + valueAt);
    if (OwnsBuffer(type)) {
        const uint64_t end = valueAt + 8 + bufferSize;
        const bool stored = Load<int32_t>(bytes + 2) != CTQProperty::eNull;
        if (value != 0 || bufferSize > BlockSize || (stored && end > size))
            return false;
        if (stored && IsText(type) &&
            (bufferSize < 2 || bufferSize % 2 != 0 || Load<uint16_t>(bytes + end - 2) != 0))
            return false;
        value = stored && bufferSize > 0 ? m_store->Put(bytes + valueAt + 8, bufferSize) : NoBuffer;
    }
    uint16_t symbol = 0;
    if (units > 0) {
        QString text(qsizetype(units), Qt::Uninitialized);
        std::memcpy(text.data(), bytes + HeadBytes, 2 * size_t(units));
        if ((symbol = SymbolIndex(text)) == NoSymbol)
            return false;
    }
    m_rowTypes[column] = uint8_t(type);
    m_rowValues[column] = value;
    m_rowSymbols[column] = symbol;
    return true;
}

// Any value, in the compact form where it fits, else whole.
void CTQBulkRecords::Keep(size_t column, const CTQProperty& value) {
    const CTQProperty::SData& d = value.Data();
    uint64_t bytes = 0;
    std::memcpy(&bytes, d.value.data(), sizeof bytes);
    const uint16_t symbol = SymbolIndex(d.currencySymbol);
    bool fits = d.type >= 0 && d.type <= CTQProperty::eDateTime && d.reserved == 0 &&
                d.timeBias == CTQProperty::NoBias && symbol != NoSymbol;
    if (fits && OwnsBuffer(d.type)) {
        fits = bytes == 0 && d.size <= BlockSize;
        if (fits)
            bytes = d.data && d.size > 0 ? m_store->Put(d.data.get(), d.size) : NoBuffer;
    } else if (fits) {
        fits = d.size == 0;
    }
    std::erase_if(m_rowSpecial, [column](const auto& entry) { return entry.first == column; });
    if (!fits) {
        m_rowTypes[column] = Special;
        m_rowSpecial.emplace_back(column, value);
        return;
    }
    m_rowTypes[column] = uint8_t(d.type);
    m_rowValues[column] = bytes;
    m_rowSymbols[column] = symbol;
}

uint32_t CTQBulkRecords::SetCell(size_t column, const void* bytes, uint32_t size) {
    if (column >= ColumnCount())
        return 0;
    const auto* stored = static_cast<const unsigned char*>(bytes);
    if (stored && DecodeStored(column, stored, size)) {
        std::erase_if(m_rowSpecial, [column](const auto& entry) { return entry.first == column; });
        return OwnsBuffer(m_rowTypes[column]) && m_rowValues[column] != NoBuffer
                   ? SStore::SizeOf(m_rowValues[column])
                   : 0;
    }
    CTQProperty value;
    try {
        ReadPropertyBytes(bytes, size, value);
    } catch (...) {
        value = CTQProperty();
        value.SetType(m_columnTypes[column]);
        Keep(column, value);
        throw;
    }
    if (value.IsNull())
        value.SetType(m_columnTypes[column]);
    Keep(column, value);
    return value.Data().size;
}

void CTQBulkRecords::EndRecord(uint32_t record) {
    const size_t columns = ColumnCount();
    const bool ascending = m_records.empty() || record > m_records.back();
    if (ascending) {
        const size_t row = m_records.size();
        m_records.push_back(record);
        m_types.insert(m_types.end(), m_rowTypes.begin(), m_rowTypes.end());
        m_values.insert(m_values.end(), m_rowValues.begin(), m_rowValues.end());
        for (size_t column = 0; column < columns; ++column) {
            auto& symbols = m_symbols[column];
            if (symbols.empty() && m_rowSymbols[column] != 0)
                symbols.assign(row, 0);
            if (!symbols.empty())
                symbols.push_back(m_rowSymbols[column]);
        }
        for (auto& [column, value] : m_rowSpecial)
            m_special.emplace(uint64_t(row) * columns + column, std::move(value));
    }
    m_rowSpecial.clear();
    std::fill(m_rowTypes.begin(), m_rowTypes.end(), 0);
    std::fill(m_rowValues.begin(), m_rowValues.end(), 0);
    std::fill(m_rowSymbols.begin(), m_rowSymbols.end(), 0);
}

void CTQBulkRecords::Finish() {
    m_records.shrink_to_fit();
    m_types.shrink_to_fit();
    m_values.shrink_to_fit();
    for (auto& symbols : m_symbols)
        symbols.shrink_to_fit();
    m_store->Finish();
}
