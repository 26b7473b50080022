#pragma once

#include "thumbs/OCCItem.h"

// What a one-click bar reports to its host ("Tavora_ThumbOCCMsg", wParam 1 for a click,
// 2 for a command of a button's context menu). Item points into the bar's own copy of the
// list and is valid only while the message is handled.
struct SOCCCommand {
    EOCCKind Kind = EOCCKind::Copy;
    const SOCCItem* Item = nullptr;
    // 0 for a click, else the chosen menu command.
    int Command = 0;
};
