/*
 * Stands in for the program around a folder tree, so that a test can drive the tree without real
 * drives, dialogs or windows. Questions are answered from sets, maps and flags the test fills in;
 * most commands become text lines in one list, which the folder watch made here shares, so the
 * order between watch and host calls can be checked. Some answers change later ones, as an
 * accepted offline cache dialog makes its folder count as cached.
 */
#pragma once

#include "TQURI.h"
#include "TQWinEngine.h"
#include "dbwindow/DBFolderWatch.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/SelectionRequest.h"
#include "document/TavoraDocRequests.h"
#include "shell/DocHint.h"
#include "shell/IdleLock.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A folder watch that records what the tree asks of it; the test posts its reports.
class RecordingFolderWatch : public IDBFolderWatch {
public:
    // The watch writes into the list it is given and keeps a reference to it, so the list must
    // outlive the watch.
    explicit RecordingFolderWatch(QStringList& calls) : m_calls(calls) {}
    void SetOwner(QObject* owner) override { this->owner = owner; }
    void AddFolder(const QString& path, uint32_t folder, bool subTree, uint32_t filter) override {
        m_calls << u"watch add %1 %2 %3 %4"_qs.arg(path).arg(folder).arg(int(subTree)).arg(filter);
        // One folder is remembered, the last one added: after adding 5 and then 7, folder 7 counts
        // as watched and 5 does not, although both lines are in the list.
        watched = folder;
    }
    bool Start() override {
        running = true;
        m_calls << u"watch start"_qs;
        return true;
    }
    void Stop() override {
        // Stopping a watch that does not run leaves no line, so the number of "watch stop" lines
        // equals the number of real stops. The watched folder is forgotten in either case.
        if (running)
            m_calls << u"watch stop"_qs;
        running = false;
        watched = 0;
    }
    bool IsRunning() const override { return running; }
    bool IsFolderWatched(uint32_t folder) const override { return watched == folder; }

    QObject* owner = nullptr;
    bool running = false;
    uint32_t watched = 0;

private:
    QStringList& m_calls;
};

