#pragma once

#include "document/TavoraRunSelFeedback.h"

#include <memory>

// The "Running Selection" dialog with what it holds while it is shown: an idle lock of
// the application and the main frame's busy state. Both are given back when the dialog
// goes, whoever ends the run: its last notification, or the command that ran it after an
// error or a cancel.
class CRunningSelection {
public:
    explicit CRunningSelection(std::unique_ptr<ITavoraRunSelFeedback> dialog);
    ~CRunningSelection();
    CRunningSelection(const CRunningSelection&) = delete;
    CRunningSelection& operator=(const CRunningSelection&) = delete;

    ITavoraRunSelFeedback& Dialog() { return *m_dialog; }

private:
    std::unique_ptr<ITavoraRunSelFeedback> m_dialog;
    bool m_busy = false;
};
