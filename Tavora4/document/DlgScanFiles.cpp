/*
 * Shows the progress of an engine's folder scan in a modeless window and collects what the scan
 * found. The engine's notifications arrive as window messages in event; HandleNotification sends
 * each to a handler that counts files and folders and notes the newest activity and preview. Pump,
 * run after each notification but limited by an interval, draws what was noted and then processes
 * events, which is how a click on Stop gets through while the scan runs. The reply to the
 * notification is 1 to go on and 0 once the user has confirmed the stop. Create makes and shows
 * the window, a counted notification must come before the others because it sets the totals, and
 * Destroy removes the window.
 */
#include "document/DlgScanFiles.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "Locale.h"
#include "QDLLogfile.h"
#include "TQEngineNotification.h"
#include "TQFormat.h"
#include "TQGUIWinDefs.h"
#include "TQResultCodes.h"
#include "TQMessageBox.h"
#include "TQThumb.h"
#include "TQWinEngine.h"
#include "dialogs/RunSelInputGate.h"
#include "document/DlgSkippedFiles.h"
#include "document/TavoraDoc.h"
#include "foundation/DisplayGamma.h"
#include "foundation/HistogramCtrl.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The source name that goes into the log beside the line number.
constexpr char16_t Source[] = u"DlgScanFiles";

// String table ids. The format texts are loaded once in OnInitDialog because the counters use them
// again and again; TextAskStop is loaded when the question is asked.
enum : uint32_t {
    TextFiles = 80,
    TextFolders = 81,
    TextSkipped = 82,
    TextEstimate = 83,
    TextWait = 84,
    TextNew = 85,
    TextUpdated = 86,
    TextCurrent = 87,
    TextSkippedFile = 88,
    TextLinks = 93,
    TextCounting = 96,
    TextVerifying = 99,
    TextAskStop = 12000,
};

// A local static, so it exists from the first call on, whatever the order of static
// initialisation. An empty function means the steady clock.
CDlgScanFiles::Clock& ClockSeam() {
    static CDlgScanFiles::Clock clock;
    return clock;
}

// The last counter update that got through, for every scan window of the process.
SteadyClock::time_point& LastCounterUpdate() {
    // Starts at the clock's epoch. Because it is shared, an update in one window also holds back
    // the next unforced one in another.
    static SteadyClock::time_point last;
    return last;
}

// Null when there is no application object; callers then use their defaults.
CSettings* Settings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// The name with its extension after the last separator of a path.
QString DisplayName(const QString& path) {
    // Without a separator lastIndexOf gives -1, so mid starts at 0 and the whole text is kept;
    // "a/b/c.jpg" gives "c.jpg".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

// Returns the clock that was installed before, so that the caller can put it back. An empty one
// restores the steady clock.
CDlgScanFiles::Clock CDlgScanFiles::SetClock(Clock clock) {
    return std::exchange(ClockSeam(), std::move(clock));
}

// The counter, estimate and pump intervals all use this time, so one installed clock controls all
// three.
SteadyClock::time_point CDlgScanFiles::Now() {
    const Clock& clock = ClockSeam();
    return clock ? clock() : SteadyClock::now();
}

// Only builds the controls. The chart, the texts and the preview image come in OnInitDialog, and
// m_chart stays null until then.
CDlgScanFiles::CDlgScanFiles(CTQWinEngine* engine, QWidget* parent, CTavoraDoc* document,
                             bool offlineCache)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_document(document),
      m_bOfflineCache(offlineCache), m_status(new QLabel), m_activity(new QLabel),
      m_folders(new QLabel), m_files(new QLabel), m_skippedLabel(new QLabel), m_estimate(new QLabel),
      m_bar(new QProgressBar), m_preview(new QLabel),
      m_enablePreview(new QPushButton(QStringLiteral("&Enable Preview"))),
      m_newOnly(new QCheckBox(QStringLiteral("Show only &new or updated images"))),
      m_chartPlace(new QLabel), m_chart(nullptr), m_stop(new QPushButton(QStringLiteral("&Stop"))) {
    setWindowTitle(QStringLiteral("Scanning folders and files"));
    // Modeless over its parent: a window of its own.
    setWindowFlags(Qt::Dialog);
    setModal(false);
    CreateControls();
}

CDlgScanFiles::~CDlgScanFiles() = default;

// Gives null when no widget application runs or when neither a parent nor a main frame exists, so
// callers must be ready to scan without a window.
CDlgScanFiles* CDlgScanFiles::Create(CTQWinEngine* engine, QWidget* parent, CTavoraDoc* document,
                                     bool offlineCache) {
    QWidget* owner = parent ? parent : CMainFrame::Get();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !owner)
        return nullptr;
    // Held by a unique_ptr until the end, so an exception during the set-up still deletes the
    // window.
    auto dialog = std::make_unique<CDlgScanFiles>(engine, owner, document, offlineCache);
    dialog->OnInitDialog();
    // Centres the window on its owner: with the owner's centre at (960, 540) and a size of 600 by
    // 300 it goes to (661, 391).
    dialog->move(owner->window()->frameGeometry().center() - dialog->rect().center());
    dialog->show();
    // From here the parent owns the window; Destroy or the parent's end deletes it.
    return dialog.release();
}

