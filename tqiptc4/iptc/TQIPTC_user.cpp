/*
 * Keeps the user's value lists, synonyms and templates in memory and stores them in two versioned
 * files. LoadUserData fills the maps, the getters copy out of them, and the setters change them
 * and raise a flag that SaveChanges later turns into a write. Each writer has a reader that takes
 * the same items in the same order and widths, so the two must change together. Templates also
 * carry fields out of and back into m_fields.
 */
#include "TQIPTC.h"

#include "TQIPTCUserReader.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFileReplacer.h"
#include "TQMemFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace {

// The user lists and synonyms, and the templates, each in a file of its own. Both start
// with a 16-bit version; a reader meets a later version as a damaged file.
const QString kUserFile = QStringLiteral("tqiptcusr4.dat");
const QString kTemplateFile = QStringLiteral("tqiptctmpl4.dat");
constexpr uint16_t kUserVersion = 1;
constexpr uint16_t kTemplateVersion = 1;
constexpr qint64 kMaxUserFileBytes = 256 << 20;
// The 32-bit count in front is what CTQIPTCUserReader::Values reads first.
void PutValues(CTQMemFile& file, const QList<CTQProperty>& values) {
    file << uint32_t(values.size());
    for (const CTQProperty& value : values)
        file << value;
}

void PutFields(CTQMemFile& file, const std::vector<CIPTC::SIPTCItem>& fields) {
    file << uint32_t(fields.size());
    for (const CIPTC::SIPTCItem& item : fields) {
        file << item.dataset;
        PutValues(file, item.values);
    }
}

std::vector<CIPTC::SIPTCItem> GetFields(CTQIPTCUserReader& reader) {
    std::vector<CIPTC::SIPTCItem> fields;
    // A field takes at least 8 bytes, four for its dataset and four for the count of its values,
    // even when it has none.
    for (uint32_t n = reader.Count(8); n > 0; --n) {
        CIPTC::SIPTCItem item;
        item.dataset = reader.GetU32();
        item.values = reader.Values();
        fields.push_back(std::move(item));
    }
    return fields;
}

void CheckVersion(CTQIPTCUserReader& reader, uint16_t version) {
    // Only the exact number passes, so raising a version constant also shuts out files written
    // with the earlier number.
    if (reader.GetU16() != version)
        throw CTQIPTCUserReader::SDamaged{
            QStringLiteral("has a version this program does not know")};
}

// The lists and maps are only handed over once the whole file has been read.
void ReadUserLists(CTQIPTCUserReader& reader, std::map<uint32_t, QList<CTQProperty>>& userLists,
                   std::map<uint32_t, CIPTC::SynonymMap>& userSynonyms) {
    std::map<uint32_t, QList<CTQProperty>> lists;
    std::map<uint32_t, CIPTC::SynonymMap> synonyms;
    CheckVersion(reader, kUserVersion);
    for (uint32_t n = reader.Count(8); n > 0; --n) {
        // The number is read in a statement of its own: in an assignment the right side is
        // evaluated first, so reading both in one line would take the values before the dataset.
        const uint32_t dataset = reader.GetU32();
        // If a dataset occurs twice, the later list replaces the earlier one.
        lists[dataset] = reader.Values();
    }
    for (uint32_t n = reader.Count(8); n > 0; --n) {
        // Unlike the lists above, a dataset that occurs twice adds its terms to the same map.
        CIPTC::SynonymMap& map = synonyms[reader.GetU32()];
        // A term needs one smallest value plus the 32-bit count of its synonyms.
        for (uint32_t terms = reader.Count(CTQIPTCUserReader::MinValueBytes + 4); terms > 0;
             --terms) {
            // Read before its synonyms for the same reason of evaluation order.
            const CTQProperty term = reader.Value();
            map[term] = reader.Values();
        }
    }
    userLists = std::move(lists);
    userSynonyms = std::move(synonyms);
}

std::vector<CIPTC::STemplate> ReadTemplates(CTQIPTCUserReader& reader) {
    std::vector<CIPTC::STemplate> templates;
    CheckVersion(reader, kTemplateVersion);
    // Each holds at least its name's length, its field count, two switches and the bias.
    for (uint32_t n = reader.Count(4 + 4 + 1 + 1 + 4); n > 0; --n) {
        CIPTC::STemplate one;
        // The order of these reads mirrors SaveTemplates.
        one.name = reader.Text();
        one.fields = GetFields(reader);
        one.createdDateFromExif = reader.GetBool();
        one.releaseDateFromExif = reader.GetBool();
        one.exifTimeBias = reader.GetI32();
        templates.push_back(std::move(one));
    }
    return templates;
}

