#pragma once

#include "shell/TQView.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <cstdint>

class CCmdUI;

// The frame of one view of a document inside the main window's MDI area. Closing it asks
// the document first.
class TQChildFrame : public QMdiSubWindow {
public:
    TQChildFrame();
    ~TQChildFrame() override;

    TQView* GetActiveView() const { return m_view; }
    TQDocument* GetActiveDocument() const;
    // Makes view the frame's widget.
    void SetView(TQView* view);

    // The frame's own command handlers; the default has none.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The route below the main window: the view, its document, then this frame.
    bool RouteCmdMsg(uint32_t id, int code, CCmdUI* ui);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<TQView> m_view;
};
