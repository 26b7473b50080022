#pragma once

#include "KSPIPWndGadget.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGeometry.h"
#include "TQWinDefs.h"

#include <QString>
#include <cstdint>

// The gadget (id 102) that lays an HTML text over the top of the image, on a box of its
// own colour, as high as the text needs.
class KSPIPWndGadgetTextOverlay : public KSPIPWndGadget {
public:
    static constexpr uint32_t kID = 102;
    // Shown while no expression gives the overlay a text.
    static const QString kDefaultText;

    explicit KSPIPWndGadgetTextOverlay(KSPIPWnd* view, uint32_t id = kID);

    CRect GetRect() const override { return m_rect; }
    void SetPosition(int x, int y) override;
    void SetSize(int cx, int cy) override;
    void Update() override;
    void Draw(QPainter* painter) override;

    // Keeps the text; with recalc the rectangle grows or shrinks to the text's height at
    // its width (the view's client width while it is empty).
    void SetText(const QString& text, bool recalc);
    const QString& Text() const { return m_text; }

    CRect m_margins;
    COLORREF m_textColor = RGB(255, 255, 255);
    COLORREF m_bkColor = RGB(0, 0, 0);
    uint8_t m_bkOpacity = 0;
    uint8_t m_opacity = 255;

private:
    // The height the text needs at the rectangle's width on the painter's device (null:
    // the screen); 0 when it cannot be measured.
    int MeasuredHeight(const QString& text, QPainter* painter);
    void MakeRectClientWhenEmpty();

    QString m_text;
    CRect m_rect;
    CTQGUIHTMLRenderer m_renderer;
};
