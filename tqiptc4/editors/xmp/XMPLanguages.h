#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

namespace tqeditors {

// A language a language alternative can be added in: its tag and its English name (UTF-8),
// with country, region or script in parentheses where the tag has a subtag; the name is
// empty for "x-default".
struct SXMPLanguage {
    const char* tag;
    std::string_view name;
};

constexpr size_t kXMPLanguageCount = 274;

// The languages in the order the add-language list shows them.
const std::array<SXMPLanguage, kXMPLanguageCount>& XMPLanguages();
// A language as the list shows it: the tag, one blank and the name.
QString XMPLanguageItem(const SXMPLanguage& language);

} // namespace tqeditors
