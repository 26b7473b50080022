#pragma once

#include <QObject>

// Hands every wheel event to the widget that has the focus instead of the one under the
// cursor, for users who switched the wheel-follows-the-cursor behaviour off.
class CWheelToFocusFilter : public QObject {
public:
    CWheelToFocusFilter();
    ~CWheelToFocusFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_forwarding = false;
};
