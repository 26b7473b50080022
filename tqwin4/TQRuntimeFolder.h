#pragma once

#include <QString>

// The folder of this user's run-time locks: the program's single-instance lock and the
// in-use locks of open databases lie side by side in it. "$XDG_RUNTIME_DIR/Kestrane/Tavora4/",
// made and kept private to the user; the temporary folder where the session has none.
QString TQRuntimeFolder();
