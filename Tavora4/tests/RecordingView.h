#pragma once

#include "TQCmdUI.h"
#include "shell/DocHint.h"
#include "shell/TQView.h"

#include <optional>
#include <vector>

// A view that records its update hints with a copy of their objects (the text copied too)
// and handles the commands it is given: carrying one out counts it, updating one enables it.
class RecordingView : public TQView {
public:
    struct SReceived {
        intptr_t hint = 0;
        std::optional<CDocHint> object;
        QString text;
    };

    void OnUpdate(TQView*, intptr_t hint, const CDocHint* object) override {
        hints.push_back(hint);
        SReceived& got = received.emplace_back();
        got.hint = hint;
        if (object) {
            got.object = *object;
            if (object->Text)
                got.text = *object->Text;
            got.object->Text = nullptr;
        }
    }
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (std::find(handled.begin(), handled.end(), id) == handled.end())
            return false;
        if (code == CN_UPDATE_COMMAND_UI && ui)
            ui->Enable(true);
        else if (code == CN_COMMAND && !ui)
            ++commands;
        return true;
    }

    std::vector<intptr_t> hints;
    std::vector<SReceived> received;
    std::vector<uint32_t> handled;
    int commands = 0;
};
