/*
 * Builds the filter dialog, shows a filter in it and carries the edits back into that same filter.
 * The constructor only makes controls and connections; OnInitDialog reads the categories and fills
 * the lists before it shows the filter, which can only select entries that exist. A change runs
 * through OnOptionChanged to a single-shot timer, whose OnTimer writes the filter and sends
 * FilterMessage to the notify object. OK writes the filter once more, Cancel restores the copy
 * taken at construction, and both end in done, which saves the dialog's own settings.
 */
#include "dialogs/DialogFilter.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WidgetCmdUI.h"
#include "WindowPlacement.h"
#include "res/Tavora4Html.h"
#include "shell/Label.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QTimer>

namespace {

constexpr char16_t SourceName[] = u"DialogFilter";
const QString FilterSection = u"Settings\\Filter"_qs;
const QString AutoPreviewValue = u"AutoPreview"_qs;
const QString PlacementSection = u"Settings\\Filter\\WP\\2"_qs;
constexpr uint32_t MaskTipAlign = 9;
constexpr uint32_t StoredTipAlign = 17;
constexpr int TipWidth = 400;

// Registered when the program starts, so that the windows know the number before a dialog.
[[maybe_unused]] const uint32_t g_registeredAtLoad = CDialogFilter::FilterMessage();

} // namespace

