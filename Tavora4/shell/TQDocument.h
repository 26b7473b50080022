#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class CCmdUI;
struct CDocHint;
class TQChildFrame;
class TQMultiDocTemplate;
class TQView;

// A document of a template: its title, file, modified flag and views. The virtual steps
// are those the database and image-editor documents replace; the defaults do what a plain
// document needs.
class TQDocument : public QObject {
public:
    TQDocument();
    ~TQDocument() override;

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetPathName() const { return m_path; }
    // The file of the document; its title becomes the file name.
    void SetPathName(const QString& path);
    bool IsModified() const { return m_modified; }
    // Set once OnCloseDocument began; walks over a snapshot of documents skip such a one.
    bool IsClosed() const { return m_closing; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    TQMultiDocTemplate* GetDocTemplate() const { return m_template; }
    void SetDocTemplate(TQMultiDocTemplate* docTemplate) { m_template = docTemplate; }

    void AddView(TQView* view);
    void RemoveView(TQView* view);
    // The live views, in the order they were added.
    std::vector<TQView*> GetViews() const;
    // Every view but sender gets OnUpdate with the hint and its object.
    void UpdateAllViews(TQView* sender, intptr_t hint = 0, const CDocHint* object = nullptr);

    // Asks whether a modified document shall be saved; false when the user cancels or
    // the save failed, so the caller keeps the document open.
    virtual bool SaveModified();
    // This document's own command handlers; the default has none.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every frame of the document and lets its template drop it.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // Whether frame may close; the last frame of a document closes only after SaveModified.
    virtual bool CanCloseFrame(TQChildFrame* frame);
    // Whether no other frame shows a view of the document.
    bool IsLastFrame(const TQChildFrame* frame) const;
    virtual void PreCloseFrame(TQChildFrame* frame);
    // A view came or went; a document without views closes.
    virtual void OnChangedViewList();

private:
    QString m_title;
    QString m_path;
    bool m_modified = false;
    bool m_closing = false;
    // The template owns the document; the views remove themselves when they go.
    TQMultiDocTemplate* m_template = nullptr;
    std::vector<TQView*> m_views;
};
