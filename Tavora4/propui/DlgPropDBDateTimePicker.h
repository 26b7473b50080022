#pragma once

#include "propui/PropWndDateTime.h"

#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <functional>

// Asks for a date (with a drop-down calendar) or a time, or for no value: the date or
// time field with its "none" box. The caller presets the mode and the values and reads
// them back after IDOK; has value tells whether the box was ticked.
class CDlgPropDBDateTimePicker : public QDialog {
public:
    static constexpr uint32_t TemplateId = 2642;
    enum EControl : uint32_t { IdDate = 3417, IdTime = 3418 };
    // The current time as an OLE date; tests give a fixed one.
    using Clock = std::function<double()>;
    static Clock SetClock(Clock clock);

    CDlgPropDBDateTimePicker(bool dateMode, QWidget* parent = nullptr);
    ~CDlgPropDBDateTimePicker() override;

    void setVisible(bool visible) override;
    void accept() override;
    // Cancel, Escape and closing the window end with IDCANCEL.
    void reject() override;

    CPropWndDateTime& DateControl() { return m_date; }
    CPropWndDateTime& TimeControl() { return m_time; }
    QPushButton& OkButton() { return m_ok; }

    bool m_bDateMode;
    double m_dtDateValue;
    double m_dtTimeValue;
    bool m_bHasValue = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static double Now();
    void OnInitDialog();

    CPropWndDateTime m_date;
    CPropWndDateTime m_time;
    QPushButton m_ok;
    QPushButton m_cancel;
    bool m_initialised = false;
};
