#pragma once

#include "TQWnd.h"
#include "shell/TQDocument.h"

#include <QPointer>
#include <cstdint>

class TQChildFrame;
struct CDocHint;

// A view of a document inside a child frame. The route of a command starts here: the view's
// own handlers (OnCmdMsg), then its document's.
class TQView : public CTQWnd {
public:
    TQView();
    ~TQView() override;

    TQDocument* GetDocument() const { return m_document; }
    // Attaches the view to document (and detaches it from the previous one).
    void SetDocument(TQDocument* document);

    // The document changed; hint says what, object (when there is one) about what. The
    // default repaints the view.
    virtual void OnUpdate(TQView* sender, intptr_t hint, const CDocHint* object = nullptr);
    // The document is open and its frame about to show; the default does nothing.
    virtual void OnInitialUpdate() {}
    // The child frame that holds the view, null outside one.
    TQChildFrame* GetParentFrame() const;

private:
    QPointer<TQDocument> m_document;
};
