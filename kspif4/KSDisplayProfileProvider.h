#pragma once

#include <QString>
#include <memory>

// Tells which ICC profile the screen shows with. The system's provider asks the X
// server for the root window's "_ICC_PROFILE" (the profile a colour manager set for the
// display), written to the process's private temporary folder; without an X server,
// or when it has none, the screen is taken to be sRGB, the usual default, and the
// answer is the sRGB profile of the system's colour data. Tests install a fake.
class KSDisplayProfileProvider {
public:
    virtual ~KSDisplayProfileProvider() = default;
    // A profile file's path; empty when the screen has none.
    virtual QString ScreenProfilePath() = 0;

    static std::shared_ptr<KSDisplayProfileProvider> Current();
    // Null goes back to the system's provider.
    static void SetCurrent(std::shared_ptr<KSDisplayProfileProvider> provider);
};
