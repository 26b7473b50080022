#pragma once

#include "shell/TQChildFrame.h"

#include <QMenu>
#include <QPointer>
#include <memory>

class TQMultiDocTemplate;

// The frame of every image-editor window: the editor's menu bar (2600, with tool-bar
// pictures) while it is active, its keys (table 2600) inside it, the image tool bar of
// the main frame while at least one such frame is open, the image windows' icon, and a
// window that fits the image again when it leaves the maximised or minimised state.
class CTQImgChildFrame : public TQChildFrame {
public:
    CTQImgChildFrame();
    ~CTQImgChildFrame() override;

    // The view of the document; the editor's menu becomes its template's shared menu.
    bool OnCreateClient(TQDocument* document) override;
    QMenu* GetChildMenu() const override { return m_editorMenu.get(); }

private:
    void OnStateChanged(Qt::WindowStates before, Qt::WindowStates now);

    std::unique_ptr<QMenu> m_editorMenu;
    QPointer<TQMultiDocTemplate> m_template;
    // The main frame counted this frame as a user of the image tool bar.
    bool m_counted = false;
};
