/*
 * Gives an image document its child frame, with menu, accelerators, icon and the main frame's
 * image tool bar. The menu belongs to the frame and is lent to the document template from
 * OnCreateClient until the destructor.
 */
#include "imageeditor/TQImgChildFrame.h"

#include "foundation/TQResources.h"
#include "imageeditor/ITQImgDocView.h"
#include "imageeditor/TQImgEditorResources.h"
#include "shell/MainFrame.h"
#include "shell/TQDocument.h"
#include "shell/TQMultiDocTemplate.h"

namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowMinimized;

} // namespace

CTQImgChildFrame::CTQImgChildFrame() {
    CTQImgEditorResources::Register();
    m_editorMenu = CTQResources::Menu(CTQImgEditorResources::EditorMenu);
    setWindowIcon(CTQResources::Icon(CTQImgEditorResources::ImageIcon));
    CMainFrame* frame = CMainFrame::Get();
    if (frame) {
        if (m_editorMenu)
            frame->AddMenuIcons(m_editorMenu.get());
        frame->ShowImageToolBar(true);
        // Remembers that the tool bar was requested, so the destructor withdraws exactly one
        // request and none if there was no main frame.
        m_counted = true;
    }
    SetAccelTable(CTQImgEditorResources::EditorAccelTable);
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) { OnStateChanged(before, now); });
}

CTQImgChildFrame::~CTQImgChildFrame() {
    if (CMainFrame* frame = CMainFrame::Get(); frame && m_counted)
        frame->ShowImageToolBar(false);
    // The template must not keep a menu that goes with this frame.
    if (m_template && m_template->GetSharedMenu() == m_editorMenu.get())
        m_template->SetSharedMenu(nullptr);
}

bool CTQImgChildFrame::OnCreateClient(TQDocument* document) {
    if (!TQChildFrame::OnCreateClient(document))
        return false;
    m_template = document->GetDocTemplate();
    if (m_template)
        m_template->SetSharedMenu(m_editorMenu.get());
    return true;
}

void CTQImgChildFrame::OnStateChanged(Qt::WindowStates before, Qt::WindowStates now) {
    // Goes on only when the frame returns to normal size: maximized to normal refits, maximized to
    // minimized does not.
    if (!(before & kLarge) || (now & kLarge))
        return;
    // The cast gives null for no view or one of another kind.
    if (auto* view = dynamic_cast<ITQImgDocView*>(GetActiveView()))
        view->FitFrameToImage();
}
