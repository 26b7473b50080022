#include "thumbs/OCCConfig.h"

#include "OleDateTime.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr char16_t kSource[] = u"occitem";
// A record of a few buttons fits; larger ones grow by this much at a time.
constexpr uint32_t kRecordStart = 4096;

// Other exceptions are logged with an empty text.
void LogCaught(int line) { LogThumbException(line, kSource, {}); }

// A stored target may only name a file below the scripts folder: an absolute path or a
// step up would let a record run any file of the disk.
bool StaysBelowFolder(const QString& target) {
    if (target.startsWith(u'/'))
        return false;
    const QStringList steps = target.split(u'/');
    return !steps.contains(QStringLiteral(".."));
}

struct SDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The names of the folder's regular files, links to them included, from the system's own
// listing: the framework's listing makes a file record of every entry and sorts them,
// which cost more than the rest of a record's load.
std::unordered_set<QString> FilesOf(const QString& folder) {
    std::unordered_set<QString> files;
    const std::unique_ptr<DIR, SDirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return files;
    const int fd = dirfd(dir.get());
    while (const dirent* entry = readdir(dir.get())) {
        struct stat st {};
        const bool regular = entry->d_type == DT_REG ||
                             ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                              fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode));
        if (regular)
            files.insert(QFile::decodeName(entry->d_name));
    }
    return files;
}

// Whether an item read from a record still points to something that exists.
class STargetCheck {
public:
    explicit STargetCheck(const CTQWinEngine& engine) : m_engine(engine), m_scripts(COCCConfig::ScriptFolder()) {
        for (const CTQWinEngine::SGroupSplasher& splasher : engine.GroupSplashers())
            m_splashers.insert(splasher.Name);
    }

    bool Passes(EOCCKind kind, const SOCCItem& item) {
        switch (kind) {
        case EOCCKind::Copy:
        case EOCCKind::Move:
            return m_engine.HasFolder(item.Id);
        case EOCCKind::Assign:
            return m_engine.HasGroup(item.Id);
        case EOCCKind::Splash:
            return m_splashers.contains(item.Target);
        case EOCCKind::Script:
            return StaysBelowFolder(item.Target) && ScriptExists(item.Target);
        }
        return false;
    }

private:
    // Each folder a target names is listed once: a record of a thousand script buttons
    // costs one listing, not a thousand look-ups of the disk.
    bool ScriptExists(const QString& target) {
        const qsizetype slash = target.lastIndexOf(u'/');
        const QString folder = m_scripts + target.left(slash + 1);
        auto found = m_listed.find(folder);
        if (found == m_listed.end())
            found = m_listed.emplace(folder, FilesOf(folder)).first;
        return found->second.contains(target.mid(slash + 1));
    }

    const CTQWinEngine& m_engine;
    QString m_scripts;
    std::unordered_set<QString> m_splashers;
    std::unordered_map<QString, std::unordered_set<QString>> m_listed;
};

uint32_t ReadCount(CTQFile& file) {
    file.CheckLength(sizeof(uint32_t));
    uint32_t count = 0;
    file >> count;
    return count;
}

} // namespace

QString COCCConfig::ScriptFolder() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    QString folder = settings ? settings->Data.ScriptFolder : QString();
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += folder.contains(u'/') ? u'/' : u'\\';
    return folder;
}

COCCConfig::COCCConfig(CTQWinEngine* engine, TQDatabaseDocument* document)
    : Engine(engine), m_document(document) {}

COCCConfig::~COCCConfig() = default;

bool COCCConfig::Load(uint32_t oid) {
    if (!Engine)
        return false;
    Id = oid;
    for (ItemList& items : m_items)
        items.clear();
    Name.clear();
    Remark.clear();
    try {
        CTQBlobStore* store = Engine->GetOCC();
        CTQSQLite* db = store ? store->DBInstance() : nullptr;
        if (!db || !db->IsOpen())
            return false;
        CTQMemFile file;
        if (store->Get(Id, file, &Stamp) != 0)
            return false;
        ReadRecord(file);
        return true;
    } catch (...) {
        LogCaught(__LINE__);
        return false;
    }
}

void COCCConfig::ReadRecord(CTQFile& file) {
    file.CheckLength(sizeof(uint16_t));
    uint16_t version = 0;
    file >> version;
    if (version > 4) {
        file.CheckLength(sizeof(uint32_t));
        file >> Name;
        file.CheckLength(sizeof(uint32_t));
        file >> Remark;
    }
    if (Name.isEmpty())
        Name = QStringLiteral("Default");
    STargetCheck check(*Engine);
    uint32_t splash = 1;
    for (int k = 0; k < OCCKindCount; ++k) {
        const auto kind = EOCCKind(k);
        const uint32_t count = ReadCount(file);
        // Every item takes at least its name's marker and its Id.
        file.CheckLength(uint64_t(count) * 2 * sizeof(uint32_t));
        ItemList& items = m_items[size_t(k)];
        items.reserve(count);
        // Reading sets every field: one item serves the whole list, so the default
        // colours are looked up once, not for every item.
        SOCCItem item;
        for (uint32_t n = 0; n < count; ++n) {
            item.Read(file, version);
            if (kind == EOCCKind::Splash)
                item.Id = splash++;
            if (check.Passes(kind, item))
                items.push_back(std::move(item));
        }
    }
}

bool COCCConfig::Save(uint32_t& oid) {
    if (!Engine)
        return false;
    Id = oid;
    try {
        CTQMemFile file(false, kRecordStart, kRecordStart);
        WriteRecord(file);
        CTQBlobStore* store = Engine->GetOCC();
        int rc = 0;
        if (Id == 0) {
            rc = store->Add(file, Id, true);
            oid = Id;
        } else {
            rc = store->Set(Id, file, true);
        }
        Stamp = COleDateTime::GetCurrentTime();
        return rc == 0;
    } catch (...) {
        LogCaught(__LINE__);
        return false;
    }
}

void COCCConfig::WriteRecord(CTQFile& file) const {
    file << SOCCItem::CurrentVersion << Name << Remark;
    for (const ItemList& items : m_items) {
        file << uint32_t(items.size());
        for (const SOCCItem& item : items)
            item.Write(file);
    }
}

void COCCConfig::TakeButtons(const IOneClickConfig& other) {
    if (const auto* config = dynamic_cast<const COCCConfig*>(&other))
        m_items = config->m_items;
}

std::unique_ptr<IOneClickConfig> COCCConfig::MakeScratch() const {
    return std::make_unique<COCCConfig>(Engine, m_document);
}
