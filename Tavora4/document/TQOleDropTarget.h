#pragma once

#include "shell/TransferItems.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <Qt>
#include <cstdint>

class CTQWinEngine;
class QMimeData;
class QWidget;

// The base of the program's drop targets. Installed on one window (a view's viewport), it
// takes only the program's own format, and of that only a payload of a kind the target
// handles from the database its engine has open: another database's payload, or any
// drag while the documents' idle work is locked, shows no drop. Control copies, else the
// drop moves. A drop on it tells the drag source, through the process-wide drop flag,
// before the target acts on the payload.
class CTQOleDropTarget : public QObject {
public:
    CTQOleDropTarget();
    ~CTQOleDropTarget() override;

    // Takes the drags over the window; false without one. A target serves one window.
    bool Register(QWidget* window);
    void Revoke();
    QWidget* GetWindow() const { return m_window; }
    // The engine whose database's payloads are taken (not owned); set again whenever the
    // window shows another database.
    void SetEngine(CTQWinEngine* engine) { m_engine = engine; }
    CTQWinEngine* GetEngine() const { return m_engine; }
    // The payload of the drag in progress; kind none when it is nothing to drop.
    const STransferItems& GetPayload() const { return m_payload; }

protected:
    // Whether the target handles payloads of the kind.
    virtual bool HandlesKind(int32_t kind) const = 0;
    // Reads the payload of a drag coming in (see above); the action it would take.
    virtual Qt::DropAction OnDragEnter(QWidget* window, const QMimeData* data,
                                       Qt::KeyboardModifiers keys, const QPoint& point);
    // The action at the point; the default takes a kept payload anywhere.
    virtual Qt::DropAction OnDragOver(QWidget* window, const QMimeData* data,
                                      Qt::KeyboardModifiers keys, const QPoint& point);
    virtual void OnDragLeave(QWidget* window);
    // Acts on the kept payload; the drop flag is already set. The action taken; the
    // default takes none.
    virtual Qt::DropAction OnDrop(QWidget* window, const QMimeData* data, Qt::DropAction action,
                                  const QPoint& point);
    // The rectangle of the window, around the point of the last move, within which the
    // answer stays the same, so that no move inside it is asked again; empty when every
    // move is to be asked.
    virtual QRect AnswerRect(const QPoint& point) const;
    // Copy with Control down, else move; none for a payload of kind none.
    Qt::DropAction EffectFor(Qt::KeyboardModifiers keys) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    CTQWinEngine* m_engine = nullptr;
    STransferItems m_payload;
};
