#pragma once

#include "TQResultSet.h"
#include "TQSelector.h"
#include "document/TavoraDoc.h"
#include "document/TavoraResultWindow.h"

#include <stdexcept>
#include <utility>
#include <vector>

// A result window that records what the document asks of it; it may fail to initialise,
// or report its closing from its destruction as a careless window would.
class FakeResultWindow : public ITavoraResultWindow {
public:
    explicit FakeResultWindow(CTavoraDoc* document) : m_document(document) {}
    ~FakeResultWindow() override {
        if (closeOnDestroy)
            m_document->OnResultWindowClosing(this);
    }
    int32_t EntryId() const override { return m_id; }
    void Initialize(const CTQWorkspace&, int32_t entryId) override {
        if (throwOnInitialize)
            throw std::runtime_error("window");
        m_id = entryId;
    }
    void SetTitle(const QString& title) override { this->title = title; }
    void Raise() override { ++raised; }
    void StoreLayout(CTQWorkspace&) override { ++layoutsStored; }
    void Close() override { m_document->OnResultWindowClosing(this); }
    void Refresh() override { ++refreshed; }
    void GetSelectedFiles(std::vector<uint32_t>& files) override { files = selected; }
    bool AnyFileSelected() override { return !selected.empty(); }
    void OnDocumentUpdate(intptr_t hint, const CDocHint*) override {
        hints.push_back(hint);
        // A window that answers a hint with runs of its own changes the list it was told from.
        const int runs = std::exchange(addOnHint, 0);
        for (int run = 0; run < runs; ++run)
            m_document->AddResultEntry(u"more"_qs, CTQResultSet(), CTQSelector());
    }

    static inline bool throwOnInitialize = false;
    static inline bool closeOnDestroy = false;
    QString title;
    int raised = 0;
    int layoutsStored = 0;
    int refreshed = 0;
    std::vector<intptr_t> hints;
    int addOnHint = 0;
    // What the window gives as the files selected in its pane with the focus.
    std::vector<uint32_t> selected;

private:
    CTavoraDoc* m_document;
    int32_t m_id = 0;
};
