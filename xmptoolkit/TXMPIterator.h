#pragma once

#include "TXMPMeta.h"

struct _XmpIterator;
struct _XmpString;

// Walks the nodes of a data model in document order: every node, or with
// kXMP_IterJustChildren the children of the start node, kXMP_IterJustLeafNodes the
// leaves, kXMP_IterIncludeAliases the alias names too. The data model must outlive the
// iterator and stay unchanged while it runs.
template <class tStringObj> class TXMPIterator {
public:
    // The whole model, one schema (propName null) or one property's subtree.
    TXMPIterator(const TXMPMeta<tStringObj>& xmpObj, XMP_StringPtr schemaNS,
                 XMP_StringPtr propName, XMP_OptionBits options = 0);
    TXMPIterator(const TXMPMeta<tStringObj>& xmpObj, XMP_StringPtr schemaNS,
                 XMP_OptionBits options = 0);
    explicit TXMPIterator(const TXMPMeta<tStringObj>& xmpObj, XMP_OptionBits options = 0);
    TXMPIterator(const TXMPIterator&) = delete;
    TXMPIterator& operator=(const TXMPIterator&) = delete;
    ~TXMPIterator();

    // The next node; false at the end. A schema node has the kXMP_SchemaNode option and
    // an empty path.
    bool Next(tStringObj* schemaNS = nullptr, tStringObj* propPath = nullptr,
              tStringObj* propValue = nullptr, XMP_OptionBits* options = nullptr);
    // Skips the subtree below the node just returned, or its remaining siblings.
    void Skip(XMP_OptionBits options);

private:
    struct SFree {
        void operator()(_XmpIterator* iterator) const;
    };
    struct SFreeString {
        void operator()(_XmpString* text) const;
    };
    using String = std::unique_ptr<_XmpString, SFreeString>;
    std::unique_ptr<_XmpIterator, SFree> m_iterator;
    // Kept from one step to the next: a walk over a packet allocates them once.
    String m_ns;
    String m_path;
    String m_value;
};