// The tree's host over the test's engine: drive types and mount points by path prefix,
// on-line and changed states by folder, every question of the disk counted and every
// call to the document recorded.
class FakeTreeHost : public IDBRepoTreeHost {
public:
    CTQWinEngine* Engine() override { return engine; }
    const CSettings* Settings() override { return settings; }
    uint32_t IsFolderOnline(uint32_t folder) override {
        ++diskQuestions;
        // The other medium is asked first, so a folder in both sets answers 12002 and not 12000.
        if (otherMedium.count(folder))
            return 12002;
        return offline.count(folder) ? 12000 : 10001;
    }
    uint32_t GetDriveType(const CTQURI& address) override {
        ++diskQuestions;
        // The longest matching prefix decides; an address that matches no entry gets type 3.
        return Longest(driveTypes, address.WindowsPath(), 3u);
    }
    // A path below no listed mount point belongs to the root "/".
    QString MountPointOf(const QString& path) override { return Longest(mounts, path, u"/"_qs); }
    bool IsDriveAccessible(const QString& root) override { return !inaccessible.count(root); }
    void ClearAccessorCache() override {}
    bool IsFolderModified(uint32_t folder) override {
        ++diskQuestions;
        return modified.count(folder) > 0;
    }
    // As the file system's answer, another medium in the drive is told before writability.
    uint32_t IsFolderMutable(uint32_t folder) override {
        if (otherMedium.count(folder))
            return 12002;
        return readOnly.count(folder) ? 5 : 10001;
    }
    CTavoraDoc* Document() override { return document; }
    bool CanModify() override { return canModify; }
    bool IsOfflineCached(uint32_t folder) override { return cached.count(folder) > 0; }
    void ShowFolder(uint32_t folder, uint32_t previous) override {
        calls << u"ShowFolder %1 %2"_qs.arg(folder).arg(previous);
    }
    void ShowFolderInView(uint32_t folder) override { calls << u"ShowFolderInView %1"_qs.arg(folder); }
    void GotoFolder(uint32_t folder, uint32_t file) override {
        calls << u"GotoFolder %1 %2"_qs.arg(folder).arg(file);
    }
    void DispatchAction(int32_t action, const CDocHint& hint) override {
        // A hint without a text is written as an empty one, so the line then ends with a space
        // after the id.
        calls << u"action %1 %2 %3"_qs.arg(action).arg(hint.Id).arg(hint.Text ? *hint.Text : QString());
    }
    void RescanFolder(const QString& path, bool recursive, bool keepMissing) override {
        calls << u"RescanFolder %1 %2 %3"_qs.arg(path).arg(int(recursive)).arg(int(keepMissing));
    }
    std::unique_ptr<IDBFolderWatch> MakeFolderWatch() override {
        // The caller owns the watch; the host keeps a bare pointer so that the test can reach it.
        // That pointer holds as long as the caller keeps the watch, and a further call points it
        // at the new one.
        auto made = std::make_unique<RecordingFolderWatch>(calls);
        watch = made.get();
        return made;
    }
    void SetAccelTable(uint32_t id) override { calls << u"SetAccelTable %1"_qs.arg(id); }
    void ClearAccelTable() override { calls << u"ClearAccelTable"_qs; }
    void PostMainCommand(uint32_t id) override { calls << u"command %1"_qs.arg(id); }
    void SetStatusText(const QString&) override {}
    void EnableMainAccelerators(bool enable) override {
        calls << u"EnableMainAccelerators %1"_qs.arg(int(enable));
    }
    void BroadcastOptionsChanged(int32_t kind) override { calls << u"OptionsChanged %1"_qs.arg(kind); }
    void SaveSettings() override { calls << u"SaveSettings"_qs; }
    // Without a route set by the test, each command counts as not handled.
    bool RouteCommand(uint32_t id, int code, CCmdUI* ui) override { return route && route(id, code, ui); }
    // The history as a list of folders and the place in it.
    uint32_t NavigateFolderHistory(bool back, bool move) override {
        // With the folders 10, 20, 30 and the place at 1, back gives 10 and forward gives 30. A
        // step past either end gives 0 and leaves the place where it is.
        const int next = historyAt + (back ? -1 : 1);
        if (next < 0 || next >= int(history.size()))
            return 0;
        // Without move the call is a mere look at the neighbour, as for deciding whether a step is
        // possible, and the place stays.
        if (move)
            historyAt = next;
        return history[size_t(next)];
    }
    void AddOfflineCachedFolder(uint32_t folder) override { cached.insert(folder); }
    void Beep() override { calls << u"beep"_qs; }
    void ShowHelp(uint32_t context) override { calls << u"help %1"_qs.arg(context); }
    void RefreshXMPCache(const SXMPCacheRequest& request) override {
        QStringList oids;
        for (uint32_t oid : request.Oids)
            oids << QString::number(oid);
        calls << u"RefreshXMPCache %1 %2"_qs.arg(request.Kind).arg(oids.join(u','));
    }
    void RunImportExport(const SImportExportRequest& request) override {
        calls << u"RunImportExport %1 %2 %3 %4"_qs.arg(request.Kind).arg(request.Context1).arg(request.Context2).arg(
                     int(request.Flag));
    }
    bool HasToolMenu() override { return toolMenu; }
    void RunTool(uint32_t command, const std::vector<uint32_t>& files) override {
        calls << u"RunTool %1 %2"_qs.arg(command).arg(files.size());
    }
    int AskCoachOkCancel(uint32_t message) override {
        calls << u"coach %1"_qs.arg(message);
        return coachAnswer;
    }
    void ShowCoach(uint32_t message) override { calls << u"coach %1"_qs.arg(message); }
    bool AskFolderMatch(bool& recursive) override {
        calls << u"AskFolderMatch"_qs;
        // The recursive choice is written even when the answer is a refusal, so the caller has to
        // go by the returned value.
        recursive = matchRecursive;
        return matchAccepted;
    }
    void HandleSelectionForFiles(const SSelectionRequest& request) override {
        calls << u"HandleSelectionForFiles %1 %2"_qs.arg(request.Files.size()).arg(request.Flags);
        // The line carries the number of files; the ids themselves are kept here for tests that
        // need to know which ones were passed.
        selected = request.Files;
    }
    bool CanShowProperties() override { return fileManager; }
    void ShowProperties(const QString& path) override { calls << u"ShowProperties %1"_qs.arg(path); }
    void RunSmartRename(uint32_t folder, const std::vector<uint32_t>& files) override {
        calls << u"RunSmartRename %1 %2"_qs.arg(folder).arg(files.size());
    }
    CTQScriptManager* ScriptManager() override { return scripts; }
    bool HasWindow(EWindow window) override { return windows.count(window) > 0; }
    // The show runs under the idle lock of its command.
    void RunSlideShow(const std::vector<uint32_t>& files, QWidget*) override {
        // The lock is read at the moment of the call, so the line tells whether the caller still
        // held it when the show began.
        calls << u"RunSlideShow %1 %2"_qs.arg(files.size()).arg(CIdleLock::IsHeld() ? u"locked" : u"free");
        shown = files;
    }
    void RunReviewer(const std::vector<uint32_t>& files, QWidget*) override {
        calls << u"RunReviewer %1"_qs.arg(files.size());
        // The slide show and the reviewer share this list, so it holds the files of whichever ran
        // last; the recorded line tells which one that was.
        shown = files;
    }
    bool AskRelocation(uint32_t folder, const QString& path, SRelocation& chosen) override {
        calls << u"AskRelocation %1 %2"_qs.arg(folder).arg(path);
        // The prepared relocation is handed over even when the dialog is set to be refused, so a
        // caller that ignores the returned value would be noticed by its effect.
        chosen = relocation;
        return relocationAccepted;
    }
    bool RelocateDrive(const QString& drive) override {
        calls << u"RelocateDrive %1"_qs.arg(drive);
        return dialogAccepted;
    }
    uint32_t FindFolder() override {
        calls << u"FindFolder"_qs;
        return foundFolder;
    }
    bool AskOfflineCache(uint32_t folder) override {
        calls << u"AskOfflineCache %1"_qs.arg(folder);
        // Accepting puts the folder in the cached set, so a later IsOfflineCached on it answers
        // true; refusing changes nothing but the list of calls.
        if (dialogAccepted)
            cached.insert(folder);
        return dialogAccepted;
    }
    EFolderOperation AskFolderOperation(const QString& source, const QString& target) override {
        calls << u"AskFolderOperation %1 %2"_qs.arg(source, target);
        return folderOperation;
    }

