// Making the processor's pairs: items completed from the catalog, their buddy files
// found beside them, and the targets in the target folder.
#include "document/FileProcessor.h"

#include "DlgPrompt.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQException.h"
#include "TQFileLinks.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/FPUriView.h"
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr uint32_t Success = 10001;
constexpr uint32_t BuddyCoachId = 13010;
constexpr uint32_t AddFolderId = 133;
const QString Source = QStringLiteral("FileProcessor");

} // namespace

CFileProcessor::CFileProcessor(uint32_t flags, CTQWinEngine* engine, QWidget* window,
                               CTavoraDoc* document)
    : m_nFlags(flags | FP_KEEPDATA), m_pWnd(window), m_pEngine(engine), m_pDoc(document),
      m_pApp(TavoraApp()) {}

CFileProcessor::~CFileProcessor() = default;

uint32_t CFileProcessor::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TQFPMsg"));
    return message;
}

QString CFileProcessor::GetErrorText() const { return GetSystemErrorText(m_dwSysError); }

CTQFileSystemAccessor& CFileProcessor::FileSys() const { return m_pEngine->FileSys(); }

std::vector<SFPFile> CFileProcessor::ResolveOids(const std::vector<uint32_t>& oids) {
    std::vector<SFPFile> items;
    items.reserve(oids.size());
    for (const uint32_t oid : oids) {
        SFPFile item;
        item.OID = oid;
        if (ResolveItem(item, false))
            items.push_back(std::move(item));
    }
    return items;
}

bool CFileProcessor::AddFiles(const std::vector<uint32_t>& oids, const QString& targetFolder) {
    return AddToFolder(ResolveOids(oids), true, targetFolder);
}

bool CFileProcessor::AddFiles(const std::vector<uint32_t>& oids) { return AddToDelete(ResolveOids(oids), true); }

bool CFileProcessor::ResolveItem(SFPFile& item, bool refresh) {
    try {
        const bool located = !item.URI.AsString().isEmpty();
        if (!located || refresh) {
            if (item.OID == 0)
                return false;
            if (const uint32_t code = m_pEngine->GetFileURI(item.OID, item.URI); code != Success) {
                LogError(code, __LINE__);
                return false;
            }
        }
        // The medium as the folder's volume tells it, read once per folder; the folder
        // record's where the volume cannot be read now.
        const SFolderInfo& folder = FolderOfFile(item.URI);
        uint32_t folderOid = 0;
        CTQFolder record;
        if (folder.MediaRead)
            item.Medium = folder.Serial;
        else if (!located && m_pEngine->GetFileFolder(item.OID, folderOid) == Success &&
                 m_pEngine->GetFolder(folderOid, record) == Success)
            item.Medium = record.MediaSerial();
        return true;
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        return false;
    }
}

bool CFileProcessor::AddItems(const std::vector<SFPFile>& items, const QString& targetFolder) {
    return AddToFolder(items, false, targetFolder);
}

bool CFileProcessor::AddItems(const std::vector<SFPFile>& items) { return AddToDelete(items, false); }

bool CFileProcessor::AddToFolder(const std::vector<SFPFile>& items, bool resolved, const QString& targetFolder) {
    try {
        CWaitCursor wait;
        m_listings.clear();
        QString folderText = targetFolder;
        if (!folderText.endsWith(u'/') && !folderText.endsWith(u'\\'))
            folderText += folderText.contains(u'/') ? u'/' : u'\\';
        const CTQURI folderUri(folderText, true);
        SFolderInfo& target = Folder(folderUri);
        const uint32_t targetOid = target.Oid;
        const QString targetSerial = target.Serial;
        SWorkList work;
        work.BuddyMedia = true;
        BuildWorkList(items, resolved, true, work);
        m_Pairs.reserve(m_Pairs.size() + work.Items.size());
        for (SFPFile& item : work.Items) {
            // The name is read in place: the item's text outlives the two calls below,
            // which copy what they keep.
            const QStringView nameView = CFPUriView::FileName(item.URI);
            const QString name = QString::fromRawData(nameView.data(), nameView.size());
            const uint32_t targetFile = targetOid != 0 ? m_pEngine->LookupFile(name, targetOid) : 0;
            const CTQURI targetUri = folderUri.FileInFolder(name);
            // Made in place: a pair moved into the list would copy both addresses again.
            SFPFilePair& pair = m_Pairs.emplace_back();
            pair.Source = std::move(item);
            pair.Target.OID = targetFile;
            pair.Target.URI = targetUri;
            pair.Target.Medium = targetSerial;
        }
        m_listings.clear();
        return true;
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        return false;
    }
}

