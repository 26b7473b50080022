#pragma once

#include <QString>
#include <cstdint>

// The "Running Selection" dialog as the document drives it while the selection engine
// runs: the count of files with what is being done, the animation, the progress bar and
// the user's Cancel, which the dialog notices while it pumps its messages.
class ITavoraRunSelFeedback {
public:
    virtual ~ITavoraRunSelFeedback() = default;

    virtual void SetCount(uint32_t count, const QString& text) = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void Animate(bool on) = 0;
    virtual void StartProgress() = 0;
    virtual void CompleteProgress() = 0;
    virtual void SetProgress(uint32_t value) = 0;
    // Handles the messages waiting for the dialog; true once Cancel was pressed.
    virtual bool PumpMessages() = 0;
};