// Accepts null. Deletion is left to the event loop because a handler of this window may still be
// on the call stack.
void CDlgScanFiles::Destroy(CDlgScanFiles* dialog) {
    if (!dialog)
        return;
    dialog->hide();
    dialog->deleteLater();
}

// SetLabel and ControlText find the controls by the ids given here. The fixed captions get -1, as
// nothing looks them up.
void CDlgScanFiles::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 396, 165);
    PlaceControl(this, m_status, IdStatus, QRect(7, 7, 382, 8));
    m_activity->setWordWrap(true);
    m_activity->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceControl(this, m_activity, IdActivity, QRect(7, 18, 270, 18));
    PlaceControl(this, new QLabel(QStringLiteral("Folders:")), -1, QRect(7, 40, 40, 8));
    PlaceControl(this, m_folders, IdFolders, QRect(50, 40, 227, 8));
    PlaceControl(this, new QLabel(QStringLiteral("Files:")), -1, QRect(7, 50, 40, 8));
    PlaceControl(this, m_files, IdFiles, QRect(50, 50, 227, 8));
    PlaceControl(this, new QLabel(QStringLiteral("Skipped:")), -1, QRect(7, 60, 40, 8));
    PlaceControl(this, m_skippedLabel, IdSkipped, QRect(50, 60, 227, 8));
    m_chartPlace->setStyleSheet(QStringLiteral("background: black"));
    PlaceControl(this, m_chartPlace, IdChartPlace, QRect(7, 72, 270, 40));
    PlaceControl(this, m_estimate, IdEstimate, QRect(7, 115, 270, 8));
    m_bar->setTextVisible(false);
    PlaceControl(this, m_bar, IdProgress, QRect(7, 126, 270, 10));
    m_preview->setStyleSheet(QStringLiteral("background: grey"));
    PlaceControl(this, m_preview, IdPreview, QRect(285, 18, 104, 80));
    // A push-like check box: a button that stays down while the preview is on.
    m_enablePreview->setCheckable(true);
    PlaceControl(this, m_enablePreview, IdEnablePreview, QRect(285, 102, 104, 14));
    PlaceControl(this, m_newOnly, IdNewOnly, QRect(7, 144, 200, 10));
    PlaceControl(this, m_stop, IdStop, QRect(339, 144, 50, 14));
    // Stop leads to reject, which asks first and leaves the window open.
    connect(m_stop, &QPushButton::clicked, this, &CDlgScanFiles::reject);
    connect(m_enablePreview, &QPushButton::toggled, this, &CDlgScanFiles::OnPreviewToggled);
}

