#pragma once

#include "propui/PropWndNotifier.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QWidget>
#include <cstdint>
#include <optional>

// The in-place date or time editor of the property record editor: a "none" check box
// beside a date field with a drop-down calendar (long date form) or a time field. Escape
// ends editing without storing, Enter confirms (the value is stored), Tab and Shift+Tab
// ask for the next or the previous row, and leaving the control ends editing with whether
// the user changed it; each through "TQPropWndDateTime_Message" to the parent, at most
// once. While the calendar is open these keys are the calendar's and leaving ends nothing.
class CPropWndDateTime : public QWidget {
public:
    static constexpr uint32_t DTS_SHOWNONE = 0x0002;
    static constexpr uint32_t DTS_LONGDATEFORMAT = 0x0004;
    static constexpr uint32_t DTS_TIMEFORMAT = 0x0009;
    // Enter is then the field's own key.
    static constexpr uint32_t EnterIsOwnKey = 0x1000;

    CPropWndDateTime(uint32_t style, QWidget* parent);
    ~CPropWndDateTime() override;

    static uint32_t Message();

    bool IsTimeFormat() const { return (m_style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
    // An OLE date, or none (the check box unticked).
    void SetValue(std::optional<double> oleDate);
    // The OLE date shown; none when the box is unticked or the field holds no valid time.
    std::optional<double> GetValue() const;

    bool IsFinished() const { return m_notifier.IsFinished(); }
    bool IsChanged() const { return m_changed; }
    // Whether the drop-down calendar is showing.
    bool IsCalendarOpen() const;
    void CancelMode();

    QCheckBox& NoneBox() { return m_none; }
    QDateTimeEdit& Field() { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool OnKey(QKeyEvent& key);
    void OnChildFocusOut();
    QWidget* CalendarPopup() const;

    uint32_t m_style;
    CPropWndNotifier m_notifier;
    QCheckBox m_none;
    QDateTimeEdit m_field;
    bool m_changed = false;
};
