#pragma once

#include "TQToolBar.h"

namespace tqeditors {

// The XMP editor's command bar: its buttons are enabled and checked by the editor's
// dialog, which routes each request to its grid first, and only while the bar shows.
class CDlgXMPEditorToolBar : public CTQToolBar {
public:
    CDlgXMPEditorToolBar() = default;

protected:
    bool event(QEvent* event) override;
};

} // namespace tqeditors
