/*
 * Filters the drag events of one registered window and answers them from a payload decoded once,
 * when the drag enters. That payload is the state of the drag: moves and the drop consult it
 * instead of reading the mime data again, and kind none means refused. It is cleared on leave and
 * after a drop, so nothing carries over to the next drag.
 */
#include "document/TQOleDropTarget.h"

#include "TQWinEngine.h"
#include "document/TQOleDataSource.h"
#include "shell/IdleLock.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// Takes the event with the action, or refuses it for none.
void Answer(QDropEvent* event, Qt::DropAction action) {
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action is set before accepting, because it is what the drag source gets back as the
    // outcome.
    event->setDropAction(action);
    event->accept();
}

} // namespace

CTQOleDropTarget::CTQOleDropTarget() = default;

CTQOleDropTarget::~CTQOleDropTarget() {
    Revoke();
}

// A target serves one window at a time, so registering again first detaches the filter from the
// previous one. Qt delivers drag events only to widgets that accept drops.
bool CTQOleDropTarget::Register(QWidget* window) {
    if (!window)
        return false;
    Revoke();
    m_window = window;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    return true;
}

void CTQOleDropTarget::Revoke() {
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

Qt::DropAction CTQOleDropTarget::OnDragEnter(QWidget*, const QMimeData* data, Qt::KeyboardModifiers keys,
                                             const QPoint&) {
    // Reset first, so that a refusal below cannot leave an earlier drag's payload to answer the
    // moves.
    m_payload = STransferItems();
    if (!data || !data->hasFormat(CTQOleDataSource::Format()) || CIdleLock::IsHeld() || !m_engine)
        return Qt::IgnoreAction;
    const bool read = CTQOleDataSource::ReadPayload(data->data(CTQOleDataSource::Format()), m_payload);
    // File and category numbers mean something only within their own database, so a payload from
    // another one is refused. The reset also discards whatever a failed read left behind.
    if (!read || !HandlesKind(m_payload.Kind) ||
        m_payload.Source != CTQOleDataSource::SourceBytes(m_engine->GetUniqueId())) {
        m_payload = STransferItems();
        return Qt::IgnoreAction;
    }
    return EffectFor(keys);
}

Qt::DropAction CTQOleDropTarget::OnDragOver(QWidget*, const QMimeData*, Qt::KeyboardModifiers keys,
                                            const QPoint&) {
    return EffectFor(keys);
}

void CTQOleDropTarget::OnDragLeave(QWidget*) {}

Qt::DropAction CTQOleDropTarget::OnDrop(QWidget*, const QMimeData*, Qt::DropAction, const QPoint&) {
    return Qt::IgnoreAction;
}

QRect CTQOleDropTarget::AnswerRect(const QPoint&) const {
    return {};
}

// Control asks for a copy, also together with other keys; without it the drop is a move. As the
// keys are passed in each time, the answer follows them during the drag.
Qt::DropAction CTQOleDropTarget::EffectFor(Qt::KeyboardModifiers keys) const {
    if (m_payload.Kind == STransferItems::KindNone)
        return Qt::IgnoreAction;
    return (keys & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
}

bool CTQOleDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    QWidget* window = m_window;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        Answer(enter, OnDragEnter(window, enter->mimeData(), enter->modifiers(), enter->position().toPoint()));
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const QPoint point = move->position().toPoint();
        const Qt::DropAction action = OnDragOver(window, move->mimeData(), move->modifiers(), point);
        Answer(move, action);
        // A rectangle tells Qt that the answer holds throughout it, so it may hold back further
        // moves inside. It has to carry the same verdict as the answer just given, hence the two
        // branches. The empty default keeps the moves coming.
        if (const QRect same = AnswerRect(point); !same.isEmpty()) {
            if (action == Qt::IgnoreAction)
                move->ignore(same);
            else
                move->accept(same);
        }
        return true;
    }
    case QEvent::DragLeave:
        OnDragLeave(window);
        m_payload = STransferItems();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A payload refused on entering is refused here too, before the flag is touched.
        if (EffectFor(drop->modifiers()) == Qt::IgnoreAction) {
            drop->ignore();
            return true;
        }
        // Set before OnDrop runs, so the flag says that the drop landed here, even when OnDrop
        // then answers with no action.
        CTQOleDataSource::MarkDropped();
        Answer(drop, OnDrop(window, drop->mimeData(), drop->dropAction(), drop->position().toPoint()));
        // Cleared only now, as OnDrop may still need the payload.
        m_payload = STransferItems();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
