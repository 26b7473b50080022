#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While a selection run pumps the program's messages, user input goes to the run's
// feedback window only: a click, key or shortcut meant for the main window could start a
// second run, close the database or edit categories under the running one. Paints, moves,
// resizes and timers reach every window; the main window still gets its close request,
// which its busy rule refuses; a modal box that opens during the pump gets its input.
class CRunSelInputGate : public QObject {
public:
    // Installed on the application for the gate's lifetime; feedback is the window that
    // keeps its input.
    explicit CRunSelInputGate(QWidget* feedback);
    ~CRunSelInputGate() override;
    CRunSelInputGate(const CRunSelInputGate&) = delete;
    CRunSelInputGate& operator=(const CRunSelInputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MayReceive(QWidget* receiver) const;
    bool MayClose(QWidget* receiver) const;

    QPointer<QWidget> m_feedback;
    // The modal window the run started under, which gets no input during the run either.
    QPointer<QWidget> m_modalBefore;
};
