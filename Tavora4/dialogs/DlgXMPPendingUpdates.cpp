/*
 * Writes XMP records that are so far pending in the database into their files, one after another
 * on the GUI thread, with a result for each row. FillList reads the pending ids into m_oids and
 * the model, which share their row numbers. OnOK starts RunUpdates or, while a run is on, stops
 * it. Pump handles events between the steps, so this dialog's slots can run in the middle of
 * UpdateFiles; m_running tells the loop to end and holds off closing. m_listStale makes the next
 * start read the list again.
 */
#include "dialogs/DlgXMPPendingUpdates.h"

#include "DialogLayout.h"
#include "OleDateTime.h"
#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "WaitCursor.h"
#include "dialogs/XMPPendingListModel.h"
#include "shell/TavoraApp.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <algorithm>

namespace {

constexpr char16_t Source[] = u"DlgXMPPendingUpdates";
constexpr int64_t MinutesFrom = 120000; // remaining milliseconds above which minutes are shown
constexpr int RemainingEvery = 5;       // files between two estimates

// How many files the bar went on from a start at 0; shared by every dialog, as the
// estimate's rhythm is.
int g_stepCounter = 0;

// The log can be null, which the helpers below test; their text is then dropped.
CQDLLogfile* Log() {
    return CTavoraApp::GetLogFile();
}

void LogInformal(const QString& text, int line) {
    if (CQDLLogfile* log = Log())
        log->AddInformal(text, 2, line, Source);
}

void LogException(const std::exception& e, int line) {
    if (CQDLLogfile* log = Log())
        log->AddError(e, line, Source);
}

void LogError(const QString& text, int line) {
    if (CQDLLogfile* log = Log())
        log->AddError(text, line, Source);
}

QLabel* Text(const char16_t* text) {
    auto* label = new QLabel(QString::fromUtf16(text));
    label->setWordWrap(true);
    return label;
}

} // namespace

CDlgXMPPendingUpdates::CDlgXMPPendingUpdates(CTQWinEngine* engine, CTQXMP* xmp, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_xmp(xmp), m_model(new CXMPPendingListModel(this)),
      m_grid(new QTableView), m_placeholder(new QFrame),
      m_allowCreate(new QCheckBox(QStringLiteral("&Allow to create sidecar files or embed XMP data"))),
      m_resetAll(new QPushButton(QStringLiteral("&Reset All"))), m_start(new QPushButton(QStringLiteral("&Start"))),
      m_close(new QPushButton(QStringLiteral("C&lose"))), m_help(new QPushButton(QStringLiteral("&Help"))),
      m_progress(new QProgressBar), m_total(new QLabel), m_processed(new QLabel), m_errors(new QLabel),
      m_remaining(new QLabel) {
    setWindowTitle(QStringLiteral("Pending XMP Updates"));
    CreateControls();
}

CDlgXMPPendingUpdates::~CDlgXMPPendingUpdates() = default;

void CDlgXMPPendingUpdates::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 456, 327);
    PlaceTexts();
    m_placeholder->setFrameShape(QFrame::Box);
    PlaceControl(this, m_placeholder, IdPlaceholder, QRect(7, 50, 442, 196));
    // The frame is not meant to be seen: it only holds the area where OnInitDialog later puts the
    // grid.
    m_placeholder->hide();
    m_placeholder->setEnabled(false);
    PlaceControl(this, m_allowCreate, IdAllowCreate, QRect(7, 252, 300, 10));
    PlaceControl(this, m_progress, IdProgress, QRect(7, 267, 442, 10));
    m_progress->setTextVisible(false);
    PlaceControl(this, new QLabel(QStringLiteral("Files total: ")), -1, QRect(7, 283, 44, 8));
    PlaceControl(this, m_total, IdTotal, QRect(51, 283, 50, 8));
    PlaceControl(this, new QLabel(QStringLiteral("Files processed: ")), -1, QRect(105, 283, 58, 8));
    PlaceControl(this, m_processed, IdProcessed, QRect(163, 283, 50, 8));
    PlaceControl(this, new QLabel(QStringLiteral("Errors: ")), -1, QRect(217, 283, 28, 8));
    PlaceControl(this, m_errors, IdErrors, QRect(245, 283, 50, 8));
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceControl(this, m_remaining, IdRemaining, QRect(299, 283, 150, 8));
    PlaceButtons();
}