// The user folder may not exist yet on a first start.
void Store(const QString& path, CTQMemFile& file) {
    QDir().mkpath(QFileInfo(path).path());
    CTQFileReplacer replacer(path);
    replacer.Write(QByteArrayView(file.GetBuffer(), qsizetype(file.GetFileSize())));
    replacer.Commit();
}

// Template names differ only beyond case: "News" and "news" are the same template for finding,
// replacing and deleting.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void CIPTC::LoadUserData(const QString& userFolder) {
    // Everything is emptied first, so a missing or damaged file leaves nothing of a folder loaded
    // earlier.
    m_userLists.clear();
    {
        // The lock covers the cached texts only, not the lists they are made from.
        const std::lock_guard guard(m_userTextsLock);
        m_userTexts.clear();
    }
    m_synonyms.clear();
    m_templates.clear();
    // What has just been loaded matches the files, so it does not count as changed.
    m_userListsChanged = false;
    m_templatesChanged = false;
    // The two files are read independently; damage in one does not keep the other from loading.
    LoadUserFile(QDir(userFolder).filePath(kUserFile), [this](CTQIPTCUserReader& reader) {
        ReadUserLists(reader, m_userLists, m_synonyms);
    });
    LoadUserFile(QDir(userFolder).filePath(kTemplateFile),
                 [this](CTQIPTCUserReader& reader) { m_templates = ReadTemplates(reader); });
}

// A damaged file is logged and leaves what its reader fills empty.
void CIPTC::LoadUserFile(const QString& path,
                         const std::function<void(CTQIPTCUserReader&)>& read) const {
    QFile file(path);
    // A missing file is normal and is not logged; the data just stays empty.
    if (!file.exists())
        return;
    try {
        // The size is checked before readAll() would bring the whole file into memory. The throw
        // lands in the handler below, so this case is logged like other damage.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxUserFileBytes)
            throw CTQIPTCUserReader::SDamaged{QStringLiteral("cannot be read")};
        CTQIPTCUserReader reader(file.readAll());
        read(reader);
    } catch (const CTQIPTCUserReader::SDamaged& damaged) {
        LogDamage(path, damaged.why);
    } catch (const std::exception& e) {
        LogDamage(path, QString::fromUtf8(e.what()));
    }
}

bool CIPTC::SaveUserLists() const {
    CTQMemFile file(false, 4096, 4096);
    // The operand's type sets the stored width: the version goes out as 16 bits, while the counts
    // are cast to the 32 bits that the reader expects.
    file << kUserVersion << uint32_t(m_userLists.size());
    for (const auto& [dataset, list] : m_userLists) {
        file << dataset;
        PutValues(file, list);
    }
    file << uint32_t(m_synonyms.size());
    for (const auto& [dataset, map] : m_synonyms) {
        // The dataset and the count of terms come first, then each term followed by its synonyms,
        // as ReadUserLists takes them.
        file << dataset << uint32_t(map.size());
        for (const auto& [term, synonyms] : map) {
            file << term;
            PutValues(file, synonyms);
        }
    }
    Store(QDir(m_userFolder).filePath(kUserFile), file);
    return true;
}

bool CIPTC::SaveTemplates() const {
    CTQMemFile file(false, 4096, 4096);
    file << kTemplateVersion << uint32_t(m_templates.size());
    for (const STemplate& one : m_templates) {
        file << one.name;
        PutFields(file, one.fields);
        file << one.createdDateFromExif << one.releaseDateFromExif << one.exifTimeBias;
    }
    Store(QDir(m_userFolder).filePath(kTemplateFile), file);
    return true;
}

bool CIPTC::SaveChanges() {
    if (!m_initialized)
        return false;
    try {
        // The flag falls only after a completed save, so an exception leaves it raised and a later
        // call tries again. A failure here also skips the templates in this call.
        if (m_userListsChanged && SaveUserLists())
            m_userListsChanged = false;
        if (m_templatesChanged && SaveTemplates())
            m_templatesChanged = false;
    } catch (const CTQException& e) {
        if (m_log)
            m_log->AddError(e);
        return false;
    }
    // Having nothing to save is a success too.
    return true;
}

bool CIPTC::GetUserList(uint32_t dataset, QList<CTQProperty>& list) const {
    const auto found = m_userLists.find(dataset);
    // On false the caller's list is left as it was, not cleared.
    if (found == m_userLists.end())
        return false;
    list = found->second;
    return true;
}

