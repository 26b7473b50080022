#pragma once

#include <QAbstractButton>
#include <QStringView>
#include <cstdint>
#include <functional>

// The thin value bar under a number edit: the value shows as a filled part of the bar,
// and a click or a drag sets it. The owning page keeps the edit and the bar in step.
class CSliderBtn : public QAbstractButton {
public:
    explicit CSliderBtn(QWidget* parent = nullptr);
    ~CSliderBtn() override;

    // Keeps the three numbers and repaints; the value is not brought into the new range.
    void SetRange(int32_t minimum, int32_t maximum, int32_t step = 1);
    // The value raised to the minimum, then lowered to the maximum (so a reversed range
    // gives the maximum). The redraw flag is accepted for the callers' sake: it always redraws.
    void SetPos(int32_t value, bool redraw = true);
    // The minimum until a value is set.
    int32_t GetPos() const;
    // The leading number of text (after blanks and a sign; 0 without digits, held at the
    // 32-bit limits), then SetPos.
    void SetPosFromText(QStringView text, bool redraw = true);

    int32_t Minimum() const { return m_minimum; }
    int32_t Maximum() const { return m_maximum; }
    bool IsTracking() const { return m_tracking; }
    // The filled part's width inside the frame for the current value and size.
    int FilledWidth() const;

    // The 32-bit number a text starts with, as the C library's wide conversion reads it.
    static int32_t LeadingNumber(QStringView text);

    // Told the control id and the value on every drag move and when a drag ends.
    std::function<void(int id, int value)> PositionChanged;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The value a cursor at x stands for (the minimum's offset is not added).
    int32_t ValueAt(int x) const;
    void EndTracking();
    void Notify();

    bool m_tracking = false;
    bool m_posSet = false;
    int32_t m_minimum = 0;
    int32_t m_maximum = 0;
    int32_t m_step = 1;
    int32_t m_value = 0;
};
