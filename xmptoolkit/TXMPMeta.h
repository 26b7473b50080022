#pragma once

#include "XMP_Const.h"
#include "XMP_Error.h"

#include <memory>

struct _Xmp;
template <class tStringObj> class TXMPIterator;

// One XMP data model: properties by namespace URI and path, arrays, language
// alternatives, parsing and serializing. Failures throw XMP_Error by value. Objects are
// independent values; one object is used by one thread at a time, any number of objects
// by any number of threads.
template <class tStringObj> class TXMPMeta {
public:
    TXMPMeta();
    // Parses the packet; throws for one the toolkit refuses.
    TXMPMeta(XMP_StringPtr buffer, XMP_StringLen size);
    TXMPMeta(const TXMPMeta& other);
    TXMPMeta& operator=(const TXMPMeta& other);
    TXMPMeta(TXMPMeta&& other) noexcept;
    TXMPMeta& operator=(TXMPMeta&& other) noexcept;
    ~TXMPMeta();

    // Sets the toolkit up once per process; every object does it on construction.
    static bool Initialize();

    // Replaces the content by the packet's. A packet above 32 MiB, one nested more than
    // 256 levels or one with a document type is refused before it is parsed.
    void ParseFromBuffer(XMP_StringPtr buffer, XMP_StringLen size, XMP_OptionBits options = 0);
    void SerializeToBuffer(tStringObj* packet, XMP_OptionBits options = 0,
                           XMP_StringLen padding = 0) const;
    // Removes every property.
    void Erase();

    bool GetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName, tStringObj* propValue,
                     XMP_OptionBits* options) const;
    // A composite (struct or array option) is created empty whatever the value.
    void SetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName, XMP_StringPtr propValue,
                     XMP_OptionBits options = 0);
    void SetProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName, const tStringObj& propValue,
                     XMP_OptionBits options = 0);
    void DeleteProperty(XMP_StringPtr schemaNS, XMP_StringPtr propName);
    bool DoesPropertyExist(XMP_StringPtr schemaNS, XMP_StringPtr propName) const;

    bool GetArrayItem(XMP_StringPtr schemaNS, XMP_StringPtr arrayName, XMP_Index itemIndex,
                      tStringObj* itemValue, XMP_OptionBits* options) const;
    void AppendArrayItem(XMP_StringPtr schemaNS, XMP_StringPtr arrayName,
                         XMP_OptionBits arrayOptions, XMP_StringPtr itemValue,
                         XMP_OptionBits options = 0);
    // 0 for a missing array; throws for a property that is not an array.
    XMP_Index CountArrayItems(XMP_StringPtr schemaNS, XMP_StringPtr arrayName) const;

    bool GetLocalizedText(XMP_StringPtr schemaNS, XMP_StringPtr altTextName,
                          XMP_StringPtr genericLang, XMP_StringPtr specificLang,
                          tStringObj* actualLang, tStringObj* itemValue,
                          XMP_OptionBits* options) const;
    void SetLocalizedText(XMP_StringPtr schemaNS, XMP_StringPtr altTextName,
                          XMP_StringPtr genericLang, XMP_StringPtr specificLang,
                          XMP_StringPtr itemValue, XMP_OptionBits options = 0);

    static bool GetNamespacePrefix(XMP_StringPtr namespaceURI, tStringObj* namespacePrefix);
    static bool GetNamespaceURI(XMP_StringPtr namespacePrefix, tStringObj* namespaceURI);
    // The prefix the namespace got (the suggested one unless it was taken).
    static bool RegisterNamespace(XMP_StringPtr namespaceURI, XMP_StringPtr suggestedPrefix,
                                  tStringObj* registeredPrefix);

private:
    friend class TXMPIterator<tStringObj>;
    struct SFree {
        void operator()(_Xmp* xmp) const;
    };
    std::unique_ptr<_Xmp, SFree> m_xmp;
};
