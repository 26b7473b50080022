#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

struct CDocHint;
class CTQWorkspace;

// A window that shows one entry of a database's result history. The document creates it
// through its services, gives it its entry and title, and passes it every hint of the
// document; the window tells the document when the user closes it, from its close event
// only (OnResultWindowClosing), never from its destruction.
class ITavoraResultWindow : public QWidget {
public:
    using QWidget::QWidget;

    // The entry the window shows; set by Initialize.
    virtual int32_t EntryId() const = 0;
    // Takes its layout for the entry from the document's workspace.
    virtual void Initialize(const CTQWorkspace& workspace, int32_t entryId) = 0;
    virtual void SetTitle(const QString& title) = 0;
    // Brings the window to the top and gives it the focus.
    virtual void Raise() = 0;
    virtual void StoreLayout(CTQWorkspace& workspace) = 0;
    // Closes the window as the user does.
    virtual void Close() = 0;
    // Shows the entry's result set again after it changed.
    virtual void Refresh() = 0;
    // The files selected in the pane that has the focus: the focused original's file in the
    // list of originals, the selected matches in the matches view; none by default.
    virtual void GetSelectedFiles(std::vector<uint32_t>& files) { files.clear(); }
    virtual bool AnyFileSelected() { return false; }
    // A hint of the document, with its hint object when it has one.
    virtual void OnDocumentUpdate(intptr_t hint, const CDocHint* data) = 0;
    // What the automation objects ask of the window: the kind of its active pane (6 the
    // originals list, 7 the viewer, 8 the matches; 0 none of them) and the number of the
    // set's entry it shows (0 none).
    virtual int32_t ActivePaneKind() const { return 0; }
    virtual uint32_t ShownEntry() const { return 0; }
};
