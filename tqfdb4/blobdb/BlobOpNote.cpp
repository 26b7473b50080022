/*
 * Writes and reads a small file beside the database that holds a state, the boot id and the old
 * bytes of the ranges an operation overwrites. Create, Begin and End each rewrite it from offset 0
 * through Write. Read loads it, has Parse check its form and checksum, and then compares the
 * ranges with the size of the database. Any failed check gives Unknown with no images.
 */
#include "BlobOpNote.h"

#include "CCITT32.h"
#include "LittleEndian.h"
#include "TQWinDefs.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr uint32_t kMagic = 0x4E4F5154; // "TQON"
constexpr uint32_t kBootIdSize = 36;
// 45 bytes: magic, state, boot id and the number of images. Write and Parse both rely on this
// layout.
constexpr uint32_t kHeadSize = 4 + 1 + kBootIdSize + 4;
constexpr uint32_t kImageHeadSize = 12;
// An operation overwrites a handful of short ranges: a note longer than this is damaged.
constexpr qint64 kLongestNote = 65536;
} // namespace

QString CBlobOpNote::NameFor(const QString& database) {
    return database + QStringLiteral(".ops");
}

// Read once per process. If the id cannot be read or is not 36 characters long it stays empty, and
// Parse then answers Unknown to every note.
const QByteArray& CBlobOpNote::BootId() {
    static const QByteArray id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QByteArray text =
            file.open(QIODevice::ReadOnly) ? file.read(kBootIdSize).trimmed() : QByteArray();
        return text.size() == int(kBootIdSize) ? text : QByteArray();
    }();
    return id;
}

void CBlobOpNote::Create(const QString& database) {
    m_file.Create(NameFor(database), false, FILE_SHARE_READ);
    End();
}

void CBlobOpNote::Begin(const std::vector<CJournalFile::SImage>& images) {
    Write(EState::InFlight, images);
}

void CBlobOpNote::End() {
    Write(EState::Idle, {});
}

// One positioned write: a stopped process leaves the note before or after it, whole.
// Bytes behind a shorter note are not read (its length is in it).
void CBlobOpNote::Write(EState state, const std::vector<CJournalFile::SImage>& images) {
    // The zero fill matters when the boot id is empty: its 36 bytes then stay zero and the fields
    // behind it keep their places.
    std::vector<uint8_t> out(kHeadSize, 0);
    TQLE::Put32(out.data(), kMagic);
    out[4] = state == EState::InFlight ? 2 : 1;
    const QByteArray& boot = BootId();
    std::copy(boot.begin(), boot.end(), out.begin() + 5);
    TQLE::Put32(out.data() + 5 + kBootIdSize, uint32_t(images.size()));
    for (const CJournalFile::SImage& image : images) {
        uint8_t head[kImageHeadSize];
        TQLE::Put64(head, image.offset);
        TQLE::Put32(head + 8, image.length);
        out.insert(out.end(), head, head + kImageHeadSize);
        out.insert(out.end(), image.bytes, image.bytes + image.length);
    }
    uint8_t crc[4];
    // The checksum covers everything before it, so an idle note is 45 + 4 = 49 bytes and one with
    // a single 28-byte image is 45 + 12 + 28 + 4 = 89.
    TQLE::Put32(crc, CCCITT32::CalcBlockCRC(out.data(), 0, uint32_t(out.size())));
    out.insert(out.end(), crc, crc + 4);
    m_file.WriteAt(0, out.data(), uint32_t(out.size()));
}

void CBlobOpNote::Remove() {
    if (!m_file.IsOpen())
        return;
    // The name is taken while the file is still open, as it is needed for the deletion afterwards.
    const QString name = m_file.Name();
    m_file.Abort();
    CTQFile::DeleteFileW(name, true);
}

CBlobOpNote::EState CBlobOpNote::Read(const QString& database, uint64_t databaseSize,
                                      std::vector<SImage>& images) {
    images.clear();
    QFile file(NameFor(database));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestNote)
        return EState::Unknown;
    const EState state = Parse(file.readAll(), images);
    // Every range an operation overwrites lies inside the file: a note naming another
    // was never written by one.
    const bool inside = std::all_of(images.begin(), images.end(), [&](const SImage& image) {
        // Compared by subtraction, since offset plus length could wrap around. In a database of
        // 1,000 bytes, 28 bytes at offset 990 are refused because only 10 remain.
        return image.offset <= databaseSize && databaseSize - image.offset >= image.bytes.size();
    });
    if (inside)
        return state;
    images.clear();
    return EState::Unknown;
}

CBlobOpNote::EState CBlobOpNote::Parse(const QByteArray& bytes, std::vector<SImage>& images) {
    images.clear();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const auto size = uint64_t(bytes.size());
    const QByteArray& boot = BootId();
    // The size test comes before the reads at fixed positions, which need the whole head to be
    // there.
    if (boot.isEmpty() || size < kHeadSize + 4 || TQLE::Get32(p) != kMagic ||
        QByteArray::fromRawData(bytes.constData() + 5, kBootIdSize) != boot || (p[4] != 1 && p[4] != 2))
        return EState::Unknown;
    const uint32_t count = TQLE::Get32(p + 5 + kBootIdSize);
    uint64_t at = kHeadSize;
    std::vector<SImage> read;
    for (uint32_t i = 0; i < count; ++i) {
        // Both size tests keep four bytes in reserve for the checksum, so at never passes size - 4
        // and the subtraction cannot wrap, whatever count or length a damaged note gives.
        if (size - at < kImageHeadSize + 4)
            return EState::Unknown;
        const uint64_t offset = TQLE::Get64(p + at);
        const uint32_t length = TQLE::Get32(p + at + 8);
        at += kImageHeadSize;
        if (size - at < uint64_t(length) + 4)
            return EState::Unknown;
        read.push_back({offset, std::vector<uint8_t>(p + at, p + at + length)});
        at += length;
    }
    // The checksum is looked for where the last image ends, not at the end of the file, which may
    // still hold the tail of a longer earlier note.
    if (TQLE::Get32(p + at) != CCCITT32::CalcBlockCRC(p, 0, uint32_t(at)))
        return EState::Unknown;
    if (p[4] == 1)
        return EState::Idle;
    // Handed over only after every check has passed; until then the caller's list stays empty.
    images = std::move(read);
    return EState::InFlight;
}
