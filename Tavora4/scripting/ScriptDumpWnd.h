#pragma once

#include "foundation/ServiceCreator.h"

#include <QString>

class QWidget;

// The scripts' output window: a window of its own, owned by the frame.
class CScriptDumpWnd {
public:
    using Creator = CServiceCreator<CScriptDumpWnd, QWidget*>;

    virtual ~CScriptDumpWnd() = default;
    virtual void AddText(const QString& text) = 0;
    virtual void Clear() = 0;
    // Shows and enables, or hides and disables.
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
};