bool CFileProcessor::AddToDelete(const std::vector<SFPFile>& items, bool resolved) {
    try {
        CWaitCursor wait;
        m_listings.clear();
        SWorkList work;
        if (!BuildWorkList(items, resolved, false, work))
            return false;
        m_Pairs.reserve(m_Pairs.size() + work.Items.size());
        for (SFPFile& item : work.Items) {
            SFPFilePair pair;
            pair.Source = std::move(item);
            m_Pairs.push_back(std::move(pair));
        }
        m_listings.clear();
        return true;
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        return false;
    }
}

namespace {

enum class EKeys { Name, Base, Prefixes };

struct SDirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// Anything but a folder, a link followed: a link that leads nowhere and the special
// files count as files. Only a link or an entry of unknown type is looked at.
bool IsFileEntry(DIR* dir, const dirent& entry) {
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type == DT_DIR)
        return false;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return true;
    struct stat info {};
    return fstatat(dirfd(dir), entry.d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode);
}

// Calls add(name) with the names of the folder's files, hidden and special ones
// included, in the system's order. Asked of the system itself: the framework's listing
// builds a file-info for each entry, which costs more than the whole index. As that
// listing does, names that are not valid UTF-8 are left out, since no path made from them
// would name the file again. The name is decoded into one buffer kept for the listing.
template <class Add> void ForEachFileName(const QString& folder, Add add) {
    const std::unique_ptr<DIR, SDirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return;
    QString name;
    while (const dirent* entry = readdir(dir.get())) {
        const QByteArrayView bytes(entry->d_name);
        if (!bytes.isValidUtf8() || !IsFileEntry(dir.get(), *entry))
            continue;
        name.resize(0);
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
            name.append(QLatin1String(bytes.data(), bytes.size()));
        else
            name.append(QString::fromUtf8(bytes));
        add(QStringView(name));
    }
}

// The folder's files by name, by name without extension, or under every beginning of the
// name that ends before a full stop.
CFPNameIndex ListFolder(const QString& folder, EKeys keys) {
    CFPNameIndex index;
    ForEachFileName(folder, [&](QStringView name) {
        index.AddName(name);
        if (keys == EKeys::Name) {
            index.AddKey(name.size());
        } else if (keys == EKeys::Base) {
            const qsizetype dot = name.lastIndexOf(u'.');
            index.AddKey(dot < 0 ? name.size() : dot);
        } else {
            for (qsizetype dot = name.indexOf(u'.'); dot > 0; dot = name.indexOf(u'.', dot + 1))
                index.AddKey(dot);
        }
    });
    index.Seal();
    return index;
}

QStringList Find(const CFPNameIndex& index, const QString& key) {
    QStringList names;
    index.Find(key, names);
    return names;
}

} // namespace

bool CFileProcessor::BuildWorkList(const std::vector<SFPFile>& items, bool resolved, bool dropFailing,
                                   SWorkList& work) {
    work.Items.reserve(items.size() * 2);
    work.Oids.Reserve(items.size() * 2);
    for (SFPFile item : items) {
        if (!resolved && !ResolveItem(item, false)) {
            if (dropFailing)
                continue;
            return false;
        }
        work.Oids.Insert(item.OID);
        work.Uris.Insert(item.URI.AsString());
        work.Items.push_back(std::move(item));
    }
    if (BuddiesOn())
        for (size_t i = 0, n = work.Items.size(); i < n; ++i)
            CollectBuddies(work.Items[i], work);
    return true;
}

