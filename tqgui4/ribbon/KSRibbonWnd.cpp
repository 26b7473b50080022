/*
 * Hosts a KSRibbon inside a toolkit window: Create keeps the style, OnCreate builds the ribbon,
 * and from then on item changes, painting, size and visibility are handed on to it. Until OnCreate
 * has run there is no ribbon, and the forwarding methods do nothing with it. Command states are
 * refreshed by the idle message, after a resize and, at a limited rate, while messages pass
 * through PreTranslateMessage.
 */
#include "KSRibbonWnd.h"

#include "TQGUIWinDefs.h"

#include <QPainter>

namespace {

// When any ribbon window last ran its command update; the windows share it.
uint32_t& LastUpdate() {
    static uint32_t tick = 0;
    return tick;
}

} // namespace

KSRibbonWnd::KSRibbonWnd(CTQPaintManager* paintManager) : m_paintManager(paintManager) {
    // The ribbon paints every pixel of the window: no background to erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

KSRibbonWnd::~KSRibbonWnd() {
    if (m_ribbon)
        m_ribbon->Show(false);
}

bool KSRibbonWnd::Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id) {
    // OnCreate takes no arguments and reads WS_VISIBLE from here, so the style has to be stored
    // before the base class creates the window.
    m_createStyle = style;
    return CTQWnd::Create(style, rect, parent, id);
}

int KSRibbonWnd::OnCreate() {
    m_ribbon = std::make_unique<KSRibbon>(GetDlgCtrlID(), m_paintManager, this, parentWidget());
    m_ribbon->SetRect(CRect{0, 0, width(), height()});
    if (m_createStyle & WS_VISIBLE)
        m_ribbon->Show(true);
    m_ribbon->IdleUpdateCmdUI(1, 0);
    return 0;
}

void KSRibbonWnd::Invalidate() {
    update();
}

void KSRibbonWnd::AddItem(KSRibbon::SItem& item) {
    if (!m_ribbon)
        return;
    m_ribbon->AddItem(item);
    Invalidate();
}

void KSRibbonWnd::SetItem(int index, const KSRibbon::SItem& item) {
    if (!m_ribbon)
        return;
    m_ribbon->SetItem(index, item);
    Invalidate();
}

void KSRibbonWnd::SetItemByCommandID(uint32_t id, KSRibbon::SItem& item) {
    if (!m_ribbon)
        return;
    m_ribbon->SetItemByCommandID(id, item, true);
    Invalidate();
}

void KSRibbonWnd::DeleteItem(int index) {
    if (!m_ribbon)
        return;
    m_ribbon->DeleteItem(index);
    Invalidate();
}

void KSRibbonWnd::RemoveAllItems() {
    if (!m_ribbon)
        return;
    m_ribbon->RemoveAllItems();
    Invalidate();
}

void KSRibbonWnd::OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) {
    if (m_ribbon)
        m_ribbon->IdleUpdateCmdUI(uint32_t(wParam), int32_t(lParam));
}

bool KSRibbonWnd::PreTranslateMessage(MSG* msg) {
    if (m_ribbon) {
        m_ribbon->RelayEvent(msg);
        const uint32_t now = KSRibbon::TickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32. As the tick is shared, an update in one window also puts off the next one in
        // the others.
        if (now - LastUpdate() > kUpdatePeriod) {
            // No paint event is running here, so there is no painter to pass; the ribbon is
            // painted just when the update reports a change.
            if (m_ribbon->IdleUpdateCmdUI(0, 0))
                m_ribbon->Paint(nullptr);
            LastUpdate() = now;
        }
    }
    return CTQWnd::PreTranslateMessage(msg);
}

void KSRibbonWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_ribbon)
        m_ribbon->Paint(&painter);
}

void KSRibbonWnd::resizeEvent(QResizeEvent* event) {
    CTQWnd::resizeEvent(event);
    if (!m_ribbon)
        return;
    m_ribbon->SetRect(CRect{0, 0, width(), height()});
    m_ribbon->IdleUpdateCmdUI(0, 0);
    update();
}

void KSRibbonWnd::showEvent(QShowEvent* event) {
    CTQWnd::showEvent(event);
    if (m_ribbon)
        m_ribbon->Show(true);
}

void KSRibbonWnd::hideEvent(QHideEvent* event) {
    CTQWnd::hideEvent(event);
    if (m_ribbon)
        m_ribbon->Show(false);
}