// The filter is copied in the initialiser list, so it must not be null, and it has to outlive the
// dialog because previews, OK and Cancel write through the pointer. The engine may be null:
// OnInitDialog then reports an error and closes.
CDialogFilter::CDialogFilter(CTQWinEngine* engine, CTQFilter* filter, QObject* notify, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_filter(filter), m_original(*filter), m_notify(notify),
      m_timer(this) {
    m_bUpdateControls = true;
    m_bAutoToolTips = false;
    setWindowTitle(u"Edit Interactive Filter, Manage Stored Filters"_qs);
    m_timer.setObjectName(QString::number(PreviewTimerId));
    m_timer.setSingleShot(true);
    m_timer.setInterval(PreviewDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    BuildControls();
    ConnectChanges();
}

// Covers a dialog that is destroyed without passing through done; after done this call does
// nothing.
CDialogFilter::~CDialogFilter() {
    OnDestroy();
}

// The name is registered on the first call and the number kept, so sender and receiver compare the
// same value.
uint32_t CDialogFilter::FilterMessage() {
    static const uint32_t message = KSWindowMessage::Register(u"Tavora_RegMsg_Filter"_qs);
    return message;
}

void CDialogFilter::BuildControls() {
    DialogLayout::SizeDialog(this, 450, 336);
    BuildFilterGroup();
    BuildRatingGroup();
    BuildStoredGroup();
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(340, 315, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(393, 315, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CDialogFilter::BuildFilterGroup() {
    using DialogLayout::PlaceControl;
    m_maskLabel.setText(u"&File Name Mask: "_qs);
    m_maskLabel.setBuddy(&m_mask);
    PlaceControl(this, &m_maskLabel, -1, QRect(7, 9, 60, 8));
    PlaceControl(this, &m_mask, IdMask, QRect(70, 7, 350, 12));
    PlaceControl(this, &m_maskTipPlace, IdMaskTip, QRect(425, 5, 16, 16));
    // The placeholder label has to be placed under this id first, as the tip control attaches to
    // the dialog item by its id.
    m_maskTip.SubclassDlgItem(IdMaskTip, this);
    m_maskNeg.setText(u"Negate (in&vert) the result of the regular expression "_qs);
    PlaceControl(this, &m_maskNeg, IdMaskNeg, QRect(70, 22, 350, 10));
    m_treeLabel.setText(u"Cate&gories: "_qs);
    m_treeLabel.setBuddy(&m_tree);
    PlaceControl(this, &m_treeLabel, -1, QRect(7, 50, 60, 8));
    PlaceControl(this, &m_tree, IdTree, QRect(7, 60, 190, 120));
    m_groupAnd.setText(u"Combine categories via AND instead of OR.\nOnly images which are in all selected "
                       u"categories will be shown in this case."_qs);
    PlaceControl(this, &m_groupAnd, IdGroupAnd, QRect(7, 183, 436, 20));
    const struct {
        QCheckBox* box;
        uint32_t id;
        const char16_t* text;
        int top;
    } checks[] = {
        {&m_hideBuddies, IdHideBuddies,
         u"Hide &Buddy Files  (May be a bit slow if you have hundreds of images to check)", 34},
        {&m_hideOffline, IdHideOffline, u"Hide &Off-line files", 60},
        {&m_bookmarks, IdBookmarks, u"Show Bookmar&ked files only", 72},
        {&m_hideRO, IdHideRO, u"Hide &read-only files", 84},
        {&m_stack, IdStack, u"&Stack Image Sequence", 98},
        {&m_dateFilter, IdDateFilter, u"&Date Filter : ", 128},
    };
    for (const auto& c : checks) {
        c.box->setText(QString::fromUtf16(c.text));
        // The buddy text needs the whole width of 436. The other boxes start at 205, right of the
        // category tree, which ends at 7 + 190 = 197.
        const bool fullWidth = c.id == IdHideBuddies;
        PlaceControl(this, c.box, int32_t(c.id), fullWidth ? QRect(7, c.top, 436, 10) : QRect(205, c.top, 120, 10));
    }
    m_timespanLabel.setText(u"Ti&mespan: "_qs);
    m_timespanLabel.setBuddy(&m_timespan);
    PlaceControl(this, &m_timespanLabel, -1, QRect(217, 112, 40, 8));
    PlaceControl(this, &m_timespan, IdTimespan, QRect(260, 110, 90, 14));
    PlaceControl(this, &m_dateRange, IdDateRange, QRect(270, 126, 90, 14));
    // The pickers start at today, as the user expects of a new date range.
    for (QDateEdit* picker : {&m_firstDate, &m_secondDate}) {
        // On the second picker this minimum also means "no date", so the other methods compare
        // with minimumDate() instead of repeating the literal. A filter date equal to it could not
        // be told from a blank picker.
        picker->setMinimumDate(QDate(1753, 1, 1));
        picker->setDate(QDate::currentDate());
    }
    m_secondDateOn.setChecked(true);
    m_firstDate.setCalendarPopup(true);
    PlaceControl(this, &m_firstDate, IdFirstDate, QRect(217, 144, 75, 14));
    PlaceControl(this, &m_secondDateOn, -1, QRect(297, 146, 10, 10));
    m_secondDate.setCalendarPopup(true);
    // The picker shows no date while it stands at its minimum.
    m_secondDate.setSpecialValueText(u" "_qs);
    PlaceControl(this, &m_secondDate, IdSecondDate, QRect(309, 144, 75, 14));
    m_orientationLabel.setText(u"Orientation:"_qs);
    m_orientationLabel.setBuddy(&m_orientation);
    PlaceControl(this, &m_orientationLabel, -1, QRect(205, 166, 50, 8));
    PlaceControl(this, &m_orientation, IdOrientation, QRect(260, 164, 90, 14));
    m_negate.setText(u"&Negate Filter (invert the result, showing images *not* matching the filter) "_qs);
    PlaceControl(this, &m_negate, IdNegate, QRect(7, 252, 436, 10));
    m_autoPreview.setText(u"A&uto Preview"_qs);
    PlaceControl(this, &m_autoPreview, IdAutoPreview, QRect(7, 317, 80, 10));
    m_preview.setText(u"&Preview"_qs);
    PlaceControl(this, &m_preview, IdPreview, QRect(90, 315, 50, 14));
}

void CDialogFilter::BuildRatingGroup() {
    m_ratingGroup.setTitle(u"Rating"_qs);
    DialogLayout::PlaceControl(this, &m_ratingGroup, -1, QRect(7, 206, 215, 40));
    m_labelGroup.setTitle(u"Label"_qs);
    DialogLayout::PlaceControl(this, &m_labelGroup, -1, QRect(228, 206, 215, 40));
    const uint32_t ratingIds[] = {IdRating1, IdRating2, IdRating3, IdRating4, IdRating5, IdRatingNone};
    const char16_t* ratingTexts[] = {u"&1", u"&2", u"&3", u"&4", u"&5", u"None"};
    const uint32_t labelIds[] = {IdLabel1, IdLabel2, IdLabel3, IdLabel4, IdLabel5, IdLabelNone};
    const char16_t* labelTexts[] = {u"Red", u"Yellow", u"Green", u"Blue", u"Purple", u"None"};
    // Two rows of three for each group. Index 4 gives column 68 and row 14, so the rating "5"
    // lands at 82, 230 and the label "Purple" at 303, 230. The index also selects the mask bit
    // when the filter is read or written, so the order of the boxes, with "None" last, must not
    // change.
    for (size_t i = 0; i < 6; ++i) {
        const int column = int(i % 3) * 68;
        const int row = int(i / 3) * 12 + 2;
        m_ratings[i].setText(QString::fromUtf16(ratingTexts[i]));
        DialogLayout::PlaceControl(this, &m_ratings[i], int32_t(ratingIds[i]), QRect(14 + column, 216 + row, 62, 10));
        m_labels[i].setText(QString::fromUtf16(labelTexts[i]));
        DialogLayout::PlaceControl(this, &m_labels[i], int32_t(labelIds[i]), QRect(235 + column, 216 + row, 62, 10));
    }
}

void CDialogFilter::BuildStoredGroup() {
    using DialogLayout::PlaceControl;
    m_storedGroup.setTitle(u"Stored Filters"_qs);
    PlaceControl(this, &m_storedGroup, -1, QRect(7, 266, 436, 42));
    m_stored.setEditable(true);
    // Pressing Enter in the edit field must not add the typed name to the list by itself.
    m_stored.setInsertPolicy(QComboBox::NoInsert);
    PlaceControl(this, &m_stored, IdStored, QRect(14, 282, 210, 14));
    PlaceControl(this, &m_storedTipPlace, IdStoredTip, QRect(228, 281, 16, 16));
    m_storedTip.SubclassDlgItem(IdStoredTip, this);
    m_store.setText(u"S&tore"_qs);
    PlaceControl(this, &m_store, IdStore, QRect(255, 282, 58, 14));
    m_load.setText(u"&Load"_qs);
    PlaceControl(this, &m_load, IdLoad, QRect(318, 282, 58, 14));
    m_delete.setText(u"Delete"_qs);
    PlaceControl(this, &m_delete, IdDelete, QRect(381, 282, 58, 14));
    // Buttons in a QDialog are auto-default, so without this Enter would press whichever of these
    // has the focus instead of OK.
    for (QPushButton* button : {&m_store, &m_load, &m_delete, &m_preview})
        button->setAutoDefault(false);
    connect(&m_store, &QPushButton::clicked, this, [this] { OnStore(); });
    connect(&m_load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(&m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

// Check boxes report through clicked and lists through activated, which setChecked and
// setCurrentIndex do not emit, so FilterToControls can set them without asking for a preview. The
// mask and the date pickers use signals that programmatic changes emit too; with Auto Preview on,
// showing a filter can therefore start the timer.
void CDialogFilter::ConnectChanges() {
    const auto changed = [this] { OnOptionChanged(); };
    for (QCheckBox* box : {&m_groupAnd, &m_maskNeg, &m_autoPreview, &m_hideBuddies, &m_stack, &m_dateFilter,
                           &m_hideOffline, &m_bookmarks, &m_negate, &m_hideRO, &m_secondDateOn})
        connect(box, &QCheckBox::clicked, this, changed);
    for (size_t i = 0; i < 6; ++i) {
        connect(&m_ratings[i], &QCheckBox::clicked, this, changed);
        connect(&m_labels[i], &QCheckBox::clicked, this, changed);
    }
    // A timespan the user picks replaces one the list could not show.
    connect(&m_timespan, &QComboBox::activated, this, [this] {
        m_bDeltaUnmatched = false;
        OnOptionChanged();
    });
    connect(&m_dateRange, &QComboBox::activated, this, changed);
    connect(&m_orientation, &QComboBox::activated, this, changed);
    connect(&m_mask, &QLineEdit::textChanged, this, changed);
    connect(&m_firstDate, &QDateEdit::dateChanged, this, changed);
    connect(&m_secondDate, &QDateEdit::dateChanged, this, changed);
    // Unticking moves the picker to its minimum, where it looks blank. Ticking a blank picker
    // copies the first date, so a first date of 3 May starts the range as 3 May to 3 May. toggled
    // comes before clicked, so the dates are settled when OnOptionChanged runs.
    connect(&m_secondDateOn, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            SetSecondDate(nullptr);
        else if (m_secondDate.date() == m_secondDate.minimumDate())
            m_secondDate.setDate(m_firstDate.date());
    });
    // The button shares the timer with Auto Preview: a click while a preview is pending restarts
    // the delay and does not cause a second preview.
    connect(&m_preview, &QPushButton::clicked, this, [this] { m_timer.start(); });
}

void CDialogFilter::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_bCreated = true;
    // Read before ReadGroups can fail. The failing dialog still passes through OnDestroy, which
    // writes this box back, and an unread box would store 0 over the user's 1.
    m_autoPreview.setChecked(CTQProfile::GetInt(FilterSection, AutoPreviewValue, 0) != 0);
    const uint32_t code = ReadGroups(m_groups);
    if (code != TQErr::Ok) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, ErrorHelpId);
        if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
            log->AddError(code, __LINE__, SourceName);
        // The dialog may not end while it is being shown: the end waits for its loop.
        QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
        return;
    }
    m_tree.FillCategories(m_engine, m_groups, false, false, false);
    FillLists();
    ConfigureTips();
    ShowLabelNames();
    FilterToControls(*m_filter);
    CWindowPlacement().Restore(PlacementSection, this, SW_HIDE);
    FillStoredFilters();
    EnableControls();
    if (m_autoPreview.isChecked())
        m_timer.start();
}

// A missing engine gives an error code, not an empty list, so OnInitDialog takes its failure path.
uint32_t CDialogFilter::ReadGroups(std::vector<uint32_t>& ids) {
    return m_engine ? m_engine->GetGroups(ids) : TQErr::Unknown;
}

// Every timespan entry carries its seconds as item data. The entries must stay in ascending order,
// because FilterToControls takes the first one that is not below the filter's value.
void CDialogFilter::FillLists() {
    m_timespan.addItem(u"1 second"_qs, 1);
    for (int seconds = 2; seconds <= 30; ++seconds)
        m_timespan.addItem(u"%1 seconds"_qs.arg(seconds), seconds);
    const struct {
        const char16_t* text;
        int seconds;
    } minutes[] = {{u"1 minute", 60}, {u"2 minutes", 120}, {u"5 minutes", 300}, {u"10 minutes", 600},
                   {u"15 minutes", 900}};
    for (const auto& m : minutes)
        m_timespan.addItem(QString::fromUtf16(m.text), m.seconds);
    const char16_t* ranges[] = {u"today",          u"this week",      u"last 2 weeks",   u"this month",
                                u"last 2 months",  u"last 3 months",  u"last 6 months",  u"last 12 months",
                                u"this Year",      u"last year",      u"between..."};
    // The data is the index plus one, since a Kind of 0 means that no date filter is set.
    // "between..." at index 10 thus gets 11, which is DateBetween; a new range put before it would
    // shift that number.
    for (int i = 0; i < 11; ++i)
        m_dateRange.addItem(QString::fromUtf16(ranges[i]), i + 1);
    // These entries carry no data. ControlsToFilter maps them by position, 1 for portrait and 2
    // for landscape, so their order is fixed.
    for (const char16_t* text : {u"Don't filter", u"Portrait", u"Landscape"})
        m_orientation.addItem(QString::fromUtf16(text));
    // The lists start with no entry selected, as the filter has not been shown yet.
    m_timespan.setCurrentIndex(-1);
    m_dateRange.setCurrentIndex(-1);
    m_orientation.setCurrentIndex(-1);
}

void CDialogFilter::ConfigureTips() {
    // Comes before the loop, whose LoadResource calls name pages of this same module.
    RegisterTavora4Html();
    const struct {
        CTQGUITipStatic* tip;
        uint32_t align;
        uint32_t html;
    } tips[] = {{&m_maskTip, MaskTipAlign, MaskTipHtml}, {&m_storedTip, StoredTipAlign, StoredTipHtml}};
    for (const auto& t : tips) {
        t.tip->SetAlign(t.align);
        t.tip->SetTipWidth(TipWidth);
        t.tip->LoadResource(Tavora4Html::Module, t.html, Tavora4Html::Type);
    }
}

// Label ids run from 1 to 5 and the boxes from 0 to 4, so label 3 renames box 2. A label that is
// not found keeps its colour name, as all do without settings, and the sixth box stays "None".
void CDialogFilter::ShowLabelNames() {
    CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return;
    for (int32_t n = 1; n <= 5; ++n) {
        SLabel label;
        if (settings->FindLabelById(n, label))
            m_labels[size_t(n - 1)].setText(label.Name);
    }
}

// Answers only the update queries of controls that depend on others, from the present state of the
// check boxes and the range list; real commands go to the base class.
bool CDialogFilter::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CDialogBase::OnCmdMsg(id, code, ui);
    // With no range selected the data is invalid and converts to 0, so the pickers stay disabled.
    const bool between = m_dateFilter.isChecked() && m_dateRange.currentData().toInt() == DateBetween;
    switch (id) {
    case IdTimespan:
        ui->Enable(m_stack.isChecked());
        return true;
    case IdDateRange:
        ui->Enable(m_dateFilter.isChecked());
        return true;
    case IdFirstDate:
        ui->Enable(between);
        return true;
    case IdSecondDate:
        ui->Enable(between);
        // This box was placed with id -1 and has no case of its own, so it follows the picker it
        // belongs to.
        m_secondDateOn.setEnabled(between);
        return true;
    default:
        return CDialogBase::OnCmdMsg(id, code, ui);
    }
}

// Puts the dialog's controls through OnCmdMsg, so the rules for enabling them stay in one place.
// Code that sets the boxes directly has to call this afterwards, as FilterToControls does.
void CDialogFilter::EnableControls() {
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

bool CDialogFilter::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        // The category tree reports a changed check by window message and not by signal; from here
        // it takes the same path as the other controls.
        if (message->Message() == CCheckTreeCtrl::Message()) {
            OnOptionChanged();
            message->SetReply(0);
            return true;
        }
    }
    return CDialogBase::event(event);
}

void CDialogFilter::OnOptionChanged() {
    EnableControls();
    // Starting a running timer restarts it, so changes at 0 and 300 ms give a single preview at
    // 800 ms. Without Auto Preview the edits stay in the controls until Preview or OK.
    if (m_autoPreview.isChecked())
        m_timer.start();
}

// The filter is written before the message goes out, so the receiver finds the new values in it.
// m_notify is a QPointer and turns null when its object is destroyed, in which case the filter is
// still updated but nothing is sent.
void CDialogFilter::OnTimer() {
    m_timer.stop();
    if (!UpdateData(true))
        return;
    if (m_notify)
        KSWindowMessageEvent::Send(m_notify, FilterMessage(), 1, 0);
}

// A false result stops both callers: OnTimer then sends no message and accept leaves the dialog
// open.
bool CDialogFilter::UpdateData(bool save) {
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) {
        if (dx.m_bSaveAndValidate)
            ControlsToFilter(*m_filter);
    });
}

void CDialogFilter::accept() {
    if (UpdateData(true))
        done(IDOK);
}

// A preview may already have changed the filter, so closing alone would not cancel it. The copy
// goes back before done, so the filter is restored by the time the dialog reports its result. No
// message is sent for this.
void CDialogFilter::reject() {
    *m_filter = m_original;
    done(IDCANCEL);
}

// Saves first, while the window has not yet been closed by the base class.
void CDialogFilter::done(int result) {
    OnDestroy();
    CDialogBase::done(result);
}

// Reached from done and again from the destructor, but acts once. A dialog that was never
// initialised saves nothing, so its default position and unticked Auto Preview do not replace the
// stored values.
void CDialogFilter::OnDestroy() {
    if (!m_bCreated || m_bDestroyed)
        return;
    m_bDestroyed = true;
    // A pending preview would otherwise write the controls into the filter after Cancel had
    // restored it.
    m_timer.stop();
    CWindowPlacement().Save(PlacementSection, this);
    CTQProfile::WriteInt(FilterSection, AutoPreviewValue, m_autoPreview.isChecked() ? 1 : 0);
}