const CFPNameIndex& CFileProcessor::NameListing(const QString& folder) {
    auto [at, made] = m_listings.try_emplace(folder);
    if (made)
        at->second = ListFolder(folder, EKeys::Name);
    return at->second;
}

QStringList CFileProcessor::FilesWithBase(const QString& folder, const QString& base) {
    auto [at, made] = m_baseListings.try_emplace(folder);
    if (made)
        at->second = ListFolder(folder, EKeys::Base);
    return Find(at->second, base);
}

QStringList CFileProcessor::FilesWithPrefix(const QString& folder, const QString& prefix) {
    auto [at, made] = m_prefixListings.try_emplace(folder);
    if (made)
        at->second = ListFolder(folder, EKeys::Prefixes);
    return Find(at->second, prefix);
}

bool CFileProcessor::BuddyRules(const CTQFileLinks& links, const CTQURI& master, SWorkList& work) {
    const QStringView extension = CFPUriView::ExtPart(master);
    if (!work.RulesRead || extension != work.RulesExtension) {
        work.RulesExtension = extension.toString();
        work.RulesFound = links.GetBuddies(work.RulesExtension.toUpper(), work.Rules);
        work.RulesRead = true;
    }
    return work.RulesFound;
}

const CFPNameIndex& CFileProcessor::BuddyListing(const CTQURI& master, SWorkList& work) {
    // The masters of one folder share their text up to its last "/", and a POSIX
    // master's folder path follows from that text alone.
    const QStringView folder = CFPUriView::PosixFolder(master);
    if (folder.isNull()) {
        work.BuddyListing = nullptr;
        return NameListing(master.Path());
    }
    if (!work.BuddyListing || folder != work.BuddyFolder) {
        work.BuddyListing = &NameListing(master.Path());
        work.BuddyFolder = folder.toString();
    }
    return *work.BuddyListing;
}

void CFileProcessor::CollectBuddies(SFPFile item, SWorkList& work) {
    if (item.OID == 0)
        return;
    // The item was completed a moment ago, its address read from its record; it is a copy,
    // as the work list grows below.
    CTQFileLinks* links = m_pApp ? m_pApp->GetFileLinks() : nullptr;
    if (!links || !BuddyRules(*links, item.URI, work))
        return;
    // Where the pairs get targets, a buddy is completed as an item with its address is:
    // the medium its folder's volume tells.
    const SFolderInfo& folderInfo = FolderOfFile(item.URI);
    const uint32_t folderOid = folderInfo.Oid;
    const QString medium = work.BuddyMedia && folderInfo.MediaRead ? folderInfo.Serial : QString();
    const CFPNameIndex* listing = nullptr;
    bool found = false;
    for (const CTQFileLinks::SBuddy& buddy : work.Rules) {
        if (!listing)
            listing = &BuddyListing(item.URI, work);
        work.Key.resize(0);
        work.Key.append(CFPUriView::NamePart(item.URI)).append(buddy.Extension);
        listing->Find(work.Key, work.Found);
        for (const QStringView listed : work.Found) {
            // The listing outlives the two calls below, which copy what they keep.
            const QString name = QString::fromRawData(listed.data(), listed.size());
            SFPFile companion;
            companion.URI = item.URI.Sibling(name);
            companion.OID = folderOid != 0 ? m_pEngine->LookupFile(name, folderOid) : 0;
            companion.MasterOID = item.OID;
            companion.Medium = medium;
            AddBuddyItem(std::move(companion), work);
            found = true;
        }
    }
    // The coach message shows once a session; asking again for every master would only
    // read the settings that keep it silent.
    if (found && !std::exchange(work.Coached, true)) {
        Coach();
        // The message waits for the user, who may change the rules meanwhile.
        work.RulesRead = false;
    }
}

void CFileProcessor::AddBuddyItem(SFPFile item, SWorkList& work) {
    // A buddy with a record is known by its OID, any other by its address.
    if (item.OID != 0) {
        if (!work.Oids.Insert(item.OID))
            return;
        work.Uris.Insert(item.URI.AsString());
    } else if (!work.Uris.Insert(item.URI.AsString())) {
        return;
    }
    item.IsBuddy = true;
    work.Items.push_back(std::move(item));
}

