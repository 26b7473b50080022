/*
 * Turns EXIF and IPTC data into XMP and reconciles the result with existing XMP. Exiv2 does the
 * conversion into its own XMP container; FromXmpData then copies that into a toolkit object
 * through a fixed namespace table. To learn which properties a conversion can fill at all, made-up
 * blocks holding a value for as many fields as possible are converted once and the result is kept
 * as a property set. Merge, AppendMissingItems and RemoveAbsent then carry a conversion over into
 * a target, working on the top-level properties that TopLevel collects.
 */
#include "TQXMPConverter.h"

#include "ImgExiv2.h"
#include "TQEXIF.h"
#include "TQExifParsed.h"

#include <algorithm>
#include <iterator>

namespace {

// A value of the tag's type that every conversion rule accepts.
std::string SampleValue(const Exiv2::TagInfo& info) {
    const std::string name = info.name_;
    // Tags without a fixed number of values have a count of zero or less in the table and get a
    // single value.
    const int count = info.count_ > 0 ? int(info.count_) : 1;
    const auto repeated = [count](const std::string& one) {
        std::string text = one;
        for (int i = 1; i < count; ++i)
            text += ' ' + one;
        return text;
    };
    // Values must both parse as the tag's type and survive the conversion, so text tags get a date
    // in EXIF form, which the date rules can read, and the reference tags a single letter. A
    // rational tag with a count of 3 gets "1/1 1/1 1/1".
    switch (info.typeId_) {
    case Exiv2::asciiString:
        return name.ends_with("Ref") ? "N" : "2007:06:15 14:03:09";
    case Exiv2::unsignedRational:
    case Exiv2::signedRational:
        return repeated("1/1");
    case Exiv2::undefined:
        return count == 1 ? "1" : "48 50 51 48";
    case Exiv2::comment:
        return "charset=Ascii text";
    default:
        return repeated("1");
    }
}

Exiv2::ExifData FullExif() {
    Exiv2::ExifData exif;
    for (const char* group : {"Image", "Photo", "GPSInfo"}) {
        // The tag list ends with an entry numbered 0xFFFF. The null check covers a group that has
        // no list.
        for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList(group); info && info->tag_ != 0xFFFF;
             ++info) {
            // The try block is inside the loop, so a tag that Exiv2 rejects is left out and the
            // rest still go in.
            try {
                Exiv2::Value::AutoPtr value = Exiv2::Value::create(info->typeId_);
                // Value::read returns 0 on success. add() copies the value, so it may be freed at
                // the end of each round.
                if (value->read(SampleValue(*info)) == 0)
                    exif.add(Exiv2::ExifKey(info->tag_, group), value.get());
            } catch (const Exiv2::AnyError&) {
            }
        }
    }
    return exif;
}

Exiv2::IptcData FullIptc() {
    Exiv2::IptcData iptc;
    for (const Exiv2::DataSet* set = Exiv2::IptcDataSets::application2RecordList();
         set && set->number_ != 0xFFFF; ++set) {
        Exiv2::Value::AutoPtr value = Exiv2::Value::create(set->type_);
        const bool date = set->type_ == Exiv2::date;
        const bool time = set->type_ == Exiv2::time;
        // Date and time values are parsed, so each needs a text of its own form; "1" does for the
        // other types.
        value->read(date ? "2007-06-15" : time ? "14:03:09+00:00" : "1");
        iptc.add(Exiv2::IptcKey(set->number_, Exiv2::IptcDataSets::application2), value.get());
    }
    return iptc;
}

} // namespace

