#include "controls/SpinButtonCtrl.h"

#include "TQWnd.h"
#include "controls/SliderBtn.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <limits>

namespace {

// The steps a box has before its page sets a table of its own.
const std::vector<CSpinButtonCtrl::UDACCEL> kDefaultAccel{{0, 1}, {2, 5}, {5, 20}};

bool IsStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

CSpinButtonCtrl::CSpinButtonCtrl(uint32_t editId, uint32_t spinId, QWidget* parent)
    : QSpinBox(parent), m_accel(kDefaultAccel) {
    CTQWnd::SetDlgCtrlID(this, spinId);
    CTQWnd::SetDlgCtrlID(lineEdit(), editId);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The box's own acceleration would add to the table's.
    setAccelerated(false);
    setRange(0, 100);
    // Filled in full, so that a changing number repaints no frame or label beneath it.
    setAutoFillBackground(true);
}

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

void CSpinButtonCtrl::SetRange32(int32_t lower, int32_t upper) {
    setRange(std::min(lower, upper), std::max(lower, upper));
}

void CSpinButtonCtrl::SetPos32(int32_t position) {
    setValue(position);
}

int32_t CSpinButtonCtrl::GetPos32() const {
    return value();
}

bool CSpinButtonCtrl::SetAccel(std::vector<UDACCEL> table) {
    std::stable_sort(table.begin(), table.end(), [](const UDACCEL& a, const UDACCEL& b) { return a.nSec < b.nSec; });
    m_accel = std::move(table);
    return true;
}

void CSpinButtonCtrl::SetClock(Clock clock) {
    m_clock = std::move(clock);
}

std::chrono::steady_clock::time_point CSpinButtonCtrl::Now() const {
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

int CSpinButtonCtrl::Increment(std::chrono::steady_clock::duration held) const {
    uint32_t step = 1;
    for (const UDACCEL& entry : m_accel)
        if (held >= std::chrono::seconds(entry.nSec))
            step = entry.nInc;
    return int(std::min<uint32_t>(step, uint32_t(std::numeric_limits<int>::max())));
}

void CSpinButtonCtrl::stepBy(int steps) {
    const auto held = m_heldSince ? Now() - *m_heldSince : std::chrono::steady_clock::duration::zero();
    const int64_t target = int64_t(value()) + int64_t(steps) * Increment(held);
    setValue(int(std::clamp<int64_t>(target, minimum(), maximum())));
    selectAll();
}

QValidator::State CSpinButtonCtrl::validate(QString& input, int&) const {
    if (input.isEmpty())
        return QValidator::Intermediate;
    const bool digits = std::all_of(input.begin(), input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? QValidator::Acceptable : QValidator::Invalid;
}

int CSpinButtonCtrl::valueFromText(const QString& text) const {
    return std::clamp(CSliderBtn::LeadingNumber(text), minimum(), maximum());
}

void CSpinButtonCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_heldSince = Now();
    QSpinBox::mousePressEvent(event);
}

void CSpinButtonCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_heldSince.reset();
    QSpinBox::mouseReleaseEvent(event);
}

void CSpinButtonCtrl::keyPressEvent(QKeyEvent* event) {
    if (IsStepKey(event->key()) && !event->isAutoRepeat())
        m_heldSince = Now();
    QSpinBox::keyPressEvent(event);
}

void CSpinButtonCtrl::keyReleaseEvent(QKeyEvent* event) {
    if (IsStepKey(event->key()) && !event->isAutoRepeat())
        m_heldSince.reset();
    QSpinBox::keyReleaseEvent(event);
}

void CSpinButtonCtrl::focusOutEvent(QFocusEvent* event) {
    m_heldSince.reset();
    QSpinBox::focusOutEvent(event);
}