bool CFileProcessor::AskAddFolder(const CTQURI& folder) {
    const SFolderInfo& info = Folder(folder);
    if (!info.MediaRead || info.Oid != 0)
        return true;
    return Ask(AddFolderId, folder.WindowsPath(), MB_YESNO | MB_ICONQUESTION, AddFolderId) == IDYES;
}

CFileProcessor::SFolderInfo& CFileProcessor::Folder(const CTQURI& folder) {
    auto [at, made] = m_folders.try_emplace(folder.AsString());
    if (made) {
        SFolderInfo& info = at->second;
        info.MediaRead = FileSys().GetFolderMediaInfo(folder, info.Label, info.Serial);
        if (info.MediaRead)
            info.Oid = m_pEngine->LookupFolder(folder, info.Label, info.Serial);
    }
    return at->second;
}

CFileProcessor::SFolderInfo& CFileProcessor::FolderOfFile(const CTQURI& file) {
    const QStringView folder = CFPUriView::PosixFolder(file);
    if (m_lastFolder && !folder.isNull() && folder == m_lastFolderPath)
        return *m_lastFolder;
    QString path = file.URIPath();
    if (m_lastFolder && path == m_lastFolderPath)
        return *m_lastFolder;
    // The map's entries stay where they are while others are added.
    m_lastFolder = &Folder(CTQURI(path, true));
    m_lastFolderPath = std::move(path);
    return *m_lastFolder;
}

uint32_t CFileProcessor::FolderOid(const CTQURI& file) {
    return FolderOfFile(file).Oid;
}

bool CFileProcessor::BuddiesOn() const {
    return m_pApp && m_pApp->GetSettings() && (m_pApp->GetSettings()->Data.BuddyFlags & 1) != 0;
}

bool CFileProcessor::Recycle() const {
    return !m_pApp || !m_pApp->GetSettings() || m_pApp->GetSettings()->Data.UseRecycleBin == 1;
}

void CFileProcessor::Notify(uintptr_t code, const SNotifyInfo* info) const {
    if (m_pWnd)
        KSWindowMessageEvent::Send(QPointer<QObject>(m_pWnd.data()), Message(), code,
                                   reinterpret_cast<intptr_t>(info));
}

void CFileProcessor::Notify(uintptr_t code, const SFPFilePair& pair, bool withTarget) const {
    SNotifyInfo info;
    info.SourceURI = pair.Source.URI;
    info.SourceOID = pair.Source.OID;
    if (withTarget) {
        info.TargetURI = pair.Target.URI;
        info.TargetOID = pair.Target.OID;
    }
    Notify(code, &info);
}

void CFileProcessor::Broadcast(int32_t value) const {
    if (m_pApp)
        m_pApp->BroadcastDocumentAction(value);
}

int CFileProcessor::Ask(uint32_t id, const QString& text, uint32_t style, uint32_t help) const {
    const QString format = LoadTavora4String(id);
    return TQMessageBox::Show(text.isNull() ? format : TQFormat(format, text), style, help);
}

void CFileProcessor::Coach() const { ShowCoachMessage(BuddyCoachId); }

void CFileProcessor::LogStep(QStringView format, const QString& a, const QString& b) const {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    if (log && log->GetLogLevel() > 3)
        log->AddFormat(format, 4, 0, Source, a, b);
}

void CFileProcessor::LogInfo(const QString& text) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, 4, 0, Source);
}

void CFileProcessor::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, Source);
}

void CFileProcessor::LogError(const QString& text, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, Source);
}

void CFileProcessor::LogCaught(const std::exception& e, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(e, line, Source);
}

QString CFileProcessor::BuddyExtension(const QString& masterExt, const QString& buddyExt) {
    return masterExt.size() > 1 && masterExt[1].isLetter() && masterExt[1].isLower()
               ? buddyExt.toLower()
               : buddyExt;
}
