/*
 * Asks for a date and time or for a signed offset, and hands back the answer in public members
 * that the caller reads after OK. Values reach the controls through UpdateData(false) and come
 * back through UpdateData(true); Exchange serves both directions. The checked radio button decides
 * which half of the controls is enabled: each toggle runs UpdateControls, which gets its answers
 * from OnCmdMsg. The time buttons read the controls, change the members and refill, and OK closes
 * only when the same read succeeds.
 */
#include "editors/exif/DlgEXIFEditorDateTime.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQMessageBox.h"
#include "TQWnd.h"
#include "WidgetCmdUI.h"
#include "editors/common/EditorHelp.h"
#include "editors/exif/EXIFClock.h"

#include <QLineEdit>
#include <initializer_list>
#include <tuple>

namespace tqeditors {

namespace {

// A value that gives no system time falls back to 1899-12-30, day zero of the OLE date, so the
// picker still gets a valid date.
QDate DateOf(const COleDateTime& value) {
    TQSystemTime st;
    return value.GetAsSystemTime(st) ? QDate(st.wYear, st.wMonth, st.wDay) : QDate(1899, 12, 30);
}

// The counterpart for the time of day: midnight when there is no system time. Milliseconds are
// dropped.
QTime TimeOf(const COleDateTime& value) {
    TQSystemTime st;
    return value.GetAsSystemTime(st) ? QTime(st.wHour, st.wMinute, st.wSecond) : QTime(0, 0);
}

COleDateTime Combine(const QDate& date, const QTime& time) {
    return COleDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

} // namespace

// The controls are only built here; the two values reach the pickers in OnInitDialog.
CDlgEXIFEditorDateTime::CDlgEXIFEditorDateTime(const COleDateTime& date, const COleDateTime& time,
                                               QWidget* parent)
    : CDialogBase(TemplateId, parent), m_date(date), m_time(time) {
    m_bUpdateControls = true;
    m_bAutoToolTips = false;
    setWindowTitle(QStringLiteral("Date Editor"));
    BuildControls();
}

void CDlgEXIFEditorDateTime::BuildControls() {
    DialogLayout::SizeDialog(this, 246, 134);
    m_absolute.setText(QStringLiteral("A&bsolute: "));
    m_relative.setText(QStringLiteral("&Relative: "));
    // The buttons join the group in the order of EMode, absolute 0 before relative 1, and the
    // group keeps them exclusive.
    m_mode.addButton(&m_absolute);
    m_mode.addButton(&m_relative);
    DialogLayout::PlaceControl(this, &m_absolute, IdAbsolute, QRect(7, 9, 56, 10));
    DialogLayout::PlaceControl(this, &m_relative, IdRelative, QRect(7, 67, 56, 10));
    // The calendar range of the OLE date, wider than the pickers' own.
    m_datePicker.setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    m_datePicker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_timePicker.setDisplayFormat(QStringLiteral("HH:mm:ss"));
    DialogLayout::PlaceControl(this, &m_datePicker, IdDate, QRect(66, 7, 80, 13));
    DialogLayout::PlaceControl(this, &m_timePicker, IdTime, QRect(66, 24, 80, 13));
    const std::tuple<QSpinBox*, QLabel*, const char16_t*, uint32_t, int32_t, int> offsets[] = {
        {&m_days, &m_daysLabel, u"Days", IdDays, MaxDays, 66},
        {&m_hours, &m_hoursLabel, u"Hours", IdHours, MaxHours, 124},
        {&m_minutes, &m_minutesLabel, u"Minutes", IdMinutes, MaxMinutes, 182},
    };
    // The ranges are symmetric so that an offset can also move a date back: hours run from -23 to
    // 23, days from -9999 to 9999.
    for (const auto& [spin, label, caption, id, bound, x] : offsets) {
        spin->setRange(-bound, bound);
        DialogLayout::PlaceControl(this, spin, int32_t(id), QRect(x, 65, 40, 13));
        label->setText(QString::fromUtf16(caption));
        label->setBuddy(spin);
        DialogLayout::PlaceControl(this, label, -1, QRect(x, 81, 40, 8));
    }
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_today, IdToday, u"&Today", QRect(152, 7, 42, 13)},
        {&m_now, IdNow, u"&Now", QRect(152, 24, 42, 13)},
        {&m_noon, IdNoon, u"N&oon", QRect(198, 24, 42, 13)},
        {&m_todayAndNow, IdTodayAndNow, u"Today &and Now", QRect(152, 41, 88, 13)},
        {&m_ok, IdOK, u"OK", QRect(82, 113, 50, 14)},
        {&m_cancel, IdCancel, u"Cancel", QRect(136, 113, 50, 14)},
        {&m_help, IdHelp, u"&Help", QRect(190, 113, 50, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        // The lambda needs its own copy of the id, because the array is local and gone when the
        // click arrives.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    m_ok.setDefault(true);
    // One connection is enough: in an exclusive group this button toggles at every change of mode,
    // whichever button was clicked.
    connect(&m_absolute, &QRadioButton::toggled, this, [this] { UpdateControls(); });
}

QSpinBox* CDlgEXIFEditorDateTime::Spin(uint32_t id) {
    switch (id) {
    case IdDays: return &m_days;
    case IdHours: return &m_hours;
    case IdMinutes: return &m_minutes;
    default: return nullptr;
    }
}

// Finds the button by the control id given in PlaceControl; null for an id that is not a button's.
QAbstractButton* CDlgEXIFEditorDateTime::Button(uint32_t id) {
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             &m_today, &m_now, &m_noon, &m_todayAndNow, &m_ok, &m_cancel, &m_help, &m_absolute, &m_relative})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

// The dialog opens in absolute mode even if the caller set m_nMode. The refill comes before
// UpdateControls because IsAbsolute reads the radio button, not the member.
void CDlgEXIFEditorDateTime::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_nMode = ModeAbsolute;
    UpdateData(false);
    UpdateControls();
}

void CDlgEXIFEditorDateTime::UpdateControls() {
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

// Answers for the controls that depend on the mode; false for the others, such as OK and the radio
// buttons, leaves them out of this rule. The radio button is asked directly, since m_nMode follows
// it only at the next exchange.
bool CDlgEXIFEditorDateTime::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    bool enabled = false;
    switch (id) {
    case IdDate: case IdTime: case IdToday: case IdNow: case IdNoon: case IdTodayAndNow:
        enabled = IsAbsolute();
        break;
    case IdDays: case IdHours: case IdMinutes:
        enabled = !IsAbsolute();
        break;
    default: return false;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    return true;
}

void CDlgEXIFEditorDateTime::OnCommand(uint32_t id) {
    switch (id) {
    case IdOK: accept(); return;
    case IdCancel: reject(); return;
    case IdHelp: CEditorHelp::PassToParent(this); return;
    case IdToday: case IdNow: case IdNoon: case IdTodayAndNow: OnTimeButton(id); return;
    default: return;
    }
}

// The buttons refill every control; the controls are read first so that a refill keeps
// what the user set in the others.
void CDlgEXIFEditorDateTime::OnTimeButton(uint32_t id) {
    // Offsets are checked in absolute mode too, so a refused one stops the button before it sets a
    // new date or time.
    if (!UpdateData(true))
        return;
    // The clock is read once, so Today and Now gives a date and a time of the same instant even
    // around midnight.
    const COleDateTime now = CEXIFClock::CurrentOleDateTime();
    if (id == IdToday || id == IdTodayAndNow)
        m_date = now;
    if (id == IdNow || id == IdTodayAndNow)
        m_time = now;
    // Only the time part counts: at 08:15 on 2024-05-03 this gives 2024-05-03 12:00:00, and the
    // date picker keeps its own day.
    if (id == IdNoon)
        m_time = Combine(DateOf(now), QTime(12, 0));
    UpdateData(false);
}

bool CDlgEXIFEditorDateTime::UpdateData(bool save) {
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) { Exchange(dx); });
}

