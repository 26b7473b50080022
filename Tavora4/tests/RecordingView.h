#pragma once

#include "TQCmdUI.h"
#include "shell/TQView.h"

#include <vector>

// A view that records its update hints and handles the commands it is given: carrying one
// out counts it, updating one enables it.
class RecordingView : public TQView {
public:
    void OnUpdate(TQView*, intptr_t hint) override { hints.push_back(hint); }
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
    std::vector<uint32_t> handled;
    int commands = 0;
};