void CDlgScanFiles::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // The chart takes its place from the placeholder label, so this has to follow CreateControls;
    // the label is hidden afterwards, or both would occupy the same spot.
    auto chart = std::make_unique<CHistogramCtrl>();
    chart->Create(WS_CHILD | WS_VISIBLE, CRect::FromQRect(m_chartPlace->geometry()), this, IdChart);
    m_chartPlace->hide();
    m_chart = chart.release(); // a child of the dialog from here
    m_chart->SetRange(0, ChartStartUpper);
    // Must agree with the range just given to the chart, since ChartUpperFor judges each new rate
    // against it.
    m_chartUpper = ChartStartUpper;
    m_estimate->clear();
    for (QLabel* label : {m_files, m_folders, m_skippedLabel})
        label->setText(QStringLiteral("..."));
    m_status->setText(LoadTavora4String(TextWait));
    const CSettings* settings = Settings();
    // The preview starts on when there are no settings. ShowSkippedFiles writes the choice back.
    m_enablePreview->setChecked(!settings || settings->Data.ScanPreview != 0);
    m_newOnly->setChecked(true);
    // Has the size of the label, so one image pixel is one label pixel and PreviewFactor can work
    // with the image's own size.
    m_previewImage = QImage(m_preview->size(), QImage::Format_RGB32);
    m_previewImage.fill(Qt::black);
    m_textFiles = LoadTavora4String(TextFiles);
    m_textFolders = LoadTavora4String(TextFolders);
    m_textSkipped = LoadTavora4String(TextSkipped);
    m_textEstimate = LoadTavora4String(TextEstimate);
    m_textNew = LoadTavora4String(TextNew);
    m_textUpdated = LoadTavora4String(TextUpdated);
    m_textCurrent = LoadTavora4String(TextCurrent);
    m_textSkippedFile = LoadTavora4String(TextSkippedFile);
    m_textLinks = LoadTavora4String(TextLinks);
    m_textCounting = LoadTavora4String(TextCounting);
    m_textVerifying = LoadTavora4String(TextVerifying);
}

// Takes only the engine's notification out of the window messages. Other messages of that event
// type, or one without a record, are reported as not handled; all other events go to the base
// class.
bool CDlgScanFiles::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return CDialogBase::event(event);
    auto* message = static_cast<KSWindowMessageEvent*>(event);
    if (message->Message() != CTQWinEngine::TQWinEngineNotifyMessage || message->LParam() == 0)
        return false;
    // LParam carries the record's address. The reply takes the handler's verdict back to the
    // sender.
    message->SetReply(HandleNotification(*reinterpret_cast<const STQEngineNotification*>(message->LParam())));
    return true;
}

// Gives 1 to continue and 0 to stop. Start, folder and end notifications are drawn at once, while
// the frequent ones wait for the pump interval. Codes without a case still reach Pump, so the
// window stays responsive during them too.
int CDlgScanFiles::HandleNotification(const STQEngineNotification& record) {
    bool force = false;
    try {
        switch (record.Code) {
        case CTQWinEngine::CBScanCounted:
            OnStart(record);
            force = true;
            break;
        case CTQWinEngine::CBScanCounting:
            KeepActivity(record);
            break;
        case CTQWinEngine::CBScanFolder:
            OnFolder(record);
            force = true;
            break;
        case CTQWinEngine::CBScanRemoveDeleted:
            KeepActivity(record);
            break;
        case CTQWinEngine::CBScanFile:
            OnFile(record);
            break;
        case CTQWinEngine::CBScanFileNotAdded:
            OnSkipped(record);
            break;
        case CTQWinEngine::CBScanEnd:
            OnEnd();
            force = true;
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Qt does not support exceptions that leave an event handler, so a failure is logged here
        // and the scan carries on with the normal reply.
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(QString::fromUtf8(e.what()), __LINE__, Source);
    } catch (...) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(uint32_t(10002), __LINE__, Source);
    }
    Pump(force);
    // Read after Pump on purpose: a stop confirmed while events were processed already counts for
    // this notification, not only for the next one.
    return m_bCancelled ? 0 : 1;
}

// Resets the counters, the stop state and the rate measurement. The lists of folders, new files
// and skipped files are kept, so several starts in one window add up in them.
void CDlgScanFiles::OnStart(const STQEngineNotification& record) {
    m_stop->setEnabled(true);
    m_bCancelled = false;
    m_bEnded = false;
    for (QLabel* label : {m_estimate, m_files, m_folders, m_status})
        label->clear();
    m_totalFiles = record.Value1;
    m_totalFolders = record.Value2;
    // The bar takes an int, hence the limit. With no files the range is 0 to 0, which Qt draws as
    // a busy bar.
    m_bar->setRange(0, int(std::min<uint32_t>(m_totalFiles, INT32_MAX)));
    m_bar->setValue(0);
    m_rateTick = Now();
    m_lastPercent = 0;
    // Paired with EndProgress in OnEnd.
    if (CMainFrame* frame = CMainFrame::Get())
        frame->BeginProgress(0, 100);
    m_filesProcessed = m_foldersProcessed = m_skippedCount = m_filesSinceRate = 0;
    // Forced because the labels were just cleared and the interval could leave them empty.
    UpdateCounters(Now(), true);
}

