#include "propui/DlgPropDBDateTimePicker.h"

#include "DialogBase.h"
#include "OleDateTime.h"
#include "TQMessageBox.h"

#include <QKeyEvent>

namespace {

constexpr QRect DialogSize(0, 0, 220, 41);
constexpr QRect FieldPlace(7, 7, 150, 14);
constexpr QRect OkPlace(166, 5, 47, 14);
constexpr QRect CancelPlace(166, 22, 47, 14);

CDlgPropDBDateTimePicker::Clock& CurrentClock() {
    static CDlgPropDBDateTimePicker::Clock clock;
    return clock;
}

} // namespace

CDlgPropDBDateTimePicker::Clock CDlgPropDBDateTimePicker::SetClock(Clock clock) {
    return std::exchange(CurrentClock(), std::move(clock));
}

double CDlgPropDBDateTimePicker::Now() {
    const Clock& clock = CurrentClock();
    return clock ? clock() : double(COleDateTime::GetCurrentTime());
}

CDlgPropDBDateTimePicker::CDlgPropDBDateTimePicker(bool dateMode, QWidget* parent)
    : QDialog(parent), m_bDateMode(dateMode), m_dtDateValue(Now()), m_dtTimeValue(m_dtDateValue),
      m_date(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_LONGDATEFORMAT |
                 CPropWndDateTime::EnterIsOwnKey,
             this),
      m_time(CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::DTS_TIMEFORMAT |
                 CPropWndDateTime::EnterIsOwnKey,
             this),
      m_ok(this), m_cancel(this) {
    setFixedSize(CDialogBase::MapDialogRect(DialogSize, font()).size());
    for (CPropWndDateTime* field : {&m_date, &m_time}) {
        field->setGeometry(CDialogBase::MapDialogRect(FieldPlace, font()));
        field->hide();
        field->setEnabled(false);
        // Escape and Tab are the dialog's here, not the in-place editor's.
        field->Field().installEventFilter(this);
        field->NoneBox().installEventFilter(this);
    }
    m_ok.setText(u"OK"_qs);
    m_cancel.setText(u"Cancel"_qs);
    m_ok.setGeometry(CDialogBase::MapDialogRect(OkPlace, font()));
    m_cancel.setGeometry(CDialogBase::MapDialogRect(CancelPlace, font()));
    m_ok.setDefault(true);
    connect(&m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgPropDBDateTimePicker::~CDlgPropDBDateTimePicker() = default;

void CDlgPropDBDateTimePicker::setVisible(bool visible) {
    if (visible && !m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CDlgPropDBDateTimePicker::OnInitDialog() {
    // A date of zero is one the caller did not set; a time of zero is midnight.
    if (m_bDateMode && m_dtDateValue == 0.0)
        m_dtDateValue = Now();
    m_date.SetValue(m_dtDateValue);
    m_time.SetValue(m_dtTimeValue);
    CPropWndDateTime& shown = m_bDateMode ? m_date : m_time;
    shown.show();
    shown.setEnabled(true);
    shown.setFocus();
}

void CDlgPropDBDateTimePicker::accept() {
    const std::optional<double> date = m_date.GetValue();
    const std::optional<double> time = m_time.GetValue();
    if (date)
        m_dtDateValue = *date;
    if (time)
        m_dtTimeValue = *time;
    m_bHasValue = (m_bDateMode ? date : time).has_value();
    done(IDOK);
}

bool CDlgPropDBDateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || m_date.IsCalendarOpen())
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        focusNextPrevChild(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgPropDBDateTimePicker::reject() {
    done(IDCANCEL);
}
