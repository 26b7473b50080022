/*
 * Reads system memory figures out of text in the layout of /proc/meminfo and derives load,
 * physical, page-file and virtual amounts in bytes. ParseFields turns the text into a
 * name-to-bytes map, and FromMeminfo computes the status from it. Current asks the source
 * installed with SetSource, or reads the proc file when there is none. That source is shared by
 * the whole process and guarded by its own lock.
 */
#include "TQMemoryStatus.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <string>

namespace {

// A wild figure saturates rather than wrapping to a small one.
uint64_t Scaled(uint64_t value, uint64_t scale) {
    constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
    // Dividing first keeps the test itself from overflowing: with scale 1024, values above 2^54 -
    // 1 saturate.
    return value > Max / scale ? Max : value * scale;
}

struct SSource {
    std::mutex lock;
    CTQMemoryStatus::Source source;
};

SSource& ProcessSource() {
    static SSource source;
    return source;
}

// Values of the named fields in bytes ("kB" lines are kibibytes).
std::map<std::string, uint64_t, std::less<>> ParseFields(QByteArrayView text) {
    std::map<std::string, uint64_t, std::less<>> fields;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const auto colon = line.indexOf(':');
        // Skips lines with no colon and lines with an empty name.
        if (colon <= 0)
            continue;
        const QByteArray rest = line.mid(colon + 1).trimmed();
        const auto blank = rest.indexOf(' ');
        bool ok = false;
        const uint64_t value = rest.left(blank < 0 ? rest.size() : blank).toULongLong(&ok);
        if (!ok)
            continue;
        const uint64_t scale = rest.endsWith("kB") ? 1024 : 1;
        // "MemTotal:  2048 kB" stores 2097152. emplace keeps the first value when a name comes
        // twice.
        fields.emplace(line.left(colon).toStdString(), Scaled(value, scale));
    }
    return fields;
}

} // namespace

CTQMemoryStatus CTQMemoryStatus::FromMeminfo(QByteArrayView text) {
    const auto fields = ParseFields(text);
    const auto field = [&fields](std::string_view name) -> uint64_t {
        const auto it = fields.find(name);
        return it == fields.end() ? 0 : it->second;
    };
    const uint64_t total = field("MemTotal");
    // Capping at the total keeps total - avail below from wrapping. A reported MemAvailable of 0
    // counts; only a missing one falls back to MemFree.
    const uint64_t avail =
        std::min(total, fields.count("MemAvailable") ? field("MemAvailable") : field("MemFree"));
    const uint64_t commitLimit = field("CommitLimit");
    const uint64_t committed = field("Committed_AS");
    const uint64_t vmallocTotal = field("VmallocTotal");
    const uint64_t vmallocUsed = field("VmallocUsed");

    CTQMemoryStatus status;
    // In 128 bits: the used part times 100 must not wrap for saturated figures.
    status.memoryLoad =
        total ? static_cast<uint32_t>(static_cast<unsigned __int128>(total - avail) * 100 / total) : 0;
    status.totalPhys = total;
    status.availPhys = avail;
    status.totalPageFile = commitLimit;
    // Linux can commit more than the limit, so the unsigned difference is floored at 0.
    status.availPageFile = commitLimit > committed ? commitLimit - committed : 0;
    status.totalVirtual = vmallocTotal;
    status.availVirtual = vmallocTotal > vmallocUsed ? vmallocTotal - vmallocUsed : 0;
    return status;
}

void CTQMemoryStatus::SetSource(Source source) {
    SSource& process = ProcessSource();
    std::lock_guard guard(process.lock);
    process.source = std::move(source);
}

CTQMemoryStatus CTQMemoryStatus::Current() {
    Source source;
    {
        SSource& process = ProcessSource();
        std::lock_guard guard(process.lock);
        // Copied under the lock but called outside it, so a source may itself call SetSource or
        // Current without deadlock.
        source = process.source;
    }
    if (source)
        return source();
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromMeminfo(file.readAll());
}