void CDlgScanFiles::OnFolder(const STQEngineNotification& record) {
    const uint32_t folder = record.Value2;
    m_scannedFolders.push_back(folder);
    if (m_bOfflineCache && m_document) {
        const STavoraDocServices& services = CTavoraDoc::Services();
        // A folder already known as cached is not added again. Where no IsOfflineCached service is
        // set, every folder is added.
        if (services.AddOfflineCachedFolder &&
            !(services.IsOfflineCached && services.IsOfflineCached(*m_document, folder, false)))
            services.AddOfflineCachedFolder(*m_document, folder);
    }
    m_status->setText(record.Text);
    ++m_foldersProcessed;
    UpdateCounters(Now());
}

// Value1 is the file's state and Value2 its id. An id of 0 with the state FileCurrent stands for a
// whole batch, which is counted by its size so that the bar and the rate stay right.
void CDlgScanFiles::OnFile(const STQEngineNotification& record) {
    const uint32_t state = record.Value1;
    const uint32_t file = record.Value2;
    const bool newOrUpdated = state == CTQWinEngine::FileAdded || state == CTQWinEngine::FileUpdated;
    if (newOrUpdated)
        m_newFiles.push_back(file);
    KeepActivity(record);
    if (state == CTQWinEngine::FileCurrent && file == 0) {
        // A batch of unchanged files: the count lies behind the data.
        const uint32_t count = record.Data ? *static_cast<const uint32_t*>(record.Data) : 0;
        m_filesProcessed += count;
        m_filesSinceRate += count;
    } else {
        ++m_filesProcessed;
        ++m_filesSinceRate;
    }
    StepPercent();
    UpdateCounters(Now());
    // Only the request is noted. A later file overwrites it, so if 30 files arrive between two
    // pumps, just the last one has its thumb read and drawn.
    if (m_newOnly->isChecked() && !newOrUpdated) {
        m_pendingPreview = EPreview::Clear;
    } else {
        m_pendingPreview = EPreview::File;
        m_pendingPreviewFile = file;
    }
}

void CDlgScanFiles::OnSkipped(const STQEngineNotification& record) {
    // The record carries either the address itself or only its text.
    const CTQURI uri = record.Data ? *static_cast<const CTQURI*>(record.Data) : CTQURI(record.Text, false);
    std::vector<STQImgError> errors = CTQImgEngine::GetErrorList(true);
    // The list holds codes; their texts are added now so that the entry is complete when
    // ShowSkippedFiles passes it on.
    for (STQImgError& error : errors)
        error.Message = CTQWinEngine::GetErrorMessage(error.Code);
    m_skipped.emplace(uri, std::move(errors));
    ++m_skippedCount;
    // Skipped files took time as well, so they count towards the rate.
    ++m_filesSinceRate;
    StepPercent();
    UpdateCounters(Now());
}

void CDlgScanFiles::OnEnd() {
    m_stop->setEnabled(false);
    // Set before ShowPending, which then fills the bar even if fewer files were reported than
    // counted.
    m_bEnded = true;
    ShowPending();
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EndProgress();
    // The last counts are shown whatever the interval says: they are the scan's result.
    UpdateCounters(Now(), true);
    hide();
}

// Rounds down and stops at 100: 999 of 1000 gives 99, and 150 of 100 gives 100. No files at all
// count as finished. The 64-bit type matters, since 50 million handled files times 100 would
// overflow 32 bits.
int32_t CDlgScanFiles::Percent(uint64_t handled, uint32_t totalFiles) {
    if (totalFiles == 0)
        return 100;
    return int32_t(std::min<uint64_t>(handled * 100 / totalFiles, 100));
}

void CDlgScanFiles::StepPercent() {
    const int32_t percent = Percent(uint64_t(m_skippedCount) + m_filesProcessed, m_totalFiles);
    // The main frame is touched only when the whole percent changes, so a scan of 100,000 files
    // causes about a hundred updates instead of one per file.
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    CMainFrame* frame = CMainFrame::Get();
    if (!frame)
        return;
    // While this window is visible its own bar shows the progress and the frame's stays at 0; once
    // it is hidden, the frame's bar takes over.
    if (isVisible()) {
        frame->SetProgress(0);
    } else {
        frame->SetProgressRange(0, 100);
        frame->SetProgress(percent);
    }
}

