// Duplicate detection among the files a FolderWatch scan found new: a selection run with
// the new files as originals, then the chosen action on those that have matches.
#include "match/DlgFolderWatch.h"

#include "BitVector.h"
#include "SelLimits.h"
#include "TQCatFile.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "Locale.h"
#include "OleDateTime.h"
#include "TQFormat.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QFile>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

constexpr uint32_t CRCSelectorName = 354;
constexpr uint32_t ResultSetName = 14424;
constexpr qint64 CompareChunk = 1 << 16;

// Whether two files on disk hold the same bytes; a file that cannot be read holds none.
bool SameBytes(const QString& first, const QString& second) {
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray left = a.read(CompareChunk);
        if (left.isEmpty() || left != b.read(CompareChunk))
            return false;
    }
    return true;
}

bool UseRecycleBin() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return !settings || settings->Data.UseRecycleBin != 0;
}

} // namespace

uint32_t CDlgFolderWatch::DetectDuplicates(const std::vector<uint32_t>& newFiles) {
    Log(u"      Detecting Duplicates"_qs, __LINE__);
    std::vector<STQFileDescriptor> originals;
    originals.reserve(newFiles.size());
    for (const uint32_t oid : newFiles) {
        CTQCatFile file;
        if (const uint32_t code = m_engine.GetFile(oid, file); code != TQErr::Ok) {
            LogError(code, QString(), __LINE__);
            return code;
        }
        originals.emplace_back(oid, file.Properties().FolderOid, CTQURI());
    }
    CTQSelector selector;
    if (const uint32_t code = MakeSelector(selector); code != TQErr::Ok)
        return code;
    CTQResultSet result;
    if (const uint32_t code = RunSelection(originals, selector, result); code != TQErr::Ok) {
        LogError(code, u"      RunSelection"_qs, __LINE__);
        return code;
    }
    if (m_settings.KeepResultSets)
        KeepResultSet(result, selector);
    const std::vector<uint32_t> duplicates = FindDuplicates(result);
    switch (m_settings.DuplicateAction) {
    case SFolderWatchSettings::ActionAssign:
        return AssignDuplicates(duplicates);
    case SFolderWatchSettings::ActionDelete:
        return DeleteDuplicates(result, duplicates);
    default:
        return BookmarkDuplicates(duplicates);
    }
}

uint32_t CDlgFolderWatch::MakeSelector(CTQSelector& selector) {
    if (!m_settings.UseCRC) {
        Log(u"      Using Selection Template"_qs, __LINE__);
        const uint32_t code = m_engine.GetSelectionTemplate(m_settings.SelectionTemplate, selector);
        if (code != TQErr::Ok)
            LogError(code, QString(), __LINE__);
        return code;
    }
    Log(u"      Using CRC check"_qs, __LINE__);
    selector.Properties().Name = LoadTavora4String(CRCSelectorName);
    selector.Properties().NeedsOriginals = true;
    SSelLimits limits;
    limits.Reset();
    limits.Active = true;
    limits.LimitMode = 1;
    limits.IdenticalOnly = 1;
    limits.MinScore = 100;
    limits.MinResults = 98;
    limits.MaxResults = 1000;
    limits.OnlyWithMatches = 1;
    limits.PropertyMatchAny = 0;
    CTQMemFile stream(false, 4096, 4096);
    limits.Store(&stream, true);
    selector.SetFeature(QString::fromUtf16(SSelLimits::Key), stream);
    return TQErr::Ok;
}

// The engine reports the run to the dialog and to whoever heard it before once it ends,
// also when the run throws.
uint32_t CDlgFolderWatch::RunSelection(const std::vector<STQFileDescriptor>& originals,
                                       const CTQSelector& selector, CTQResultSet& result) {
    QPointer<QObject> window;
    uint32_t id = 0;
    m_engine.GetNotifyCallbackWindow(window, id);
    const auto restore = [this, window, id](CTQWinEngine*) { m_engine.SetNotifyCallbackWindow(window.data(), id); };
    const std::unique_ptr<CTQWinEngine, decltype(restore)> guard(&m_engine, restore);
    m_engine.SetNotifyCallbackWindow(this, 0);
    bool aborted = false;
    return m_engine.RunSelection(originals, selector, result, aborted);
}

void CDlgFolderWatch::KeepResultSet(const CTQResultSet& result, const CTQSelector& selector) {
    if (!m_document)
        return;
    const CLocale locale;
    const QString name = TQFormat(LoadTavora4String(ResultSetName),
                                  locale.FormatDate(COleDateTime::FromTimeT(Now()), DATE_SHORTDATE));
    m_document->AddResultEntry(name, result, selector);
    Log(u"      Adding result set "_qs + name, __LINE__);
}

