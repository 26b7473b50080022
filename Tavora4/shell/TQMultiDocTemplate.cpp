/*
 * Opens documents by building the parts in a fixed order: the document from its factory, a frame
 * around it, then the content, new or read from a file, and last the display. A failure at any
 * step returns null, and a document that already exists is told to close. The list of documents
 * holds guarded pointers only, so a document deleted elsewhere turns into a null entry that the
 * searches skip. Subclasses can use the protected steps to build documents from other sources.
 */
#include "shell/TQMultiDocTemplate.h"

#include "shell/TQChildFrame.h"
#include "shell/TQDocument.h"
#include "shell/TQView.h"

#include <QMdiArea>
#include <QMenu>

TQMultiDocTemplate::TQMultiDocTemplate(uint32_t resourceId, const QString& docName,
                                       DocumentFactory document, FrameFactory frame,
                                       ViewFactory view)
    : m_resourceId(resourceId), m_docName(docName), m_makeDocument(std::move(document)),
      m_makeFrame(std::move(frame)), m_makeView(std::move(view)) {}

TQMultiDocTemplate::~TQMultiDocTemplate() = default;

std::vector<QPointer<TQDocument>> TQMultiDocTemplate::GetDocuments() const {
    return m_documents;
}

size_t TQMultiDocTemplate::GetDocumentCount() const {
    // A closed document can still be listed until RemoveDocument takes it out, so closed entries
    // are left out here as well as null ones.
    return size_t(std::count_if(m_documents.begin(), m_documents.end(),
                                [](const QPointer<TQDocument>& d) { return d && !d->IsClosed(); }));
}

TQDocument* TQMultiDocTemplate::FindDocument(const QString& path) const {
    for (const QPointer<TQDocument>& document : m_documents)
        if (document && !document->IsClosed() && document->GetPathName() == path)
            return document;
    return nullptr;
}

TQDocument* TQMultiDocTemplate::OpenDocumentFile(const QString& path, bool visible) {
    // An empty path never matches an open document, so each such call makes a new one. Paths are
    // compared as exact text, and for a match the visible argument has no effect.
    if (TQDocument* open = path.isEmpty() ? nullptr : FindDocument(path)) {
        const std::vector<TQView*> views = open->GetViews();
        if (!views.empty() && views.front()->parentWidget())
            views.front()->setFocus();
        return open;
    }
    TQDocument* document = CreateNewDocument();
    if (!document)
        return nullptr;
    // The frame comes before the content, so the frame's client already exists when OnNewDocument
    // or OnOpenDocument runs.
    TQChildFrame* frame = CreateNewFrame(document);
    // A document is shown in its frame; one whose frame could not be made is not opened.
    if (!frame) {
        document->OnCloseDocument();
        return nullptr;
    }
    // A new document starts with the default title, so that one that names itself while
    // it is made (a new database after its file) keeps its own.
    if (path.isEmpty())
        document->SetTitle(GetDefaultTitle());
    const bool ok = path.isEmpty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!ok) {
        document->OnCloseDocument();
        return nullptr;
    }
    // Counted only after success, so a refused document uses up no number: with a count of 2 the
    // title ends in 3, and after a refusal the next attempt gets 3 again.
    if (path.isEmpty())
        RaiseUntitledCount();
    else
        document->SetPathName(path);
    frame->setWindowTitle(document->GetTitle());
    ShowFrame(frame, visible);
    return document;
}

TQDocument* TQMultiDocTemplate::CreateNewDocument() {
    std::unique_ptr<TQDocument> made = m_makeDocument ? m_makeDocument() : nullptr;
    if (!made)
        return nullptr;
    // Ownership moves from the unique_ptr to the Qt parent set next; m_documents does not keep the
    // document alive.
    TQDocument* document = made.release();
    document->setParent(this);
    document->SetDocTemplate(this);
    m_documents.emplace_back(document);
    return document;
}

QString TQMultiDocTemplate::GetDefaultTitle() const {
    return m_docName + QString::number(m_untitled + 1);
}

TQChildFrame* TQMultiDocTemplate::CreateNewFrame(TQDocument* document) {
    std::unique_ptr<TQChildFrame> made = m_makeFrame ? m_makeFrame() : nullptr;
    // On this return the unique_ptr still owns a frame whose client could not be made, and deletes
    // it.
    if (!made || !made->OnCreateClient(document))
        return nullptr;
    TQChildFrame* frame = made.get();
    // The area takes ownership of the frame. Without one, or after it was deleted, the frame
    // becomes a parentless window that no Qt parent deletes.
    if (m_area)
        m_area->addSubWindow(made.release());
    else
        made.release()->setParent(nullptr);
    return frame;
}

std::unique_ptr<TQView> TQMultiDocTemplate::CreateView() const {
    return m_makeView ? m_makeView() : nullptr;
}

void TQMultiDocTemplate::ShowFrame(TQChildFrame* frame, bool visible) const {
    if (!frame)
        return;
    TQView* view = frame->GetActiveView();
    if (!visible) {
        // A hidden frame's view gets its initial update too, so a document opened invisibly is set
        // up like a shown one.
        if (view)
            view->OnInitialUpdate();
        return;
    }
    // Shown first, so that what the view measures of its frame is laid out.
    frame->show();
    if (view)
        view->OnInitialUpdate();
    if (m_area)
        m_area->setActiveSubWindow(frame);
}

void TQMultiDocTemplate::RemoveDocument(TQDocument* document) {
    // Entries whose document is already gone are swept out in the same pass.
    std::erase_if(m_documents,
                  [document](const QPointer<TQDocument>& d) { return !d || d == document; });
}
