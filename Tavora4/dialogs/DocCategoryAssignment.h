#pragma once

#include "dialogs/DlgGroupAsignment.h"
#include "document/TavoraCategoryAssignment.h"

#include <QPointer>
#include <memory>

class CTavoraDoc;

// The modeless category assignment dialog of a database document, owned by the left pane
// of its database window, which hears the dialog's closing and hides it through the
// document. The window is that pane's child: when the pane is destroyed first, the window
// goes with it and every call here is passed by.
class CDocCategoryAssignment : public ITavoraCategoryAssignment {
public:
    // Null when the window cannot be made (the dialog logs why).
    static std::unique_ptr<ITavoraCategoryAssignment> Create(CTavoraDoc& document);

    explicit CDocCategoryAssignment(std::unique_ptr<CDlgGroupAsignment> dialog);
    ~CDocCategoryAssignment() override;
    CDocCategoryAssignment(const CDocCategoryAssignment&) = delete;
    CDocCategoryAssignment& operator=(const CDocCategoryAssignment&) = delete;

    void SetSelectedFiles(const std::vector<uint32_t>& files) override;
    void SetShownMode(bool shown) override;
    void ShowWindow(bool show) override;
    void SetImmediateMode(bool immediate) override;
    void OnEngineHint(intptr_t hint, const CDocHint& object) override;

    // The dialog; null once its owner took it along.
    CDlgGroupAsignment* Dialog() const { return m_watch.data(); }

private:
    std::unique_ptr<CDlgGroupAsignment> m_dialog;
    QPointer<CDlgGroupAsignment> m_watch;
};
