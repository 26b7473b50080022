#pragma once

#include "KSRibbon.h"
#include "TQWnd.h"

#include <memory>

class CTQPaintManager;

// A child window whose whole client area is one ribbon: it creates the ribbon with the
// window, keeps the ribbon's rectangle equal to its client area, paints it, feeds it the
// window's messages and runs its command update. The ribbon draws into this window and
// sends its commands and "KSRibbonMsg" to this window's parent. The ribbon windows of the
// process update their commands at most once in 500 ms between them.
class KSRibbonWnd : public CTQWnd {
public:
    static constexpr uint32_t kUpdatePeriod = 500;

    explicit KSRibbonWnd(CTQPaintManager* paintManager = nullptr);
    ~KSRibbonWnd() override;

    // As CTQWnd::Create; the ribbon shows at once when style holds WS_VISIBLE.
    bool Create(uint32_t style, const CRect& rect, QWidget* parent, uint32_t id);

    // Null before Create.
    KSRibbon* Ribbon() { return m_ribbon.get(); }
    const KSRibbon* Ribbon() const { return m_ribbon.get(); }
    // Before Create there is no ribbon: sizes are 0, item operations do nothing and find
    // nothing.
    int GetMinHeight() const { return m_ribbon ? m_ribbon->GetMinHeight(true) : 0; }
    int GetMinWidth() const { return m_ribbon ? m_ribbon->GetMinWidth() : 0; }

    void AddItem(KSRibbon::SItem& item);
    void SetItem(int index, const KSRibbon::SItem& item);
    void SetItemByCommandID(uint32_t id, KSRibbon::SItem& item);
    void DeleteItem(int index);
    void RemoveAllItems();
    bool GetItem(int index, KSRibbon::SItem& out) const {
        return m_ribbon && m_ribbon->GetItem(index, out);
    }
    bool GetItemByCommandID(uint32_t id, KSRibbon::SItem& out) const {
        return m_ribbon && m_ribbon->GetItemByCommandID(id, out);
    }

    void OnIdleUpdateCmdUI(uintptr_t wParam, intptr_t lParam) override;

protected:
    int OnCreate() override;
    bool PreTranslateMessage(MSG* msg) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Repaints the whole window after an item operation.
    void Invalidate();

    CTQPaintManager* m_paintManager;
    std::unique_ptr<KSRibbon> m_ribbon;
    uint32_t m_createStyle = 0;
};