namespace {

// The namespaces of Exiv2's conversion results by its prefixes. Exiv2's own table of
// prefixes is process-wide and every packet it reads may re-register a prefix to another
// URI (a damaged file saying xmlns:exif="..."), so its results are not encoded through it.
const char* ConvertedNamespace(const std::string& prefix) {
    static const std::pair<const char*, const char*> namespaces[] = {
        {"exif", "http://ns.adobe.com/exif/1.0/"},
        {"tiff", "http://ns.adobe.com/tiff/1.0/"},
        {"aux", "http://ns.adobe.com/exif/1.0/aux/"},
        {"exifEX", "http://cipa.jp/exif/1.0/"},
        {"dc", "http://purl.org/dc/elements/1.1/"},
        {"xmp", "http://ns.adobe.com/xap/1.0/"},
        {"xmpRights", "http://ns.adobe.com/xap/1.0/rights/"},
        {"xmpMM", "http://ns.adobe.com/xap/1.0/mm/"},
        {"photoshop", "http://ns.adobe.com/photoshop/1.0/"},
        {"Iptc4xmpCore", "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"},
        {"Iptc4xmpExt", "http://iptc.org/std/Iptc4xmpExt/2008-02-29/"},
    };
    for (const auto& [known, uri] : namespaces)
        if (prefix == known)
            return uri;
    // FromXmpData leaves out properties whose prefix is not in the table.
    return nullptr;
}

XMP_OptionBits ArrayOptions(Exiv2::TypeId type) {
    // The toolkit treats an alternative as a special ordered array, so its options include the
    // ordered flag. Bags take the default.
    switch (type) {
    case Exiv2::xmpSeq: return kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered;
    case Exiv2::xmpAlt: return kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered | kXMP_PropArrayIsAlternate;
    default: return kXMP_PropValueIsArray;
    }
}

void Put(const Exiv2::Xmpdatum& datum, const char* ns, SXMPMeta& meta) {
    const std::string path = datum.tagName();
    const Exiv2::Value& value = datum.value();
    switch (datum.typeId()) {
    case Exiv2::langAlt:
        // The type id says which class the value has, so the cast needs no check. Each language
        // becomes one item of the alternative.
        for (const auto& [lang, text] : static_cast<const Exiv2::LangAltValue&>(value).value_)
            meta.SetLocalizedText(ns, path.c_str(), "", lang.c_str(), text.c_str());
        return;
    case Exiv2::xmpBag:
    case Exiv2::xmpSeq:
    case Exiv2::xmpAlt:
        // The first append creates the array with the given options and later ones extend it. An
        // array without items therefore leaves no property behind.
        for (long i = 0; i < value.count(); ++i)
            meta.AppendArrayItem(ns, path.c_str(), ArrayOptions(datum.typeId()), value.toString(i).c_str());
        return;
    default:
        break;
    }
    // Exiv2 marks a struct on an otherwise empty text value and delivers its fields as entries of
    // their own. The struct is set up as a node without a value, to take those fields.
    const auto* text = dynamic_cast<const Exiv2::XmpTextValue*>(&value);
    if (text && text->xmpStruct() == Exiv2::XmpValue::xsStruct)
        meta.SetProperty(ns, path.c_str(), "", kXMP_PropValueIsStruct);
    else
        meta.SetProperty(ns, path.c_str(), value.toString());
}

} // namespace

void CTQXMPConverter::FromXmpData(const Exiv2::XmpData& data, SXMPMeta& meta) {
    // Erasing first means the result holds this conversion alone, not a mix with what the object
    // had before.
    meta.Erase();
    for (const Exiv2::Xmpdatum& datum : data)
        if (const char* ns = ConvertedNamespace(datum.groupName()))
            Put(datum, ns, meta);
}

void CTQXMPConverter::FromExif(const Exiv2::ExifData& exif, SXMPMeta& converted) {
    // Exiv2 has to be set up before it converts anything; the IPTC conversion starts the same way.
    CImgExiv2::Init();
    Exiv2::XmpData data;
    Exiv2::copyExifToXmp(exif, data);
    FromXmpData(data, converted);
}

CTQXMP::EError CTQXMPConverter::FromExif(const QString& imagePath, SXMPMeta& converted,
                                         bool& hasBlock) {
    STQExifParsed parsed;
    const CTQEXIF::EError read = CTQEXIF::Read(imagePath, parsed);
    // Tells a caller whether there was EXIF at all, as a file without any also returns eOK, with
    // nothing converted.
    hasBlock = read == CTQEXIF::eOK && !parsed.data.empty();
    // Done before the result is looked at, so that a failed read leaves no older data in the
    // object.
    converted.Erase();
    switch (read) {
    case CTQEXIF::eOK:
        FromExif(parsed.data, converted);
        return CTQXMP::eOK;
    case CTQEXIF::eNoExif:
    case CTQEXIF::eEmpty:
        return CTQXMP::eOK;
    case CTQEXIF::eCannotOpen:
        return CTQXMP::eFileNotFound;
    case CTQEXIF::eCannotMap:
        return CTQXMP::eNotReadable;
    default:
        return CTQXMP::eInvalidFormat;
    }
}

void CTQXMPConverter::FromIptc(const Exiv2::IptcData& iptc, SXMPMeta& converted) {
    CImgExiv2::Init();
    Exiv2::XmpData data;
    // The charset applies to the text handed in, so callers have to supply UTF-8, as the
    // conversion from CIPTC below does.
    Exiv2::copyIptcToXmp(iptc, data, "UTF-8");
    FromXmpData(data, converted);
}