void CDlgXMPPendingUpdates::PlaceTexts() {
    using namespace DialogLayout;
    PlaceControl(this,
                 Text(u"So far Tavora has written these XMP updates only to its internal database; "
                      u"Start writes them into the image files or their sidecar files."),
                 -1, QRect(7, 7, 442, 16));
    PlaceControl(this,
                 Text(u"By default only existing sidecar files or XMP records are updated: no new XMP "
                      u"records or sidecar files are created unless you allow it below."),
                 -1, QRect(7, 24, 442, 16));
    PlaceControl(this, Text(u"Reset All resets all pending records without writing them."), -1,
                 QRect(7, 40, 442, 8));
}

void CDlgXMPPendingUpdates::PlaceButtons() {
    using namespace DialogLayout;
    PlaceControl(this, m_resetAll, IdResetAll, QRect(7, 306, 60, 14));
    PlaceControl(this, m_start, IdStart, QRect(291, 306, 50, 14));
    PlaceControl(this, m_close, IdClose, QRect(345, 306, 50, 14));
    PlaceControl(this, m_help, IdHelp, QRect(399, 306, 50, 14));
    m_start->setDefault(true);
    // The one button both starts and stops a run; OnOK tells the two apart by m_running.
    connect(m_start, &QPushButton::clicked, this, &CDlgXMPPendingUpdates::OnOK);
    connect(m_close, &QPushButton::clicked, this, &CDlgXMPPendingUpdates::reject);
    connect(m_resetAll, &QPushButton::clicked, this, &CDlgXMPPendingUpdates::OnResetAll);
    connect(m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

void CDlgXMPPendingUpdates::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_allowCreate->setChecked(CTQProfile::GetInt(QString::fromUtf16(ProfileSection),
                                                 QString::fromUtf16(AllowCreateValue), 0) != 0);
    m_grid->setModel(m_model);
    DialogLayout::PlaceControl(this, m_grid, IdGrid, QRect());
    // Replaces the empty rectangle given above by the area that the hidden frame reserved.
    m_grid->setGeometry(m_placeholder->geometry());
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The result column takes the width the other two leave, so no empty band stays on the right.
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->show();
    FillList();
}

void CDlgXMPPendingUpdates::FillList() {
    m_grid->setUpdatesEnabled(false);
    // Runs on every way out, so painting cannot stay switched off. The list also counts as fresh
    // after a failed read, and the next start does not repeat the read by itself.
    const auto resume = qScopeGuard([this] {
        m_grid->setUpdatesEnabled(true);
        m_listStale = false;
    });
    const CWaitCursor wait;
    // Declared outside the try block, so that the rows finished before an exception are still
    // there afterwards.
    std::vector<CXMPPendingListModel::SRow> rows;
    try {
        ReadList(rows);
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
    } catch (...) {
        LogError(u"Exception while reading the pending XMP updates"_qs, __LINE__);
    }
    // What was read before a failure is listed.
    m_oids.resize(rows.size());
    // The ids were cut to the number of rows just before, as SetRows takes the rows away. If
    // reading fails after 2 of 5 files, both sides hold 2 entries, and a row number still leads to
    // the right id.
    m_model->SetRows(std::move(rows));
    FitColumns();
    m_progress->setRange(0, int(m_oids.size()));
    // The bar has to return to 0 here, since StepProgress counts the processed files from its
    // value.
    m_progress->setValue(0);
    m_total->setText(Number(uint32_t(m_oids.size())));
    m_resetAll->setEnabled(!m_oids.empty());
}

void CDlgXMPPendingUpdates::ReadList(std::vector<CXMPPendingListModel::SRow>& rows) {
    // Cleared first, so that a missing engine or a failed query leaves an empty list and not the
    // ids of the last one.
    m_oids.clear();
    if (!m_engine || m_engine->GetXMPPendingUpdates(m_oids) != TQErr::Ok)
        return;
    // Sorted before the rows are built: the rows follow the order of m_oids, and UpdateFiles later
    // goes through the files in the same order.
    CTQSorter().SortByDriveMediaFolder(*m_engine, m_oids, false);
    rows.reserve(m_oids.size());
    for (const uint32_t oid : m_oids) {
        CTQURI uri;
        m_engine->GetFileURI(oid, uri);
        // Only the record's time is shown: its packet is not read.
        SXMPRecord record(oid);
        m_engine->GetXMP(&record, false);
        const QString updated =
            m_locale.FormatDate(record.lupd, DATE_SHORTDATE) + u' ' + m_locale.FormatTime(record.lupd);
        rows.push_back({oid, updated, uri.WindowsPath(), QString(), CXMPPendingListModel::eListed});
    }
}

void CDlgXMPPendingUpdates::OnOK() {
    CTQProfile::WriteInt(QString::fromUtf16(ProfileSection), QString::fromUtf16(AllowCreateValue),
                         m_allowCreate->isChecked() ? 1 : 0);
    // During a run the click arrives through Pump, from inside UpdateFiles. Only the flag is
    // changed, and the return keeps a second run from starting within the first.
    if (m_running) {
        // The run ends once the file being written is done.
        SetRunning(false);
        return;
    }
    // The results of the last run stay visible until the next start, which first reads what is
    // pending now.
    if (m_listStale)
        FillList();
    RunUpdates();
}

// Escape and the window's close button also end up here, and Pump lets both through during a run.
// They are ignored then, because UpdateFiles is still working with this dialog's members.
void CDlgXMPPendingUpdates::reject() {
    if (!m_running)
        CDialogBase::reject();
}

void CDlgXMPPendingUpdates::OnResetAll() {
    const int answer = TQMessageBox::Show(
        u"This will mark all pending XMP records as current.\nTavora will automatically reload the XMP data "
        u"as needed from the file or sidecar file,\noverwriting the cached data in the database.\n\nAre you "
        u"sure you want to continue?"_qs,
        MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    {
        const CWaitCursor wait;
        if (m_engine)
            if (const uint32_t code = m_engine->ResetXMPPendingUpdates(true); code != TQErr::Ok)
                LogError(CTQWinEngine::GetErrorMessage(code), __LINE__);
        // The list is read again instead of just being emptied, so records that a failed reset
        // left pending are still shown.
        FillList();
    }
    m_listStale = false;
    m_resetAll->setEnabled(false);
}

// Reset All is locked during a run because it would refill m_oids under the loop in UpdateFiles.
// After Stop the flag is already false when RunUpdates calls this again, and the call does
// nothing.
void CDlgXMPPendingUpdates::SetRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    m_close->setEnabled(!running);
    m_resetAll->setEnabled(!running && !m_oids.empty());
    m_start->setText(running ? QStringLiteral("&Stop") : QStringLiteral("&Start"));
    m_remaining->clear();
}

void CDlgXMPPendingUpdates::RunUpdates() {
    LogInformal(u"  Running XMP Updates"_qs, __LINE__);
    // Set before the first file, so that a run cut short by Stop or an exception also leads to a
    // fresh read at the next start.
    m_listStale = true;
    SetRunning(true);
    m_startTick = std::chrono::steady_clock::now();
    // Read once, so a click on the check box during the run does not change the rule halfway
    // through.
    const bool allowCreate = m_allowCreate->isChecked();
    try {
        // Left by an exception, the guard rolls back what the run wrote to the cache.
        CSQLiteTransaction transaction(m_engine && m_engine->XMPDB() ? m_engine->XMPDB()->DBInstance() : nullptr,
                                       false);
        // If the transaction cannot begin, no file is touched and the rows keep their state.
        if (transaction.BeginTrans()) {
            UpdateFiles(allowCreate);
            // Also after Stop: the files written stay written, and so do their records.
            transaction.Commit();
        }
    } catch (const std::exception& e) {
        LogException(e, __LINE__);
    } catch (...) {
        LogError(u"Exception while running XMP updates"_qs, __LINE__);
    }
    // The run has filled the result column, so the widths are measured again.
    FitColumns();
    LogInformal(u"  Done Running XMP Updates"_qs, __LINE__);
    // Stands behind the handlers, so the buttons come back after an exception too.
    SetRunning(false);
}

void CDlgXMPPendingUpdates::UpdateFiles(bool allowCreate) {
    for (size_t i = 0; i < m_oids.size() && m_running; ++i) {
        const int row = int(i);
        m_grid->scrollTo(m_model->index(row, 0));
        m_model->SetState(row, CXMPPendingListModel::eProcessing);
        // Lets the grid paint the row as being processed before the write blocks the GUI thread. A
        // Stop handled here does not hold back this file, as the flag is not tested again until
        // after the write.
        Pump();
        // Without an XMP object each file ends as a general failure, and the run still goes
        // through the list.
        const CTQXMP::EError result =
            m_xmp ? m_xmp->UpdateFileXMPFromCache(m_oids[i], allowCreate) : CTQXMP::eGeneric;
        // Handles the clicks that came in during the write. The result is shown before the flag is
        // tested, so a file that was finished is not left marked as being processed.
        Pump();
        ShowResult(row, result);
        if (!m_running)
            break;
        StepProgress();
        Pump();
    }
}

void CDlgXMPPendingUpdates::ShowResult(int row, CTQXMP::EError result) {
    if (result == CTQXMP::eOK) {
        // A missing sidecar or record is the expected outcome when creating one is not allowed, so
        // it has its own state and is not counted as an error.
        m_model->SetState(row, CXMPPendingListModel::eSuccess, QStringLiteral("OK"));
    } else if (result == CTQXMP::eNoSidecar) {
        m_model->SetState(row, CXMPPendingListModel::eNoRecord, QString::fromUtf16(NoRecordText));
    } else {
        m_model->SetState(row, CXMPPendingListModel::eFailure, CTQXMP::GetErrorMessage(result));
        ++m_errorCount;
    }
}

void CDlgXMPPendingUpdates::StepProgress() {
    const int before = m_progress->value();
    // The first file finds the bar at 0 and sets the counter to 0, the second makes it 1, the
    // sixth 5. With an estimate at each multiple of 5, the text is renewed after files 1, 6, 11
    // and so on.
    g_stepCounter = before != 0 ? g_stepCounter + 1 : 0;
    const int position = before + 1;
    m_progress->setValue(position);
    m_processed->setText(Number(uint32_t(position)));
    m_errors->setText(Number(uint32_t(m_errorCount)));
    if (g_stepCounter % RemainingEvery == 0)
        ShowRemaining(position);
}

void CDlgXMPPendingUpdates::ShowRemaining(int position) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_startTick);
    // Extrapolates the average time so far. With 6 of 606 files done in 3000 ms, a file takes 500
    // ms and the other 600 need 300000 ms, shown as 5 minutes. With 100 files in all, 94 remain
    // and 47000 ms are shown as 47 seconds. The divisions round down, and max() rules out a
    // division by 0.
    const int64_t perFile = elapsed.count() / std::max(position, 1);
    const int64_t remaining = perFile * std::max<int64_t>(int64_t(m_oids.size()) - position, 0);
    if (remaining > MinutesFrom)
        m_remaining->setText(u"%1 minutes remaining."_qs.arg(Number(uint32_t(remaining / 60000))));
    else
        m_remaining->setText(u"%1 seconds remaining."_qs.arg(Number(uint32_t(remaining / 1000))));
}

void CDlgXMPPendingUpdates::FitColumns() {
    m_grid->resizeColumnsToContents();
}

// Also delivers user input, without which Stop could not be clicked during a run. Any slot may
// therefore run inside this call, so a new control that changes m_oids or the rows must be locked
// in SetRunning.
void CDlgXMPPendingUpdates::Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString CDlgXMPPendingUpdates::Number(uint32_t value) const {
    return m_locale.FormatNumber(value);
}
