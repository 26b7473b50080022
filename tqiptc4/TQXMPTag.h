#pragma once

#include <string>

// The full-text index names a property by its namespace URI followed by its path in the
// store's own form: every step's prefix is the store's prefix of the step's namespace
// (so "xap:Rating" where the toolkit says "xmp:Rating"), array items keep "[n]", a
// language alternative's item reads "/*[@xml:lang='x-default']", struct fields
// "/prefix:name" and other qualifiers "/?prefix:name". The index, its date types and
// every stored search and variable use this form.
class CTQXMPTag {
public:
    // The tag of a property given by namespace URI and toolkit path. A language selector
    // in the path ("[?xml:lang='de']" or "[@xml:lang='de']") becomes the index form.
    static std::string Make(const std::string& uri, const std::string& toolkitPath);
    // The store's prefix ("xap:") of a toolkit prefix ("xmp:"); unknown prefixes stay.
    static std::string StorePrefix(const std::string& toolkitPrefix);
};
