/*
 * Gives the XMP classes their basic integer and string types, option bits and error ids. Options
 * travel as one 32-bit word that callers combine with "or", and the small predicates below take
 * such a word apart by masking it.
 */
#pragma once

#include <cstdint>

// The toolkit's option bits and error ids, with the toolkit's values: callers and stored
// editor settings use the numbers.
using XMP_OptionBits = uint32_t;
using XMP_Int32 = int32_t;
using XMP_Index = int32_t;
using XMP_StringPtr = const char*;
using XMP_StringLen = uint32_t;

// Property, iterator and serialization options share bit values: 0x100 is a struct on a property
// but "just children" for an iterator. A word therefore has meaning only for the kind of call it
// belongs to.
enum : XMP_OptionBits {
    kXMP_NoOptions = 0,
    // Property options.
    kXMP_PropValueIsURI = 0x00000002,
    kXMP_PropHasQualifiers = 0x00000010,
    kXMP_PropIsQualifier = 0x00000020,
    kXMP_PropHasLang = 0x00000040,
    kXMP_PropHasType = 0x00000080,
    kXMP_PropValueIsStruct = 0x00000100,
    kXMP_PropValueIsArray = 0x00000200,
    kXMP_PropArrayIsOrdered = 0x00000400,
    kXMP_PropArrayIsAlternate = 0x00000800,
    kXMP_PropArrayIsAltText = 0x00001000,
    kXMP_PropIsAlias = 0x00010000,
    kXMP_PropHasAliases = 0x00020000,
    kXMP_SchemaNode = 0x80000000,
    // The four array bits together: 0x200 + 0x400 + 0x800 + 0x1000. The composite mask adds the
    // struct bit 0x100.
    kXMP_PropArrayFormMask = 0x00001E00,
    kXMP_PropCompositeMask = 0x00001F00,
    // Iterator options.
    kXMP_IterJustChildren = 0x00000100,
    kXMP_IterJustLeafNodes = 0x00000200,
    kXMP_IterJustLeafName = 0x00000400,
    kXMP_IterIncludeAliases = 0x00000800,
    kXMP_IterOmitQualifiers = 0x00001000,
    kXMP_IterSkipSubtree = 0x00000001,
    kXMP_IterSkipSiblings = 0x00000002,
    // Serialization options.
    kXMP_OmitPacketWrapper = 0x00000010,
    kXMP_ReadOnlyPacket = 0x00000020,
    kXMP_UseCompactFormat = 0x00000040,
    kXMP_ExactPacketLength = 0x00000200,
    kXMP_OmitAllFormatting = 0x00000800,
};

// An ordered array, 0x600, keeps bits under the mask and is not simple; 0x40, a language qualifier
// alone, leaves 0 and is.
constexpr bool XMP_PropIsSimple(XMP_OptionBits options) {
    return (options & kXMP_PropCompositeMask) == 0;
}
constexpr bool XMP_PropIsStruct(XMP_OptionBits options) {
    return (options & kXMP_PropValueIsStruct) != 0;
}
constexpr bool XMP_PropIsArray(XMP_OptionBits options) {
    return (options & kXMP_PropValueIsArray) != 0;
}
constexpr bool XMP_ArrayIsAltText(XMP_OptionBits options) {
    return (options & kXMP_PropArrayIsAltText) != 0;
}
constexpr bool XMP_PropIsQualifier(XMP_OptionBits options) {
    return (options & kXMP_PropIsQualifier) != 0;
}
constexpr bool XMP_NodeIsSchema(XMP_OptionBits options) {
    return (options & kXMP_SchemaNode) != 0;
}

// Error ids, positive as the toolkit reports them.
enum : XMP_Int32 {
    // This id is zero, so testing an id for non-zero does not tell whether an error occurred.
    kXMPErr_Unknown = 0,
    kXMPErr_BadParam = 4,
    kXMPErr_BadValue = 5,
    kXMPErr_InternalFailure = 9,
    kXMPErr_NoMemory = 15,
    kXMPErr_BadSchema = 101,
    kXMPErr_BadXPath = 102,
    kXMPErr_BadOptions = 103,
    kXMPErr_BadIndex = 104,
    kXMPErr_BadParse = 106,
    kXMPErr_BadSerialize = 107,
    kXMPErr_BadXML = 201,
    kXMPErr_BadRDF = 202,
    kXMPErr_BadXMP = 203,
};
