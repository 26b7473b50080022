#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tqeditors {

// The editors' progress window: a status line, a bar and an optional Cancel button, shown
// while a long loop runs on the GUI thread. It blocks every other window of the program,
// yet runs no loop of its own: the caller's SetStatusText and SetProgress calls dispatch
// the pending events, so it paints and its Cancel is reachable between work steps.
class CDlgWaitModal : public QDialog {
public:
    static constexpr uint32_t TemplateId = 5028;
    enum EControl : uint32_t { IdCancel = 2, IdProgress = 1003, IdStatus = 1056 };

    CDlgWaitModal(const QString& status, int32_t low, int32_t high, bool cancelAllowed,
                  QWidget* parent);

    // The status line shows the newest text at most this often.
    static constexpr std::chrono::milliseconds StatusInterval{40};

    void SetStatusText(const QString& text);
    int SetProgress(int32_t position);
    void SetRange(int32_t low, int32_t high);
    bool IsCancelled() const { return m_bCancelled; }
    // The last position given; the bar follows it whenever that moves it by a pixel.
    int32_t Position() const { return m_position; }

    QLabel* StatusLine() { return &m_status; }
    QProgressBar* ProgressBar() { return &m_progress; }
    QPushButton* CancelButton() { return &m_cancel; }

    // Cancel, Esc and the close box: Cancel greys out, the flag is set once, the window stays.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void OnCancel();
    bool MovesTheBar(int32_t position) const;
    void ShowPendingStatus();

    QPushButton m_cancel;
    QLabel m_status;
    QProgressBar m_progress;
    QFrame m_frame;
    int32_t m_position = 0;
    QString m_pendingStatus;
    std::optional<std::chrono::steady_clock::time_point> m_statusShown;
    bool m_bCancelled = false;
    bool m_bCancelAllowed;
};

// The window shown centred over parent, or null when it could not be made (callers then
// work on without one).
std::unique_ptr<CDlgWaitModal> CreateWaitDialog(const QString& status, int32_t low, int32_t high,
                                                QWidget* parent, bool cancelAllowed);

} // namespace tqeditors
