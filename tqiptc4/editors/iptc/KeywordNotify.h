#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace tqeditors {

// What the keyword list and the entry combos tell their page, by a direct call made while
// the control handles the key.
struct SKeywordNotify {
    // An item was removed from a list, or text was entered in a combo.
    static constexpr uint16_t ActionDone = 1;
    // A list: its dataset; a combo: its control id.
    int id = 0;
    uint16_t action = ActionDone;
    QString text;
};

// The notifications' message numbers: an item removed with Delete, text entered with Enter.
inline constexpr uint32_t WM_KEYWORD_REMOVED = 0x0400 + 51;
inline constexpr uint32_t WM_KEYWORD_ENTERED = 0x0400 + 52;

// The page's receiver of a notification; its result is the message's result.
using KeywordNotifyHandler = std::function<int(uint32_t message, const SKeywordNotify& notify)>;

} // namespace tqeditors
