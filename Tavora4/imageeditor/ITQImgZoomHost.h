#pragma once

// What the image container asks of the view around it when its display window reports
// or a command edits the image: the zoom box, the main frame's image status, the
// document's modified flag and the frame around the image.
class ITQImgZoomHost {
public:
    virtual ~ITQImgZoomHost() = default;

    // Steps the zoom box one entry in (or out) and applies it to the display window.
    virtual void StepZoom(bool in) = 0;
    // Shows the percent in the zoom box without applying it.
    virtual void ShowZoomPercent(int percent) = 0;
    // Refreshes the image panes of the status bar; clear empties them.
    virtual void UpdateStatusInfo(bool clear) = 0;
    virtual bool IsDocModified() const = 0;
    virtual void SetDocModified(bool modified) = 0;
    // Sizes the child frame around the image at its zoom; centre also centres it.
    virtual void FitFrameToImage(bool centre) = 0;
};
