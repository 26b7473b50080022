#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>

class CArchive;
struct statx;

// A file time of the find record: 100-nanosecond intervals since 1601-01-01 UTC, as two
// 32-bit halves (the record keeps it at offsets that are not 8-aligned).
struct STQFindTime {
    uint32_t Low = 0;
    uint32_t High = 0;
};

// The find record of one listed file, 592 bytes, stored as it lies in memory
// (little-endian).
struct STQFindData {
    enum : uint32_t {
        AttrReadOnly = 0x01, // the owner write bit is missing
        AttrHidden = 0x02,   // the name begins with "."
        AttrFolder = 0x10,
        AttrNormal = 0x80, // none of the others applies
    };
    static constexpr int NameUnits = 260;
    static constexpr int ShortNameUnits = 14;

    uint32_t Attributes = 0;
    STQFindTime Creation;
    STQFindTime Access;
    STQFindTime Write;
    uint32_t SizeHigh = 0;
    uint32_t SizeLow = 0;
    uint32_t Reserved0 = 0;
    uint32_t Reserved1 = 0;
    char16_t Name[NameUnits] = {};
    char16_t ShortName[ShortNameUnits] = {};

    QStringView FileName() const;
    // Cuts a name longer than 259 units; the rest of the field stays zero.
    void SetFileName(QStringView name);
    uint64_t Size() const { return (uint64_t(SizeHigh) << 32) | SizeLow; }
    bool IsFolder() const { return Attributes & AttrFolder; }
};

static_assert(sizeof(STQFindData) == 592);
static_assert(offsetof(STQFindData, Attributes) == 0);
static_assert(offsetof(STQFindData, Creation) == 4);
static_assert(offsetof(STQFindData, Access) == 12);
static_assert(offsetof(STQFindData, Write) == 20);
static_assert(offsetof(STQFindData, SizeHigh) == 28);
static_assert(offsetof(STQFindData, SizeLow) == 32);
static_assert(offsetof(STQFindData, Reserved0) == 36);
static_assert(offsetof(STQFindData, Reserved1) == 40);
static_assert(offsetof(STQFindData, Name) == 44);
static_assert(offsetof(STQFindData, ShortName) == 564);

// One file of a folder listing: its find record and a value for the caller's use.
class CFileInfo : public CTQBase {
public:
    // The bytes one file takes in an archive: the find record and the flags.
    static constexpr uint32_t ArchiveSize = sizeof(STQFindData) + 4;

    CFileInfo() = default;
    explicit CFileInfo(const STQFindData& data) : m_findData(data) {}
    CFileInfo(const CFileInfo&) = default;
    CFileInfo& operator=(const CFileInfo&) = default;
    ~CFileInfo() override = default;

    // Fills the find record from a stat of the full path; false (record unchanged) when
    // nothing is found there.
    bool Get(const QString& path);
    // Fills data, zeroed before, as the find record of a file named name whose statx
    // (with the birth time asked for) is st; without a birth time the creation time is the
    // modification time. Listings fill their records in place, 592 bytes each.
    static void FillFindData(QStringView name, const struct statx& st, STQFindData& data);

    const STQFindData& FindData() const { return m_findData; }
    STQFindData& FindData() { return m_findData; }
    uint32_t Flags() const { return m_flags; }
    uint32_t& Flags() { return m_flags; }
    QStringView FileName() const { return m_findData.FileName(); }

    void Serialize(CArchive& archive);

    // Orders by file name without regard to case.
    bool operator<(const CFileInfo& other) const;

private:
    STQFindData m_findData;
    uint32_t m_flags = 0;
};
