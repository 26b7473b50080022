#include "TQMemoryStatus.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <map>
#include <string>

namespace {

uint32_t Clamp32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// Values of the named fields in bytes ("kB" lines are kibibytes).
std::map<std::string, uint64_t, std::less<>> ParseFields(QByteArrayView text) {
    std::map<std::string, uint64_t, std::less<>> fields;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const auto colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray rest = line.mid(colon + 1).trimmed();
        const auto blank = rest.indexOf(' ');
        bool ok = false;
        const uint64_t value = rest.left(blank < 0 ? rest.size() : blank).toULongLong(&ok);
        if (!ok)
            continue;
        const uint64_t scale = rest.endsWith("kB") ? 1024 : 1;
        fields.emplace(line.left(colon).toStdString(), value * scale);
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
    const uint64_t avail =
        std::min(total, fields.count("MemAvailable") ? field("MemAvailable") : field("MemFree"));
    const uint64_t commitLimit = field("CommitLimit");
    const uint64_t committed = field("Committed_AS");
    const uint64_t vmallocTotal = field("VmallocTotal");
    const uint64_t vmallocUsed = field("VmallocUsed");

    CTQMemoryStatus status;
    status.memoryLoad = total ? static_cast<uint32_t>((total - avail) * 100 / total) : 0;
    status.totalPhys = Clamp32(total);
    status.availPhys = Clamp32(avail);
    status.totalPageFile = Clamp32(commitLimit);
    status.availPageFile = Clamp32(commitLimit > committed ? commitLimit - committed : 0);
    status.totalVirtual = Clamp32(vmallocTotal);
    status.availVirtual = Clamp32(vmallocTotal > vmallocUsed ? vmallocTotal - vmallocUsed : 0);
    return status;
}

CTQMemoryStatus CTQMemoryStatus::Current() {
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromMeminfo(file.readAll());
}
