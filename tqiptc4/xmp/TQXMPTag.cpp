/*
 * Builds the tag text for a property: its namespace URI followed by its toolkit path with the
 * store's prefixes put in. Make walks the path once, handing names to CopyName and bracketed
 * selectors to CopySelector, which append to the tag and return the position to go on from.
 * Prefixes are translated by StorePrefix, whose answers are kept per thread, so the lookup table
 * needs no lock.
 */
#include "TQXMPTag.h"

#include "TQXMPDB.h"
#include "XMP.h"

#include <cctype>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace {

// Together with std::equal_to<> this lets CopyName search by string_view without building a string
// for each step.
struct SHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// Prefixes never change once registered: each thread keeps the ones it has met.
std::unordered_map<std::string, std::string, SHash, std::equal_to<>>& KnownPrefixes() {
    thread_local std::unordered_map<std::string, std::string, SHash, std::equal_to<>> known;
    return known;
}

} // namespace

// Expects the prefix with its colon, as in "dc:". The toolkit gives the URI of the bare prefix,
// and the first store entry with that URI wins. An unregistered namespace, an unlisted URI or a
// toolkit exception leaves the prefix as it came.
std::string CTQXMPTag::StorePrefix(const std::string& toolkitPrefix) {
    auto& known = KnownPrefixes();
    if (const auto at = known.find(toolkitPrefix); at != known.end())
        return at->second;
    std::string result = toolkitPrefix;
    std::string uri;
    const std::string bare = toolkitPrefix.substr(0, toolkitPrefix.size() - 1);
    try {
        if (!bare.empty() && SXMPMeta::GetNamespaceURI(bare.c_str(), &uri)) {
            const QString wanted = QString::fromStdString(uri);
            for (const auto& [prefix, storeURI] : CTQXMPDB::NamespacePrefixes())
                if (storeURI == wanted) {
                    result = prefix.toStdString();
                    break;
                }
        }
    } catch (const XMP_Error&) {
    }
    // Fallbacks are kept too, so a namespace has to be registered before a thread first asks for
    // its prefix.
    known.emplace(toolkitPrefix, result);
    return result;
}

namespace {

bool IsNameChar(char c) {
    // The cast is needed because isalnum is undefined for negative chars. Bytes from 0x80 up
    // belong to UTF-8 characters and count as part of a name.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Copies a "prefix:name" step starting at at into out with the store's prefix; returns
// the position after it.
size_t CopyName(const std::string& path, size_t at, std::string& out) {
    size_t end = at;
    while (end < path.size() && (IsNameChar(path[end]) || path[end] == ':'))
        ++end;
    const std::string_view step = std::string_view(path).substr(at, end - at);
    const size_t colon = step.find(':');
    if (colon == std::string_view::npos) {
        out += step;
        return end;
    }
    const std::string_view prefix = step.substr(0, colon + 1);
    const auto& known = KnownPrefixes();
    if (const auto found = known.find(prefix); found != known.end())
        out += found->second;
    else
        out += CTQXMPTag::StorePrefix(std::string(prefix));
    out += step.substr(colon + 1);
    return end;
}

// A selector "[...]" starting at at; returns the position after it.
size_t CopySelector(const std::string& path, size_t at, std::string& out) {
    size_t end = path.find(']', at);
    end = end == std::string::npos ? path.size() : end + 1;
    const std::string selector = path.substr(at, end - at);
    static const std::string langForms[] = {"[?xml:lang=", "[@xml:lang="};
    for (const std::string& form : langForms) {
        if (selector.starts_with(form) && selector.size() > form.size() + 1) {
            std::string lang = selector.substr(form.size(), selector.size() - form.size() - 1);
            if (lang.size() >= 2 && (lang.front() == '"' || lang.front() == '\''))
                lang = lang.substr(1, lang.size() - 2);
            out += "/*[@xml:lang='" + lang + "']";
            return end;
        }
    }
    out += selector;
    return end;
}

} // namespace

std::string CTQXMPTag::Make(const std::string& uri, const std::string& toolkitPath) {
    std::string tag = uri;
    tag.reserve(uri.size() + toolkitPath.size() + 8);
    size_t at = 0;
    // Each branch moves at forward by one character or more, which ends the loop; CopyName relies
    // on being called at a name character for that.
    while (at < toolkitPath.size()) {
        const char c = toolkitPath[at];
        if (c == '[') {
            at = CopySelector(toolkitPath, at, tag);
        } else if (c == '/' || c == '?' || c == '@') {
            tag += c;
            ++at;
        } else if (IsNameChar(c)) {
            at = CopyName(toolkitPath, at, tag);
        } else {
            tag += c;
            ++at;
        }
    }
    return tag;
}