    // The calls of one kind, as "ShowFolder" gives every "ShowFolder a b".
    QStringList Calls(const QString& kind) const {
        QStringList found;
        for (const QString& call : calls)
            if (call.startsWith(kind + u' ') || call == kind)
                found << call;
        return found;
    }

    // The engine, the settings, the document and the script manager are borrowed: the host hands
    // them out as they are, null until the test sets them, and does not delete them.
    CTQWinEngine* engine = nullptr;
    CSettings* settings = nullptr;
    std::map<QString, uint32_t> driveTypes;
    std::map<QString, QString> mounts;
    std::set<QString> inaccessible;
    std::set<uint32_t> offline, modified, cached, readOnly, otherMedium;
    CTavoraDoc* document = nullptr;
    bool canModify = true;
    EFolderOperation folderOperation = FolderOperationCancel;
    // Raised by IsFolderOnline, GetDriveType and IsFolderModified. The questions for mount points,
    // accessible drives and writability do not count, so a test that expects a fixed number must
    // reckon with those three.
    int diskQuestions = 0;
    QStringList calls;
    RecordingFolderWatch* watch = nullptr;
    std::function<bool(uint32_t, int, CCmdUI*)> route;
    std::vector<uint32_t> history;
    // The index of the current folder in the history; NavigateFolderHistory moves it by one step
    // at a time.
    int historyAt = 0;
    bool toolMenu = false;
    int coachAnswer = 1;
    bool matchAccepted = true, matchRecursive = false, fileManager = false;
    std::vector<uint32_t> selected;
    CTQScriptManager* scripts = nullptr;
    // The windows the program has, and what their dialogs answer.
    std::set<EWindow> windows;
    std::vector<uint32_t> shown;
    SRelocation relocation;
    // The first flag answers AskRelocation; the second is shared by RelocateDrive and
    // AskOfflineCache, so a test cannot accept one of these two and refuse the other without
    // changing it in between.
    bool relocationAccepted = true, dialogAccepted = true;
    uint32_t foundFolder = 0;

private:
    // Finds the value of the longest prefix of the path, without regard to case. With entries for
    // "/" and "/mnt/", the path "/MNT/a" matches both and takes the value of "/mnt/"; the order of
    // the entries plays no part.
    template <typename T>
    static T Longest(const std::map<QString, T>& table, const QString& path, T fallback) {
        // Starting below zero lets an entry with an empty prefix, whose size is 0, still win over
        // the fallback.
        int best = -1;
        for (const auto& [prefix, value] : table)
            if (path.startsWith(prefix, Qt::CaseInsensitive) && prefix.size() > best) {
                best = int(prefix.size());
                fallback = value;
            }
        return fallback;
    }
};
