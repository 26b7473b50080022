#pragma once

#include <QSpinBox>
#include <chrono>
#include <optional>

// The smart rename dialog's number edits with their arrows: an arrow held down steps by 1
// at once, by 5 after a second and by 10 after three seconds.
class CSRSpinBox : public QSpinBox {
public:
    explicit CSRSpinBox(QWidget* parent = nullptr);
    ~CSRSpinBox() override;

    // The step of one move after the arrow was held that long.
    static int Increment(std::chrono::steady_clock::duration held);

    void stepBy(int steps) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // When the press that is stepping began; unset between presses.
    std::optional<std::chrono::steady_clock::time_point> m_heldSince;
};
