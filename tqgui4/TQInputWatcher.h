#pragma once

#include "TQMSG.h"

#include <QObject>
#include <functional>

// Shows every input event of a widget and of its children, present and later ones, as a
// message to a handler before the target sees it: the look a window takes at its
// children's input (PreTranslateMessage). The handler's true keeps the event from the
// target. Owned by the window that watches; it must not outlive the root.
class CTQInputWatcher : public QObject {
public:
    using Handler = std::function<bool(MSG*)>;

    explicit CTQInputWatcher(Handler handler);
    // Watches root and everything under it, now and as children are added.
    void Watch(QObject* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
