#pragma once

// What the image container asks of the view around it when its display window reports:
// the zoom box and the main frame's image status.
class ITQImgZoomHost {
public:
    virtual ~ITQImgZoomHost() = default;

    // Steps the zoom box one entry in (or out) and applies it to the display window.
    virtual void StepZoom(bool in) = 0;
    // Shows the percent in the zoom box without applying it.
    virtual void ShowZoomPercent(int percent) = 0;
    // Refreshes the image panes of the status bar; clear empties them.
    virtual void UpdateStatusInfo(bool clear) = 0;
};