// Called for every file, but without force it does its work at most once per CounterInterval. The
// estimate is refreshed from here too, so it follows the same limit.
void CDlgScanFiles::UpdateCounters(SteadyClock::time_point now, bool force) {
    SteadyClock::time_point& last = LastCounterUpdate();
    if (!force && now - last < CounterInterval)
        return;
    last = now;
    const CLocale locale;
    const uint64_t bytes = m_engine ? m_engine->ScanFolderBytesProcessed() : 0;
    // Every file the scan has handled counts here, as in the bar and the percent: a scan
    // that skipped files still ends with all of them.
    SetLabel(IdFiles, TQFormat(m_textFiles, locale.FormatNumber(m_filesProcessed + m_skippedCount),
                               locale.FormatNumber(m_totalFiles), locale.FormatNumber(bytes)));
    SetLabel(IdFolders, TQFormat(m_textFolders, locale.FormatNumber(m_foldersProcessed),
                                 locale.FormatNumber(m_totalFolders)));
    SetLabel(IdSkipped, TQFormat(m_textSkipped, locale.FormatNumber(m_skippedCount)));
    Estimate(now);
}

// A tenth of the files, but at least 1 and at most 20: 5 files give 1, 50 give 5 and 1000 give 20.
uint32_t CDlgScanFiles::EstimateThreshold(uint32_t totalFiles) {
    return std::clamp<uint32_t>(totalFiles / 10, 1, 20);
}

// Gives the chart's new upper end, or 0 to keep the present one. With an upper end of 200, a rate
// of 160 leaves less than 50 of headroom and gives 210, a rate of 90 is below half and gives 140,
// and 120 changes nothing. The band in between keeps the scale from jumping at each small change.
uint32_t CDlgScanFiles::ChartUpperFor(uint32_t upper, uint32_t perMinute) {
    if (perMinute + 50 > upper || perMinute < upper / 2)
        return perMinute + 50;
    return 0;
}

void CDlgScanFiles::Estimate(SteadyClock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_rateTick);
    // Both enough files and enough time are needed; until then the measuring period simply runs
    // on. As the threshold is at least 1, n is never 0 in the divisions below.
    if (m_filesSinceRate <= EstimateThreshold(m_totalFiles) || elapsed < EstimateInterval)
        return;
    const double e = double(elapsed.count());
    const double n = double(m_filesSinceRate);
    // A period shorter than a second counts as a full one, so that a short burst does not give a
    // huge rate.
    const double perMinute = n / std::max(1.0, e / 1000.0) * 60.0;
    // The cap leaves room for the 50 that ChartUpperFor adds in 32 bits.
    const uint32_t z = uint32_t(std::min(perMinute, double(UINT32_MAX - 50)));
    // A tree that grew since it was counted has no files left to estimate.
    if (m_filesProcessed <= m_totalFiles) {
        // Files left, times the milliseconds each one took: 3000 left after 120 files in 30 s
        // gives 750 s. The test above also keeps the unsigned subtraction from wrapping round.
        const double seconds = double(m_totalFiles - m_filesProcessed) / n * e / 1000.0;
        const CTavoraApp* app = TavoraApp();
        const QString remaining =
            app ? app->FormatRemainingTime(int32_t(std::min(seconds, double(INT32_MAX))), true) : QString();
        SetLabel(IdEstimate, TQFormat(m_textEstimate, remaining, CLocale().FormatNumber(z)));
    } else {
        SetLabel(IdEstimate, QString());
    }
    // The next period starts here, so each estimate rests on the recent speed and not on the
    // average of the whole scan.
    m_rateTick = now;
    m_filesSinceRate = 0;
    if (const uint32_t upper = ChartUpperFor(m_chartUpper, z); upper != 0) {
        m_chartUpper = upper;
        if (m_chart)
            m_chart->SetRange(0, upper);
    }
    m_lastRate = z;
    if (m_chart)
        m_chart->SetPos(z);
}

