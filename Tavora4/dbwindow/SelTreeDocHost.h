/*
 * Declares the host that connects the selection tree to the running program: each call of the
 * tree's interface is carried out on the window's document, the main frame or the application. The
 * tree knows only the interface, so this class is where the two sides meet.
 */
#pragma once

#include "dbwindow/SelTreeHost.h"

class CSelWindow;

// The selection tree's host over the selection window's document, the main frame and the
// application.
class CSelTreeDocHost : public ISelTreeHost {
public:
    // Explicit, so that a window is not turned into a host by accident.
    explicit CSelTreeDocHost(CSelWindow& window);

    CTQWinEngine* Engine() override;
    CResultHistory* ResultHistory() override;
    bool IsIdleLocked() override;
    void ShowBookmarksInView() override;
    void ShowSelectionTemplateInView(uint32_t selector) override;
    void DisableDatabaseView() override;
    void RunTemplate(uint32_t selector) override;
    void ShowResultWindow(int32_t entry) override;
    void ShowPersistentResultSet(uint32_t selection) override;
    void CloseResultWindow(int32_t entry) override;
    void CloseResultWindowOfPersistentSelection(uint32_t selection) override;
    void CloseResultWindows(bool remove, int32_t which) override;
    void RerunPersistentResultSet(const std::vector<uint32_t>& selections) override;
    void RunImportExport(int32_t kind, int32_t object) override;
    bool CanRunSlideShow() override;
    void RunSlideShow(const std::vector<uint32_t>& files) override;
    void EnableAccelerators(bool enable) override;
    void PostMainCommand(uint32_t id) override;
    void ShowCoachMessage(uint32_t id) override;
    void ShowHelp(uint32_t context) override;
    void AddMenuIcons(QMenu& menu) override;

private:
    // Not owned: the window must outlive this host, since nearly every call starts from it.
    CSelWindow& m_window;
};
