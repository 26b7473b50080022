/*
 * Makes steps grow with the time a button or key is held. The press handlers note the start,
 * stepBy turns the elapsed time into a factor, and the release handlers clear it.
 */
#include "document/SRSpinBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

CSRSpinBox::CSRSpinBox(QWidget* parent) : QSpinBox(parent) {
    // The box's own acceleration would add to this one.
    setAccelerated(false);
}

CSRSpinBox::~CSRSpinBox() = default;

int CSRSpinBox::Increment(std::chrono::steady_clock::duration held) {
    using namespace std::chrono_literals;
    if (held >= 3s)
        return 10;
    return held >= 1s ? 5 : 1;
}

void CSRSpinBox::stepBy(int steps) {
    // Steps without a press, as from the wheel, count as held for zero time. One step down after
    // 1.5 s becomes -1 * 5 = -5.
    const auto held = m_heldSince ? std::chrono::steady_clock::now() - *m_heldSince
                                  : std::chrono::steady_clock::duration::zero();
    QSpinBox::stepBy(steps * Increment(held));
}

void CSRSpinBox::mousePressEvent(QMouseEvent* event) {
    m_heldSince = std::chrono::steady_clock::now();
    QSpinBox::mousePressEvent(event);
}

void CSRSpinBox::mouseReleaseEvent(QMouseEvent* event) {
    m_heldSince.reset();
    QSpinBox::mouseReleaseEvent(event);
}

void CSRSpinBox::keyPressEvent(QKeyEvent* event) {
    // A held key repeats its press event; taking those would restart the time before it reached a
    // second.
    if (!event->isAutoRepeat())
        m_heldSince = std::chrono::steady_clock::now();
    QSpinBox::keyPressEvent(event);
}

void CSRSpinBox::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        m_heldSince.reset();
    QSpinBox::keyReleaseEvent(event);
}
