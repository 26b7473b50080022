#pragma once

#include "document/TavoraDatabaseEvents.h"

#include <QString>
#include <stdexcept>
#include <vector>

// A listener to database events that records every call and answers as told, or throws.
struct RecordingSink : ITavoraDatabaseEvents {
    int32_t Invoke(int32_t id, const SDatabaseEventArgs& args) override {
        calls.push_back({id, args.Object, args.Value, args.Name});
        if (throws)
            throw std::runtime_error("sink");
        return answer;
    }
    struct Call {
        int32_t id;
        QObject* object;
        int32_t value;
        QString name;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int32_t answer = 0;
    bool throws = false;
};