bool CDlgFolderWatch::IsDuplicate(const STQResultSetEntry& entry, bool useCRC, uint32_t minSimilarity) {
    if (useCRC)
        return !entry.Matches.empty();
    return std::any_of(entry.Matches.begin(), entry.Matches.end(),
                       [minSimilarity](const STQResultSetEntry::SMatch& match) { return match.Score >= double(minSimilarity); });
}

std::vector<uint32_t> CDlgFolderWatch::FindDuplicates(const CTQResultSet& result) const {
    std::vector<uint32_t> duplicates;
    for (const STQResultSetEntry& entry : result.Properties().Entries) {
        if (!IsDuplicate(entry, m_settings.UseCRC, m_settings.MinSimilarity))
            continue;
        CTQURI uri;
        m_engine.GetFileURI(entry.Original.Oid, uri);
        Log(TQFormat(u"      Duplicate image detected: %s", uri.WindowsPath()), __LINE__);
        duplicates.push_back(entry.Original.Oid);
    }
    return duplicates;
}

uint32_t CDlgFolderWatch::BookmarkDuplicates(const std::vector<uint32_t>& duplicates) {
    CBitVector bookmarks = m_engine.Bookmarks();
    for (const uint32_t oid : duplicates)
        bookmarks.Set(oid, 32);
    m_engine.SetBookmarks(bookmarks);
    return TQErr::Ok;
}

uint32_t CDlgFolderWatch::AssignDuplicates(const std::vector<uint32_t>& duplicates) {
    CTQGroup group;
    uint32_t code = m_engine.GetGroup(m_settings.DuplicateCategory, group);
    if (code != TQErr::Ok)
        return code;
    for (const uint32_t oid : duplicates)
        group.AddImage(&m_engine.Catalog(), oid);
    code = m_engine.SetGroup(group);
    if (code != TQErr::Ok)
        LogError(code, QString(), __LINE__);
    return code;
}

// A new file goes only while a file it duplicates stays: on line, not deleted in this run,
// and in CRC mode holding the same bytes, as a shared CRC-32 alone proves nothing.
uint32_t CDlgFolderWatch::DeleteDuplicates(const CTQResultSet& result, const std::vector<uint32_t>& duplicates) {
    uint32_t code = TQErr::Ok;
    const std::unordered_set<uint32_t> candidates(duplicates.begin(), duplicates.end());
    std::unordered_set<uint32_t> deleted;
    for (const STQResultSetEntry& entry : result.Properties().Entries) {
        if (!candidates.contains(entry.Original.Oid) || !MayDelete(entry, deleted))
            continue;
        code = DeleteDuplicate(entry.Original.Oid);
        if (code == TQErr::Ok)
            deleted.insert(entry.Original.Oid);
    }
    return code;
}

bool CDlgFolderWatch::MayDelete(const STQResultSetEntry& entry, const std::unordered_set<uint32_t>& deleted) const {
    CTQURI original;
    if (m_engine.GetFileURI(entry.Original.Oid, original) != TQErr::Ok)
        return false;
    const CTQFileSystemAccessor& files = m_engine.FileSys();
    for (const STQResultSetEntry::SMatch& match : entry.Matches) {
        if (!m_settings.UseCRC && match.Score < double(m_settings.MinSimilarity))
            continue;
        if (deleted.contains(match.Oid) || files.IsFileOnline(match.Oid) != TQErr::Ok)
            continue;
        CTQURI kept;
        if (m_engine.GetFileURI(match.Oid, kept) != TQErr::Ok)
            continue;
        if (!m_settings.UseCRC || SameBytes(original.WindowsPath(), kept.WindowsPath()))
            return true;
    }
    Log(TQFormat(u"      Duplicate image kept: %s", original.WindowsPath()), __LINE__);
    return false;
}

// The file leaves the disk first; its record goes only once that succeeded.
uint32_t CDlgFolderWatch::DeleteDuplicate(uint32_t file) {
    CTQURI uri;
    uint32_t code = m_engine.GetFileURI(file, uri);
    if (code != TQErr::Ok) {
        LogError(code, QString(), __LINE__);
        return code;
    }
    if (const uint32_t disk = m_engine.FileSys().DeleteFileW(uri, true, UseRecycleBin()); disk != TQErr::Ok) {
        LogError(disk, uri.WindowsPath(), __LINE__);
        return code;
    }
    code = m_engine.RemoveFile(file);
    if (code != TQErr::Ok)
        LogError(code, QString(), __LINE__);
    return code;
}
