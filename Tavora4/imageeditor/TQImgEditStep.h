#pragma once

#include <QPoint>
#include <cstdint>

class CTQImgContainer;

// The scope of one editing command: Begin records its undo step, Commit keeps it and
// brings back the zoom and scroll position the command began with. A step that goes
// without Commit takes its undo entry back, so a failed command leaves none.
class CTQImgEditStep {
public:
    explicit CTQImgEditStep(CTQImgContainer& container);
    ~CTQImgEditStep();
    CTQImgEditStep(const CTQImgEditStep&) = delete;
    CTQImgEditStep& operator=(const CTQImgEditStep&) = delete;

    // The undo kind (0 mirror, 1 flip, 2 invert, 3 bitmap copy) and the label's string id;
    // false when the command must not run.
    bool Begin(int kind, uint32_t labelId);
    void Commit();

private:
    CTQImgContainer& m_container;
    QPoint m_scroll;
    double m_zoom = 0;
    bool m_pending = false;
};
