#pragma once

#include <cstdint>

// The IPTC editor's entry as the main program sees it. The sheet tells the window that
// opened it about every file that becomes current through the message m_RegMsg
// ("TQIPTCEditorMsg", wParam 0, lParam the file's OID).
class CTQIPTCEditor {
public:
    static const uint32_t m_RegMsg;
};
