#pragma once

// Image files with IPTC datasets written by Exiv2's own writer, and a record set up over
// the shipped descriptor file with a profile and a user folder of the test's own.

#include "TQExifFixtures.h"
#include "TQIPTC.h"

#include "TQProfile.h"
#include "TempFolder.h"

#include <QtEndian>
#include <initializer_list>
#include <utility>

namespace iptcfixtures {

using Dataset = std::pair<const char*, const char*>;

// Record-2 datasets by Exiv2 key name, text values as bytes.
inline Exiv2::IptcData Record(std::initializer_list<Dataset> datasets) {
    Exiv2::IptcData data;
    for (const auto& [key, text] : datasets) {
        Exiv2::StringValue value(text);
        data.add(Exiv2::IptcKey(key), &value);
    }
    return data;
}

inline Exiv2::IptcData SampleRecord() {
    return Record({{"Iptc.Application2.Keywords", "red"},
                   {"Iptc.Application2.Keywords", "blue"},
                   {"Iptc.Application2.Caption", "Caption text"},
                   {"Iptc.Application2.DateCreated", "20071224"},
                   {"Iptc.Application2.TimeCreated", "101500-0120"}});
}

inline QByteArray WithIptc(const QByteArray& bytes, const Exiv2::IptcData& iptc) {
    const CImgExiv2::ImagePtr image = CImgExiv2::Open(bytes);
    image->setIptcData(iptc);
    image->writeMetadata();
    return CImgExiv2::Bytes(*image);
}

// An 8 x 4 RGB PSD without image resources.
inline QByteArray PlainPsd() {
    QByteArray psd("8BPS\0\x01\0\0\0\0\0\0\0\x03", 14);
    char word[4];
    qToBigEndian(uint32_t(4), word);
    psd += QByteArray(word, 4);
    qToBigEndian(uint32_t(8), word);
    psd += QByteArray(word, 4);
    psd += QByteArray("\0\x08\0\x03", 4); // depth 8, RGB
    psd += QByteArray(12, '\0');          // no colour data, resources or layers
    psd += QByteArray("\0\0", 2);         // raw pixels
    psd += QByteArray(3 * 8 * 4, '\x40');
    return psd;
}

// A TIFF that says it is a DNG.
inline QByteArray PlainDng() {
    Exiv2::ExifData exif;
    const Exiv2::Value::AutoPtr version = Exiv2::Value::create(Exiv2::unsignedByte);
    version->read("1 4 0 0");
    exif.add(Exiv2::ExifKey("Exif.Image.DNGVersion"), version.get());
    return exiffixtures::WithExif(fixtures::MakeTiff({}), exif);
}

inline QByteArray PlainJpeg() {
    return exiffixtures::PlainJpeg();
}
inline QByteArray PlainTiff() {
    return fixtures::MakeTiff({});
}
inline QByteArray SampleJpeg() {
    return WithIptc(PlainJpeg(), SampleRecord());
}
inline QByteArray SampleTiff() {
    return WithIptc(PlainTiff(), SampleRecord());
}
inline QByteArray SamplePsd() {
    return WithIptc(PlainPsd(), SampleRecord());
}

// A Photoshop image resource: signature, id, an empty name, the size and the data, padded
// to even lengths.
inline QByteArray Resource(uint16_t id, const QByteArray& data) {
    char field[4];
    qToBigEndian(id, field);
    QByteArray resource = QByteArray("8BIM", 4) + QByteArray(field, 2) + QByteArray(2, '\0');
    qToBigEndian(uint32_t(data.size()), field);
    resource += QByteArray(field, 4) + data;
    return data.size() % 2 ? resource + '\0' : resource;
}

inline QByteArray ResolutionResource() {
    return Resource(0x03ED, QByteArray("\0\x48\0\0\0\x01\0\x01\0\x48\0\0\0\x01\0\x01", 16));
}

inline QByteArray PhotoshopSegment(const QByteArray& resources) {
    char length[2];
    qToBigEndian(uint16_t(2 + 14 + resources.size()), length);
    return QByteArray("\xFF\xED", 2) + QByteArray(length, 2) + QByteArray("Photoshop 3.0\0", 14) +
           resources;
}

// A JPEG with Photoshop's segment twice: a resolution resource and a UTF-8 record of two
// keywords, one of them "Grüße".
inline QByteArray TwicePhotoshopJpeg() {
    Exiv2::IptcData iptc = Record({{"Iptc.Application2.Keywords", "Gr\xC3\xBC\xC3\x9F" "e"},
                                   {"Iptc.Application2.Keywords", "red"}});
    Exiv2::StringValue utf8("\x1B%G");
    iptc.add(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"), &utf8);
    const QByteArray segment =
        PhotoshopSegment(ResolutionResource() + Resource(0x0404, CImgExiv2::EncodeIptc(iptc)));
    QByteArray jpeg = PlainJpeg();
    jpeg.insert(2, segment + segment);
    return jpeg;
}

// A profile and a user folder of the test's own; the record is initialised over the
// shipped descriptors.
class CIPTCFolder {
public:
    CIPTCFolder() { CTQProfile::SetFile(m_folder.Path(u"Tavora4.conf")); }
    ~CIPTCFolder() { CTQProfile::SetFile(QString()); }

    QString Path(const char16_t* name) const { return m_folder.Path(name); }
    QString Folder() const { return m_folder.Folder(); }

    void Init(CIPTC& record) const {
        ASSERT_EQ(record.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), Folder()), CIPTC::eOK);
    }
    QString Write(const char16_t* name, const QByteArray& bytes) const {
        const QString path = Path(name);
        WriteFile(path, bytes);
        return path;
    }

private:
    TempFolder m_folder;
};

inline CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

inline QStringList Texts(const CIPTC& record, uint32_t dataset) {
    QList<CTQProperty> values;
    record.GetField(dataset, values);
    QStringList texts;
    for (const CTQProperty& value : values)
        texts.append(value.Text());
    return texts;
}

} // namespace iptcfixtures
