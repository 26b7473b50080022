/*
 * Measures a packet in one pass over its markup, without building a tree, and throws when a limit
 * is passed. Check goes from one '<' to the next, and SkipPast and TagEnd find where each piece of
 * markup ends, so that characters inside comments, CDATA or quoted attributes are not taken for
 * tags.
 */
#include "XMPPacketGuard.h"

#include "XMP_Error.h"

#include <cstring>
#include <string_view>

namespace {

// The end of the markup that starts at at, past the terminator; npos when it has none.
size_t SkipPast(std::string_view text, size_t at, std::string_view terminator) {
    const size_t end = text.find(terminator, at);
    return end == std::string_view::npos ? end : end + terminator.size();
}

// The end of a start tag, past its '>', with quoted attribute values skipped over.
size_t TagEnd(std::string_view text, size_t at, bool& selfClosing) {
    char quote = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // In <b/> the slash stands right before the '>'; in <b a='/'> a quote does, so that
            // tag opens a level.
            selfClosing = i > at && text[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

[[noreturn]] void Refuse(const char* why) {
    throw XMP_Error(kXMPErr_BadXML, why);
}

} // namespace

void CXMPPacketGuard::Check(const char* buffer, size_t size) {
    if (size > MaxBytes)
        Refuse("XMP packet too large");
    const std::string_view text(buffer, size);
    int depth = 0;
    size_t at = text.find('<');
    while (at != std::string_view::npos && at + 1 < text.size()) {
        const std::string_view rest = text.substr(at);
        size_t next = std::string_view::npos;
        if (rest.starts_with("<!--")) {
            next = SkipPast(text, at + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            next = SkipPast(text, at + 9, "]]>");
        } else if (rest.starts_with("<!")) {
            // Comments and CDATA also start with "<!", so their tests have to come first.
            Refuse("DOCTYPE is not allowed");
        } else if (rest.starts_with("<?")) {
            next = SkipPast(text, at + 2, "?>");
        } else if (rest.starts_with("</")) {
            --depth;
            next = SkipPast(text, at + 2, ">");
        } else {
            bool selfClosing = false;
            next = TagEnd(text, at + 1, selfClosing);
            // MaxDepth itself is allowed: level 256 passes and level 257 is refused. Self-closed
            // tags add none.
            if (!selfClosing && ++depth > MaxDepth)
                Refuse("XMP packet nested too deeply");
        }
        at = next == std::string_view::npos ? next : text.find('<', next);
    }
}
