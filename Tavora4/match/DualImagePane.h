#pragma once

#include <QWidget>
#include <cstdint>

class CCmdUI;
class CTavoraDoc;
class CTQWorkspace;
struct CDocHint;
struct STQFileDescriptor;

// The side-by-side viewer of the "View" page: the original on the left, the match on the
// right, or one image alone.
class IDualImageView : public QWidget {
public:
    enum EViewMode : int32_t { SingleImage = 0 };

    virtual void Attach(CTavoraDoc* document, const CTQWorkspace& workspace) = 0;
    virtual void SaveLayout(CTQWorkspace& workspace) = 0;
    virtual void SetViewMode(int32_t mode) = 0;
    // Applies the view mode of the normal (not maximised) state again.
    virtual void RestoreViewMode() = 0;
    virtual void SetLeftFile(const STQFileDescriptor& file) = 0;
    // fast: the short delay of a page switch instead of the normal one.
    virtual void SetRightFile(const STQFileDescriptor& file, bool fast) = 0;
    virtual void OnDocumentUpdate(intptr_t hint, const CDocHint* object) = 0;
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) = 0;
};
