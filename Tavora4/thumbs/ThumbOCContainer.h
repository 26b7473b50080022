#pragma once

#include "match/ThumbOCContainerPane.h"
#include "thumbs/ReTrack.h"

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

class CTQToolBar;
class CTQWinEngine;
class COCCTab;
class QRubberBand;
class TQDatabaseDocument;

// The one-click bar beside a host's thumbnails: a tool bar band over the tabs of button
// lists, and at the left a splitter edge with which the user sets the bar's width. The
// host hears of the new width, of clicks and of item commands through
// "Tavora_ThumbOCCMsg"; it routes menu commands back through OnCmdMsg.
class CThumbOCContainer : public IThumbOCContainer {
public:
    static constexpr uint32_t RebarId = 3534;
    static constexpr uint32_t ToolBarId = 6433;
    static constexpr uint32_t ToolBarPicture = 6455;
    static constexpr uint32_t HelpContext = 166007;
    // The painted strip, the black line right of it, and where the tabs begin.
    static constexpr int EdgeWidth = 4;
    static constexpr int GripWidth = 5;
    static constexpr int TabLeft = 5;

    CThumbOCContainer(CTQWinEngine* engine, TQDatabaseDocument* document);
    ~CThumbOCContainer() override;

    bool Create(QWidget* parent, uint32_t id) override;
    void OnDocumentUpdate(QObject* sender, intptr_t hint, const CDocHint* object) override;
    // The tab control first, then the pane.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void RecalcLayout();

    COCCTab* Tab() const { return m_tab.get(); }
    CTQToolBar* ToolBar() const { return m_toolBar.get(); }
    QFrame* Rebar() const { return m_rebar.get(); }
    const QRubberBand* Band() const { return m_band.get(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool CreateToolBar();
    void SetToolBarImages();
    void ShowBand();
    void OpenHelp(uint32_t context);

    CTQWinEngine* m_engine;
    TQDatabaseDocument* m_document;
    // Goes null when the document, and with it the engine, is destroyed before the bar.
    QPointer<QObject> m_documentAlive;
    std::unique_ptr<COCCTab> m_tab;
    std::unique_ptr<QFrame> m_rebar;
    std::unique_ptr<CTQToolBar> m_toolBar;
    std::optional<CReTrack> m_tracker;
    int m_pressX = 0;
    std::unique_ptr<QRubberBand> m_band;
};
