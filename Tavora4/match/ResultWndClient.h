#pragma once

#include "document/TavoraResultWindow.h"

class CResultWnd;

// What the database document sees of a result window: the widget its history keeps,
// inside the window's frame, answering for the frame.
class CResultWndClient : public ITavoraResultWindow {
public:
    explicit CResultWndClient(CResultWnd& frame);

    int32_t EntryId() const override;
    void Initialize(const CTQWorkspace& workspace, int32_t entryId) override;
    void SetTitle(const QString& title) override;
    void Raise() override;
    void StoreLayout(CTQWorkspace& workspace) override;
    void Close() override;
    void Refresh() override;
    // The focused original's file in the originals pane, the selected matches in the
    // matches pane.
    void GetSelectedFiles(std::vector<uint32_t>& files) override;
    bool AnyFileSelected() override;
    void OnDocumentUpdate(intptr_t hint, const CDocHint* data) override;
    int32_t ActivePaneKind() const override;
    uint32_t ShownEntry() const override;

    CResultWnd& Frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CResultWnd& m_frame;
};
