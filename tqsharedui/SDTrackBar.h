#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class QRubberBand;

// The thin vertical bar between two panes: the user drags it sideways (a rubber band shows
// where it goes, held inside the parent) and the parent moves its split by the offset of
// the finished drag; a double click asks the parent to refit the split.
class CSDTrackBar : public QWidget {
public:
    static constexpr int Width = 6;

    explicit CSDTrackBar(QWidget* parent);
    ~CSDTrackBar() override;

    // Receives the signed horizontal distance of a finished drag, in pixels.
    std::function<void(int offset)> OnDragged;
    std::function<void()> OnDoubleClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The drag offset of a cursor at x (parent coordinates), kept inside the parent.
    int Offset(int parentX) const;

    std::unique_ptr<QRubberBand> m_band;
    int m_startX = 0;
    bool m_dragging = false;
};
