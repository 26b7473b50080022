#pragma once

#include "match/RSTab.h"
#include "shell/TQView.h"

#include <cstdint>

class CResultWnd;
class CTavoraDoc;
class CTQWorkspace;
struct CDocHint;
struct STQFileDescriptor;

// The left pane of a result window: the tab with the originals and the viewer, filling
// the pane. It shows the original and the match in the viewer and the info strip.
class CRSOrgView : public TQView {
public:
    explicit CRSOrgView(CResultWnd* window);
    ~CRSOrgView() override;

    // Builds the tab's content; false when a window of it cannot be made.
    bool CreateContent();
    void Attach(CTavoraDoc* document, const CTQWorkspace& workspace);
    void LoadResultSet(uint32_t resultNumber);
    // The file (0: none) in the original slot or the match slot; without originals every
    // file goes to the original slot.
    void ShowFile(uint32_t oid, bool asOriginal);
    void ShowFileDescriptor(const STQFileDescriptor& file, bool asOriginal);
    void SaveLayout(CTQWorkspace& workspace) { m_tab.SaveLayout(workspace); }
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object);
    // The pane became the active one: the result window's own keys apply.
    void OnActivateView(bool active);

    CTavoraDoc* GetDocument() const { return m_document; }
    CRSTab& GetTab() { return m_tab; }

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CTavoraDoc* m_document = nullptr;
    CResultWnd* m_window;
    CRSTab m_tab;
};
