#pragma once

#include <QProgressBar>
#include <QRect>

class CPaneStatusBar;

// A progress bar inside one pane of the main window's status bar, right of a label written
// into that pane. It shows when progress is set, follows every resize of the bar and
// gives the pane its earlier text back when cleared (pane 0 its help prompt).
class CProgressBar : public QProgressBar {
public:
    CProgressBar();
    ~CProgressBar() override;

    // False without a main window with a pane status bar. size is the bar's width in
    // percent of what the label leaves of the pane. Qt's bars are always smooth.
    bool Create(const QString& message, int size = 100, int maxValue = 100, bool smooth = false,
                int pane = 0);
    void SetRange(int lower, int upper, int step);
    // Each first shows the bar.
    void SetPos(int pos);
    void SetStep(int step);
    // Advances by the step; past the upper bound the bar starts again from the lower.
    void StepIt();
    void SetSize(int percent);
    void Resize();
    void Clear();

    // The pane status bar of the program's main window, or null.
    static CPaneStatusBar* GetStatusBar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPaneStatusBar* StatusBar() const;

    int m_nSize = 100;
    int m_nPane = 0;
    QString m_strMessage;
    QString m_strPrevText;
    QRect m_rcLast;
    int m_nStep = 1;
};
