/*
 * Keeps a catalog folder: its address, its parent, the OIDs of its subfolders and files, and a
 * thumbnail chosen from those files. The methods that change the lists go through RemoveFirst and
 * Contains, and set the update time when a list really changed. The stream operators store the
 * folder as one versioned record, in which the order of fields is the format: WriteRecord and
 * operator>> have to agree field by field. Links to other folders and files are plain OIDs, so
 * nothing here loads or owns those objects.
 */
#include "TQFolder.h"

#include "TQFile.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr uint16_t kRecordVersion = 16;
constexpr uint16_t kDataVersion = 16;

// Data versions that added fields.
constexpr uint16_t kWithFriendlyName = 4;
constexpr uint16_t kWithFlags = 5;
constexpr uint16_t kWithViewState = 6;

int32_t Now() {
    return static_cast<int32_t>(std::time(nullptr));
}

int DigitValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 10;
    // Above the bases 8, 10 and 16 in use, so the digit loop in ParseUnsigned32 stops here.
    // Letters past "f" give 16 to 35 and stop it too.
    return 99;
}

// The number a text stands for, read as the C library reads an unsigned 32-bit long with
// base 0: leading blanks, a sign, "0x" for hexadecimal, a leading "0" for octal; reading
// stops at the first character that does not fit; a value beyond 32 bits gives
// 0xFFFFFFFF and a negative one wraps around.
uint32_t ParseUnsigned32(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'0') {
        base = 8;
        // "0x" counts as a prefix just when a hexadecimal digit follows. Otherwise the base stays
        // 8, the "0" is read as a digit and the "x" ends the number, so "0xg" gives 0.
        if (i + 2 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
            DigitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        }
    }
    uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && DigitValue(text[i]) < base; ++i) {
        value = value * base + DigitValue(text[i]);
        // The flag remembers the overflow while value restarts at 0; this keeps the 64-bit product
        // from wrapping on a long run of digits. The remaining digits no longer affect the result.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    // "-1" gives 0xFFFFFFFF, as the subtraction is done modulo 2^32.
    return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

// Removes the first occurrence; false when the OID is not in the list.
bool RemoveFirst(std::vector<uint32_t>& list, uint32_t oid) {
    const auto at = std::find(list.begin(), list.end(), oid);
    if (at == list.end())
        return false;
    // The order of the remaining OIDs is kept, which RemoveFile relies on when it takes the front
    // one as the new thumbnail.
    list.erase(at);
    return true;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t oid) {
    return std::find(list.begin(), list.end(), oid) != list.end();
}

} // namespace

CTQFolder::SData::SData() : LastUpdate(Now()) {}

CTQFolder::CTQFolder(uint32_t oid) : CTQDBObject(oid) {}

CTQFolder::CTQFolder(const CTQURI& uri, uint32_t oid, uint32_t parentOid) : CTQDBObject(oid) {
    m_data.URI = uri;
    m_data.ParentFolder = parentOid;
}

CTQFolder& CTQFolder::operator=(const CTQFolder& other) {
    if (this != &other) {
        CTQDBObject::operator=(other);
        m_data = other.m_data;
    }
    return *this;
}

CTQFolder::~CTQFolder() = default;

// A folder without a name of its own shows the last element of its address.
QString CTQFolder::FriendlyName() const {
    return m_data.FriendlyName.isEmpty() ? m_data.URI.LastName() : m_data.FriendlyName;
}

// The serial is stored as text and split into two 16-bit halves: "305419896" is 0x12345678 and
// gives "1234-5678".
QString CTQFolder::MediaSerialWindows() const {
    const uint32_t serial = ParseUnsigned32(m_data.MediaSerial);
    return QString::asprintf("%X-%X", serial >> 16, serial & 0xFFFFu);
}

void CTQFolder::Touch() {
    m_data.LastUpdate = Now();
}

// Adding a listed OID again changes neither the list nor the update time.
void CTQFolder::AddChild(uint32_t oid) {
    if (Contains(m_data.Children, oid))
        return;
    m_data.Children.push_back(oid);
    Touch();
}

void CTQFolder::RemoveChild(uint32_t oid) {
    if (RemoveFirst(m_data.Children, oid))
        Touch();
}

