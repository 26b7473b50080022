#pragma once

// Shared pieces of the XMP tests: namespaces, a packet of typical properties and the
// image files the packets go into.

#include "TQExifFixtures.h"
#include "TQXMP.h"

#include <algorithm>
#include <string>
#include <vector>

namespace xmpfixtures {

inline const std::string DC = "http://purl.org/dc/elements/1.1/";
inline const std::string XMP = "http://ns.adobe.com/xap/1.0/";
inline const std::string MM = "http://ns.adobe.com/xap/1.0/mm/";
inline const std::string EXIF = "http://ns.adobe.com/exif/1.0/";
inline const std::string TIFFNS = "http://ns.adobe.com/tiff/1.0/";

// A data set with a rating, keywords, a caption, a struct and a date.
inline void FillTypical(SXMPMeta& meta) {
    meta.SetProperty(XMP.c_str(), "Rating", "3");
    meta.SetProperty(XMP.c_str(), "CreateDate", "2007-06-15T14:03:09");
    meta.AppendArrayItem(DC.c_str(), "subject", kXMP_PropValueIsArray, "red");
    meta.AppendArrayItem(DC.c_str(), "subject", kXMP_PropValueIsArray, "blue");
    meta.SetLocalizedText(DC.c_str(), "description", "", "x-default", "A caption");
    meta.SetProperty(MM.c_str(), "DerivedFrom/stRef:documentID", "uuid:ABC");
    meta.SetProperty(EXIF.c_str(), "FNumber", "45/10");
    meta.SetProperty(EXIF.c_str(), "GPSLatitude", "48,51.4000000N");
}

inline std::string Packet(const SXMPMeta& meta) {
    std::string packet;
    meta.SerializeToBuffer(&packet, kXMP_UseCompactFormat);
    return packet;
}

inline std::string TypicalPacket() {
    SXMPMeta meta;
    FillTypical(meta);
    return Packet(meta);
}

// Every node of the data as "namespace path=value", sorted: equal data, equal lists,
// whatever order a serializer chose.
inline std::vector<std::string> Nodes(const SXMPMeta& meta) {
    std::vector<std::string> nodes;
    SXMPIterator walk(meta);
    std::string ns, path, value;
    while (walk.Next(&ns, &path, &value))
        nodes.push_back(ns + ' ' + path + '=' + value);
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

// The image with the packet put in by Exiv2.
inline QByteArray WithXmp(const QByteArray& bytes, const std::string& packet) {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
    image->setXmpPacket(packet);
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

inline QByteArray SimpleWebp() {
    return fixtures::MakeWebp(fixtures::Pattern(16, 12).convertToFormat(QImage::Format_ARGB32), false);
}
inline QByteArray ExtendedWebp() {
    return fixtures::MakeWebp(fixtures::Pattern(16, 12).convertToFormat(QImage::Format_ARGB32), true);
}

} // namespace xmpfixtures
