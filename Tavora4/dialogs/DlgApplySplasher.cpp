/*
 * Turns a typed code or a picked row into a splasher and applies the dialog's files to its groups
 * through the engine. A text change restarts one timer, whose end runs LookAhead to set the label
 * and the buttons. A selection is kept in m_picked until the user types. Assign and UnAssign don't
 * rely on the look-ahead's hit: they find the splasher again, from the pick or the whole code.
 * Groups are read, changed and stored one by one, so a failure leaves the earlier ones changed.
 */
#include "dialogs/DlgApplySplasher.h"

#include "DialogLayout.h"
#include "MultiMonitor.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "WaitCursor.h"
#include "dialogs/DialogBeep.h"
#include "res/Tavora4Strings.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <exception>
#include <utility>

namespace {

constexpr char16_t SourceName[] = u"DlgApplySplasher";

} // namespace

CDlgApplySplasher::CDlgApplySplasher(CTQWinEngine* engine, std::vector<uint32_t> files, QPoint position,
                                     QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_files(std::move(files)), m_position(position),
      m_timer(this) {
    RegisterTavora4Strings();
    setWindowTitle(u"Category Splasher"_qs);
    DialogLayout::SizeDialog(this, 186, 112);
    m_box.setEditable(true);
    // Typing must leave the text as typed: the look-ahead names the splasher instead.
    m_box.setCompleter(nullptr);
    // Otherwise Enter in the edit could add the typed text as a row without a counter.
    m_box.setInsertPolicy(QComboBox::NoInsert);
    DialogLayout::PlaceControl(this, &m_box, IdSplashers, QRect(7, 7, 118, 14));
    m_assign.setText(u"&Assign"_qs);
    m_assign.setDefault(true);
    DialogLayout::PlaceControl(this, &m_assign, IdAssign, QRect(129, 7, 50, 14));
    m_unassign.setText(u"&Un-Assign"_qs);
    DialogLayout::PlaceControl(this, &m_unassign, IdUnAssign, QRect(129, 24, 50, 14));
    DialogLayout::PlaceControl(this, &m_found, IdFound, QRect(7, 26, 118, 8));
    m_line.setFrameShape(QFrame::HLine);
    m_line.setFrameShadow(QFrame::Sunken);
    DialogLayout::PlaceControl(this, &m_line, -1, QRect(7, 43, 172, 1));
    m_help.setText(u"Type in the short code for a category splasher or select a splasher from the list "
                   u"above. Use <Shift>+<Cursor down> to unfold the list.\nYou can apply any number of "
                   u"splashers to the current selection by pressing <Enter> or clicking the 'Assign' button."_qs);
    m_help.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_help, -1, QRect(7, 48, 172, 40));
    m_close.setText(u"Close"_qs);
    DialogLayout::PlaceControl(this, &m_close, IdClose, QRect(129, 91, 50, 14));
    m_timer.setObjectName(QString::number(LookAheadTimerId));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { LookAhead(); });
    // start() restarts a running timer, so the look-ahead comes 500 ms after the last change, not
    // after each key.
    connect(&m_box, &QComboBox::editTextChanged, this, [this] { m_timer.start(TypingDelayMs); });
    // textEdited comes from the user's typing and not from setEditText, so the pick survives when
    // OnPicked puts the code into the edit.
    connect(m_box.lineEdit(), &QLineEdit::textEdited, this, [this] { m_picked = -1; });
    connect(&m_box, &QComboBox::currentIndexChanged, this, [this](int index) { OnSelectionChanged(index); });
    // activated also comes when the user picks the row that is already current, where
    // currentIndexChanged stays silent.
    connect(&m_box, &QComboBox::activated, this, [this](int index) { OnPicked(index); });
    connect(&m_assign, &QPushButton::clicked, this, [this] { Assign(); });
    connect(&m_unassign, &QPushButton::clicked, this, [this] { UnAssign(); });
    connect(&m_close, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgApplySplasher::~CDlgApplySplasher() = default;

void CDlgApplySplasher::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const CWaitCursor wait;
    if (m_engine)
        m_splashers = m_engine->GroupSplashers();
    if (m_splashers.empty()) {
        TQMessageBox::Show(LoadTavora4String(NoSplashersId), MB_OK | MB_ICONINFORMATION, NoSplashersId);
        return EndWithCancel();
    }
    // A position with a coordinate of 0 or less leaves the dialog where it is.
    if (m_position.x() > 0 && m_position.y() > 0)
        PlaceAtPosition();
    Fill();
}

