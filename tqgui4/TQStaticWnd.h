#pragma once

#include "TQWnd.h"

#include <QString>
#include <cstdint>

// The base of the library's dialog statics: a window with a window text that takes the
// place of a dialog's placeholder control.
class CTQStaticWnd : public CTQWnd {
public:
    // Takes the geometry, the id and (from a label) the text of the parent's placeholder
    // with the id, which is hidden and loses its id, then runs PreSubclassWindow and
    // shows this window in its place. False when the parent has no such control.
    bool SubclassDlgItem(uint32_t id, QWidget* parent);

    void SetWindowText(const QString& text);
    const QString& GetWindowText() const { return m_text; }

protected:
    // The work of a window that is placed by SubclassDlgItem.
    virtual void PreSubclassWindow() {}

private:
    QString m_text;
};