void CTQFolder::AddFile(uint32_t oid) {
    if (!Contains(m_data.Files, oid))
        AddUnlistedFile(oid);
}

// Skips the linear search of AddFile, which pays off when many files are added. The caller must
// know that the OID is not listed yet: a duplicate would stay in the list after RemoveFile, which
// takes out one occurrence.
void CTQFolder::AddUnlistedFile(uint32_t oid) {
    m_data.Files.push_back(oid);
    // 0 means no thumbnail, so the first file added to an empty folder becomes it.
    if (m_data.Thumbnail == 0)
        m_data.Thumbnail = oid;
    Touch();
}

void CTQFolder::RemoveFile(uint32_t oid) {
    if (!RemoveFirst(m_data.Files, oid))
        return;
    // The thumbnail must not point to a file that has left: with files 5, 7, 9 and thumbnail 5,
    // removing 5 makes it 7. An emptied list sets it back to 0.
    if (m_data.Thumbnail == oid)
        m_data.Thumbnail = m_data.Files.empty() ? 0 : m_data.Files.front();
    Touch();
}

bool CTQFolder::operator<(const CTQFolder& other) const {
    return m_data.URI < other.m_data.URI;
}

// Besides writing the record, reports where the file OIDs lie in the stream, as the half-open byte
// range from listBegin to listEnd.
void CTQFolder::WriteRecord(CTQFile& file, int64_t& listBegin, int64_t& listEnd) const {
    const SData& d = m_data;
    file << kRecordVersion << Oid() << kDataVersion << d.LastUpdate << d.MayBeOffline
         << d.MediaID << d.MediaSerial << d.Comment << d.IsDBRelative << d.URI
         << d.ParentFolder << d.Thumbnail << d.Children << d.Files;
    // The OIDs are the last bytes the list wrote, after its count.
    file.GetFilePosition(listEnd);
    // Counts back 4 bytes for each OID: three files and a listEnd of 100 give 88. The position has
    // to be taken before the next field is written.
    listBegin = std::max<int64_t>(0, listEnd - 4 * int64_t(d.Files.size()));
    file << d.HasReservedBlock;
    if (d.HasReservedBlock)
        file.Write(d.ReservedBlock.data(), uint32_t(d.ReservedBlock.size()));
    file << d.ReservedText << d.ReservedValue << d.FriendlyName << d.Flags << d.LastActiveOid
         << d.ThumbSize;
}

CTQFile& operator<<(CTQFile& file, const CTQFolder& folder) {
    int64_t listBegin = 0;
    int64_t listEnd = 0;
    folder.WriteRecord(file, listBegin, listEnd);
    return file;
}

CTQFile& operator>>(CTQFile& file, CTQFolder& folder) {
    CTQFolder::SData& d = folder.m_data;
    uint16_t recordVersion = 0;
    uint16_t dataVersion = 0;
    file >> recordVersion >> folder.Oid() >> dataVersion >> d.LastUpdate >> d.MayBeOffline >>
        d.MediaID >> d.MediaSerial >> d.Comment >> d.IsDBRelative >> d.URI >> d.ParentFolder >>
        d.Thumbnail >> d.Children >> d.Files >> d.HasReservedBlock;
    // The block is present in the stream just when the flag before it is set; reading it
    // regardless would shift the fields that follow.
    if (d.HasReservedBlock) {
        d.ReservedBlock.fill(0);
        file.Read(d.ReservedBlock.data(), uint32_t(d.ReservedBlock.size()));
    }
    file >> d.ReservedText >> d.ReservedValue;
    // The target may hold values from earlier use, so the fields that older records lack are reset
    // before the version tests.
    d.FriendlyName.clear();
    d.Flags = 0;
    d.LastActiveOid = 0;
    d.ThumbSize = 0;
    // The tests build on one another: a version 5 record brings the name and the flags but no view
    // state, and version 16, as written above, passes all three.
    if (dataVersion >= kWithFriendlyName)
        file >> d.FriendlyName;
    if (dataVersion >= kWithFlags)
        file >> d.Flags;
    if (dataVersion >= kWithViewState)
        file >> d.LastActiveOid >> d.ThumbSize;
    return file;
}
