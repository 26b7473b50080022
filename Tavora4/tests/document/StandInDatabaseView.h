/*
 * Feeds the document answers from plain fields that a test sets, and writes the commands it
 * receives as text into one list shared by all instances. The getters leave no line there; file
 * collections are counted and update hints kept in members of the single view. The list and the
 * load switches are static and so outlive a view, which means a test has to clear or set them
 * before the step it wants to look at.
 */
#pragma once

#include "document/TavoraDBView.h"
#include "document/TavoraRepoView.h"
#include "shell/MainFrame.h"
#include "shell/TQView.h"
#include "shell/TQWorkspace.h"

#include <QStringList>
#include <stdexcept>
#include <vector>

// One view in place of both panes of the database window: it records every call the
// document makes of it, answers as it is told, and keeps a mark in the layout it stores.
class StandInDatabaseView : public TQView, public ITavoraRepoView, public ITavoraDBView {
public:
    // The answer is true whatever the folder, and selectedFolder stays as it was:
    // GetSelectedFolder goes on returning what the test stored.
    bool SelectFolder(uint32_t folder) override { return Note(u"SelectFolder %1"_qs.arg(folder)); }
    bool SelectCategory(uint32_t category) override {
        return Note(u"SelectCategory %1"_qs.arg(category));
    }
    uint32_t GetSelectedFolder() override { return selectedFolder; }
    uint32_t GetSelectedCategory() override { return selectedCategory; }
    int32_t GetSelectedHistoryEntry() override { return selectedEntry; }
    uint32_t GetSelectedPersistentSelection() override { return selectedSelection; }
    // Fills in Kind and Folder alone; whatever else the caller's struct holds is left untouched.
    bool GetSelectedFolderInfo(SRepoNodeInfo& info) override {
        info.Kind = nodeKind;
        info.Folder = selectedFolder;
        return true;
    }
    void SetPreviewFile(uint32_t file) override { Note(u"SetPreviewFile %1"_qs.arg(file)); }
    void SaveWindowState(CTQWorkspace& workspace) override {
        Note(u"SaveWindowState"_qs);
        // The left pane marks the workspace with 321 and the right pane with 654, so a stored
        // layout shows which of the two was asked.
        workspace.m_nPaneWidth1 = 321;
    }
    bool LoadWindowState(const CTQWorkspace& workspace) override {
        Note(u"LoadWindowState folder=%1 category=%2"_qs.arg(workspace.m_nFolderOID).arg(workspace.m_nCategoryOID));
        return acceptLeft;
    }
    // Unlike the folder and category calls, this one changes the answer of its getter: after
    // SelectTab 2, GetCurrentTab gives 2.
    void SelectTab(int32_t tab) override {
        Note(u"SelectTab %1"_qs.arg(tab));
        currentTab = tab;
    }
    int32_t GetCurrentTab() const override { return currentTab; }
    void RunDBWiz(int32_t mode, const QString& folder) override {
        Note(u"RunDBWiz %1 '%2'"_qs.arg(mode).arg(folder));
    }
    // Replaces the contents of files instead of appending. The two overloads raise different
    // counters, which tells a test from which pane the document took the selection.
    void GetSelectedFiles(std::vector<uint32_t>& files, bool currentOnly) override {
        ++treeCollections;
        lastCurrentOnly = currentOnly;
        files = selected;
    }
    bool HasSelectedFiles(bool) override { return !selected.empty(); }
    void SetPaneWidth(int32_t width) override { Note(u"SetPaneWidth %1"_qs.arg(width)); }

    void ShowFolder(uint32_t folder, bool driveNode) override {
        Note(u"ShowFolder %1 %2"_qs.arg(folder).arg(int(driveNode)));
    }
    void ShowCategory(uint32_t category) override { Note(u"ShowCategory %1"_qs.arg(category)); }
    void ShowBookmarks() override { Note(u"ShowBookmarks"_qs); }
    void ShowSelectionTemplate(uint32_t selection) override {
        Note(u"ShowSelectionTemplate %1"_qs.arg(selection));
    }
    void EnableView(bool enable) override { Note(u"EnableView %1"_qs.arg(int(enable))); }
    void SetCaption(const QString& first, const QString& second) override {
        Note(u"SetCaption '%1' '%2'"_qs.arg(first, second));
    }
    uint32_t GetFocusedFile() override { return focused; }
    void SelectFile(uint32_t file) override { Note(u"SelectFile %1"_qs.arg(file)); }
    void GetSelectedFiles(std::vector<uint32_t>& files) override {
        ++viewCollections;
        files = selected;
    }
    bool AnyFileSelected() override { return !selected.empty(); }
    void StoreWindowSettings(CTQWorkspace& workspace) override {
        Note(u"StoreWindowSettings"_qs);
        workspace.m_nPaneWidth2 = 654;
    }
    bool LoadWindowSettings(const CTQWorkspace&) override {
        Note(u"LoadWindowSettings"_qs);
        // Copied during the call because the status text may be another one once loading is over.
        // Without a main frame the earlier value remains.
        if (CMainFrame* frame = CMainFrame::Get())
            statusAtLoad = frame->GetStatusText();
        // Thrown after the call and the status text are recorded, so both can be checked for a
        // failed load too.
        if (throwOnLoad)
            throw std::runtime_error("layout");
        return acceptRight;
    }
    void PrepareClose() override { Note(u"PrepareClose"_qs); }

    void OnUpdate(TQView*, intptr_t hint, const CDocHint*) override { hints.push_back(hint); }

    // Where the calls of every stand-in go, in order.
    static QStringList& Calls() {
        static QStringList calls;
        return calls;
    }
    // Static, so they can be set before the document has made its view.
    static inline bool acceptLeft = true;
    static inline bool acceptRight = true;
    static inline bool throwOnLoad = false;
    static inline QString statusAtLoad;

    std::vector<intptr_t> hints;
    std::vector<uint32_t> selected;
    // How often the files were collected from the tree and from the thumbnails.
    int treeCollections = 0;
    int viewCollections = 0;
    bool lastCurrentOnly = false;
    uint32_t focused = 0;
    int32_t nodeKind = 3;
    uint32_t selectedFolder = 0;
    uint32_t selectedCategory = 0;
    int32_t selectedEntry = 0;
    uint32_t selectedSelection = 0;
    int32_t currentTab = 0;

private:
    // Returns true so that a selection call can record itself and report success in one
    // expression.
    bool Note(const QString& call) {
        Calls() << call;
        return true;
    }
};
