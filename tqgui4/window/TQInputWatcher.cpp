#include "TQInputWatcher.h"

#include "TQMessageTranslator.h"

#include <QChildEvent>

CTQInputWatcher::CTQInputWatcher(Handler handler) : m_handler(std::move(handler)) {}

void CTQInputWatcher::Watch(QObject* root) {
    root->installEventFilter(this);
    for (QObject* child : root->children())
        Watch(child);
}

bool CTQInputWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        Watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    std::optional<MSG> msg = CTQMessageTranslator::Translate(watched, event);
    return msg && m_handler(&*msg);
}
