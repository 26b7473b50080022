/*
 * Keeps one exempi metadata object per instance and turns failed calls on it into XMP_Error.
 * Constructors start exempi before they make the object, and the static namespace methods start it
 * too, since they can run before any object exists. Readers go through Check and return false for
 * what is not there; calls that set, append, parse or serialize go through Require and throw. Text
 * results land in a temporary CXMPString first and are copied out after success, so a miss leaves
 * the caller's targets alone.
 */
#include "TXMPMeta.h"

#include "XMPCore.h"
#include "XMPPacketGuard.h"

#include <string>

namespace {

using String = std::string;

void Assign(String* target, const CXMPString& source) {
    if (target)
        *target = source.str();
}

// The toolkit refuses string values on composite nodes; exempi cannot take a null one.
const char* ValueFor(XMP_StringPtr value, XMP_OptionBits options) {
    // With kXMP_PropValueIsArray a value such as "red" is dropped; with options 0 it is passed on
    // as it is.
    return !value || !XMP_PropIsSimple(options) ? "" : value;
}

} // namespace

template <class S> void TXMPMeta<S>::SFree::operator()(_Xmp* xmp) const {
    xmp_free(xmp);
}

template <class S> bool TXMPMeta<S>::Initialize() {
    CXMPCore::Init();
    return true;
}

// The other constructors delegate here, so exempi runs and m_xmp is set before their own bodies
// start.
template <class S> TXMPMeta<S>::TXMPMeta() {
    CXMPCore::Init();
    m_xmp.reset(xmp_new_empty());
    if (!m_xmp)
        throw XMP_Error(kXMPErr_NoMemory, "No XMP object");
}

// If the parse throws, the delegated constructor has already finished, so the destructor still
// runs and frees m_xmp.
template <class S> TXMPMeta<S>::TXMPMeta(XMP_StringPtr buffer, XMP_StringLen size) : TXMPMeta() {
    ParseFromBuffer(buffer, size);
}

// exempi's copy shares the toolkit's data model with the original; a copy of ours is a
// value of its own, made through the packet.
template <class S> TXMPMeta<S>::TXMPMeta(const TXMPMeta& other) : TXMPMeta() {
    // The packet only travels from one object to the other, so wrapper, formatting and padding are
    // left out.
    CXMPString packet;
    CXMPCore::Require(xmp_serialize(other.m_xmp.get(), packet.get(),
                                    kXMP_OmitPacketWrapper | kXMP_OmitAllFormatting, 0),
                      "XMP serialization failed");
    CXMPCore::Require(xmp_parse(m_xmp.get(), xmp_string_cstr(packet.get()),
                                xmp_string_len(packet.get())),
                      "XMP parse failed");
}

template <class S> TXMPMeta<S>& TXMPMeta<S>::operator=(const TXMPMeta& other) {
    if (this != &other) {
        // The copy is complete before the swap: if making it throws, this object keeps its
        // content. The old content is freed with copy at the end of the block.
        TXMPMeta copy(other);
        m_xmp.swap(copy.m_xmp);
    }
    return *this;
}

// The fresh empty object goes to other in the swap, so a moved-from object still has a handle and
// can be filled again.
template <class S> TXMPMeta<S>::TXMPMeta(TXMPMeta&& other) noexcept : TXMPMeta() {
    m_xmp.swap(other.m_xmp);
}

// The two objects trade contents, so the old content lives on in other until that is changed or
// destroyed.
template <class S> TXMPMeta<S>& TXMPMeta<S>::operator=(TXMPMeta&& other) noexcept {
    m_xmp.swap(other.m_xmp);
    return *this;
}

template <class S> TXMPMeta<S>::~TXMPMeta() = default;

template <class S>
void TXMPMeta<S>::ParseFromBuffer(XMP_StringPtr buffer, XMP_StringLen size, XMP_OptionBits) {
    // The guard runs before Erase on purpose of order: a packet it refuses leaves the present
    // content in place, while a failed parse leaves the object empty.
    CXMPPacketGuard::Check(buffer, size);
    // A failed parse leaves a part of the packet behind: the content starts afresh.
    Erase();
    try {
        CXMPCore::Require(xmp_parse(m_xmp.get(), buffer, size), "XMP parse failed");
    } catch (const XMP_Error&) {
        Erase();
        throw;
    }
}