void CDlgApplySplasher::done(int result) {
    // Nothing may look ahead in a closed dialog.
    m_timer.stop();
    CDialogBase::done(result);
}

// With an area from 0 to 1000, a dialog from 900 to 1100 moves by -100 to 800..1000. Left and top
// come last so that they win when the dialog is larger than the area: 0..1200 first moves to
// -200..1000, then back to 0..1200, which keeps the upper left corner in view.
CRect CDlgApplySplasher::PushIntoWorkArea(CRect placed, const CRect& area) {
    const auto shift = [&placed](int32_t dx, int32_t dy) {
        placed = {placed.left + dx, placed.top + dy, placed.right + dx, placed.bottom + dy};
    };
    if (placed.right > area.right)
        shift(area.right - placed.right, 0);
    if (placed.bottom >= area.bottom)
        shift(0, area.bottom - placed.bottom);
    if (placed.left < area.left)
        shift(area.left - placed.left, 0);
    if (placed.top < area.top)
        shift(0, area.top - placed.top);
    return placed;
}

void CDlgApplySplasher::PlaceAtPosition() {
    const CRect placed = CRect::FromQRect(QRect(m_position, frameGeometry().size()));
    const CMultiMonitor monitors;
    CRect area;
    monitors.GetMonitorWorkArea(area, monitors.MonitorFromRect(placed));
    const CRect pushed = PushIntoWorkArea(placed, area);
    move(pushed.left, pushed.top);
}

void CDlgApplySplasher::Fill() {
    // clear() and the first addItem change the current row and the text; unblocked, they would run
    // OnSelectionChanged and start the timer. The label, the buttons and m_picked are therefore
    // reset by hand below.
    const QSignalBlocker block(m_box);
    m_box.clear();
    for (size_t n = 0; n < m_splashers.size(); ++n)
        m_box.addItem(u"%1 (%2)"_qs.arg(m_splashers[n].Code, m_splashers[n].Name), uint32_t(n + 1));
    // Sorting moves the rows but each keeps its data, so a row number is no index into
    // m_splashers; EntrySplasher goes through the counter.
    m_box.model()->sort(0);
    m_box.view()->setMinimumWidth(DropDownWidth);
    m_box.setCurrentIndex(-1);
    m_box.setEditText(QString());
    m_picked = -1;
    SetButtons(false);
    m_found.clear();
}

void CDlgApplySplasher::LookAhead() {
    m_timer.stop();
    const QString text = m_box.currentText().trimmed().toUpper();
    SetButtons(false);
    const SGroupSplasher* hit = nullptr;
    if (!text.isEmpty()) {
        // Whole codes are tried before beginnings: with "AB" and "A" in this order, typing "a"
        // names "A", though "AB" comes first and also begins with it. Within a pass the first
        // match stays.
        for (const SGroupSplasher& splasher : m_splashers)
            if (!hit && splasher.Code.toUpper() == text)
                hit = &splasher;
        for (const SGroupSplasher& splasher : m_splashers)
            if (!hit && splasher.Code.toUpper().startsWith(text))
                hit = &splasher;
    }
    SetButtons(hit != nullptr);
    m_found.setText(hit ? hit->Name : QString());
}

const CDlgApplySplasher::SGroupSplasher* CDlgApplySplasher::EntrySplasher(int index) const {
    // Row -1 and a row without data both give 0, which is why the counters start at 1. The pointer
    // returned goes into m_splashers and holds as long as that vector is not changed.
    const uint32_t counter = index >= 0 ? m_box.itemData(index).toUInt() : 0;
    return counter >= 1 && counter <= m_splashers.size() ? &m_splashers[counter - 1] : nullptr;
}

const CDlgApplySplasher::SGroupSplasher* CDlgApplySplasher::ActionSplasher() const {
    // The pick comes before the text because two splashers may share a code: the text would find
    // the first of them, the pick finds the one chosen.
    if (const SGroupSplasher* picked = EntrySplasher(m_picked))
        return picked;
    const QString text = m_box.currentText();
    if (text.isEmpty())
        return nullptr;
    for (const SGroupSplasher& splasher : m_splashers)
        if (splasher.Code.compare(text, Qt::CaseInsensitive) == 0)
            return &splasher;
    return nullptr;
}

