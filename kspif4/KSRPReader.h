#pragma once

#include "TQFile.h"

#include <cstdint>
#include <type_traits>

// Reads stored fields, each checked against the bytes the stream still holds first: a
// memory stream reads zeros past its data instead of failing, and its position stops at
// the end, so a short record would otherwise load as if complete.
class KSRPReader {
public:
    explicit KSRPReader(CTQFile& file) : m_file(file) {}

    template <class T> KSRPReader& operator>>(T& v) {
        if constexpr (std::is_arithmetic_v<T>)
            m_file.CheckLength(sizeof(T));
        else if constexpr (std::is_same_v<T, CRect>)
            m_file.CheckLength(4 * sizeof(int32_t));
        m_file >> v;
        return *this;
    }
    void CheckLength(uint64_t n) { m_file.CheckLength(n); }
    CTQFile& File() { return m_file; }

private:
    CTQFile& m_file;
};
