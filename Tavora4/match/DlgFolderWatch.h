#pragma once

#include "DialogBase.h"
#include "TQFileDescriptor.h"
#include "document/FileSystemMonitor.h"
#include "foundation/TrayIcon.h"
#include "match/FolderWatchSettings.h"

#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

class CCheckTreeCtrl;
class CTQResultSet;
class CTQSelector;
class CTQWinEngine;
class CTavoraDoc;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
struct STQEngineNotification;
struct STQResultSetEntry;

// "Tavora FolderWatch": watches folders of the open database, catalogues the files that
// appear in them after the chosen interval and can look for duplicates among the new
// files, bookmarking, assigning or deleting them. The choices are kept per database in
// the settings file beside it, written when the dialog closes. While the monitor runs the
// settings are locked, a light blinks once a second and the program can shrink to a tray
// icon.
class CDlgFolderWatch : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2633;
    enum EControl : int32_t {
        IdStart = 1, IdClose = 2, IdHelp = 9, IdFolders = 14400, IdAssignCategories = 14401,
        IdCategories = 14402, IdUseCRC = 14403, IdUseTemplate = 14404, IdSubFolders = 14405,
        IdSimilarity = 14406, IdSimilaritySpin = 14407, IdBookmark = 14408, IdAssign = 14409,
        IdCategoryName = 14410, IdChooseCategory = 14411, IdDelete = 14412, IdInterval = 14413,
        IdIntervalSpin = 1320, IdShrink = 14416, IdStatus = 3385, IdProgress = 3386,
        IdTemplates = 3388, IdDetect = 3391, IdLightOff = 3392, IdLightOn = 3393, IdKeep = 3394,
    };
    static constexpr uint32_t TrayId = 1742;
    static constexpr uint32_t TrayBlinkIcon = 2601;
    static constexpr uint32_t OpenCommand = 34111;
    static constexpr uint32_t TrayCallbackMessage = 0x400 + 95;
    static constexpr int TickMs = 1000;
    static constexpr int SimilarityLow = 65;
    static constexpr int SimilarityHigh = 100;
    static constexpr int IntervalHigh = 120;
    // Seconds since 1970.
    using Clock = std::function<int64_t()>;

    CDlgFolderWatch(CTQWinEngine& engine, CTavoraDoc* document, QWidget* parent = nullptr);
    ~CDlgFolderWatch() override;

    // The document's FolderWatch command: the dialog for its engine, modal over the
    // program's main window.
    static void RunForDocument(CTavoraDoc& document);

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // Start or Stop (and Enter).
    void accept() override;
    // Close and Escape: saves and closes unless the monitor runs.
    void reject() override;

    // The one-second tick of the running monitor.
    void OnTimer();
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    const SFolderWatchSettings& Settings() const { return m_settings; }
    bool IsRunning() const { return m_bRunning; }
    bool IsTimerActive() const { return m_timer.isActive(); }
    const QStringList& PendingFolders() const { return m_pending; }
    CFileSystemMonitor& Monitor() { return m_monitor; }
    CTrayIcon& Tray() { return m_tray; }
    bool IsTrayShown() const { return m_bTrayShown; }
    QString StatusText() const;

    // Whether the original of a detection run's entry is a duplicate: by CRC any match,
    // by a template a match of at least the minimum similarity.
    static bool IsDuplicate(const STQResultSetEntry& entry, bool useCRC, uint32_t minSimilarity);
    // Runs the files as originals of the settings' selection and applies the action to
    // those with matches; the code that ends the run.
    uint32_t DetectDuplicates(const std::vector<uint32_t>& newFiles);

protected:
    bool event(QEvent* event) override;
    // The category popup below the "..." button; false when the user picked nothing.
    virtual bool PickCategory(const QRect& rect, uint32_t& category);
    // The window hidden with the dialog while the tray icon stands in for the program.
    virtual QWidget* MainWindow() const;

private:
    void CreateControls();
    void CreateFolderControls();
    void CreateDuplicateControls();
    void CreateBottomControls();
    void LoadSettings();
    void ShowSettings();
    void FillCategoryTree();
    void FillFolderTree();
    bool FillTemplates();
    void ShowCategoryName(uint32_t category);
    bool Exchange(bool save);
    bool HasCheckedFolder();
    void OnChooseCategory();
    void OnFolderTreeChecked();
    void ReportError(uint32_t code, int line);
    void EndWithCancel();
    void SaveSettings();
    int64_t Now() const;
    void Log(const QString& text, int line) const;
    void LogError(uint32_t code, const QString& text, int line) const;

    // The monitor run.
    void StartMonitor();
    void StopMonitor();
    void OnFolderChanged(uint32_t folder);
    void ClearPending();
    bool ProcessUpdates();
    uint32_t ProcessFolder(const QString& path);
    intptr_t OnEngineNotify(const STQEngineNotification& note);
    void ShowEngineNotification(const STQEngineNotification& note);
    void Tick();
    void ShowLight(int phase);
    void SetTrayIcon(uint32_t icon);
    void ShowAppWindows(bool show);
    void OnShrinkToTray();
    void OnRestoreFromTray();
    void SetStatus(const QString& text);

    // Duplicate detection among the new files of one scan.
    uint32_t MakeSelector(CTQSelector& selector);
    uint32_t RunSelection(const std::vector<STQFileDescriptor>& originals, const CTQSelector& selector,
                          CTQResultSet& result);
    void KeepResultSet(const CTQResultSet& result, const CTQSelector& selector);
    std::vector<uint32_t> FindDuplicates(const CTQResultSet& result) const;
    uint32_t BookmarkDuplicates(const std::vector<uint32_t>& duplicates);
    uint32_t AssignDuplicates(const std::vector<uint32_t>& duplicates);
    uint32_t DeleteDuplicates(const CTQResultSet& result, const std::vector<uint32_t>& duplicates);
    bool MayDelete(const STQResultSetEntry& entry, const std::unordered_set<uint32_t>& deleted) const;
    uint32_t DeleteDuplicate(uint32_t file);

    CTQWinEngine& m_engine;
    CTavoraDoc* m_document;
    SFolderWatchSettings m_settings;
    CFileSystemMonitor m_monitor;
    CTrayIcon m_tray;
    QTimer m_timer;
    Clock m_clock;

    bool m_bRunning = false;
    bool m_bAbort = false;
    bool m_bTrayShown = false;
    QStringList m_pending;
    // The pending folders again, for the check of a repeated report.
    QSet<QString> m_pendingSet;
    std::vector<uint32_t> m_newFiles;
    int64_t m_lastProcessing = 0;
    int m_blinkPhase = 0;

    QCheckBox* m_subFolders;
    CCheckTreeCtrl* m_folders;
    QCheckBox* m_assignCategories;
    CCheckTreeCtrl* m_categories;
    QProgressBar* m_progress;
    QLabel* m_status;
    QLabel* m_lightOff;
    QLabel* m_lightOn;
    QCheckBox* m_detect;
    QButtonGroup* m_method;
    QAbstractButton* m_useCRC;
    QAbstractButton* m_useTemplate;
    QComboBox* m_templates;
    QSpinBox* m_similarity;
    QButtonGroup* m_action;
    QAbstractButton* m_assign;
    QLineEdit* m_categoryName;
    QPushButton* m_chooseCategory;
    QCheckBox* m_keep;
    QSpinBox* m_interval;
    QPushButton* m_shrink;
    QPushButton* m_close;
    QPushButton* m_start;
};
