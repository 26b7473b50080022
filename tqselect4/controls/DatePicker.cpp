#include "controls/DatePicker.h"

#include "KSCharConvert.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QRegularExpression>

namespace {

// The locale's long time format names the time zone, which a time of day has not.
QString TimeFormat(const QLocale& locale) {
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

} // namespace

CDatePicker::CDatePicker(EKind kind, bool withBox, QWidget* parent) : QWidget(parent), m_kind(kind), m_edit(this) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (withBox) {
        m_box = std::make_unique<QCheckBox>(this);
        layout->addWidget(m_box.get());
        connect(m_box.get(), &QCheckBox::toggled, this, [this] { FollowBox(); });
    }
    layout->addWidget(&m_edit, 1);
    const QLocale locale = KSCharConvert::UserLocale();
    m_edit.setLocale(locale);
    // The range of dates a stored value can hold.
    m_edit.setMinimumDate(QDate(100, 1, 1));
    m_edit.setMaximumDate(QDate(9999, 12, 31));
    m_edit.setDisplayFormat(kind == EKind::Date ? locale.dateFormat(QLocale::LongFormat) : TimeFormat(locale));
    m_edit.setDate(QDate::currentDate());
    m_edit.setTime(QTime(0, 0));
    // The page enables every control it holds; an empty picker's edit stays closed.
    m_edit.installEventFilter(this);
    FollowBox();
}

CDatePicker::~CDatePicker() = default;

bool CDatePicker::HasValue() const {
    return !m_box || m_box->isChecked();
}

void CDatePicker::SetDate(const QDate& date) {
    SetHasValue(date.isValid());
    if (date.isValid())
        m_edit.setDate(date);
}

void CDatePicker::SetTime(const QTime& time) {
    SetHasValue(time.isValid());
    if (time.isValid())
        m_edit.setTime(time);
}

QDate CDatePicker::Date() const {
    return HasValue() ? m_edit.date() : QDate();
}

QTime CDatePicker::Time() const {
    return HasValue() ? m_edit.time() : QTime();
}

bool CDatePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_edit && event->type() == QEvent::EnabledChange && !HasValue() && m_edit.isEnabled())
        m_edit.setEnabled(false);
    return QWidget::eventFilter(watched, event);
}

void CDatePicker::FollowBox() {
    m_edit.setEnabled(HasValue());
}

void CDatePicker::SetHasValue(bool has) {
    if (m_box)
        m_box->setChecked(has);
    FollowBox();
}
