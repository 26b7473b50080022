// The sheet's batch tools: adding or removing keywords in every writable file of the list
// and filling the Keywords dataset's user list from the keywords of every file.
#include "PSIPTC.h"

#include "editors/common/DlgWaitModal.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQFormat.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <algorithm>
#include <set>

namespace tqeditors {

// The tools read other files into the record: unsaved edits are offered for saving
// first, and the current file is shown again at the end.
bool CPSIPTC::RunOverFiles(bool writableOnly, const FileStep& step) {
    if (m_bModified)
        QuerySaveChanges();
    const CWaitCursor wait;
    bool ran = true;
    try {
        const std::vector<SWorkFile> work = CollectWorkFiles(true, writableOnly);
        m_progress = CreateWaitDialog(QString(), 0, int32_t(work.size()), nullptr, true);
        // The refreshes of the database records go in one transaction, committed also
        // when the loop ends early or an exception ends it.
        CSQLiteTransaction transaction(m_pEngine->DB(), true);
        if (m_pEngine->IsMutable())
            transaction.BeginTrans();
        const QString status = String(300);
        for (size_t i = 0; i < work.size(); ++i) {
            if (!step(work[i], work.size()))
                break;
            if (!m_progress)
                continue;
            m_progress->SetStatusText(TQFormat(status, work[i].path));
            m_progress->SetProgress(int32_t(i));
            if (m_progress->IsCancelled())
                break;
        }
    } catch (...) {
        Caught(__LINE__);
        ran = false;
    }
    Navigate(NavReload);
    SetModified(false);
    m_progress.reset();
    return ran;
}

void CPSIPTC::ApplyKeywordTool(int mode, const std::vector<CTQProperty>& keywords, bool caseInsensitive) {
    RunOverFiles(true, [&](const SWorkFile& file, size_t files) {
        return ApplyKeywordsToFile(file, files, mode, keywords, caseInsensitive);
    });
}

bool CPSIPTC::ApplyKeywordsToFile(const SWorkFile& file, size_t files, int mode,
                                  const std::vector<CTQProperty>& keywords, bool caseInsensitive) {
    const QString& path = file.path;
    m_written.Set(file.oid);
    LogInfo(u"Loading file %s", path);
    CIPTC::SIPTCFormatInfo info;
    const int read = m_pRecord->ReadIPTCBlob(path, info);
    LogInfo(u"Result: %d", read);
    // A file without IPTC data can take keywords; there are none to remove from it.
    if (read != CIPTC::eOK && !(read == CIPTC::eNoIPTC && mode == KeywordsAdd))
        return true;
    QList<CTQProperty> list;
    m_pRecord->GetField(DsKeywords, list);
    if (!EditKeywords(mode, keywords, caseInsensitive, list))
        return true;
    std::sort(list.begin(), list.end());
    m_pRecord->SetField(DsKeywords, list);
    LogInfo(u"Writing file %s", file.uriText);
    const int result = WriteRecord(path, info);
    LogInfo(u"Result %d", result);
    if (result != CIPTC::eOK) {
        LogError(TQFormat(u"Failed to add IPTC comments to file %s (%d)", file.uriText, result));
        return ContinueAfterFailure(path, files);
    }
    // The file times came back with the write; the database then learns them again.
    if (m_pEngine->IsMutable()) {
        RefreshFile(file.oid, file.uriText);
        if (m_bKeepFileTime)
            m_pEngine->RefreshFile(file.oid, false, true, true);
    }
    return true;
}

// True when the list changed.
bool CPSIPTC::EditKeywords(int mode, const std::vector<CTQProperty>& keywords, bool caseInsensitive,
                           QList<CTQProperty>& list) const {
    const auto comparable = [caseInsensitive](const CTQProperty& value) {
        return caseInsensitive ? value.String().toUpper() : value.String();
    };
    bool changed = false;
    for (const CTQProperty& keyword : keywords) {
        const QString wanted = comparable(keyword);
        const auto same = [&](const CTQProperty& held) { return comparable(held) == wanted; };
        if (mode == KeywordsAdd) {
            if (std::none_of(list.begin(), list.end(), same)) {
                list.append(keyword);
                LogInfo(u"  Keyword %s added", keyword.String());
                changed = true;
            }
            continue;
        }
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (!same(list[i]))
                continue;
            list.removeAt(i);
            LogInfo(u"  Keyword %s removed", keyword.String());
            changed = true;
        }
        if (list.isEmpty())
            break;
    }
    return changed;
}

void CPSIPTC::ImportKeywordsToThesaurus() {
    std::set<QString> texts;
    QList<CTQProperty> current;
    m_pRecord->GetUserList(DsKeywords, current);
    for (const CTQProperty& value : current)
        texts.insert(value.String());
    const bool ran = RunOverFiles(false, [&](const SWorkFile& file, size_t) {
        LogInfo(u"Loading file %s", file.path);
        CIPTC::SIPTCFormatInfo info;
        const int result = m_pRecord->ReadIPTCBlob(file.path, info);
        LogInfo(u"Result: %d", result);
        if (result == CIPTC::eOK)
            for (const CIPTC::SIPTCItem& item : m_pRecord->Fields())
                if (item.dataset == DsKeywords)
                    for (const CTQProperty& value : item.values)
                        texts.insert(value.String());
        return true;
    });
    if (!ran)
        return;
    QList<CTQProperty> list;
    list.reserve(qsizetype(texts.size()));
    for (const QString& text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        CTQProperty value;
        value.SetString(text);
        list.append(std::move(value));
    }
    std::sort(list.begin(), list.end());
    m_pRecord->SetUserList(DsKeywords, list);
    m_pRecord->SaveChanges();
}

} // namespace tqeditors
