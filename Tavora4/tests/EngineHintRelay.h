#pragma once

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQWinEngine.h"
#include "shell/DocHint.h"

#include <QObject>
#include <functional>

// Stands in for the database document as an engine's notification window: each engine
// notification becomes the hint a view receives with kind 3 and goes to the handler with
// its record; every notification is answered "go on". The one relay of the tests: a second
// class of this name elsewhere in the test program would silently replace its members.
class EngineHintRelay : public QObject {
public:
    using Handler = std::function<void(const STQEngineNotification& record, const CDocHint& hint)>;

    explicit EngineHintRelay(Handler handler) : m_handler(std::move(handler)) {}

    static CDocHint HintOf(const STQEngineNotification& record) {
        CDocHint hint;
        hint.Class = int32_t(record.Code);
        hint.Code = int32_t(record.Value1);
        hint.Id = record.Value2;
        hint.Param = reinterpret_cast<uintptr_t>(record.Data);
        hint.Text = &record.Text;
        return hint;
    }

    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto& message = static_cast<KSWindowMessageEvent&>(*e);
        if (message.Message() == CTQWinEngine::TQWinEngineNotifyMessage) {
            const auto& record = *reinterpret_cast<const STQEngineNotification*>(message.LParam());
            m_handler(record, HintOf(record));
        }
        message.SetReply(1);
        return true;
    }

private:
    Handler m_handler;
};
