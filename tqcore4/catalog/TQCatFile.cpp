/*
 * Holds one file's catalog entry and converts it to and from its stored form: version, OID, second
 * version and name, then a packed block of 66 bytes with the fixed fields. The writing and the
 * reading side copy the fields by one shared table of offsets and must change together. Entries
 * are compared by name without regard to case. An older 32-bit date is turned into the image date
 * when a record is read or its effective date is asked for.
 */
#include "TQCatFile.h"

#include "OleDateTime.h"
#include "TQFile.h"
#include "XString.h"

#include <bit>
#include <cstring>
#include <ctime>

namespace {

constexpr uint16_t kRecordVersion = 16;
constexpr uint16_t kDataVersion = 16;

// Offsets of the fields inside the stored block; the block is packed, so ImageDate is
// not aligned.
enum EBlockOffset : size_t {
    oFolderOid = 0,
    oWidth = 4,
    oHeight = 8,
    oFileSize = 12,
    oFormatId = 16,
    oCRC = 20,
    oAdded = 24,
    oModified = 28,
    oFlags = 32,
    // Each offset is the previous one plus that field's width: the flags at 32 take two bytes, the
    // tag at 46 only one, which puts the 8-byte date at the odd offset 47.
    oBitsPerPixel = 34,
    oLegacyDate = 38,
    oVersionOriginal = 42,
    oVersionTag = 46,
    oImageDate = 47,
    oReserved = 55,
};
static_assert(oReserved + 11 == CTQCatFile::kBlockSize);

// The platform is little-endian like the stored data, so the bytes go across unchanged.
static_assert(std::endian::native == std::endian::little);

// The member's type decides how many bytes are copied, so widening a member would overwrite the
// field after it in the block. memcpy is used because the target may be unaligned.
template <class T> void Put(unsigned char* block, size_t offset, T value) {
    std::memcpy(block + offset, &value, sizeof value);
}

template <class T> void Take(const unsigned char* block, size_t offset, T& value) {
    std::memcpy(&value, block + offset, sizeof value);
}

} // namespace

// A new entry counts as added and modified now; reading a stored block replaces both times.
CTQCatFile::SData::SData() {
    const auto now = static_cast<int32_t>(std::time(nullptr));
    Added = now;
    Modified = now;
}

// An image date already present is never replaced, so repeated calls change nothing more. A legacy
// date that does not convert leaves the image date at 0.
void CTQCatFile::SData::UpgradeLegacyDate() {
    if (ImageDate != 0.0 || LegacyDate == 0)
        return;
    const COleDateTime local = COleDateTime::FromTimeT(LegacyDate);
    if (local.GetStatus() == COleDateTime::valid)
        ImageDate = local.m_dt;
}

// May fill in the image date as a side effect, hence not const. The conversion does not set the
// flag, so a converted date without the flag still yields the modification time.
double CTQCatFile::SData::EffectiveDate() {
    UpgradeLegacyDate();
    if ((Flags & eFlagHasImageDate) && ImageDate != 0.0)
        return ImageDate;
    return COleDateTime::FromTimeT(Modified).m_dt;
}

CTQCatFile::CTQCatFile(uint32_t oid, const QString& name, uint32_t folderOid)
    : CTQDBObject(oid) {
    m_data.Name = name;
    m_data.FolderOid = folderOid;
}

CTQCatFile::CTQCatFile(const char16_t* name, uint32_t oid, uint32_t folderOid)
    : CTQCatFile(oid, name ? QString::fromUtf16(name) : QString(), folderOid) {}

CTQCatFile& CTQCatFile::operator=(const CTQCatFile& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_data = other.m_data;
    }
    return *this;
}

CTQCatFile::~CTQCatFile() = default;

int CTQCatFile::CompareNames(const QString& a, const QString& b) {
    return xstring_comparenocase(a, b);
}

// The folder counts here but not in the ordering: "A.JPG" in folder 1 and "a.jpg" in folder 2 are
// unequal, yet neither is less than the other.
bool CTQCatFile::operator==(const CTQCatFile& other) const {
    return m_data.FolderOid == other.m_data.FolderOid &&
           CompareNames(m_data.Name, other.m_data.Name) == 0;
}

bool CTQCatFile::operator==(const QString& name) const {
    return CompareNames(m_data.Name, name) == 0;
}

bool CTQCatFile::operator<(const CTQCatFile& other) const {
    return CompareNames(m_data.Name, other.m_data.Name) < 0;
}

// The block must have room for kBlockSize bytes. The fields follow each other without gaps, so the
// caller can pass an uninitialised buffer.
void CTQCatFile::WriteBlock(unsigned char* block) const {
    const SData& d = m_data;
    Put(block, oFolderOid, d.FolderOid);
    Put(block, oWidth, d.Width);
    Put(block, oHeight, d.Height);
    Put(block, oFileSize, d.FileSize);
    Put(block, oFormatId, d.FormatId);
    Put(block, oCRC, d.CRC);
    Put(block, oAdded, d.Added);
    Put(block, oModified, d.Modified);
    Put(block, oFlags, d.Flags);
    Put(block, oBitsPerPixel, d.BitsPerPixel);
    Put(block, oLegacyDate, d.LegacyDate);
    Put(block, oVersionOriginal, d.VersionOriginal);
    Put(block, oVersionTag, d.VersionTag);
    Put(block, oImageDate, d.ImageDate);
    Put(block, oReserved, d.Reserved);
}

void CTQCatFile::ReadBlock(const unsigned char* block) {
    SData& d = m_data;
    Take(block, oFolderOid, d.FolderOid);
    Take(block, oWidth, d.Width);
    Take(block, oHeight, d.Height);
    Take(block, oFileSize, d.FileSize);
    Take(block, oFormatId, d.FormatId);
    Take(block, oCRC, d.CRC);
    Take(block, oAdded, d.Added);
    Take(block, oModified, d.Modified);
    Take(block, oFlags, d.Flags);
    Take(block, oBitsPerPixel, d.BitsPerPixel);
    Take(block, oLegacyDate, d.LegacyDate);
    Take(block, oVersionOriginal, d.VersionOriginal);
    Take(block, oVersionTag, d.VersionTag);
    Take(block, oImageDate, d.ImageDate);
    Take(block, oReserved, d.Reserved);
}

CTQFile& operator<<(CTQFile& file, const CTQCatFile& record) {
    file << kRecordVersion << record.Oid() << kDataVersion << record.m_data.Name;
    unsigned char block[CTQCatFile::kBlockSize];
    record.WriteBlock(block);
    file.Write(block, sizeof block);
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQCatFile& record) {
    uint16_t recordVersion = 0;
    uint16_t dataVersion = 0;
    file >> recordVersion >> record.Oid() >> dataVersion >> record.m_data.Name;
    // A memory stream delivers only what it holds; the rest of the block reads as zero.
    unsigned char block[CTQCatFile::kBlockSize] = {};
    file.Read(block, sizeof block);
    record.ReadBlock(block);
    // Has to follow ReadBlock, which sets both dates. A record that ends after 47 bytes reads an
    // image date of 0 and gets it from the legacy date, if there is one.
    record.m_data.UpgradeLegacyDate();
    return file;
}
