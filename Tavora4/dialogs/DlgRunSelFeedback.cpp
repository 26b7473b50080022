/*
 * Shows the progress of a running selection in a modeless window and takes the user's abort. It
 * has no event loop of its own: the progress calls and IsAborted process pending events through
 * PumpMessages, which keeps the window painted and the button working. An abort merely sets a flag
 * and hides the window; the running code has to poll IsAborted and stop by itself. While the
 * window is hidden, progress goes to the main frame instead. Create and Destroy bracket its life.
 */
#include "dialogs/DlgRunSelFeedback.h"

#include "DialogLayout.h"
#include "Locale.h"
#include "TQFormat.h"
#include "dialogs/RunSelInputGate.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr uint32_t PreparingText = 43;
constexpr uint32_t AnalyzingText = 44;
constexpr uint32_t ResultPhaseText = 53;

// The static is built on first use. An empty clock means that Now reads the steady clock.
CDlgRunSelFeedback::Clock& ClockSeam() {
    static CDlgRunSelFeedback::Clock clock;
    return clock;
}

} // namespace

// Shared by all instances: true once the main frame shows the progress of the current run.
// SetProgress(0) clears it.
bool CDlgRunSelFeedback::s_mirror = false;

// Returns the clock set before, so that the caller can put it back.
CDlgRunSelFeedback::Clock CDlgRunSelFeedback::SetClock(Clock clock) {
    return std::exchange(ClockSeam(), std::move(clock));
}

std::chrono::steady_clock::time_point CDlgRunSelFeedback::Now() {
    const Clock& clock = ClockSeam();
    return clock ? clock() : std::chrono::steady_clock::now();
}

CDlgRunSelFeedback* CDlgRunSelFeedback::Create(QWidget* parent) {
    QWidget* owner = parent ? parent : CMainFrame::Get();
    // Without a GUI application or an owner there is no window, so callers have to cope with null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !owner)
        return nullptr;
    auto dialog = std::make_unique<CDlgRunSelFeedback>(owner);
    // The window is still invisible here, so the SetProgress(0) inside also starts the progress of
    // the main frame, if there is one.
    dialog->OnInitDialog();
    const QWidget* over = owner->window();
    dialog->move(over->frameGeometry().center() - dialog->rect().center());
    dialog->show();
    // From here the parent owns the window; Destroy or the parent's end deletes it.
    return dialog.release();
}

void CDlgRunSelFeedback::Destroy(CDlgRunSelFeedback* dialog) {
    if (!dialog)
        return;
    dialog->hide();
    dialog->EndStatusProgress();
    // Deletion waits for the event loop, because events of the dialog may still be in progress
    // further up the stack.
    dialog->deleteLater();
}

CDlgRunSelFeedback::CDlgRunSelFeedback(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_bar(new QProgressBar), m_combinations(new QLabel), m_status(new QLabel),
      m_abort(new QPushButton(QStringLiteral("Abort"))) {
    setWindowTitle(QStringLiteral("Running Selection"));
    // Modeless over its parent: a window of its own, not a child drawn inside the parent.
    setWindowFlags(Qt::Dialog);
    setModal(false);
    CreateControls();
}

CDlgRunSelFeedback::~CDlgRunSelFeedback() = default;

void CDlgRunSelFeedback::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 240, 92);
    PlaceControl(this, new QLabel(QStringLiteral("Number of possible combinations to check:")), -1,
                 QRect(7, 7, 150, 8));
    PlaceControl(this, m_combinations, IdCombinations, QRect(160, 7, 73, 8));
    m_bar->setTextVisible(false);
    PlaceControl(this, m_bar, IdProgress, QRect(7, 21, 226, 10));
    PlaceControl(this, m_status, IdStatus, QRect(7, 37, 226, 24));
    PlaceControl(this, m_abort, IdAbort, QRect(95, 71, 50, 14));
    connect(m_abort, &QPushButton::clicked, this, &CDlgRunSelFeedback::reject);
}

void CDlgRunSelFeedback::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Set before SetProgress(0), which first clears the status and then shows the preparing text
    // because of this flag.
    m_bPreparing = true;
    m_bar->setRange(0, 100);
    SetProgress(0);
    m_bAborted = false;
}

void CDlgRunSelFeedback::SetCombinations(uint32_t count) {
    m_combinations->setText(CLocale().FormatNumber(count));
    SetStatus(LoadTavora4String(PreparingText));
    PumpMessages(true);
}

void CDlgRunSelFeedback::SetAnalyzing() {
    SetStatus(LoadTavora4String(AnalyzingText));
    PumpMessages(true);
}

