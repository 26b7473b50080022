#pragma once

class LBitmap;

// What an image document asks of the view that shows it: the display window takes a
// loaded bitmap, the main frame's image status is refreshed, and the edited image is read
// back for saving and copies.
class ITQImgDocView {
public:
    virtual ~ITQImgDocView() = default;

    // The display window takes a copy of bitmap at the zoom factor (1.0 is 100 %).
    virtual void ShowBitmap(const LBitmap& bitmap, double zoom) = 0;
    // Refreshes the image panes of the status bar; clear empties them.
    virtual void UpdateStatusInfo(bool clear) = 0;
    // The image of the display window, null while it shows none.
    virtual const LBitmap* GetDisplayBitmap() const = 0;
    // Sizes the child frame around the image.
    virtual void FitFrameToImage() = 0;
};
