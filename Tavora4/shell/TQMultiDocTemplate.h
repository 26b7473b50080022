#pragma once

#include <QMdiArea>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TQChildFrame;
class TQDocument;
class TQView;

// Makes the documents of one kind with their frames and views, and keeps the open ones.
// Documents and frames live in Qt's ownership: a document belongs to its template, a frame
// to the MDI area it shows in.
class TQMultiDocTemplate : public QObject {
public:
    using DocumentFactory = std::function<std::unique_ptr<TQDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<TQChildFrame>()>;
    using ViewFactory = std::function<std::unique_ptr<TQView>()>;

    // docName names untitled documents ("<docName>1", "<docName>2", ...).
    TQMultiDocTemplate(uint32_t resourceId, const QString& docName, DocumentFactory document,
                       FrameFactory frame, ViewFactory view);
    ~TQMultiDocTemplate() override;

    uint32_t GetResourceId() const { return m_resourceId; }
    QMenu* GetSharedMenu() const { return m_menu; }
    void SetSharedMenu(QMenu* menu) { m_menu = menu; }
    // Where the frames show; null shows them as top-level windows.
    void SetMdiArea(QMdiArea* area) { m_area = area; }

    // A snapshot of the open documents: one closed while the caller walks it reads null.
    std::vector<QPointer<TQDocument>> GetDocuments() const;
    size_t GetDocumentCount() const;

    // An empty path makes a new untitled document; otherwise an open document of that
    // file is activated, else the file opens in a new one. Null when its frame could not be
    // made or the document refused (its OnNewDocument or OnOpenDocument failed); nothing of
    // it stays.
    TQDocument* OpenDocumentFile(const QString& path, bool visible = true);
    // Another frame for document, with what the frame shows of it (OnCreateClient); null
    // when the frame could not be made.
    TQChildFrame* CreateNewFrame(TQDocument* document);
    // A new view of the template's kind, null when it makes none.
    std::unique_ptr<TQView> CreateView() const;

    void RemoveDocument(TQDocument* document);

protected:
    // A new document of the template, kept by it; null when the factory made none.
    TQDocument* CreateNewDocument();
    // The title of the next untitled document, "<docName><count + 1>".
    QString GetDefaultTitle() const;
    // Counts one more untitled document and returns the new count.
    int RaiseUntitledCount() { return ++m_untitled; }
    void ShowFrame(TQChildFrame* frame, bool visible) const;

private:
    TQDocument* FindDocument(const QString& path) const;

    uint32_t m_resourceId;
    QString m_docName;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    QPointer<QMenu> m_menu;
    QPointer<QMdiArea> m_area;
    std::vector<QPointer<TQDocument>> m_documents;
    int m_untitled = 0;
};
