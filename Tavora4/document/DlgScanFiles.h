#pragma once

#include "DialogBase.h"
#include "TQEngineNotification.h"
#include "TQImgEngine.h"
#include "TQURI.h"

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CHistogramCtrl;
class CTQWinEngine;
class CTavoraDoc;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Scanning folders and files": the modeless window that follows a folder scan. The scan
// runs on the GUI thread inside the engine's call and sends each step here as a window
// message; the window counts folders and files, shows the file just added with a preview,
// estimates the time left with a files-per-minute chart, and answers 0 once the user has
// confirmed Stop. Files the scan could not add are kept with their errors and listed
// afterwards. To stay live the window pumps the program's messages itself, but only after
// the start, each folder and the end, and otherwise at most every PumpInterval: between
// pumps a notification only counts, so a million files do not cost a million pumps.
class CDlgScanFiles : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 179;
    enum EControl : int32_t {
        IdStop = 2,
        IdStatus = 1048,
        IdActivity = 1049,
        IdProgress = 1050,
        IdEstimate = 1051,
        IdEnablePreview = 1052,
        IdFolders = 1053,
        IdFiles = 1054,
        IdPreview = 1055,
        IdSkipped = 1056,
        IdNewOnly = 3032,
        IdChartPlace = 3414,
        IdChart = 9872,
    };
    // Pumps run at the latest this long after the last one.
    static constexpr std::chrono::milliseconds PumpInterval{50};
    // The counters are redrawn at most this often (process-wide).
    static constexpr std::chrono::milliseconds CounterInterval{500};
    // An estimate needs at least this long since the last one.
    static constexpr std::chrono::milliseconds EstimateInterval{3000};
    // The chart's range before the first estimate.
    static constexpr uint32_t ChartStartUpper = 500;

    // The files the scan could not add, by address, with the image engine's errors of each.
    using SkippedMap = std::map<CTQURI, std::vector<STQImgError>>;

    // The steady clock the window reads; tests set the time that has passed.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Installs the clock and returns the previous one; an empty one is the steady clock.
    static Clock SetClock(Clock clock);

    // offlineCache: add every scanned folder to the document's off-line cache folders.
    CDlgScanFiles(CTQWinEngine* engine, QWidget* parent, CTavoraDoc* document, bool offlineCache);
    ~CDlgScanFiles() override;

    // The window over parent (the main window when null), initialised, centred and shown;
    // null without a widget application or a window to stand over. The parent owns it
    // until Destroy.
    static CDlgScanFiles* Create(CTQWinEngine* engine, QWidget* parent, CTavoraDoc* document,
                                 bool offlineCache);
    // Hides the window and deletes it when the events are next processed; nothing for null.
    static void Destroy(CDlgScanFiles* dialog);

    void OnInitDialog() override;
    // One notification of the scan: 1 to go on, 0 once Stop was confirmed.
    int HandleNotification(const STQEngineNotification& record);
    bool IsCancelled() const { return m_bCancelled; }
    // The list of skipped files, when there are any, over this window; then the state of
    // "&Enable Preview" becomes the settings' scan-preview option.
    void ShowSkippedFiles();
    // Stop (also Escape and the close box): asks, and on Yes the scan ends at its next
    // notification.
    void reject() override;

    // What the owner reads after the scan.
    const std::vector<uint32_t>& ScannedFolders() const { return m_scannedFolders; }
    const std::vector<uint32_t>& NewOrUpdatedFiles() const { return m_newFiles; }
    const SkippedMap& SkippedFiles() const { return m_skipped; }

    // The factor that fits a bitmap of w x h into an area of the given size: 1 when it fits,
    // else the shrinking rule of the preview (two pixels kept free).
    static double PreviewFactor(int areaWidth, int areaHeight, int width, int height);
    // The next chart range from the current upper bound for a rate; 0 keeps the range.
    static uint32_t ChartUpperFor(uint32_t upper, uint32_t perMinute);
    // The files that must have been handled since the last estimate before the next one.
    static uint32_t EstimateThreshold(uint32_t totalFiles);
    // The percent of a scan: 100 for a total of 0, never above 100.
    static int32_t Percent(uint64_t handled, uint32_t totalFiles);

    QString ControlText(int32_t id) const;
    int GetBarPosition() const;
    int GetBarMaximum() const;
    bool IsStopEnabled() const;
    uint32_t ChartUpper() const { return m_chartUpper; }
    // The last rate the chart was given, 0 before the first estimate.
    uint32_t LastRate() const { return m_lastRate; }
    // The preview area as it is drawn now.
    QImage PreviewImage() const { return m_previewImage; }
    int PumpCount() const { return m_pumps; }
    QAbstractButton* EnablePreviewBox() const;
    QCheckBox* NewOnlyBox() const { return m_newOnly; }

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void OnStart(const STQEngineNotification& record);
    void OnFolder(const STQEngineNotification& record);
    void OnFile(const STQEngineNotification& record);
    void OnSkipped(const STQEngineNotification& record);
    void OnEnd();
    // The percent after a step; the main frame carries it while the window is hidden.
    void StepPercent();
    void UpdateCounters(std::chrono::steady_clock::time_point now, bool force = false);
    void Estimate(std::chrono::steady_clock::time_point now);
    // Shows what was only counted since the last pump, then dispatches the waiting
    // messages and runs the idle handler twice.
    void Pump(bool force);
    void ShowPending();
    // The notification of the activity line, kept until a pump shows it.
    void KeepActivity(const STQEngineNotification& record);
    QString ActivityText() const;
    void ClearPreview();
    void DrawPreview(uint32_t file);
    void OnPreviewToggled();
    void SetLabel(int32_t id, const QString& text);
    static std::chrono::steady_clock::time_point Now();

    CTQWinEngine* m_engine;
    CTavoraDoc* m_document;
    bool m_bOfflineCache;
    bool m_bCancelled = false;
    // After the end the bar stands at its upper end.
    bool m_bEnded = false;
    uint32_t m_totalFiles = 0;
    uint32_t m_totalFolders = 0;
    uint32_t m_filesProcessed = 0;
    uint32_t m_foldersProcessed = 0;
    uint32_t m_skippedCount = 0;
    uint32_t m_filesSinceRate = 0;
    std::chrono::steady_clock::time_point m_rateTick;
    int32_t m_lastPercent = 0;
    uint32_t m_chartUpper = ChartStartUpper;
    uint32_t m_lastRate = 0;
    // The texts of the table, loaded once.
    QString m_textFiles, m_textFolders, m_textSkipped, m_textEstimate, m_textNew, m_textUpdated,
        m_textCurrent, m_textSkippedFile, m_textCounting, m_textLinks, m_textVerifying;
    std::vector<uint32_t> m_scannedFolders;
    std::vector<uint32_t> m_newFiles;
    SkippedMap m_skipped;
    // What the next pump shows: the activity line's notification (its text is made then)
    // and the file to preview (or a clear).
    STQEngineNotification m_activityRecord;
    bool m_bActivityPending = false;
    enum class EPreview { None, Clear, File } m_pendingPreview = EPreview::None;
    uint32_t m_pendingPreviewFile = 0;
    uint32_t m_shownPreviewFile = 0;
    bool m_bPumping = false;
    int m_pumps = 0;
    std::chrono::steady_clock::time_point m_lastPump;
    QImage m_previewImage;
    QLabel* m_status;
    QLabel* m_activity;
    QLabel* m_folders;
    QLabel* m_files;
    QLabel* m_skippedLabel;
    QLabel* m_estimate;
    QProgressBar* m_bar;
    QLabel* m_preview;
    QPushButton* m_enablePreview;
    QCheckBox* m_newOnly;
    QLabel* m_chartPlace;
    CHistogramCtrl* m_chart;
    QPushButton* m_stop;
};
