#pragma once

#include <cstdint>

// The record of "Tavora_ThumbOCCMsg" with wParam 2: a command chosen on an entry of the
// One-Click panel, with the entry's OID (a category or a folder). It lives on the sender's
// stack while the message is sent.
struct SPanelEntryCommand {
    uint32_t EntryOid = 0;
    uint32_t Command = 0;
};
