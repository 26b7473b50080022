#pragma once

#include "DialogBase.h"
#include "Locale.h"
#include "TQXMP.h"
#include "dialogs/XMPPendingListModel.h"

#include <chrono>
#include <cstdint>
#include <vector>

class CTQWinEngine;
class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

// "Pending XMP Updates": every file whose XMP so far went only into the database's cache,
// written back into the image or its sidecar on Start, file by file with a coloured result
// per row, or all marks dropped without writing. The run works on the GUI thread and lets
// the event loop run between files, so Stop, the check box and painting keep working.
class CDlgXMPPendingUpdates : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6407;
    enum EControl : int32_t {
        IdStart = 1,
        IdClose = 2,
        IdResetAll = 3,
        IdGrid = 1000,
        IdProgress = 1003,
        IdPlaceholder = 3062,
        IdTotal = 8178,
        IdRemaining = 8179,
        IdErrors = 8180,
        IdProcessed = 8182,
        IdAllowCreate = 8185,
        IdHelp = 57670,
    };
    // The choice of the check box, kept between runs.
    static constexpr char16_t ProfileSection[] = u"Settings\\XMPUpdate";
    static constexpr char16_t AllowCreateValue[] = u"AllowCreate";
    static constexpr char16_t NoRecordText[] =
        u"No existing XMP record tp update for this file. Allow creation of new XMP data to update.";

    CDlgXMPPendingUpdates(CTQWinEngine* engine, CTQXMP* xmp, QWidget* parent);
    ~CDlgXMPPendingUpdates() override;

    // The check box from the profile, the grid in the placeholder's place, the list.
    void OnInitDialog() override;
    // Reads the marked files into the grid.
    void FillList();
    // Start, or Stop while running.
    void OnOK();
    // Closes only while no run works.
    void reject() override;
    // Asks, then drops every pending mark without writing.
    void OnResetAll();
    void SetRunning(bool running);

    bool IsRunning() const { return m_running; }
    int ErrorCount() const { return m_errorCount; }
    const std::vector<uint32_t>& Files() const { return m_oids; }
    const CXMPPendingListModel& Model() const { return *m_model; }
    QTableView* Grid() const { return m_grid; }

private:
    void CreateControls();
    void PlaceTexts();
    void PlaceButtons();
    // The marked files in folder order into m_oids, each with its row.
    void ReadList(std::vector<CXMPPendingListModel::SRow>& rows);
    void RunUpdates();
    // Works through the list inside the run's transaction, until its end or Stop.
    void UpdateFiles(bool allowCreate);
    void ShowResult(int row, CTQXMP::EError result);
    void StepProgress();
    void ShowRemaining(int position);
    void FitColumns();
    // Lets the event loop handle what waits for the dialog.
    static void Pump();
    QString Number(uint32_t value) const;

    CTQWinEngine* m_engine;
    CTQXMP* m_xmp;
    CXMPPendingListModel* m_model;
    QTableView* m_grid;
    QFrame* m_placeholder;
    QCheckBox* m_allowCreate;
    QPushButton* m_resetAll;
    QPushButton* m_start;
    QPushButton* m_close;
    QPushButton* m_help;
    QProgressBar* m_progress;
    QLabel* m_total;
    QLabel* m_processed;
    QLabel* m_errors;
    QLabel* m_remaining;
    std::vector<uint32_t> m_oids;
    CLocale m_locale;
    bool m_running = false;
    bool m_listStale = true;
    std::chrono::steady_clock::time_point m_startTick;
    int m_errorCount = 0;
};
