#pragma once

#include <QWidget>

// The nearest ancestor of the widget that is a T; null when there is none.
template <class T>
T* FindThumbAncestor(const QWidget* widget) {
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        if (auto* found = dynamic_cast<T*>(parent))
            return found;
    }
    return nullptr;
}
