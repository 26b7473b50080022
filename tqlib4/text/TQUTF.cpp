/*
 * Converts UTF-8 to UTF-16, as a string or into a caller's buffer that is filled completely or
 * left untouched.
 */
#include "TQUTF.h"

#include "TQCodePage.h"

#include <algorithm>

CTQUTF::~CTQUTF() = default;

int CTQUTF::FromUTF8(const char* utf8, char16_t* out, int outLen) const {
    const QString text = FromUTF8(utf8);
    // Counts the terminator: "abc" returns 4 even when nothing was written, so a caller can ask
    // for the size first.
    const int needed = static_cast<int>(text.size()) + 1;
    if (out && outLen >= needed) {
        std::copy_n(text.utf16(), text.size(), out);
        out[text.size()] = u'\0';
    }
    return needed;
}

QString CTQUTF::FromUTF8(const char* utf8) const {
    return TQCodePage::Utf8ToUtf16(utf8, -1);
}
