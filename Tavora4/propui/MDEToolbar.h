#pragma once

#include "TQToolBar.h"

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <memory>

// The tool bar of a property page. A page has no frame window to place the bar or to
// update its buttons, so the bar asks its owner page: at each idle pass, while the bar is
// shown and has an owner, every button takes the state that the owner's update handlers
// give its command, and a button whose command the owner does not handle is disabled.
class CMDEToolbar : public CTQToolBar {
public:
    // The framework's id of a tool bar.
    static constexpr uint32_t ToolBarId = 0xE800;
    static constexpr uint32_t TBSTYLE_WRAPABLE = 0x0200;
    // The two pages' bars: the designer page's and the data input page's.
    static constexpr uint32_t DesignerToolBar = 725;
    static constexpr uint32_t DataInputToolBar = 137;

    CMDEToolbar();
    ~CMDEToolbar() override;

    void SetOwner(QWidget* owner);
    QWidget* Owner() const { return m_pOwner; }

    // The set-up both pages share: a band frame (the page's child with bandId) along the
    // bottom edge of the placeholder control, as wide as it and as high as the bar's band
    // (button height + 2), holding the bar with the buttons of the resource; the page owns
    // the bar and keeps its controls updated before each input event. 0 on success, -1
    // when the bar cannot be made; then the page's dialog ends with Cancel.
    static int CreatePageToolBar(QWidget& page, CMDEToolbar& bar, uint32_t resourceId, uint32_t bandId,
                                 uint32_t placeholderId);
    // The frame that holds the bar on its page, made by the set-up and gone with the bar.
    QFrame* Band() const { return m_band.get(); }

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_pOwner;
    std::unique_ptr<QFrame> m_band;
};
