/*
 * Steps the number in a line edit from two auto-repeating arrow buttons. The edit's text is the
 * only store of the number: a step reads it through GetPos, moves it and writes it back through
 * SetPos, which clamps it to the range.
 */
#include "thumbs/UpDownButtons.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int RepeatDelayMs = 500;
constexpr int RepeatIntervalMs = 100;

} // namespace

CUpDownButtons::CUpDownButtons(QLineEdit& buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    auto layout = std::make_unique<QVBoxLayout>();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {&m_up, &m_down}) {
        button->setParent(this);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(RepeatDelayMs);
        button->setAutoRepeatInterval(RepeatIntervalMs);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
        connect(button, &QToolButton::pressed, this, [this] { m_held.start(); });
    }
    m_up.setArrowType(Qt::UpArrow);
    m_down.setArrowType(Qt::DownArrow);
    setLayout(layout.release());
    connect(&m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(&m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

CUpDownButtons::~CUpDownButtons() = default;

// The bounds may come in either order: 10 and 1 give the range 1 to 10. Text already in the edit
// stays as it is until the next SetPos.
void CUpDownButtons::SetRange(int lower, int upper) {
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
}

void CUpDownButtons::SetPos(int position) {
    m_buddy.setText(QString::number(std::clamp(position, m_lower, m_upper)));
}

int CUpDownButtons::GetPos() const {
    bool ok = false;
    // Read as 64 bits, so that a number too large for int still clamps: in the range 0 to 100,
    // 5000000000 gives 100. Empty or unreadable text gives the lower bound.
    const qlonglong value = m_buddy.text().trimmed().toLongLong(&ok);
    return ok ? int(std::clamp<qlonglong>(value, m_lower, m_upper)) : m_lower;
}

int CUpDownButtons::Increment(qint64 heldMs) {
    return heldMs >= FastAfterMs ? FastStep : 1;
}

void CUpDownButtons::Step(int direction) {
    const int step = Increment(m_held.isValid() ? m_held.elapsed() : 0);
    SetPos(GetPos() + direction * step);
}
