#pragma once

#include <QElapsedTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

class QLineEdit;

// The up and down arrows beside a number edit: each click or repeat of a held arrow steps
// the number in the edit by one, by five once the arrow has been held for two seconds,
// and never past the range. The edit itself may hold any number typed; the dialog checks
// it when it ends.
class CUpDownButtons : public QWidget {
public:
    static constexpr qint64 FastAfterMs = 2000;
    static constexpr int FastStep = 5;

    CUpDownButtons(QLineEdit& buddy, QWidget* parent);
    ~CUpDownButtons() override;

    void SetRange(int lower, int upper);
    // Held within the range; the edit shows the position.
    void SetPos(int position);
    int GetPos() const;
    QToolButton* Up() { return &m_up; }
    QToolButton* Down() { return &m_down; }

    // The step of one move of an arrow held that long.
    static int Increment(qint64 heldMs);

private:
    void Step(int direction);

    QLineEdit& m_buddy;
    int m_lower = 0;
    int m_upper = 100;
    QToolButton m_up;
    QToolButton m_down;
    QElapsedTimer m_held;
};
