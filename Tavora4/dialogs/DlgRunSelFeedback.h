#pragma once

#include "DialogBase.h"

#include <chrono>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// "Running Selection": the modeless window that follows a selection run over the main
// window: the number of combinations, the phase, a bar with the estimated time left and
// "Abort", whose state the run asks for. Every notification of a run arrives on the GUI
// thread while the engine works there, so the window pumps the program's messages itself
// (with user input for it alone) to stay painted and let "Abort" be clicked.
class CDlgRunSelFeedback : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 724;
    enum : int32_t { IdAbort = 2, IdProgress = 1167, IdCombinations = 1169, IdStatus = 1337 };
    // The remaining time is estimated from this percentage on.
    static constexpr int32_t EstimateFrom = 6;
    // A pump runs at the latest this long after the last one, whatever the run reports.
    static constexpr std::chrono::milliseconds PumpInterval{50};

    // The steady clock the window reads; tests set the time that has passed.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Installs the clock and returns the previous one; an empty one is the steady clock.
    static Clock SetClock(Clock clock);

    // The window over parent (the main window when null), shown and centred; null when no
    // window can be made: there is no widget application or no window to stand over. The
    // object is the parent's until Destroy or the parent's end.
    static CDlgRunSelFeedback* Create(QWidget* parent);
    // Hides the window, ends the status-bar progress and deletes the object when the events
    // are next processed; nothing for null.
    static void Destroy(CDlgRunSelFeedback* dialog);

    explicit CDlgRunSelFeedback(QWidget* parent);
    ~CDlgRunSelFeedback() override;

    void OnInitDialog() override;

    // The count with the user's digit grouping and "Retrieving and preparing data...".
    void SetCombinations(uint32_t count);
    void SetPreparing(bool preparing) { m_bPreparing = preparing; }
    // "Analyzing image data ...".
    void SetAnalyzing();
    // The bar (0 to 100), the mirror in the status bar while the window is hidden, the phase
    // and the time left. 0 starts the run's clock.
    void SetProgress(int32_t percent);
    void BeginResultPhase();
    void EndResultPhase();
    // Pumps, then answers whether "Abort" was pressed.
    bool IsAborted();
    // "Abort": the run is told to stop at its next notification; the window hides at once.
    void reject() override;

    // The time text of the status line for percent (clamped to 0 to 100) after elapsed
    // milliseconds, empty below EstimateFrom.
    static QString EstimateText(int32_t percent, uint32_t elapsedMs);
    QString GetStatusText() const;
    QString GetCombinationsText() const;
    int GetBarPosition() const;
    // Whether the main window's status bar shows the run's progress (process-wide).
    static bool IsMirroring() { return s_mirror; }
    // The pumps run since the window was made.
    int PumpCount() const { return m_pumps; }

private:
    void CreateControls();
    // Dispatches what is pending, with the input gate in place; unless forced, only when
    // PumpInterval has passed since the last pump.
    void PumpMessages(bool force);
    void SetStatus(const QString& text);
    void MirrorProgress(int32_t percent);
    void EndStatusProgress();
    static std::chrono::steady_clock::time_point Now();

    static bool s_mirror;
    bool m_bAborted = false;
    bool m_bPreparing = false;
    bool m_bResultPhase = false;
    bool m_bPumping = false;
    bool m_bStatusProgress = false;
    int32_t m_nShownPercent = -1;
    int m_pumps = 0;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastPump;
    QProgressBar* m_bar;
    QLabel* m_combinations;
    QLabel* m_status;
    QPushButton* m_abort;
};
