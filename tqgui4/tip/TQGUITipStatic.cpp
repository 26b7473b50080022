/*
 * Shows an icon whose HTML tip comes up only while the cursor is over the icon. Messages pass
 * through PreTranslateMessage to the tool tip, which later asks for its text with the Tooltip
 * message; the answer is the stored text if the point lies in the icon's rectangle. Painting sets
 * that rectangle, so the answer follows the last paint.
 */
#include "TQGUITipStatic.h"

#include "KSBlob.h"
#include "TQGUIHTMLWnd.h"
#include "TQGUIMessages.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr uint32_t kIconId = 12013;
constexpr int kTipWidth = 300;
constexpr int kInitial = 5000;

// The icon's offset along one side: at the start, centred, or at the end, never below 0.
int Offset(int space, int size, bool centred, bool atEnd) {
    // Centring wins if both flags are set. A size of 32 in a space of 100 gives 34 centred and 68
    // at the end.
    if (centred)
        return std::max(0, (space - size) / 2);
    if (atEnd)
        return std::max(0, space - size);
    return 0;
}

} // namespace

CTQGUITipStatic::CTQGUITipStatic() {
    m_icon.LoadResource(QStringLiteral("tqgui4"), kIconId, QStringLiteral("10"));
    // Without tracking, Qt sends moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

void CTQGUITipStatic::PreSubclassWindow() {
    m_tip.CreateInstance(kTipWidth, this);
    m_tip.Activate(true, false);
    m_tip.SetTiming(kInitial, 0, 0);
}

void CTQGUITipStatic::SetText(const QString& text) {
    m_tipText = text;
    update();
}

bool CTQGUITipStatic::LoadResource(const QString& module, uint32_t id, const QString& type) {
    KSBlob blob;
    if (!blob.LoadFromResource(module, id, type))
        return false;
    // The data is read as UTF-16, so an odd last byte is dropped. The text ends at the first zero
    // unit or, without one, at the end of the data.
    const auto* units = reinterpret_cast<const char16_t*>(blob.Buffer());
    const qsizetype count = qsizetype(blob.Size() / 2);
    const qsizetype length = std::find(units, units + count, u'\0') - units;
    SetText(QString::fromUtf16(units, length));
    return true;
}

void CTQGUITipStatic::SetAlign(uint32_t flags) {
    m_align = flags;
    update();
}

void CTQGUITipStatic::SetColors(const COLORREF& first, const COLORREF& second,
                                const COLORREF& text) {
    m_tip.SetColors(first, second, text, false);
}

bool CTQGUITipStatic::PreTranslateMessage(MSG* msg) {
    m_tip.RelayEvent(msg);
    // The tip only watches; false lets the message go on to its widget.
    return false;
}

intptr_t CTQGUITipStatic::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == CTQGUIMessages::Tooltip())
        return OnTQToolTipMsg(wParam, lParam);
    return CTQStaticWnd::WindowProc(message, wParam, lParam);
}

intptr_t CTQGUITipStatic::OnTQToolTipMsg(uintptr_t code, intptr_t record) {
    CTQGUIHTMLWnd::SMsg* msg = CTQToolTip::TextRequest(code, record);
    if (!msg)
        return 0;
    // The request brings a screen point, while the icon's rectangle is in this widget's
    // coordinates.
    if (!m_iconRect.ToQRect().contains(mapFromGlobal(msg->Point.ToQPoint())))
        return 0;
    msg->Text = m_tipText;
    return 1;
}

void CTQGUITipStatic::mouseMoveEvent(QMouseEvent* event) {
    CTQStaticWnd::mouseMoveEvent(event);
    // Starts the tip without delay, also after moves too short for RelayEvent to act on.
    if (m_tip.HasWindow() && !m_tip.Visible())
        m_tip.Activate(true, true);
}

void CTQGUITipStatic::paintEvent(QPaintEvent*) {
    const int w = m_icon.Width();
    const int h = m_icon.Height();
    // Bits 0x02 and 0x10 centre the icon, 0x04 and 0x20 put it at the right and bottom; with none
    // set it sits at the top left.
    const int left = Offset(width(), w, m_align & 0x02, m_align & 0x04);
    const int top = Offset(height(), h, m_align & 0x10, m_align & 0x20);
    m_iconRect = {left, top, left + w, top + h};
    QPainter painter(this);
    m_icon.AlphaBlend(&painter, left, top, 255, true);
}
