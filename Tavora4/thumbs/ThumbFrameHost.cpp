#include "thumbs/ThumbFrameHost.h"

#include <QWidget>

CThumbFrameHost* CThumbFrameHost::Find(const QWidget* widget) {
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* host = dynamic_cast<CThumbFrameHost*>(parent))
            return host;
    }
    return nullptr;
}
