#pragma once

// An open database made through the document engine, with one on-line folder on a memory
// card whose files the tests write, catalogue and bind an XMP object to.

#include "AccessorFixture.h"
#include "TQExifFixtures.h"
#include "TQIPTCFixtures.h"
#include "TQXMP.h"
#include "TQXMPTestSupport.h"

#include <QFileInfo>
#include <sys/stat.h>

class XMPCacheTest : public AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        m_folder = AddFolder(Path(u"card/DCIM"), u"CARD"_qs, QString::fromUtf16(CardSerial));
        m_xmp.SetEngine(&m_engine);
    }

    QString FilePath(const char16_t* name) const { return Path(u"card/DCIM/") + QString::fromUtf16(name); }

    // Writes the file and catalogues it with the CRC and time given.
    uint32_t AddImage(const char16_t* name, const QByteArray& bytes, uint32_t crc = 77,
                      int32_t modified = 1200000000) {
        WriteFile(FilePath(name), bytes);
        CTQCatFile file(0, QString::fromUtf16(name), m_folder);
        file.Properties().CRC = crc;
        file.Properties().Modified = modified;
        return AddCatalogFile(Core(), file);
    }
    // The file record changed as a rescan of a changed file changes it.
    void Rescanned(uint32_t oid, uint32_t crc, int32_t modified) {
        CTQCatFile file;
        ASSERT_EQ(m_engine.GetFile(oid, file), TQErr::Ok);
        file.Properties().CRC = crc;
        file.Properties().Modified = modified;
        ASSERT_EQ(Core().SetFile(file), TQErr::Ok);
    }

    static QByteArray Jpeg(const std::string& packet) {
        return xmpfixtures::WithXmp(exiffixtures::PlainJpeg(), packet);
    }
    // A packet with the properties set, each "Rating", "Label" or a dc:subject item.
    static std::string Packet(const char* rating, const char* label,
                              std::initializer_list<const char*> subjects = {}) {
        SXMPMeta meta;
        if (rating)
            meta.SetProperty(xmpfixtures::XMP.c_str(), "Rating", rating);
        if (label)
            meta.SetProperty(xmpfixtures::XMP.c_str(), "Label", label);
        for (const char* subject : subjects)
            meta.AppendArrayItem(xmpfixtures::DC.c_str(), "subject", kXMP_PropValueIsArray, subject);
        return xmpfixtures::Packet(meta);
    }

    SXMPRecord Cached(uint32_t oid, bool withPacket = false) {
        SXMPRecord record(oid);
        m_cachedFound = m_engine.GetXMP(&record, withPacket) == TQErr::Ok;
        return record;
    }
    std::string Field(const CTQXMP& xmp, const std::string& ns, const char* path) const {
        std::string value;
        xmp.GetField(ns, path, value);
        return value;
    }
    // The packet the file holds, parsed, as (property path, value) nodes.
    std::string FileField(const QString& path, const std::string& ns, const char* property) {
        CTQXMP file;
        bool loaded = false;
        if (file.LoadFile(path, {}, false, &loaded, 0) != CTQXMP::eOK || !loaded)
            return "<none>";
        return Field(file, ns, property);
    }
    std::vector<uint32_t> Pending() {
        std::vector<uint32_t> oids;
        m_engine.GetXMPPendingUpdates(oids);
        return oids;
    }
    static int64_t MTime(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int64_t(info.st_mtim.tv_sec) * 1000000000 +
                                                                           info.st_mtim.tv_nsec
                                                                     : -1;
    }

    uint32_t m_folder = 0;
    CTQXMP m_xmp;
    bool m_cachedFound = false;
};
