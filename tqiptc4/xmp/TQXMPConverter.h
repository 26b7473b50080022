#pragma once

#include "TQExiv2.h"
#include "TQXMP.h"

#include "TQIPTC.h"

#include <set>
#include <string>
#include <utility>

// EXIF and IPTC data taken over into XMP by Exiv2's conversion rules, and the merge of
// one XMP data set into another property by property.
class CTQXMPConverter {
public:
    // Top-level properties as (namespace URI, toolkit path).
    using PropertySet = std::set<std::pair<std::string, std::string>>;

    // The XMP of the image's EXIF; hasBlock false (and eOK) when the file holds none.
    static CTQXMP::EError FromExif(const QString& imagePath, SXMPMeta& converted, bool& hasBlock);
    static void FromExif(const Exiv2::ExifData& exif, SXMPMeta& converted);
    // The XMP of IPTC datasets whose texts are UTF-8.
    static void FromIptc(const Exiv2::IptcData& iptc, SXMPMeta& converted);
    // The XMP of the text fields of a record.
    static void FromIptc(const CIPTC& record, SXMPMeta& converted);

    // Every property the conversions can make: found once by converting a record with
    // every mapped field filled.
    static const PropertySet& ExifProperties();
    static const PropertySet& IptcProperties();
    // The properties a missing field of the source deletes: those only one of the
    // conversions makes (the description, the creator, the rights, the creation date may
    // hold what the other one put there), and for EXIF only those of its own schemas.
    static const PropertySet& ExifOnlyProperties();
    static const PropertySet& IptcOnlyProperties();

    static PropertySet TopLevel(const SXMPMeta& meta);
    // What a merge replaces in the target besides the properties it lacks or holds empty.
    enum EReplace { eFillEmpty, eReplaceSimple, eReplaceAll };
    // The source's top-level properties go into the target, each with its whole subtree.
    static void Merge(const SXMPMeta& source, SXMPMeta& target, EReplace replace);
    // The simple items of the source's unordered and ordered arrays that the target's
    // array of the same name lacks are appended to it.
    static void AppendMissingItems(const SXMPMeta& source, SXMPMeta& target);
    // The properties of the set that the converted data lacks are deleted from the target.
    static void RemoveAbsent(const PropertySet& all, const SXMPMeta& converted, SXMPMeta& target);

private:
    static void FromXmpData(const Exiv2::XmpData& data, SXMPMeta& meta);
    static void CopySubtree(const SXMPMeta& source, SXMPMeta& target, const std::string& ns,
                            const std::string& path);
    static bool IsEmpty(const SXMPMeta& meta, const std::string& ns, const std::string& path,
                        bool& simple);
};
