// Opening a large catalog reads its record table in key order; the table's pages lie
// spread over a file that also holds every thumbnail, so a cold read in key order seeks
// for every page. Found from the interior pages alone, the leaves can be read in the order
// they lie on the disk first.
#include "SQLiteTablePages.h"

#include "TQUniqueFd.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint8_t InteriorTablePage = 0x05;
constexpr uint8_t LeafTablePage = 0x0D;
constexpr size_t FileHeaderSize = 100;
constexpr size_t InteriorHeaderSize = 12;
// SQLite refuses trees deeper than this.
constexpr int MaxDepth = 20;

uint32_t BigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The children of an interior table page, or nothing for a page of another kind.
void Children(const std::vector<uint8_t>& page, size_t header, uint32_t pageCount,
              std::vector<uint32_t>& out) {
    if (page.size() < header + InteriorHeaderSize || page[header] != InteriorTablePage)
        return;
    const uint32_t cells = BigEndian(&page[header + 3], 2);
    const auto add = [&](uint32_t child) {
        if (child >= 1 && child <= pageCount)
            out.push_back(child);
    };
    for (uint32_t i = 0; i < cells; ++i) {
        const size_t pointer = header + InteriorHeaderSize + 2 * size_t(i);
        if (pointer + 2 > page.size())
            break;
        const size_t cell = BigEndian(&page[pointer], 2);
        if (cell + 4 <= page.size())
            add(BigEndian(&page[cell], 4));
    }
    add(BigEndian(&page[header + 8], 4));
}

} // namespace

uint32_t CSQLiteTablePages::PageSize(int fd) {
    uint8_t header[FileHeaderSize];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header) ||
        std::string_view(reinterpret_cast<const char*>(header), 16) !=
            std::string_view("SQLite format 3\0", 16))
        return 0;
    const uint32_t size = BigEndian(&header[16], 2);
    const uint32_t pageSize = size == 1 ? 65536 : size;
    return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 ? pageSize : 0;
}

std::vector<uint32_t> CSQLiteTablePages::Leaves(int fd, uint32_t root) {
    std::vector<uint32_t> leaves;
    const uint32_t pageSize = PageSize(fd);
    struct stat data {};
    if (pageSize == 0 || ::fstat(fd, &data) != 0)
        return leaves;
    const uint32_t pageCount = uint32_t(std::min<uint64_t>(uint64_t(data.st_size) / pageSize, UINT32_MAX));
    if (root < 1 || root > pageCount)
        return leaves;
    std::vector<bool> seen(size_t(pageCount) + 1);
    std::vector<uint8_t> page(pageSize);
    std::vector<uint32_t> level{root};
    for (int depth = 0; depth < MaxDepth && !level.empty(); ++depth) {
        std::sort(level.begin(), level.end());
        level.erase(std::unique(level.begin(), level.end()), level.end());
        std::erase_if(level, [&](uint32_t number) { return seen[number]; });
        WillNeed(fd, level, pageSize);
        std::vector<uint32_t> next;
        for (size_t i = 0; i < level.size(); ++i) {
            const uint32_t number = level[i];
            seen[number] = true;
            if (::pread(fd, page.data(), pageSize, off_t(number - 1) * pageSize) != ssize_t(pageSize))
                continue;
            const size_t header = number == 1 ? FileHeaderSize : 0;
            if (page[header] == LeafTablePage) {
                // The leaves of a table's tree all lie at one depth: the rest of this
                // level are leaves too, already asked for, and need no read here.
                leaves.assign(level.begin() + ptrdiff_t(i), level.end());
                return leaves;
            }
            Children(page, header, pageCount, next);
        }
        level = std::move(next);
    }
    return leaves;
}

void CSQLiteTablePages::WillNeed(int fd, const std::vector<uint32_t>& pages, uint32_t pageSize) {
    for (size_t i = 0; i < pages.size();) {
        size_t end = i + 1;
        while (end < pages.size() && pages[end] == pages[end - 1] + 1)
            ++end;
        ::posix_fadvise(fd, off_t(pages[i] - 1) * pageSize, off_t(end - i) * pageSize,
                        POSIX_FADV_WILLNEED);
        i = end;
    }
}

bool CSQLiteTablePages::ReadAhead(CTQSQLite& db, const QString& table) {
    CTQSQLite::CStatement root(&db);
    if (root.Prepare(u"SELECT rootpage FROM sqlite_master WHERE type='table' AND name=?1"_qs) !=
            SQLITE_OK ||
        root.BindString(1, table) != SQLITE_OK || root.Step() != SQLITE_ROW)
        return false;
    const int64_t page = root.GetInt(0);
    root.Finalize();
    return page > 0 && page <= UINT32_MAX && ReadAhead(db.GetFileName(), uint32_t(page));
}

bool CSQLiteTablePages::ReadAhead(const QString& path, uint32_t root) {
    const CTQUniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0 || PageSize(file.Get()) == 0)
        return false;
    Leaves(file.Get(), root);
    return true;
}
