#pragma once

#include <QSpinBox>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;

// A number edit with its up-down arrows: the edit carries the edit's control id and the
// box the arrows' id. The edit takes digits only, right-aligned. Held arrows step faster
// with the time they are held, by an acceleration table.
class CSpinButtonCtrl : public QSpinBox {
public:
    // After nSec seconds held, each step moves by nInc.
    struct UDACCEL {
        uint32_t nSec;
        uint32_t nInc;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    CSpinButtonCtrl(uint32_t editId, uint32_t spinId, QWidget* parent = nullptr);
    ~CSpinButtonCtrl() override;

    void SetRange32(int32_t lower, int32_t upper);
    // Held within the range; the edit shows the position.
    void SetPos32(int32_t position);
    int32_t GetPos32() const;
    // The table, in rising seconds: an entry's step holds once the press is held for its
    // seconds; before the first entry's time, and with an empty table, the step is 1.
    bool SetAccel(std::vector<UDACCEL> table);
    const std::vector<UDACCEL>& GetAccel() const { return m_accel; }
    // The source of the time a press is held; the steady clock unless set.
    void SetClock(Clock clock);

    QLineEdit* Edit() const { return lineEdit(); }
    // The step of one move after held seconds.
    int Increment(std::chrono::steady_clock::duration held) const;

    void stepBy(int steps) override;
    // Any run of digits, as a number edit takes it; a number outside the range stands for
    // the nearer end.
    QValidator::State validate(QString& input, int& position) const override;
    int valueFromText(const QString& text) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::chrono::steady_clock::time_point Now() const;

    std::vector<UDACCEL> m_accel;
    Clock m_clock;
    // When the press that is stepping began; unset between presses.
    std::optional<std::chrono::steady_clock::time_point> m_heldSince;
};
