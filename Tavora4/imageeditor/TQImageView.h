#pragma once

#include "imageeditor/ITQImgDocView.h"
#include "imageeditor/ITQImgZoomHost.h"
#include "imageeditor/PlaceImageOnPage.h"
#include "imageeditor/TQImgCommandDialogs.h"
#include "imageeditor/TQImgContainer.h"
#include "imageeditor/TQImgCtrlContainer.h"
#include "shell/TQView.h"

#include <QSize>
#include <QUrl>
#include <cstdint>
#include <functional>

class CMainFrame;
class CTQImgDoc;
class QMdiSubWindow;
class QPainter;
class QPrinter;

// The one view of an image-editor document: the image container with the display window
// fills it, the child frame follows the image's size at its zoom, the main frame's zoom
// box shows and sets the zoom, and the view copies the image or its path, opens the file
// in another program, shows the image's information in the status bar, offers a reload
// when another program changed the file, and prints the image with the saved page layout.
class CTQImageView : public TQView, public ITQImgDocView, public ITQImgZoomHost {
public:
    static constexpr uint32_t ContainerId = 100;
    static constexpr uint32_t PanelId = 101;
    enum ECommand : uint32_t {
        IdCopy = 57634, IdCopyName = 32955, IdZoomIn = 32989, IdZoomOut = 32990,
        IdOriginalSize = 32987, IdFitToWindow = 34172, IdOpen = 32830, IdProperties = 32831,
        IdPrint = 57607, IdPrintDirect = 57608, IdPrintPreview = 57609,
    };
    // The largest zoom the zoom box offers.
    static constexpr double MaxZoom = 4000.0;
    // The profile section of the print layout.
    static const QString PageLayoutSection;

    // Opens a file with the program the desktop has for its type; false when none
    // started. Tests put a fake in place of the desktop's call.
    using Opener = std::function<bool(const QUrl& url)>;
    static Opener SetOpener(Opener opener);

    CTQImageView();
    ~CTQImageView() override;

    // Shows the document's image at the settings' initial zoom and fits the frame to it.
    void OnInitialUpdate() override;
    void OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object = nullptr) override;
    // The focus decides who is asked first: the container's display window, then the
    // view's own commands.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // ITQImgDocView: a new bitmap (after a reload) at the zoom in percent.
    void ShowBitmap(const LBitmap& bitmap, double zoom) override;
    void UpdateStatusInfo(bool clear) override;
    const LBitmap* GetDisplayBitmap() const override;
    void FitFrameToImage() override { FitFrameToImage(false); }

    // ITQImgZoomHost.
    void StepZoom(bool in) override { StepZoom(in, false); }
    void ShowZoomPercent(int percent) override;
    bool IsDocModified() const override;
    void SetDocModified(bool modified) override;

    // Shows the bitmap by the initial-zoom rule applied to zoom (in percent); false when
    // it could not be shown.
    bool ShowNewBitmap(const LBitmap& bitmap, int zoom);
    // Sizes the child frame around the image at its zoom; centre also centres it in the
    // main window's free area.
    void FitFrameToImage(bool centre) override;
    // The zoom box one listed entry larger or smaller; unless selectOnly, applied.
    void StepZoom(bool zoomIn, bool selectOnly);

    // Draws the page on a painter whose origin is the printable area's top-left corner:
    // the image at its placed rectangle, with the layout saved in the profile.
    void PrintPage(QPainter& painter, const SPrinterMetrics& metrics) const;
    // Prints one page to printer; false when nothing was printed (no image, or a printer
    // that prints nowhere).
    bool PrintTo(QPrinter& printer) const;

    CTQImgContainer& GetContainer() { return m_container; }
    CTQImgCtrlContainer& GetPanel() { return m_panel; }
    CTQImgVovaWnd& GetImageWindow() { return m_container.GetVovaWnd(); }
    const CTQImgVovaWnd& GetImageWindow() const { return m_container.GetVovaWnd(); }
    bool IsAutoFit() const { return m_autoFit; }
    void SetAutoFit(bool autoFit) { m_autoFit = autoFit; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CTQImgDoc* Document() const;
    static CMainFrame* Frame();
    QMdiSubWindow* ChildFrame() const;

    // The initial-zoom rule: below 0 the largest of 100, 75, 50 and 25 that fits the free
    // area (else fit), 0 fit, above 0 that zoom.
    void ApplyInitialZoom(int zoom);
    // The part of the main window's MDI area that frames may take, and the frame's
    // borders around the display window's image.
    QSize AvailableSize() const;
    QSize FrameBorders() const;
    QSize ImageSizeAtZoom() const;
    int ScrollBarExtent() const;

    // The zoom box's notifications: an entry chosen, or a zoom typed.
    void OnZoomSelected();
    void OnZoomTyped();
    void ApplyZoom(double zoom);
    // Activation of child frames in the main window's MDI area.
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnActivate();
    void ShowCurrentZoom();
    void ConnectMainFrame();

    bool OnUpdateCommand(uint32_t id, CCmdUI& ui) const;
    bool OnCommand(uint32_t id);
    void OnCopy();
    void OnCopyName();
    void OnOpen();
    void OnProperties();
    void OnPrint(uint32_t id);
    // The page on any printer, the preview's included.
    bool RenderTo(QPrinter& printer) const;
    QString PathName() const;

    // Before the container, which runs them until it ends.
    CTQImgCommandDialogs m_commandDialogs;
    CTQImgContainer m_container;
    CTQImgCtrlContainer m_panel;
    // The panel is never shown: its width stays 0 and the container fills the view.
    int m_panelWidth = 0;
    bool m_autoFit = true;
    // Set while the view itself changes the zoom box.
    bool m_zoomBusy = false;
    // The view's frame is the MDI area's active one.
    bool m_active = false;
    bool m_connected = false;
};