template <class S>
void TXMPMeta<S>::SerializeToBuffer(S* packet, XMP_OptionBits options, XMP_StringLen padding) const {
    CXMPString text;
    CXMPCore::Require(xmp_serialize(m_xmp.get(), text.get(), options, padding),
                      "XMP serialization failed");
    Assign(packet, text);
}

template <class S> void TXMPMeta<S>::Erase() {
    m_xmp.reset(xmp_new_empty());
    if (!m_xmp)
        throw XMP_Error(kXMPErr_NoMemory, "No XMP object");
}

template <class S>
bool TXMPMeta<S>::GetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName, S* propValue,
                              XMP_OptionBits* options) const {
    CXMPString value;
    uint32_t bits = 0;
    if (!CXMPCore::Check(xmp_get_property(m_xmp.get(), schemaNS, propName, value.get(), &bits),
                         "XMP property not read"))
        return false;
    Assign(propValue, value);
    if (options)
        *options = bits;
    return true;
}

template <class S>
void TXMPMeta<S>::SetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName,
                              XMP_StringPtr propValue, XMP_OptionBits options) {
    // ValueFor has to see the same options as exempi. A null value thus gives an empty simple
    // property, or an empty array with kXMP_PropValueIsArray.
    CXMPCore::Require(xmp_set_property(m_xmp.get(), schemaNS, propName,
                                       ValueFor(propValue, options), options),
                      "XMP property not set");
}

template <class S>
void TXMPMeta<S>::SetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName, const S& propValue,
                              XMP_OptionBits options) {
    SetProperty(schemaNS, propName, propValue.c_str(), options);
}

template <class S> void TXMPMeta<S>::DeleteProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName) {
    // Deleting what is not there is no failure.
    CXMPCore::Check(xmp_delete_property(m_xmp.get(), schemaNS, propName), "XMP property not deleted");
}

// CountArrayItems probes item paths with this and relies on a missing item giving false, not a
// throw.
template <class S>
bool TXMPMeta<S>::DoesPropertyExist(XMP_StringPtr schemaNS, XMP_StringPtr propName) const {
    return CXMPCore::Check(xmp_has_property(m_xmp.get(), schemaNS, propName),
                           "XMP property not found");
}

// Items count from 1: in an array of red and blue, index 2 reads blue.
template <class S>
bool TXMPMeta<S>::GetArrayItem(XMP_StringPtr schemaNS, XMP_StringPtr arrayName,
                               XMP_Index itemIndex, S* itemValue, XMP_OptionBits* options) const {
    CXMPString value;
    uint32_t bits = 0;
    if (!CXMPCore::Check(xmp_get_array_item(m_xmp.get(), schemaNS, arrayName, itemIndex,
                                            value.get(), &bits),
                         "XMP array item not read"))
        return false;
    Assign(itemValue, value);
    if (options)
        *options = bits;
    return true;
}

// arrayOptions give the kind of array to make if there is none yet; options describe the new item,
// and they alone decide whether ValueFor keeps its value.
template <class S>
void TXMPMeta<S>::AppendArrayItem(XMP_StringPtr schemaNS, XMP_StringPtr arrayName,
                                  XMP_OptionBits arrayOptions, XMP_StringPtr itemValue,
                                  XMP_OptionBits options) {
    CXMPCore::Require(xmp_append_array_item(m_xmp.get(), schemaNS, arrayName, arrayOptions,
                                            ValueFor(itemValue, options), options),
                      "XMP array item not appended");
}