void CTQXMPConverter::FromIptc(const CIPTC& record, SXMPMeta& converted) {
    Exiv2::IptcData iptc;
    for (const CIPTC::SIPTCItem& field : record.Fields()) {
        // Exiv2's keys hold 16 bits. Without this check dataset 0x10005 would be cut down to 5 and
        // land in another field.
        if (field.dataset > 0xFFFF)
            continue;
        const uint16_t number = uint16_t(field.dataset);
        const Exiv2::TypeId type = Exiv2::IptcDataSets::dataSetType(number, Exiv2::IptcDataSets::application2);
        // A repeated field, such as one with several keywords, adds one entry per value under the
        // same number.
        for (const CTQProperty& value : field.values) {
            const std::string text = value.Text().toStdString();
            if (text.empty())
                continue;
            // Dates and times keep their stored form, which Exiv2 reads; a text it cannot
            // read as such goes over as it is.
            Exiv2::Value::AutoPtr typed = Exiv2::Value::create(type);
            if (typed->read(text) != 0)
                typed = Exiv2::Value::create(Exiv2::string);
            // Needed after the fallback, which starts with an empty value. When the first read
            // succeeded it only repeats it.
            typed->read(text);
            iptc.add(Exiv2::IptcKey(number, Exiv2::IptcDataSets::application2), typed.get());
        }
    }
    FromIptc(iptc, converted);
}

const CTQXMPConverter::PropertySet& CTQXMPConverter::ExifProperties() {
    // The conversion runs once, on the first call, and the set lives until the program ends, so
    // the reference can be kept. What is in it depends on what Exiv2 converts from the sample
    // block.
    static const PropertySet properties = [] {
        SXMPMeta converted;
        FromExif(FullExif(), converted);
        return TopLevel(converted);
    }();
    return properties;
}

const CTQXMPConverter::PropertySet& CTQXMPConverter::IptcProperties() {
    static const PropertySet properties = [] {
        SXMPMeta converted;
        FromIptc(FullIptc(), converted);
        return TopLevel(converted);
    }();
    return properties;
}

namespace {

CTQXMPConverter::PropertySet Without(const CTQXMPConverter::PropertySet& all,
                                     const CTQXMPConverter::PropertySet& other) {
    CTQXMPConverter::PropertySet result;
    // set_difference needs both inputs sorted the same way, so PropertySet has to stay an ordered
    // set.
    std::set_difference(all.begin(), all.end(), other.begin(), other.end(),
                        std::inserter(result, result.end()));
    return result;
}

// The schemas that mirror EXIF fields. The conversion also fills a few properties of the
// basic schemas (the rating, the modify date, the creator tool) that users and other
// programs set themselves; those are filled, never deleted, by it.
CTQXMPConverter::PropertySet InExifSchemas(const CTQXMPConverter::PropertySet& all) {
    static const std::string schemas[] = {"http://ns.adobe.com/exif/1.0/", "http://ns.adobe.com/tiff/1.0/",
                                          "http://ns.adobe.com/exif/1.0/aux/", "http://cipa.jp/exif/1.0/"};
    CTQXMPConverter::PropertySet result;
    // URIs are compared whole, which is why the auxiliary schema is listed although its URI begins
    // with that of EXIF.
    for (const auto& property : all)
        if (std::find(std::begin(schemas), std::end(schemas), property.first) != std::end(schemas))
            result.insert(property);
    return result;
}

} // namespace

const CTQXMPConverter::PropertySet& CTQXMPConverter::ExifOnlyProperties() {
    // A property that both conversions can fill is in neither this set nor the IPTC one, so
    // RemoveAbsent leaves it alone with either.
    static const PropertySet properties = Without(InExifSchemas(ExifProperties()), IptcProperties());
    return properties;
}

const CTQXMPConverter::PropertySet& CTQXMPConverter::IptcOnlyProperties() {
    static const PropertySet properties = Without(IptcProperties(), ExifProperties());
    return properties;
}

CTQXMPConverter::PropertySet CTQXMPConverter::TopLevel(const SXMPMeta& meta) {
    PropertySet properties;
    SXMPIterator nodes(meta);
    std::string ns, path;
    XMP_OptionBits options = 0;
    while (nodes.Next(&ns, &path, nullptr, &options)) {
        // Schema nodes come first in their branch and have no path. They are passed over without
        // skipping their subtree, which holds the properties wanted here.
        if (XMP_NodeIsSchema(options))
            continue;
        properties.emplace(ns, path);
        // Keeps items, fields and qualifiers out: dc:subject with three items gives one entry.
        nodes.Skip(kXMP_IterSkipSubtree);
    }
    return properties;
}

