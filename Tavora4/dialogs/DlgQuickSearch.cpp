/*
 * Carries the shared flow of the quick search dialogs. OK reads the controls through UpdateData,
 * then has the derived class fill the selector in BuildSelector, and ends with IDOK only if that
 * returns true. For this the derived class has ResetSelector, which starts the selector afresh,
 * and AddFeature, which serialises one record under its key.
 */
#include "dialogs/DlgQuickSearch.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "MRUComboBox.h"
#include "QDLLogfile.h"
#include "SelLimits.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/TavoraApp.h"

#include <QTimer>
#include <new>

namespace {

const QString MRUSection = u"Settings\\MRU"_qs;

} // namespace

CDlgQuickSearch::CDlgQuickSearch(uint32_t templateId, const char16_t* sourceName, QWidget* parent)
    : CDialogBase(templateId, parent), m_sourceName(sourceName) {
    m_bUpdateControls = true;
    m_bAutoToolTips = false;
    m_modes.addButton(&m_modeFirst, 0);
    m_modes.addButton(&m_modeSecond, 1);
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    m_cancel.setText(u"Cancel"_qs);
    m_help.setText(u"&Help"_qs);
    m_regExpHelp.setText(u"Regular Expression &Help..."_qs);
    // The help dialog of the selection builder is not part of the program yet.
    m_regExpHelp.setEnabled(false);
    // An auto-default button takes over Enter when it gets the focus. Switching that off leaves
    // Enter with OK.
    for (QPushButton* button : {&m_cancel, &m_help, &m_regExpHelp})
        button->setAutoDefault(false);
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

// The arguments give the upper left corner of the button column. The buttons are 14 high and 17
// apart, so a top of 7 puts them at 7, 24 and 41. The regular expression button is not placed
// here.
void CDlgQuickSearch::PlaceButtons(int right, int top) {
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(right, top, 50, 14));
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(right, top + 17, 50, 14));
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(right, top + 34, 50, 14));
}

void CDlgQuickSearch::SetUpMRU(CMRUComboBox& combo, const QString& entryPrefix) {
    combo.SetProfile(MRUSection, entryPrefix, true, MRUEntries);
    // Keeps Qt from adding the typed text to the list by itself when Enter is pressed.
    combo.setInsertPolicy(QComboBox::NoInsert);
}

// One routine serves both directions: save reads the controls into the members, otherwise the
// members are shown. The shared members go first, then those of the derived class.
bool CDlgQuickSearch::UpdateData(bool save) {
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) {
        DDX_Radio(dx, m_modes, m_nMode);
        DDX_Check(dx, m_invert, m_nInvert);
        Exchange(dx);
    });
}

// The dialog stays open if the exchange fails or BuildSelector returns false, so the user can
// correct the input and press OK again.
void CDlgQuickSearch::accept() {
    if (!UpdateData(true))
        return;
    try {
        if (BuildSelector())
            done(IDOK);
        return;
    } catch (const CTQException& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (const std::bad_alloc& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogCaught(__LINE__, nullptr);
        // The user pressed OK: a search that does not run says so.
        ShowError(TQErr::Unknown);
    }
    // Reached only from the handlers, since the try block returns on both of its paths.
    done(IDCANCEL);
}

// Must come before the search's own AddFeature calls, because it drops every feature, including
// those left by an earlier OK that did not end the dialog.
void CDlgQuickSearch::ResetSelector(int32_t minScore, bool anyProperty) {
    m_selector.Clear();
    SSelLimits limits;
    limits.LimitMode = 1;
    limits.IdenticalOnly = 0;
    limits.MinScore = minScore;
    limits.MinResults = 100;
    limits.MaxResults = SSelLimits::MaxResultsLimit;
    limits.OnlyWithMatches = 1;
    limits.PropertyMatchAny = anyProperty ? 1 : 0;
    AddFeature(QString::fromUtf16(SSelLimits::Key), limits);
}

// Each record gets a stream of its own, so that no record keeps the tail of a longer one.
void CDlgQuickSearch::AddFeature(const QString& key, SSelCoreData& record) {
    // The flags are set on the caller's own record, not on a copy.
    record.SetActive(true);
    record.SetInterActive(false);
    CTQMemFile stream(false, 4096, 4096);
    record.Store(&stream, true);
    m_selector.SetFeature(key, stream);
}

void CDlgQuickSearch::EndWithCancel() {
    QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
}

void CDlgQuickSearch::ShowError(uint32_t code) const {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
}

// A null e stands for an exception of unknown type and is logged as the unknown error. Without a
// log file nothing is written.
void CDlgQuickSearch::LogCaught(int line, const std::exception* e) const {
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    if (!log)
        return;
    if (e)
        log->AddError(*e, line, m_sourceName);
    else
        log->AddError(TQErr::Unknown, line, m_sourceName);
}
