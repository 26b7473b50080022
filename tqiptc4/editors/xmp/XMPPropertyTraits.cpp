#include "editors/xmp/XMPPropertyTraits.h"


namespace tqeditors {

namespace {

constexpr const char* kDC = "http://purl.org/dc/elements/1.1/";
constexpr const char* kBasic = "http://ns.adobe.com/xap/1.0/";
constexpr const char* kMM = "http://ns.adobe.com/xap/1.0/mm/";
constexpr const char* kPDF = "http://ns.adobe.com/pdf/1.3/";
constexpr const char* kPhotoshop = "http://ns.adobe.com/photoshop/1.0/";
constexpr const char* kTIFF = "http://ns.adobe.com/tiff/1.0/";
constexpr const char* kEXIF = "http://ns.adobe.com/exif/1.0/";
constexpr const char* kIptcCore = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";

constexpr SXMPPropertyTraits kTraits[] = {
    {kDC, "dc:format", false, false, 0, 0},
    {kDC, "dc:language", false, false, 0, 0},
    {kDC, "dc:subject", true, true, 25, 0},
    {kDC, "dc:title", false, true, 5, 0},
    {kDC, "dc:creator[1]", false, false, 80, 0},
    {kDC, "dc:rights[?xml:lang='x-default']", false, false, 116, 0},
    {kBasic, "xmp:BaseURL", false, false, 0, 0},
    {kBasic, "xmp:CreatorTool", false, false, 0, 0},
    {kBasic, "xmp:MetadataDate", false, false, 0, 0},
    {kBasic, "xmp:ModifyDate", false, false, 0, 0},
    {kBasic, "xmp:Thumbnails", false, false, 0, 0},
    {kBasic, "xmp:Keywords", true, true, 25, 0},
    {kBasic, "xmp:Label", true, false, 0, 0},
    {kBasic, "xmp:Rating", true, false, 0, 0},
    {kMM, "xapMM:DocumentID", false, false, 0, 0},
    {kMM, "xapMM:InstanceID", false, false, 0, 0},
    {kPDF, "pdf:Keywords", true, true, 25, 0},
    {kPDF, "pdf:Subject", true, false, 0, 0},
    {kPDF, "pdf:Title", true, false, 0, 0},
    {kPDF, "pdf:Author", true, false, 0, 0},
    {kPhotoshop, "photoshop:ICCProfile", false, false, 0, 15},
    {kPhotoshop, "photoshop:ColorMode", false, false, 0, 15},
    {kPhotoshop, "photoshop:Category", true, false, 4, 15},
    {kPhotoshop, "photoshop:Urgency", true, false, 10, 0},
    {kPhotoshop, "photoshop:SupplementalCategories", true, true, 20, 0},
    {kPhotoshop, "photoshop:Instructions", true, false, 40, 0},
    {kPhotoshop, "photoshop:AuthorsPosition", true, false, 85, 0},
    {kPhotoshop, "photoshop:City", true, true, 90, 0},
    {kPhotoshop, "photoshop:Location", true, true, 92, 0},
    {kPhotoshop, "photoshop:State", true, true, 95, 0},
    {kPhotoshop, "photoshop:Country", true, true, 101, 0},
    {kPhotoshop, "photoshop:TransmissionReference", true, true, 103, 0},
    {kPhotoshop, "photoshop:Headline", true, true, 105, 0},
    {kPhotoshop, "photoshop:Credit", true, true, 110, 0},
    {kPhotoshop, "photoshop:Source", true, true, 115, 0},
    {kPhotoshop, "photoshop:CaptionWriter", true, false, 122, 0},
    {kPhotoshop, "photoshop:Keywords", true, true, 25, 0},
    {kTIFF, "tiff:ImageDescription", true, false, 0, 0},
    {kTIFF, "tiff:Artist", true, false, 0, 0},
    {kTIFF, "tiff:Copyright", true, false, 0, 0},
    {kTIFF, "tiff:Orientation", true, false, 0, 0},
    {kTIFF, "tiff:ReferenceBlackWhite", true, false, 0, 0},
    {kTIFF, "tiff:BitsPerSample", true, false, 0, 0},
    {kEXIF, "exif:UserComment", true, false, 0, 0},
    {kEXIF, "exif:RelatedSoundFile", true, false, 0, 0},
    {kEXIF, "exif:DateTime", true, false, 0, 0},
    {kEXIF, "exif:DateTimeOriginal", true, false, 0, 0},
    {kEXIF, "exif:DateTimeDigitized", true, false, 0, 0},
    {kEXIF, "exif:MakerNote", false, false, 0, 0},
    {kEXIF, "exif:ISOSpeedRatings", false, false, 0, 0},
    {kIptcCore, "Iptc4xmpCore:CountryCode", true, false, 0, 100},
};

} // namespace

const SXMPPropertyTraits* SXMPPropertyTraits::Exact(const std::string& schema,
                                                    const std::string& path) {
    for (const SXMPPropertyTraits& traits : kTraits) {
        if (schema == traits.schema && path == traits.path)
            return &traits;
    }
    return nullptr;
}

const SXMPPropertyTraits* SXMPPropertyTraits::ForEdit(const std::string& schema,
                                                      const std::string& path) {
    const size_t slash = path.rfind('/');
    return Exact(schema, slash == std::string::npos ? path : path.substr(0, slash));
}

bool SXMPPropertyTraits::IsEditable(const std::string& schema, const std::string& path) {
    const SXMPPropertyTraits* traits = ForEdit(schema, path);
    return !traits || traits->editable;
}

} // namespace tqeditors