bool CTQXMPConverter::IsEmpty(const SXMPMeta& meta, const std::string& ns, const std::string& path,
                              bool& simple) {
    std::string value;
    XMP_OptionBits options = 0;
    // Set before the early return, so an absent property counts as both empty and simple.
    simple = true;
    if (!meta.GetProperty(ns.c_str(), path.c_str(), &value, &options))
        return true;
    simple = XMP_PropIsSimple(options);
    if (XMP_PropIsArray(options))
        return meta.CountArrayItems(ns.c_str(), path.c_str()) == 0;
    // An array is empty without items and a simple property without text. A struct never counts as
    // empty, even without fields.
    return XMP_PropIsSimple(options) && value.empty();
}

void CTQXMPConverter::CopySubtree(const SXMPMeta& source, SXMPMeta& target, const std::string& ns,
                                  const std::string& path) {
    SXMPIterator nodes(source, ns.c_str(), path.c_str());
    std::string nodeNs, nodePath, value;
    XMP_OptionBits options = 0;
    // The iterator delivers a node before its children and items in order, so each container
    // exists by the time its contents are set.
    while (nodes.Next(&nodeNs, &nodePath, &value, &options)) {
        if (XMP_PropIsQualifier(options))
            target.SetProperty(ns.c_str(), nodePath.c_str(), value);
        else
            target.SetProperty(ns.c_str(), nodePath.c_str(), value,
                               options & (kXMP_PropCompositeMask | kXMP_PropValueIsURI));
    }
}

void CTQXMPConverter::Merge(const SXMPMeta& source, SXMPMeta& target, EReplace replace) {
    for (const auto& [ns, path] : TopLevel(source)) {
        bool simple = true;
        const bool empty = IsEmpty(target, ns, path, simple);
        // Empty or absent properties are filled in every mode. With eReplaceSimple a rating
        // already set is overwritten but a filled keyword list stays; eReplaceAll overwrites both.
        if (!empty && !(replace == eReplaceAll || (replace == eReplaceSimple && simple)))
            continue;
        // Without the deletion, copying two keywords over three would leave the old third one in
        // place.
        target.DeleteProperty(ns.c_str(), path.c_str());
        CopySubtree(source, target, ns, path);
    }
}

void CTQXMPConverter::AppendMissingItems(const SXMPMeta& source, SXMPMeta& target) {
    constexpr XMP_OptionBits kAlternate = kXMP_PropArrayIsAlternate;
    for (const auto& [ns, path] : TopLevel(source)) {
        XMP_OptionBits sourceOptions = 0, targetOptions = 0;
        // Both sides must have the property as an array, so one absent from the target is not
        // created here. Alternatives are left out because their items are versions of one value,
        // not entries of a list.
        if (!source.GetProperty(ns.c_str(), path.c_str(), nullptr, &sourceOptions) ||
            !target.GetProperty(ns.c_str(), path.c_str(), nullptr, &targetOptions) ||
            !XMP_PropIsArray(sourceOptions) || !XMP_PropIsArray(targetOptions) ||
            (sourceOptions & kAlternate) || (targetOptions & kAlternate))
            continue;
        std::set<std::string> present;
        std::string value;
        XMP_OptionBits options = 0;
        for (XMP_Index i = target.CountArrayItems(ns.c_str(), path.c_str()); i > 0; --i)
            if (target.GetArrayItem(ns.c_str(), path.c_str(), i, &value, &options) && XMP_PropIsSimple(options))
                present.insert(value);
        const XMP_Index count = source.CountArrayItems(ns.c_str(), path.c_str());
        // insert() reports true only for a text not seen yet, so repeats within the source are
        // added once too. With red and blue in the target, a source of blue, green, green appends
        // a single green. The comparison is exact, including case.
        for (XMP_Index i = 1; i <= count; ++i)
            if (source.GetArrayItem(ns.c_str(), path.c_str(), i, &value, &options) &&
                XMP_PropIsSimple(options) && present.insert(value).second)
                target.AppendArrayItem(ns.c_str(), path.c_str(), 0, value.c_str());
    }
}

void CTQXMPConverter::RemoveAbsent(const PropertySet& all, const SXMPMeta& converted,
                                   SXMPMeta& target) {
    // The first argument lists what a conversion could have produced; whatever this one did not
    // produce is deleted from the target. Properties outside that list are not touched, and
    // deleting one the target lacks does nothing.
    for (const auto& [ns, path] : all)
        if (!converted.DoesPropertyExist(ns.c_str(), path.c_str()))
            target.DeleteProperty(ns.c_str(), path.c_str());
}
