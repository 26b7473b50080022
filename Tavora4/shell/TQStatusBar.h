#pragma once

#include "TQMemoryStatus.h"
#include "foundation/PaneStatusBar.h"

#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <functional>

// The main window's status bar: message, progress, image information, and three painted
// indicators (busy, memory load, running script). The memory load is measured at most
// every 5000 ms however often its pane is painted; the measurement is shared by every bar
// of the process.
class CTQStatusBar : public CPaneStatusBar {
public:
    using MemorySource = std::function<CTQMemoryStatus()>;
    // Whether the script engine is available and whether a script runs.
    using ScriptState = std::function<std::pair<bool, bool>()>;

    enum Pane { Message = 0, Progress, ImageInfo, Busy, Memory, Script, PaneCount };
    static constexpr int BlinkMs = 500;
    static constexpr int MemoryMs = 5000;

    explicit CTQStatusBar(QWidget* parent = nullptr);

    // The panes 0 to 5 with their ids, widths and styles.
    bool CreatePanes();

    // On shows the busy picture and starts the timer that takes it back once busy ends;
    // immediate repaints the indicators at once.
    void SetBusy(bool busy, bool immediate);
    bool IsBusy() const { return m_bBusy; }
    int BusyPicture() const { return m_nBusyPicture; }

    // Tests give a memory source and a script state of their own; a new source forgets
    // the last measurement.
    static void SetMemorySource(MemorySource source);
    void SetScriptState(ScriptState state) { m_scriptState = std::move(state); }
    // The last measured load, 0 before the first.
    static int LastMemoryLoad();

    // The pictures of the indicators: 154 idle, 155 busy, 2630 and 2629 the script's.
    static QPixmap Picture(uint32_t id);

protected:
    void DrawItem(QPainter& painter, int index, const QRect& rect) override;

private:
    void OnTimer();
    void DrawMemory(QPainter& painter, const QRect& rect);
    void DrawCentred(QPainter& painter, const QRect& rect, const QPixmap& picture);
    void RepaintIndicators();

    QPixmap m_idle;
    QPixmap m_busy;
    QPixmap m_script;
    QPixmap m_scriptAlternate;
    bool m_bBusy = false;
    int m_nBusyPicture = 0;
    int m_nBlink = 0;
    QTimer m_timer;
    ScriptState m_scriptState;
};