void CDlgRunSelFeedback::SetProgress(int32_t percent) {
    // Zero starts a new run: the estimate counts from now, and mirroring is decided afresh. The
    // raw value is tested, so a negative percent shows as 0 but restarts nothing.
    if (percent == 0) {
        s_mirror = false;
        m_start = Now();
        SetStatus(QString());
    }
    const int32_t shown = std::clamp(percent, 0, 100);
    m_bar->setValue(shown);
    // Once mirrored, a run stays mirrored until the next 0, even if the window is visible.
    if (s_mirror || !isVisible())
        MirrorProgress(shown);
    if (shown >= EstimateFrom) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Now() - m_start);
        const QString time = EstimateText(shown, uint32_t(elapsed.count()));
        // Preparing takes precedence over the result phase; outside both, the remaining time
        // stands alone.
        const uint32_t phase = m_bPreparing ? PreparingText : m_bResultPhase ? ResultPhaseText : 0;
        SetStatus(phase ? TQFormat(u"%s\n%s", LoadTavora4String(phase), time) : time);
    } else if (m_bPreparing) {
        SetStatus(LoadTavora4String(PreparingText));
    }
    // Every whole percent is shown at once; between them the interval keeps "Abort" live.
    const bool moved = shown != m_nShownPercent;
    m_nShownPercent = shown;
    PumpMessages(moved);
}

QString CDlgRunSelFeedback::EstimateText(int32_t percent, uint32_t elapsedMs) {
    const int32_t shown = std::clamp(percent, 0, 100);
    const CTavoraApp* app = TavoraApp();
    if (shown < EstimateFrom || !app)
        return QString();
    // Time per percent so far, times the percent left: 30000 ms at 50 percent give 600 ms each,
    // times 50, so 30 seconds. EstimateFrom must stay above 0, since shown is the divisor. The
    // product is 64 bits wide, and the result is capped to fit the int32_t.
    const uint64_t seconds = uint64_t(elapsedMs / uint32_t(shown)) * uint64_t(100 - shown) / 1000;
    return app->FormatRemainingTime(int32_t(std::min<uint64_t>(seconds, INT32_MAX)), false);
}

// Sets the bar directly, because SetProgress(0) would also restart the clock, clear the status and
// reset the mirroring.
void CDlgRunSelFeedback::BeginResultPhase() {
    m_bPreparing = false;
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bResultPhase = true;
    PumpMessages(true);
}

void CDlgRunSelFeedback::EndResultPhase() {
    m_bar->setValue(100);
    m_bResultPhase = false;
    PumpMessages(true);
}

// The pump is not forced, so a tight loop may call this often and still process events at most
// once per PumpInterval.
bool CDlgRunSelFeedback::IsAborted() {
    PumpMessages(false);
    return m_bAborted;
}

// Does not end or delete the dialog, which stays valid until Destroy. When the click arrives
// through PumpMessages, the pump below returns at once because one is already running.
void CDlgRunSelFeedback::reject() {
    m_bAborted = true;
    setEnabled(false);
    hide();
    PumpMessages(true);
}

QString CDlgRunSelFeedback::GetStatusText() const {
    return m_status->text();
}

QString CDlgRunSelFeedback::GetCombinationsText() const {
    return m_combinations->text();
}

int CDlgRunSelFeedback::GetBarPosition() const {
    return m_bar->value();
}

void CDlgRunSelFeedback::SetStatus(const QString& text) {
    if (m_status->text() != text)
        m_status->setText(text);
}

void CDlgRunSelFeedback::MirrorProgress(int32_t percent) {
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // The first mirrored call begins the frame's progress; the first one of a later run only sets
    // the range again; further calls in a run just move the bar.
    if (!m_bStatusProgress)
        frame->BeginProgress(0, 100);
    else if (!s_mirror)
        frame->SetProgressRange(0, 100);
    m_bStatusProgress = true;
    s_mirror = true;
    frame->SetProgress(percent);
}

void CDlgRunSelFeedback::EndStatusProgress() {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EndProgress();
    // Lets a later mirrored call begin the frame's progress anew.
    m_bStatusProgress = false;
}

void CDlgRunSelFeedback::PumpMessages(bool force) {
    // Processing events can lead back here, for instance through reject. Force skips the interval
    // but not this guard.
    if (m_bPumping)
        return;
    const auto now = Now();
    if (!force && now - m_lastPump < PumpInterval)
        return;
    m_bPumping = true;
    ++m_pumps;
    m_lastPump = now;
    {
        // The gate lives just for this block, so it is gone before the next pump is allowed.
        const CRunSelInputGate gate(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_bPumping = false;
}
