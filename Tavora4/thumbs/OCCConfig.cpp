#include "thumbs/OCCConfig.h"

#include "OleDateTime.h"
#include "TQBlobStore.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/OCCScriptFiles.h"
#include "thumbs/ThumbLog.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr char16_t kSource[] = u"occitem";
// A record of a few buttons fits; larger ones grow by this much at a time.
constexpr uint32_t kRecordStart = 4096;

// Other exceptions are logged with an empty text.
void LogCaught(int line) { LogThumbException(line, kSource, {}); }

// A stored target may only name a file below the scripts folder: an absolute path or a
// step up would let a record run any file of the disk. The steps are looked at in place,
// as a thousand Script buttons would otherwise split a thousand paths.
bool StaysBelowFolder(const QString& target) {
    if (target.startsWith(u'/'))
        return false;
    return target != u".." && !target.startsWith(u"../") && !target.endsWith(u"/..") &&
           !target.contains(u"/../");
}

// Whether the items read from a record still point to something that exists. Each list
// is checked once it has been read; the engine answers a folder or category by its id
// from a table indexed by id, so the ids are asked in the list's own order.
class STargetCheck {
public:
    explicit STargetCheck(const CTQWinEngine& engine) : m_engine(engine), m_scripts(COCCConfig::ScriptFolder()) {}

    // Drops the items of the list that fail their kind's check, keeping the others' order.
    void Filter(EOCCKind kind, COCCConfig::ItemList& items) {
        std::vector<char> keep(items.size());
        switch (kind) {
        case EOCCKind::Copy:
        case EOCCKind::Move:
            for (size_t n = 0; n < items.size(); ++n)
                keep[n] = m_engine.HasFolder(items[n].Id);
            break;
        case EOCCKind::Assign:
            for (size_t n = 0; n < items.size(); ++n)
                keep[n] = m_engine.HasGroup(items[n].Id);
            break;
        case EOCCKind::Splash:
            for (size_t n = 0; n < items.size(); ++n)
                keep[n] = SplasherExists(items[n].Target);
            break;
        case EOCCKind::Script:
            for (size_t n = 0; n < items.size(); ++n)
                keep[n] = StaysBelowFolder(items[n].Target) && ScriptExists(items[n].Target);
            break;
        }
        size_t kept = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            if (keep[n] && kept != n)
                items[kept] = std::move(items[n]);
            kept += keep[n] ? 1 : 0;
        }
        items.resize(kept);
    }

private:
    // The splashers' names are gathered at the first Splash item: most configurations
    // have few of them, and a database may have many splashers.
    bool SplasherExists(const QString& name) {
        if (!m_splashersRead) {
            const std::vector<CTQWinEngine::SGroupSplasher>& splashers = m_engine.GroupSplashers();
            m_splashers.reserve(splashers.size());
            for (const CTQWinEngine::SGroupSplasher& splasher : splashers)
                m_splashers.insert(splasher.Name);
            m_splashersRead = true;
        }
        return m_splashers.contains(name);
    }

    // Each folder a target names is listed once, and kept between loads while it is
    // unchanged; consecutive targets of one folder ask for its listing once.
    bool ScriptExists(const QString& target) {
        const qsizetype slash = target.lastIndexOf(u'/');
        const QStringView part = QStringView(target).left(slash + 1);
        if (!m_listing || part != m_part) {
            m_part = part.toString();
            const QString folder = m_scripts + m_part;
            auto found = m_listed.find(folder);
            if (found == m_listed.end())
                found = m_listed.emplace(folder, COCCScriptFiles::Shared().Listing(folder)).first;
            m_listing = found->second;
        }
        return COCCScriptFiles::Contains(*m_listing, QStringView(target).mid(slash + 1));
    }

    const CTQWinEngine& m_engine;
    QString m_scripts;
    bool m_splashersRead = false;
    std::unordered_set<QStringView, COCCScriptFiles::SHash> m_splashers;
    std::unordered_map<QString, std::shared_ptr<const COCCScriptFiles::SListing>> m_listed;
    QString m_part;
    std::shared_ptr<const COCCScriptFiles::SListing> m_listing;
};

uint32_t ReadCount(CTQFile& file) {
    file.CheckLength(sizeof(uint32_t));
    uint32_t count = 0;
    file >> count;
    return count;
}

void ReadItems(CTQFile& file, uint16_t version, EOCCKind kind, uint32_t count, uint32_t& splash,
               COCCConfig::ItemList& items) {
    // Reading sets every field: one item serves the whole list, so the default colours
    // are looked up once, not for every item.
    SOCCItem item;
    for (uint32_t n = 0; n < count; ++n) {
        item.Read(file, version);
        if (kind == EOCCKind::Splash)
            item.Id = splash++;
        items.push_back(std::move(item));
    }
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
        // A record that ends within the list keeps the items read before, checked too.
        try {
            ReadItems(file, version, kind, count, splash, items);
        } catch (...) {
            check.Filter(kind, items);
            throw;
        }
        check.Filter(kind, items);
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