bool CIPTC::GetUserListTexts(uint32_t dataset, QStringList& texts) const {
    const auto found = m_userLists.find(dataset);
    if (found == m_userLists.end())
        return false;
    // The texts are built on the first request and kept, so this const method writes to the cache
    // and needs the lock. It is held until the copy for the caller is made.
    const std::lock_guard guard(m_userTextsLock);
    auto [made, isNew] = m_userTexts.try_emplace(dataset);
    // An entry that already exists is used as it is; SetUserList and LoadUserData must therefore
    // drop it when the list changes.
    if (isNew) {
        made->second.reserve(found->second.size());
        for (const CTQProperty& value : found->second)
            made->second.append(value.String());
    }
    texts = made->second;
    return true;
}

bool CIPTC::SetUserList(uint32_t dataset, const QList<CTQProperty>& list) {
    {
        // Dropping the cached texts makes the next GetUserListTexts build them from the new list.
        const std::lock_guard guard(m_userTextsLock);
        m_userTexts.erase(dataset);
    }
    m_userLists[dataset] = list;
    m_userListsChanged = true;
    return true;
}

bool CIPTC::GetSynonymList(uint32_t dataset, SynonymMap& map) const {
    const auto found = m_synonyms.find(dataset);
    if (found == m_synonyms.end())
        return false;
    map = found->second;
    return true;
}

bool CIPTC::SetSynonymList(uint32_t dataset, const SynonymMap& map) {
    m_synonyms[dataset] = map;
    // Synonyms share the flag of the lists because both are stored in the same file.
    m_userListsChanged = true;
    return true;
}

bool CIPTC::GetSynonyms(uint32_t dataset, const CTQProperty& term, QList<CTQProperty>& list) const {
    list.clear();
    const auto map = m_synonyms.find(dataset);
    if (map == m_synonyms.end())
        return false;
    const auto found = map->second.find(term);
    if (found != map->second.end())
        list = found->second;
    // A term that is stored with no synonyms answers false, just like an unknown term; the list is
    // empty in both cases.
    return !list.isEmpty();
}

bool CIPTC::GetTemplate(const QString& name, STemplate& stored) const {
    for (const STemplate& one : m_templates) {
        if (SameName(one.name, name)) {
            stored = one;
            return true;
        }
    }
    return false;
}

bool CIPTC::SetTemplate(const QString& name, const STemplate& stored) {
    STemplate named = stored;
    // The name given wins over the one inside the template. Replacing "News" under the name "news"
    // therefore also changes the stored spelling.
    named.name = name;
    const auto found = std::find_if(m_templates.begin(), m_templates.end(),
                                    [&](const STemplate& one) { return SameName(one.name, name); });
    if (found != m_templates.end())
        *found = std::move(named);
    else
        m_templates.push_back(std::move(named));
    m_templatesChanged = true;
    return true;
}

bool CIPTC::StoreTemplate(const QString& name) {
    STemplate stored;
    // The answer is ignored on purpose: an existing template keeps its Exif switches and time bias
    // and gets new fields, a new one starts from the defaults.
    GetTemplate(name, stored);
    stored.fields = m_fields;
    return SetTemplate(name, stored);
}

bool CIPTC::LoadTemplate(const QString& name, bool keep) {
    STemplate stored;
    if (!GetTemplate(name, stored))
        return false;
    for (const SIPTCItem& item : stored.fields) {
        // Looked up anew for each item, because SetField may add a field and so move the others in
        // memory.
        const SIPTCItem* current = Find(item.dataset);
        // A field whose values are all empty texts counts as blank, so keep does not protect it.
        const bool hasText =
            current && std::any_of(current->values.begin(), current->values.end(),
                                   [](const CTQProperty& v) { return !v.String().isEmpty(); });
        // Without keep, an item that has no values blanks the current field. StoreTemplate saves
        // empty fields as well, so loading such a template clears whatever was blank when it was
        // stored.
        if (!keep || !hasText)
            SetField(item.dataset, item.values);
    }
    return true;
}

bool CIPTC::DeleteTemplate(const QString& name) {
    const auto found = std::find_if(m_templates.begin(), m_templates.end(),
                                    [&](const STemplate& one) { return SameName(one.name, name); });
    if (found == m_templates.end())
        return false;
    m_templates.erase(found);
    // The template is gone from memory only; the file follows with the next SaveChanges.
    m_templatesChanged = true;
    return true;
}
