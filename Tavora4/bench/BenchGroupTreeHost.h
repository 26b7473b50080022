#pragma once

#include "dbwindow/GroupTreeHost.h"

// The category tree's host of the benchmarks: a database that can change, no dialogs, and
// the right pane showing one category's thumbnails.
class BenchGroupTreeHost : public IGroupTreeHost {
public:
    CTQWinEngine* Engine() override { return engine; }
    bool CanModify() override { return true; }
    bool IsIdleLocked() override { return false; }
    bool ShowsInfoTips() override { return false; }
    void ShowCategory(uint32_t) override {}
    void ShowCategoryInView(uint32_t) override {}
    void GotoFolder(uint32_t, uint32_t) override {}
    void SetAccelTable(uint32_t) override {}
    void ClearAccelTable() override {}
    void PostMainCommand(uint32_t) override {}
    void SetStatusText(const QString&) override {}
    void BeginProgress(int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    uint32_t LastCategory() override { return 0; }
    void SetLastCategory(uint32_t) override {}
    void ShowCoachMessage(uint32_t) override {}
    bool AskCoachYesNo(uint32_t) override { return true; }
    void RunModule(int, uint32_t, const std::vector<uint32_t>&) override {}
    void RunSelection(const std::vector<uint32_t>&) override {}
    bool HasSlideShow() override { return false; }
    bool HasReviewer() override { return false; }
    void RunSlideShow(const std::vector<uint32_t>&, QWidget*) override {}
    void RunReviewer(const std::vector<uint32_t>&, QWidget*) override {}
    void RunSmartRename(uint32_t, const std::vector<uint32_t>&, QWidget*) override {}
    void RunImportExportDialog(uint32_t) override {}
    void RefreshXmpCache(uint32_t) override {}
    uint32_t FindCategory() override { return 0; }
    void EditSplashers() override {}
    bool EditCategoryProperties(uint32_t) override { return false; }
    CTQScriptManager* ScriptManager() override { return nullptr; }
    std::shared_ptr<void> OpenWaitDialog(const QString&) override { return nullptr; }
    uint32_t AskCategoryOperation(uint32_t, QWidget*) override { return 0; }
    QObject* CategoryFilesWindow(uint32_t category) override { return category == shown ? thumbs : nullptr; }

    CTQWinEngine* engine = nullptr;
    uint32_t shown = 0;
    QObject* thumbs = nullptr;
};
