#pragma once

#include <QWidget>
#include <cstdint>

class CCmdUI;
class CResultWnd;
class CTavoraDoc;
struct CDocHint;

// The list of a result set's originals on the "Originals" page; it tells the result window
// the original it selects.
class IRSOrgControl : public QWidget {
public:
    virtual void Init(CTavoraDoc* document, CResultWnd* window) = 0;
    virtual void ShowResult(uint32_t resultNumber) = 0;
    virtual bool HasPrevious() const = 0;
    virtual void SelectPrevious() = 0;
    virtual bool HasNext() const = 0;
    virtual void SelectNext() = 0;
    virtual void OnDocumentUpdate(intptr_t hint, const CDocHint* object) = 0;
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) = 0;
};