void CDlgEXIFEditorDateTime::Exchange(CDataExchange& dx) {
    dx.PrepareCtrl(&m_datePicker);
    dx.PrepareCtrl(&m_timePicker);
    if (dx.m_bSaveAndValidate) {
        // Each picker changes only its own part: the date keeps its time of day and the
        // time its day.
        m_date = Combine(m_datePicker.date(), TimeOf(m_date));
        // With 2024-05-03 08:15:00 in m_time and 09:30:00 in the picker, the result is 2024-05-03
        // 09:30:00.
        m_time = Combine(DateOf(m_time), m_timePicker.time());
    } else {
        m_datePicker.setDate(DateOf(m_date));
        m_timePicker.setTime(TimeOf(m_time));
    }
    ExchangeNumber(dx, m_days, m_nDays, MaxDays);
    ExchangeNumber(dx, m_hours, m_nHours, MaxHours);
    ExchangeNumber(dx, m_minutes, m_nMinutes, MaxMinutes);
    DDX_Radio(dx, m_mode, m_nMode);
    // Needs the three numbers and the mode read above. Each number keeps its own sign: 1 day, -2
    // hours and 30 minutes make 22 hours 30 minutes. In absolute mode m_span keeps its former
    // value.
    if (dx.m_bSaveAndValidate && m_nMode == ModeRelative)
        m_span = COleDateTimeSpan(m_nDays, m_nHours, m_nMinutes, 0);
}

// The spin box keeps its own range while the user steps; a text put in whole is checked
// here, as an edit beside a spin control would be.
void CDlgEXIFEditorDateTime::ExchangeNumber(CDataExchange& dx, QSpinBox& spin, int32_t& value,
                                            int32_t bound) {
    // The spin box does not offer its line edit publicly, so it is looked up as a child; reading
    // its text shows what was entered before the range is applied.
    QLineEdit* edit = spin.findChild<QLineEdit*>();
    if (!dx.m_bSaveAndValidate) {
        spin.setValue(value);
        return;
    }
    DDX_Text(dx, *edit, value);
    // With a bound of 59, -59 and 59 pass and 75 is refused with a message. The failure makes
    // UpdateData return false.
    if (value < -bound || value > bound) {
        TQMessageBox::Show(QStringLiteral("Please enter an integer between %1 and %2.").arg(-bound).arg(bound),
                           MB_OK | MB_ICONWARNING);
        dx.Fail();
    }
}

// A refused value keeps the dialog open, so after OK the members hold what the controls showed.
void CDlgEXIFEditorDateTime::accept() {
    if (!UpdateData(true))
        return;
    CDialogBase::accept();
}

} // namespace tqeditors