void CDlgApplySplasher::OnSelectionChanged(int index) {
    // With index -1 nothing is picked, and ActionSplasher falls back to the text in the edit.
    m_picked = index;
    const SGroupSplasher* splasher = ActionSplasher();
    SetButtons(splasher != nullptr);
    m_found.setText(splasher ? splasher->Code : QString());
}

void CDlgApplySplasher::OnPicked(int index) {
    const SGroupSplasher* splasher = EntrySplasher(index);
    if (!splasher)
        return;
    m_picked = index;
    m_pending = splasher->Code;
    // The list puts the entry's whole text into the edit after this signal; the code
    // replaces it once the pick is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_box.setEditText(m_pending);
            // Started here as well, because setEditText signals nothing when the edit already
            // holds the code.
            m_timer.start(TypingDelayMs);
        },
        Qt::QueuedConnection);
}

void CDlgApplySplasher::Assign() {
    ApplyShowingFailure(true);
}

void CDlgApplySplasher::UnAssign() {
    if (ApplyShowingFailure(false))
        done(QDialog::Accepted);
}

// The result says whether an attempt was made, not whether it succeeded: it is false just when
// there is no splasher or no engine. UnAssign therefore closes the dialog after a reported failure
// too.
bool CDlgApplySplasher::ApplyShowingFailure(bool assign) {
    const SGroupSplasher* splasher = ActionSplasher();
    if (!splasher || !m_engine) {
        CDialogBeep::Beep();
        return false;
    }
    const CWaitCursor wait;
    uint32_t failure = TQErr::Ok;
    // An exception ends the run over the categories: those already stored keep their change, the
    // rest are not reached.
    try {
        failure = Apply(*splasher, assign);
    } catch (const CTQException& e) {
        failure = e.GetCode();
        LogFailure(failure, __LINE__);
    } catch (const std::exception&) {
        failure = TQErr::Unknown;
        LogFailure(failure, __LINE__);
    }
    // Categories that failed are only logged on the way; the user learns of the last one.
    if (failure != TQErr::Ok)
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(failure), MB_OK | MB_ICONERROR, 19);
    return true;
}

uint32_t CDlgApplySplasher::Apply(const SGroupSplasher& splasher, bool assign) {
    uint32_t failure = TQErr::Ok;
    // A return inside the lambda ends the current category and the loop goes on with the next. If
    // the first and third of three categories fail, the code of the third is returned.
    splasher.Groups.ForEachSet([&](uint32_t id) {
        CTQGroup group;
        uint32_t result = m_engine->GetGroup(id, group);
        if (result != TQErr::Ok) {
            LogFailure(failure = result, __LINE__);
            return;
        }
        // The program computes system and data-driven categories itself; a sealed one
        // refuses new files but may still give them up.
        if (group.IsSystem() || group.IsFTI() || (assign && group.IsSealed()))
            return;
        result = assign ? group.AddImage(&m_engine->Catalog(), m_files) : group.RemoveImage(m_files);
        // A refused change is no failure here: the category is not stored, and nothing is logged
        // or reported.
        if (result != TQErr::Ok)
            return;
        result = m_engine->SetGroup(group);
        if (result != TQErr::Ok)
            LogFailure(failure = result, __LINE__);
    });
    return failure;
}

void CDlgApplySplasher::keyPressEvent(QKeyEvent* event) {
    // Enter is not passed on, since the base dialog could click the default button and assign a
    // second time. It also works before the look-ahead has enabled the buttons, as Assign reads
    // the pick or the text itself.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return CDialogBase::keyPressEvent(event);
    // Enter assigns and keeps the box open for the next code.
    event->accept();
    Assign();
}

void CDlgApplySplasher::SetButtons(bool enabled) {
    m_assign.setEnabled(enabled);
    m_unassign.setEnabled(enabled);
}

// The dialog may not end while it is being shown: the end waits for its loop.
void CDlgApplySplasher::EndWithCancel() {
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

void CDlgApplySplasher::LogFailure(uint32_t code, int line) const {
    // Without an engine or a log file the failure goes unlogged.
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, line, SourceName);
}
