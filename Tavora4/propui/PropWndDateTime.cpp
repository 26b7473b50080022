#include "propui/PropWndDateTime.h"

#include "KSCharConvert.h"
#include "KSWindowMessage.h"
#include "OleDateTime.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>

namespace {

// 1 January 100 to 31 December 9999, the calendar range of OLE dates.
QDateTime FromOleDate(double oleDate) {
    const COleDateTime date(oleDate);
    if (date.GetYear() < 0)
        return {};
    return QDateTime(QDate(date.GetYear(), date.GetMonth(), date.GetDay()),
                     QTime(date.GetHour(), date.GetMinute(), date.GetSecond()));
}

std::optional<double> ToOleDate(const QDateTime& time) {
    if (!time.isValid())
        return std::nullopt;
    const COleDateTime date(time.date().year(), time.date().month(), time.date().day(),
                            time.time().hour(), time.time().minute(), time.time().second());
    if (date.GetStatus() != COleDateTime::valid)
        return std::nullopt;
    return double(date);
}

} // namespace

CPropWndDateTime::CPropWndDateTime(uint32_t style, QWidget* parent)
    : QWidget(parent), m_style(style), m_notifier(Message()), m_none(this), m_field(this) {
    const QLocale locale = KSCharConvert::UserLocale();
    m_field.setLocale(locale);
    m_field.setFrame(false);
    m_field.setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    m_field.setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    if (IsTimeFormat()) {
        m_field.setDisplayFormat(locale.timeFormat(QLocale::LongFormat));
    } else {
        m_field.setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
        m_field.setCalendarPopup(true);
        if (QWidget* popup = CalendarPopup())
            popup->installEventFilter(this);
    }
    m_none.setVisible((style & DTS_SHOWNONE) != 0);
    m_none.setChecked(true);
    m_none.installEventFilter(this);
    m_field.installEventFilter(this);
    setFocusProxy(&m_field);
    connect(&m_field, &QDateTimeEdit::dateTimeChanged, this, [this] { m_changed = true; });
    connect(&m_none, &QCheckBox::toggled, this, [this] { m_changed = true; });
}

CPropWndDateTime::~CPropWndDateTime() {
    // The focus leaving as the window goes ends nothing.
    if (QWidget* popup = CalendarPopup())
        popup->removeEventFilter(this);
    m_field.removeEventFilter(this);
    m_none.removeEventFilter(this);
    setFocusProxy(nullptr);
}

uint32_t CPropWndDateTime::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("TQPropWndDateTime_Message"));
    return message;
}

QWidget* CPropWndDateTime::CalendarPopup() const {
    if (!m_field.calendarPopup())
        return nullptr;
    QCalendarWidget* calendar = m_field.calendarWidget();
    return calendar ? calendar->window() : nullptr;
}

bool CPropWndDateTime::IsCalendarOpen() const {
    const QWidget* popup = CalendarPopup();
    return popup && popup != window() && popup->isVisible();
}

void CPropWndDateTime::SetValue(std::optional<double> oleDate) {
    const QDateTime time = oleDate ? FromOleDate(*oleDate) : QDateTime();
    m_none.setChecked(time.isValid());
    if (time.isValid())
        m_field.setDateTime(time);
    else if (!IsTimeFormat())
        m_field.setDate(QDate::currentDate());
    m_changed = false;
}

std::optional<double> CPropWndDateTime::GetValue() const {
    if (!m_none.isChecked())
        return std::nullopt;
    QDateTime time = m_field.dateTime();
    // A time of day lies on day 0 of the OLE calendar, a date at its midnight.
    if (IsTimeFormat())
        time.setDate(QDate(1899, 12, 30));
    else
        time.setTime(QTime(0, 0));
    return ToOleDate(time);
}

void CPropWndDateTime::CancelMode() {
    if (!m_notifier.IsFinished())
        m_notifier.Finish(this, m_changed ? 1 : 0);
}

void CPropWndDateTime::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    int left = 0;
    if (!m_none.isHidden()) {
        const int box = m_none.sizeHint().width();
        m_none.setGeometry(0, 0, box, height());
        left = box;
    }
    m_field.setGeometry(left, 0, std::max(0, width() - left), height());
}

bool CPropWndDateTime::OnKey(QKeyEvent& key) {
    if (m_notifier.IsFinished())
        return false;
    const bool calendarOpen = IsCalendarOpen();
    switch (key.key()) {
    case Qt::Key_Escape:
        if (calendarOpen)
            return false;
        key.accept();
        m_notifier.Finish(this, 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if ((m_style & EnterIsOwnKey) != 0)
            return false;
        key.accept();
        m_notifier.Finish(this, 1);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (calendarOpen)
            return false;
        key.accept();
        m_notifier.Tab(this, key.key() == Qt::Key_Backtab ||
                                 (key.modifiers() & Qt::ShiftModifier));
        return true;
    default:
        return false;
    }
}

void CPropWndDateTime::OnChildFocusOut() {
    if (m_notifier.IsFinished() || IsCalendarOpen())
        return;
    // Qt names the widget that takes the focus before the old one hears of it.
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || isAncestorOf(next))
        return;
    m_notifier.Finish(this, m_changed ? 1 : 0);
}

bool CPropWndDateTime::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CalendarPopup()) {
        // The calendar closing gives the field the focus back.
        if (event->type() == QEvent::Hide)
            m_field.setFocus(Qt::PopupFocusReason);
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return OnKey(static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::FocusOut)
        OnChildFocusOut();
    return false;
}
