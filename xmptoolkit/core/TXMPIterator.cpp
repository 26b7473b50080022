/*
 * Walks the properties of a metadata object through exempi's iterator and hands each one out as
 * namespace, path, value and option bits. The shorter constructors fill in nulls and pass on to
 * the full one, which makes the iterator. Next has exempi write to three strings that the object
 * keeps and reuses, then copies them out; Skip moves the same iterator and so changes what the
 * following Next returns.
 */
#include "TXMPIterator.h"

#include "XMPCore.h"

#include <string>

template <class S> void TXMPIterator<S>::SFree::operator()(_XmpIterator* iterator) const {
    xmp_iterator_free(iterator);
}

template <class S> void TXMPIterator<S>::SFreeString::operator()(_XmpString* text) const {
    xmp_string_free(text);
}

template <class S>
TXMPIterator<S>::TXMPIterator(const TXMPMeta<S>& xmpObj, XMP_StringPtr schemaNS,
                              XMP_StringPtr propName, XMP_OptionBits options)
    : m_ns(xmp_string_new()), m_path(xmp_string_new()), m_value(xmp_string_new()) {
    m_iterator.reset(xmp_iterator_new(xmpObj.m_xmp.get(), schemaNS, propName,
                                      XmpIterOptions(options)));
    CXMPCore::Require(m_iterator != nullptr, "XMP iterator not made");
}

template <class S>
TXMPIterator<S>::TXMPIterator(const TXMPMeta<S>& xmpObj, XMP_StringPtr schemaNS,
                              XMP_OptionBits options)
    : TXMPIterator(xmpObj, schemaNS, nullptr, options) {}

template <class S>
TXMPIterator<S>::TXMPIterator(const TXMPMeta<S>& xmpObj, XMP_OptionBits options)
    : TXMPIterator(xmpObj, nullptr, nullptr, options) {}

template <class S> TXMPIterator<S>::~TXMPIterator() = default;

template <class S>
bool TXMPIterator<S>::Next(S* schemaNS, S* propPath, S* propValue, XMP_OptionBits* options) {
    uint32_t bits = 0;
    // The end of the walk carries no error id, so Check returns false there and the caller's
    // targets stay as they were.
    if (!CXMPCore::Check(xmp_iterator_next(m_iterator.get(), m_ns.get(), m_path.get(),
                                           m_value.get(), &bits),
                         "XMP iteration failed"))
        return false;
    // A null target means that the caller does not want that part.
    const auto assign = [](S* target, const String& text) {
        if (target)
            target->assign(xmp_string_cstr(text.get()), xmp_string_len(text.get()));
    };
    assign(schemaNS, m_ns);
    assign(propPath, m_path);
    assign(propValue, m_value);
    if (options)
        *options = bits;
    return true;
}

// Acts on the node that the last Next returned: with kXMP_IterSkipSubtree the nodes below it are
// left out.
template <class S> void TXMPIterator<S>::Skip(XMP_OptionBits options) {
    CXMPCore::Check(xmp_iterator_skip(m_iterator.get(), XmpIterSkipOptions(options)),
                    "XMP iterator not moved");
}

template class TXMPIterator<std::string>;
