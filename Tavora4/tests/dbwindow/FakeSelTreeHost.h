/*
 * Turns the calls a selection tree makes on its host into text lines that a test can compare.
 * Commands append their name and arguments to one shared list in the order they arrive, while
 * queries such as the engine, the idle lock and the slide show answer from fields the test sets
 * beforehand. A test fills those fields, works the tree, then reads the list whole or filtered by
 * its start.
 */
#pragma once

#include "dbwindow/SelTreeHost.h"

#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <vector>

// The selection tree's host: every call to the document, the frame and the other parts of
// the program recorded as a line; the engine, the result history and the answers chosen by
// the test.
class FakeSelTreeHost : public ISelTreeHost {
public:
    CTQWinEngine* Engine() override { return engine; }
    CResultHistory* ResultHistory() override { return history; }
    bool IsIdleLocked() override { return idleLocked; }
    // The line is recorded before the callback runs, so a callback that looks at the list already
    // finds it, and whatever the callback records comes after it.
    void ShowBookmarksInView() override {
        calls << u"ShowBookmarksInView"_qs;
        if (onShowBookmarks)
            onShowBookmarks();
    }
    void ShowSelectionTemplateInView(uint32_t selector) override {
        calls << u"ShowSelectionTemplateInView %1"_qs.arg(selector);
    }
    void DisableDatabaseView() override { calls << u"DisableDatabaseView"_qs; }
    void RunTemplate(uint32_t selector) override { calls << u"RunTemplate %1"_qs.arg(selector); }
    void ShowResultWindow(int32_t entry) override { calls << u"ShowResultWindow %1"_qs.arg(entry); }
    void ShowPersistentResultSet(uint32_t selection) override {
        calls << u"ShowPersistentResultSet %1"_qs.arg(selection);
    }
    void CloseResultWindow(int32_t entry) override { calls << u"CloseResultWindow %1"_qs.arg(entry); }
    void CloseResultWindowOfPersistentSelection(uint32_t selection) override {
        calls << u"CloseResultWindowOfPersistentSelection %1"_qs.arg(selection);
    }
    // Flags are written as 0 or 1, so true with 2 gives "CloseResultWindows 1 2".
    void CloseResultWindows(bool remove, int32_t which) override {
        calls << u"CloseResultWindows %1 %2"_qs.arg(int(remove)).arg(which);
    }
    void RerunPersistentResultSet(const std::vector<uint32_t>& selections) override {
        QStringList oids;
        // The order of the selections is kept: 7 and 3 give "RerunPersistentResultSet 7 3".
        for (const uint32_t oid : selections)
            oids << QString::number(oid);
        calls << u"RerunPersistentResultSet %1"_qs.arg(oids.join(u' '));
    }
    void RunImportExport(int32_t kind, int32_t object) override {
        calls << u"RunImportExport %1 %2"_qs.arg(kind).arg(object);
    }
    bool CanRunSlideShow() override { return slideShow; }
    void RunSlideShow(const std::vector<uint32_t>& files) override {
        // The line holds the number of files, not their ids.
        calls << u"RunSlideShow %1"_qs.arg(files.size());
    }
    void EnableAccelerators(bool enable) override { calls << u"EnableAccelerators %1"_qs.arg(int(enable)); }
    void PostMainCommand(uint32_t id) override { calls << u"PostMainCommand %1"_qs.arg(id); }
    void ShowCoachMessage(uint32_t id) override { calls << u"coach %1"_qs.arg(id); }
    void ShowHelp(uint32_t context) override { calls << u"help %1"_qs.arg(context); }
    void AddMenuIcons(QMenu&) override { calls << u"menu icons"_qs; }

    // The recorded calls that start with the text.
    QStringList Calls(const QString& start) const { return calls.filter(QRegularExpression(u"^"_qs + start)); }

    // Engine and history are borrowed pointers: the test keeps the objects alive, and both stay
    // null until it sets them.
    CTQWinEngine* engine = nullptr;
    CResultHistory* history = nullptr;
    bool idleLocked = false;
    bool slideShow = false;
    std::function<void()> onShowBookmarks;
    QStringList calls;
};