// Draws what is pending and lets the event loop run, at most once per PumpInterval unless forced.
void CDlgScanFiles::Pump(bool force) {
    // Processing events can deliver another notification, which ends up here again. It is still
    // counted, but does not start a nested event loop.
    if (m_bPumping)
        return;
    const SteadyClock::time_point now = Now();
    if (!force && now - m_lastPump < PumpInterval)
        return;
    m_bPumping = true;
    ++m_pumps;
    m_lastPump = now;
    // Comes before the events, so that the repaints it causes can be processed in this same pump.
    ShowPending();
    {
        // Input reaches this window alone: a click into the main window must not start a
        // second scan or close the database under this one.
        const CRunSelInputGate gate(this);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (CTavoraApp* app = TavoraApp()) {
        app->OnIdle(1);
        app->OnIdle(0);
    }
    m_bPumping = false;
}

// Replaces the record kept before, so only the newest activity is shown. Data is left out, as it
// is read only while its notification is being handled.
void CDlgScanFiles::KeepActivity(const STQEngineNotification& record) {
    m_activityRecord.Code = record.Code;
    m_activityRecord.Value1 = record.Value1;
    m_activityRecord.Value2 = record.Value2;
    m_activityRecord.Text = record.Text;
    m_bActivityPending = true;
}

// Builds the text only when it is about to be shown, which spares the formatting for records that
// are overwritten before the next pump.
QString CDlgScanFiles::ActivityText() const {
    const STQEngineNotification& record = m_activityRecord;
    if (record.Code == CTQWinEngine::CBScanCounting) {
        const CLocale locale;
        return TQFormat(m_textCounting, locale.FormatNumber(record.Value1), locale.FormatNumber(record.Value2));
    }
    if (record.Code == CTQWinEngine::CBScanRemoveDeleted)
        return TQFormat(m_textLinks, QString());
    const uint32_t file = record.Value2;
    const QString name = file != 0 ? DisplayName(record.Text) : QString();
    switch (record.Value1) {
    case CTQWinEngine::FileAdded:
        return TQFormat(m_textNew, name);
    case CTQWinEngine::FileUpdated:
        return TQFormat(m_textUpdated, name);
    case CTQWinEngine::FileCurrent:
        // An id of 0 is a batch of unchanged files and has no single name to show.
        return file != 0 ? TQFormat(m_textCurrent, name) : m_textVerifying;
    default:
        return TQFormat(m_textSkippedFile, name);
    }
}

void CDlgScanFiles::ShowPending() {
    if (m_bActivityPending) {
        SetLabel(IdActivity, ActivityText());
        m_bActivityPending = false;
    }
    // Limited to the maximum because QProgressBar ignores a value outside its range; the bar would
    // stand still if more files turned up than were counted.
    m_bar->setValue(m_bEnded ? m_bar->maximum()
                             : int(std::min<uint64_t>(uint64_t(m_filesProcessed) + m_skippedCount,
                                                      uint64_t(m_bar->maximum()))));
    // Taken out and reset in one step, so that each request is drawn once.
    const EPreview preview = std::exchange(m_pendingPreview, EPreview::None);
    if (preview == EPreview::Clear)
        ClearPreview();
    else if (preview == EPreview::File)
        DrawPreview(m_pendingPreviewFile);
}

void CDlgScanFiles::ClearPreview() {
    // With no file remembered, switching the preview on again does not bring the old picture back.
    m_shownPreviewFile = 0;
    m_previewImage.fill(Qt::black);
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

// The factor that fits a picture into the area with a border of one pixel on each side. A picture
// that already fits is never enlarged, and 0 means nothing can be shown.
double CDlgScanFiles::PreviewFactor(int areaWidth, int areaHeight, int width, int height) {
    if (width <= areaWidth && height <= areaHeight)
        return 1.0;
    // A picture without width or height would cause a division by zero below.
    if (width < 1 || height < 1)
        return 1.0;
    // An area without room inside its border shows nothing.
    if (areaWidth <= 2 || areaHeight <= 2)
        return 0.0;
    // Starts well above the fitting factor and comes down by 1% a step, so the result is at most
    // about 1% too small. For 200 by 100 in an area of 100 by 80, f starts at 1.96, the height
    // brings it to 0.78 or less and the width to 0.49 or less.
    double f = height > width ? 2.0 * (areaHeight - 2) / width : 2.0 * (areaWidth - 2) / height;
    // Each loop ends: f shrinks by a constant factor towards 0.
    while (f > 0 && height * f > areaHeight - 2)
        f *= 0.99;
    // May follow the height loop because f only shrinks, so the height still fits.
    while (f > 0 && width * f > areaWidth - 2)
        f *= 0.99;
    return f;
}

void CDlgScanFiles::DrawPreview(uint32_t file) {
    // While the preview is off the last picture stays, and no thumb is read from the engine.
    if (!m_enablePreview->isChecked()) {
        m_preview->update();
        return;
    }
    // Noted even if no thumb can be had, so that switching the preview on tries this file again.
    m_shownPreviewFile = file;
    m_previewImage.fill(Qt::black);
    CTQThumb thumb;
    std::unique_ptr<QImage> bitmap;
    if (m_engine && file != 0 && m_engine->GetThumb(file, thumb) == TQErr::Ok) {
        if (const uint32_t code = m_engine->ExtractThumb(thumb, bitmap, DisplayGamma(),
                                                         CTQWinEngine::SScaleInfo(), nullptr, true);
            code != TQErr::Ok) {
            // Nothing from a failed extraction is drawn; the area stays black.
            bitmap.reset();
            if (CQDLLogfile* log = CTavoraApp::GetLogFile())
                log->AddError(code, __LINE__, Source);
        }
    }
    if (bitmap && !bitmap->isNull()) {
        const int w = m_previewImage.width();
        const int h = m_previewImage.height();
        const double f = PreviewFactor(w, h, bitmap->width(), bitmap->height());
        const QSizeF size(bitmap->width() * f, bitmap->height() * f);
        // Centred in the area: 98 by 49 in 100 by 80 starts at (1, 15.5).
        const QRectF target(QPointF((w - size.width()) / 2.0, (h - size.height()) / 2.0), size);
        // Ends with this block, before the image is turned into a pixmap.
        QPainter painter(&m_previewImage);
        // A plain copy without smoothing, as the preview has always looked.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(target, *bitmap);
    }
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

// Switching on draws the last shown file again at once, without waiting for the next notification;
// switching off leaves the picture as it is.
void CDlgScanFiles::OnPreviewToggled() {
    if (m_enablePreview->isChecked() && m_shownPreviewFile != 0)
        DrawPreview(m_shownPreviewFile);
    else
        m_preview->update();
}

// Does not call the base class, so the window stays open. The stop is only noted here, and
// HandleNotification replies 0 from then on until OnStart resets it.
void CDlgScanFiles::reject() {
    if (TQMessageBox::Show(LoadTavora4String(TextAskStop), MB_YESNO | MB_ICONQUESTION, TextAskStop) != IDYES)
        return;
    m_bCancelled = true;
    // The stop is already on its way, so the question cannot be asked twice.
    m_stop->setEnabled(false);
}

// Opens the list only if files were skipped, but stores the preview choice in either case.
void CDlgScanFiles::ShowSkippedFiles() {
    if (!m_skipped.empty()) {
        CDlgSkippedFiles dialog(m_engine, &m_skipped, this);
        dialog.OnInitDialog();
        dialog.Run();
    }
    if (CSettings* settings = Settings())
        settings->Data.ScanPreview = m_enablePreview->isChecked() ? 1 : 0;
}

// Leaves an unchanged text alone, which saves repaints during the frequent updates. An id that
// belongs to no label is ignored.
void CDlgScanFiles::SetLabel(int32_t id, const QString& text) {
    QLabel* label = qobject_cast<QLabel*>(CTQWnd::GetDlgItem(this, uint32_t(id)));
    if (label && label->text() != text)
        label->setText(text);
}

// Reads labels and buttons alike; an unknown id or another kind of control gives an empty string.
QString CDlgScanFiles::ControlText(int32_t id) const {
    const QWidget* control = CTQWnd::GetDlgItem(this, uint32_t(id));
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return QString();
}

int CDlgScanFiles::GetBarPosition() const {
    return m_bar->value();
}

int CDlgScanFiles::GetBarMaximum() const {
    return m_bar->maximum();
}

bool CDlgScanFiles::IsStopEnabled() const {
    return m_stop->isEnabled();
}

// Returned as the base class, which is enough to read and set the checked state.
QAbstractButton* CDlgScanFiles::EnablePreviewBox() const {
    return m_enablePreview;
}