template <class S>
XMP_Index TXMPMeta<S>::CountArrayItems(XMP_StringPtr schemaNS, XMP_StringPtr arrayName) const {
    XMP_OptionBits options = 0;
    // A missing array counts as empty, but a property that is there and is no array throws.
    if (!GetProperty(schemaNS, arrayName, nullptr, &options))
        return 0;
    if (!XMP_PropIsArray(options))
        throw XMP_Error(kXMPErr_BadXPath, "The named property is not an array");
    // Items are numbered without gaps: double until one is missing, then halve.
    const std::string name(arrayName);
    const auto exists = [&](XMP_Index n) {
        return DoesPropertyExist(schemaNS, (name + '[' + std::to_string(n) + ']').c_str());
    };
    // present is the highest index found so far, 0 for none. With two items, 1 and 2 are found and
    // 4 is not, which leaves present at 2 and missing at 4. An empty array fails at 1 and skips
    // both loops.
    XMP_Index present = 0;
    XMP_Index missing = 1;
    while (exists(missing)) {
        present = missing;
        // Doubling 1 << 30 would overflow a 32-bit index, so from there on the probe moves by one.
        missing = missing > (1 << 29) ? missing + 1 : missing * 2;
    }
    // Item present exists, or is 0, and item missing does not; each step keeps that true until the
    // two are neighbours. From 2 and 4, the middle 3 is missing, so 2 is the count.
    while (missing - present > 1) {
        const XMP_Index middle = present + (missing - present) / 2;
        (exists(middle) ? present : missing) = middle;
    }
    return present;
}

template <class S>
bool TXMPMeta<S>::GetLocalizedText(XMP_StringPtr schemaNS, XMP_StringPtr altTextName,
                                   XMP_StringPtr genericLang, XMP_StringPtr specificLang,
                                   S* actualLang, S* itemValue, XMP_OptionBits* options) const {
    CXMPString lang;
    CXMPString value;
    uint32_t bits = 0;
    if (!CXMPCore::Check(xmp_get_localized_text(m_xmp.get(), schemaNS, altTextName,
                                                genericLang ? genericLang : "", specificLang,
                                                lang.get(), value.get(), &bits),
                         "XMP localized text not read"))
        return false;
    // The language found can differ from specificLang, as the toolkit falls back to another item,
    // such as x-default, when there is no match.
    Assign(actualLang, lang);
    Assign(itemValue, value);
    if (options)
        *options = bits;
    return true;
}

// A null itemValue is stored as empty text, and a null genericLang goes on as an empty string,
// which stands for no generic language.
template <class S>
void TXMPMeta<S>::SetLocalizedText(XMP_StringPtr schemaNS, XMP_StringPtr altTextName,
                                   XMP_StringPtr genericLang, XMP_StringPtr specificLang,
                                   XMP_StringPtr itemValue, XMP_OptionBits options) {
    CXMPCore::Require(xmp_set_localized_text(m_xmp.get(), schemaNS, altTextName,
                                             genericLang ? genericLang : "", specificLang,
                                             itemValue ? itemValue : "", options),
                      "XMP localized text not set");
}

template <class S>
bool TXMPMeta<S>::GetNamespacePrefix(XMP_StringPtr namespaceURI, S* namespacePrefix) {
    CXMPCore::Init();
    CXMPString prefix;
    if (!CXMPCore::Check(xmp_namespace_prefix(namespaceURI, prefix.get()), "Unknown namespace"))
        return false;
    // The prefix comes with its colon, such as "lr:".
    Assign(namespacePrefix, prefix);
    return true;
}

template <class S>
bool TXMPMeta<S>::GetNamespaceURI(XMP_StringPtr namespacePrefix, S* namespaceURI) {
    CXMPCore::Init();
    CXMPString uri;
    if (!CXMPCore::Check(xmp_prefix_namespace_uri(namespacePrefix, uri.get()), "Unknown prefix"))
        return false;
    Assign(namespaceURI, uri);
    return true;
}

template <class S>
bool TXMPMeta<S>::RegisterNamespace(XMP_StringPtr namespaceURI, XMP_StringPtr suggestedPrefix,
                                    S* registeredPrefix) {
    CXMPCore::Init();
    CXMPString prefix;
    CXMPCore::Require(xmp_register_namespace(namespaceURI, suggestedPrefix, prefix.get()),
                      "Namespace not registered");
    // The toolkit can settle on another prefix than the suggested one, for instance when that
    // already belongs to another URI. Paths have to use the prefix returned here.
    Assign(registeredPrefix, prefix);
    return true;
}

// The member definitions are in this source file, so a string type other than std::string needs
// its own instantiation here.
template class TXMPMeta<std::string>;
