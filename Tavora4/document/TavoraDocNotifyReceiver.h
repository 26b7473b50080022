#pragma once

#include <QObject>

class CTavoraDoc;

// The document's own receiver of its engine's notifications, registered with the engine
// until a window of the document takes the notifications over: it hands each record to
// the document and answers with the document's reply.
class CTavoraDocNotifyReceiver : public QObject {
public:
    explicit CTavoraDocNotifyReceiver(CTavoraDoc& document) : m_document(document) {}

    bool event(QEvent* e) override;

private:
    CTavoraDoc& m_document;
};
