#pragma once

#include "KSPIP.h"
#include "TQGeometry.h"
#include "TQStaticWnd.h"
#include "TQToolTip.h"
#include "TQWinDefs.h"

#include <QString>
#include <cstdint>

// A dialog static showing a small help icon; when the mouse rests on the icon, an HTML
// tool tip shows the control's tip text at once.
class CTQGUITipStatic : public CTQStaticWnd {
public:
    // Horizontal: 0x02 centred, 0x04 right, else left; vertical: 0x10 centred, 0x20 bottom,
    // else top. 1 and 8 name the default left and top.
    static constexpr uint32_t kDefaultAlign = 0x01 | 0x08;

    CTQGUITipStatic();

    void SetText(const QString& text);
    // The tip text from a resource of UTF-16 bytes; unchanged when there is none.
    bool LoadResource(const QString& module, uint32_t id, const QString& type);
    void SetAlign(uint32_t flags);
    void SetTipWidth(int width) { m_tip.SetMaxWidth(width); }
    void SetColors(const COLORREF& first, const COLORREF& second, const COLORREF& text);
    // The answer to the tool tip's message: the tip text while the cursor is on the icon.
    intptr_t OnTQToolTipMsg(uintptr_t code, intptr_t record);

    const QString& TipText() const { return m_tipText; }
    const CRect& IconRect() const { return m_iconRect; }
    CTQToolTip& ToolTip() { return m_tip; }

protected:
    void PreSubclassWindow() override;
    bool PreTranslateMessage(MSG* msg) override;
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CTQToolTip m_tip;
    KSPIP m_icon;
    QString m_tipText;
    uint32_t m_align = kDefaultAlign;
    CRect m_iconRect;
};
