#pragma once

#include "DialogBase.h"
#include "OleDateTime.h"
#include "OleDateTimeSpan.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <cstdint>

class CDataExchange;

namespace tqeditors {

// "Date Editor": a new date and time for an EXIF date field, or an offset of days, hours
// and minutes added to each file's own value. The pickers and the time buttons work in
// absolute mode, the three offsets in relative mode.
class CDlgEXIFEditorDateTime : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 140;
    enum EControl : uint32_t {
        IdOK = 1, IdCancel = 2, IdTime = 1058, IdNow = 1060, IdToday = 1062, IdTodayAndNow = 1064,
        IdNoon = 1066, IdDate = 1069, IdAbsolute = 20054, IdRelative = 20055, IdHours = 20056,
        IdDays = 20058, IdMinutes = 20063, IdHelp = 57670,
    };
    enum EMode : int32_t { ModeAbsolute = 0, ModeRelative = 1 };
    static constexpr int32_t MaxDays = 9999;
    static constexpr int32_t MaxHours = 23;
    static constexpr int32_t MaxMinutes = 59;

    CDlgEXIFEditorDateTime(const COleDateTime& date, const COleDateTime& time, QWidget* parent);

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;
    void OnCommand(uint32_t id);

    // Read by the caller after OK: only the date part of the date and the time part of
    // the time count.
    COleDateTime m_date;
    COleDateTime m_time;
    int32_t m_nDays = 0;
    int32_t m_nHours = 0;
    int32_t m_nMinutes = 0;
    int32_t m_nMode = ModeAbsolute;
    COleDateTimeSpan m_span;

    QDateEdit* DatePicker() { return &m_datePicker; }
    QTimeEdit* TimePicker() { return &m_timePicker; }
    QSpinBox* Spin(uint32_t id);
    QAbstractButton* Button(uint32_t id);

private:
    void BuildControls();
    void UpdateControls();
    void OnTimeButton(uint32_t id);
    // Both directions; false when a value was refused.
    bool UpdateData(bool save);
    void Exchange(CDataExchange& dx);
    void ExchangeNumber(CDataExchange& dx, QSpinBox& spin, int32_t& value, int32_t bound);
    bool IsAbsolute() const { return m_absolute.isChecked(); }

    QButtonGroup m_mode;
    QRadioButton m_absolute;
    QRadioButton m_relative;
    QDateEdit m_datePicker;
    QTimeEdit m_timePicker;
    QSpinBox m_days;
    QSpinBox m_hours;
    QSpinBox m_minutes;
    QLabel m_daysLabel;
    QLabel m_hoursLabel;
    QLabel m_minutesLabel;
    QPushButton m_today;
    QPushButton m_now;
    QPushButton m_noon;
    QPushButton m_todayAndNow;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

} // namespace tqeditors
