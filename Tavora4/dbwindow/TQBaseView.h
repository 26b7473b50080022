#pragma once

#include "shell/TQView.h"

#include <QPointer>
#include <functional>

class CTQWinEngine;
class CTavoraDoc;
class QPrinter;

// The base of every view of a database document: it reaches the document and its engine,
// answers the context help of F1 with nothing, and prints nothing after the print dialog.
// The tips of the controls inside it come from the main frame, which answers every
// widget's tip by its command.
class CTQBaseView : public TQView {
public:
    // The print dialog; true for Print. Tests set their own.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner);

    CTQBaseView();

    // The database document of the view; null while it has none.
    CTavoraDoc* GetDocument() const;
    // The engine the document holds, valid as long as the document; null without one.
    CTQWinEngine* GetWinEngine() const;

    // Runs the view's creation step where it already sits (a pane of its frame); false when
    // the view refused.
    bool CreateView() { return OnCreate() != -1; }

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    // Shows the print dialog; false when the user cancelled it.
    virtual bool OnPreparePrinting(QPrinter& printer);
    virtual void OnBeginPrinting(QPrinter& printer);
    virtual void OnEndPrinting(QPrinter& printer);

private:
    void OnFilePrint();

    // The document the last look found and what it is as a database document: the engine's
    // notifications ask for it each time.
    mutable QPointer<TQDocument> m_castFrom;
    mutable CTavoraDoc* m_castTo = nullptr;
};
