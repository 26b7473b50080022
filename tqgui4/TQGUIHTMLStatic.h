#pragma once

#include "TQGUIHTMLRenderer.h"
#include "TQStaticWnd.h"

// A dialog static that shows its window text as HTML, opaque, on the button face colour
// in the button text colour unless the page's body says otherwise.
class TQGUIHTMLStatic : public CTQStaticWnd {
public:
    TQGUIHTMLStatic();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTQGUIHTMLRenderer m_renderer;
};
