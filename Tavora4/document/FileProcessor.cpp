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
#include "res/Tavora4Strings.h"
#include "shell/DlgWaitModal.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDir>
#include <QDirIterator>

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
    return AddItems(ResolveOids(oids), targetFolder);
}

bool CFileProcessor::AddFiles(const std::vector<uint32_t>& oids) { return AddItems(ResolveOids(oids)); }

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
        BuildWorkList(items, true, work);
        m_Pairs.reserve(m_Pairs.size() + work.Items.size());
        for (SFPFile& item : work.Items) {
            if (!ResolveItem(item, false))
                return false;
            const QString name = item.URI.FileName();
            SFPFilePair pair;
            pair.Source = std::move(item);
            pair.Target.OID = targetOid != 0 ? m_pEngine->LookupFile(name, targetOid) : 0;
            pair.Target.URI = CTQURI(folderUri.NoProtocol() + name, false);
            pair.Target.Medium = targetSerial;
            m_Pairs.push_back(std::move(pair));
        }
        m_listings.clear();
        return true;
    } catch (const std::exception& e) {
        LogCaught(e, __LINE__);
        return false;
    }
}

bool CFileProcessor::AddItems(const std::vector<SFPFile>& items) {
    try {
        CWaitCursor wait;
        m_listings.clear();
        SWorkList work;
        if (!BuildWorkList(items, false, work))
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

// Fills the listings asked for in one pass: by upper-case name, by upper-case name
// without extension, and by every upper-case beginning that ends before a full stop.
void ListFolder(const QString& folder, QHash<QString, QStringList>* byName,
                QHash<QString, QStringList>* byBase, QHash<QString, QStringList>* byPrefix = nullptr) {
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        const QString found = files.fileName();
        const QString upper = found.toUpper();
        if (byName)
            (*byName)[upper].push_back(found);
        if (byBase) {
            const qsizetype dot = upper.lastIndexOf(u'.');
            (*byBase)[dot < 0 ? upper : upper.left(dot)].push_back(found);
        }
        if (byPrefix)
            for (qsizetype dot = upper.indexOf(u'.'); dot > 0; dot = upper.indexOf(u'.', dot + 1))
                (*byPrefix)[upper.left(dot)].push_back(found);
    }
}

const QStringList& Find(const QHash<QString, QStringList>& listing, const QString& key) {
    static const QStringList none;
    const auto hit = listing.constFind(key.toUpper());
    return hit == listing.constEnd() ? none : *hit;
}

} // namespace

bool CFileProcessor::BuildWorkList(const std::vector<SFPFile>& items, bool dropFailing, SWorkList& work) {
    work.Items.reserve(items.size() * 2);
    work.Oids.reserve(items.size() * 2);
    for (SFPFile item : items) {
        if (!ResolveItem(item, false)) {
            if (dropFailing)
                continue;
            return false;
        }
        work.Oids.insert(item.OID);
        work.Uris.Insert(item.URI.AsString());
        work.Items.push_back(std::move(item));
    }
    if (BuddiesOn())
        for (size_t i = 0, n = work.Items.size(); i < n; ++i)
            CollectBuddies(work.Items[i], work);
    return true;
}

const QStringList& CFileProcessor::FilesNamed(const QString& folder, const QString& name) {
    auto [at, made] = m_listings.try_emplace(folder);
    if (made)
        ListFolder(folder, &at->second, nullptr);
    return Find(at->second, name);
}

const QStringList& CFileProcessor::FilesWithBase(const QString& folder, const QString& base) {
    auto [at, made] = m_baseListings.try_emplace(folder);
    if (made)
        ListFolder(folder, nullptr, &at->second);
    return Find(at->second, base);
}

const QStringList& CFileProcessor::FilesWithPrefix(const QString& folder, const QString& prefix) {
    auto [at, made] = m_prefixListings.try_emplace(folder);
    if (made)
        ListFolder(folder, nullptr, nullptr, &at->second);
    return Find(at->second, prefix);
}

void CFileProcessor::CollectBuddies(SFPFile item, SWorkList& work) {
    if (item.OID == 0)
        return;
    // The item was completed a moment ago, its address read from its record.
    item.IsBuddy = false;
    CTQFileLinks* links = m_pApp ? m_pApp->GetFileLinks() : nullptr;
    std::vector<CTQFileLinks::SBuddy> buddies;
    if (!links || !links->GetBuddies(item.URI.ExtPart().toUpper(), buddies))
        return;
    const QString folder = item.URI.Path();
    bool found = false;
    for (const CTQFileLinks::SBuddy& buddy : buddies) {
        for (const QString& name : FilesNamed(folder, item.URI.NamePart() + buddy.Extension)) {
            SFPFile companion;
            companion.URI = CTQURI(folder + name, false);
            const uint32_t folderOid = FolderOfFile(item.URI).Oid;
            companion.OID = folderOid != 0 ? m_pEngine->LookupFile(name, folderOid) : 0;
            companion.MasterOID = item.OID;
            AddBuddyItem(std::move(companion), work);
            found = true;
        }
    }
    if (found)
        Coach();
}

void CFileProcessor::AddBuddyItem(SFPFile item, SWorkList& work) {
    if (item.OID != 0 ? work.Oids.contains(item.OID) : work.Uris.Contains(item.URI.AsString()))
        return;
    item.IsBuddy = true;
    if (item.OID != 0)
        work.Oids.insert(item.OID);
    work.Uris.Insert(item.URI.AsString());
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
