#pragma once

#include "shell/TQView.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <cstdint>
#include <unordered_map>

class CCmdUI;
class QKeyEvent;
class QMenu;

// The frame of the views of a document inside the main window's MDI area. Closing it asks
// the document first. While one of the program's accelerator tables is loaded, the keys of
// that table pressed inside the frame give the table's commands instead of the main
// frame's.
class TQChildFrame : public QMdiSubWindow {
public:
    TQChildFrame();
    ~TQChildFrame() override;

    TQView* GetActiveView() const { return m_view; }
    TQDocument* GetActiveDocument() const;
    // Makes view the frame's widget and its active view.
    void SetView(TQView* view);
    // Changes the view that GetActiveView and the route use; the view stays where it is.
    void SetActiveView(TQView* view);
    // Builds what the frame shows for document; the default makes its template's one view
    // the frame's widget. False stops the frame's creation.
    virtual bool OnCreateClient(TQDocument* document);

    // The menu the main window shows while the frame is active, before its view's
    // template menu; the default has none of its own.
    virtual QMenu* GetChildMenu() const { return nullptr; }

    // The frame's own command handlers; the default has none.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    // The route below the main window: the view, its document, then this frame.
    virtual bool RouteCmdMsg(uint32_t id, int code, CCmdUI* ui);

    // Loads the program's accelerator table of the id as the frame's own, in place of the
    // one it had; false (and no table) when there is no such table.
    bool SetAccelTable(uint32_t id);
    // Leaves the frame without a table of its own; true.
    bool ClearAccelTable();
    bool HasAccelTable() const { return !m_accelerators.empty(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command of the key in the frame's table, 0 when it has none.
    uint32_t AcceleratorOf(const QKeyEvent& key) const;

    QPointer<TQView> m_view;
    // Key (with its modifiers) to command.
    std::unordered_map<int, uint32_t> m_accelerators;
};
