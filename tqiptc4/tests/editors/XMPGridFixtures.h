#pragma once

// Small XMP packets for the XMP editor's grid and dialogs, and a grid set up over them
// with a profile file of its own.

#include "TQProfile.h"
#include "TQXMP.h"
#include "TempFolder.h"
#include "editors/xmp/XMPWnd.h"

#include <QString>
#include <QWidget>
#include <string>

namespace xmpgrid {

inline const std::string DC = "http://purl.org/dc/elements/1.1/";
inline const std::string IPTC_CORE = "http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/";
inline const std::string OUTSIDE = "http://example.com/ns/outside/1.0/";

// Dublin Core with a keyword bag and a title in two languages, a rating and a nickname in
// one language, a creator with its alias (the toolkit folds the alias into its base), IPTC Core contact info, the EXIF flash and digest, and a namespace of its own.
inline const std::string kTypical = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
 xmlns:exif="http://ns.adobe.com/exif/1.0/"
 xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
 xmlns:out="http://example.com/ns/outside/1.0/">
<dc:subject><rdf:Bag><rdf:li>red</rdf:li><rdf:li>blue</rdf:li><rdf:li>green sea</rdf:li></rdf:Bag></dc:subject>
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harbour</rdf:li><rdf:li xml:lang="de-CH">Hafen</rdf:li></rdf:Alt></dc:title>
<dc:creator><rdf:Seq><rdf:li>Ann Smith</rdf:li></rdf:Seq></dc:creator>
<tiff:Artist>Ann Smith</tiff:Artist>
<xmp:Rating>3</xmp:Rating>
<xmp:Nickname xml:lang="de-CH">Hafen</xmp:Nickname>
<Iptc4xmpCore:CreatorContactInfo rdf:parseType="Resource">
<Iptc4xmpCore:CiAdrCity>Bern</Iptc4xmpCore:CiAdrCity>
<Iptc4xmpCore:CiEmailWork>ann@example.com</Iptc4xmpCore:CiEmailWork>
</Iptc4xmpCore:CreatorContactInfo>
<exif:Flash rdf:parseType="Resource"><exif:Fired>False</exif:Fired></exif:Flash>
<exif:NativeDigest>36864,40960;ABCDEF</exif:NativeDigest>
<out:Thing>green</out:Thing>
</rdf:Description></rdf:RDF></x:xmpmeta>)";

inline const std::string kEmpty = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about=""/></rdf:RDF></x:xmpmeta>)";

inline void Load(CTQXMP& xmp, const std::string& packet) {
    xmp.XMPMeta().ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
}

// A grid in a parent window, created as the editor dialog creates it, over a profile
// file of the test's own.
class GridFixture {
public:
    explicit GridFixture(int width = 500) {
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        parent.resize(width + 20, 600);
    }
    ~GridFixture() { CTQProfile::SetFile(QString()); }
    GridFixture(const GridFixture&) = delete;
    GridFixture& operator=(const GridFixture&) = delete;

    QString ProfilePath() const { return m_folder.Path(u"profile.conf"); }
    bool Create(int width = 500, int height = 560) {
        return grid.Create(QStringLiteral("grid"), 0x10000000, QRect(0, 0, width, height), &parent,
                           20020);
    }

private:
    TempFolder m_folder;

public:
    QWidget parent;
    tqeditors::CXMPWnd grid;
};

} // namespace xmpgrid
