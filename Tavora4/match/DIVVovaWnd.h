#pragma once

#include "foundation/VovaWindow.h"

#include <cstdint>

class CDualImageView;

// One image pane of the dual image view: its owner answers the pane's tip text, and the
// pane remembers whether it holds an image the view put there.
class CDIVVovaWnd : public CVovaWindow {
public:
    CDIVVovaWnd(CDualImageView& owner, int32_t index);
    ~CDIVVovaWnd() override;

    int32_t GetIndex() const { return m_nIndex; }
    bool GetTipText(QString& text) override;
    // Shows a copy of the bitmap, keeping the pane's fit or zoom.
    void ShowBitmap(const LBitmap& bitmap);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDualImageView& m_owner;
    int32_t m_nIndex;
};
