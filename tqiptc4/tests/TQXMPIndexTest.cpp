/*
 * Checks how XMP data becomes index rows, first in memory and then in a database. The first test
 * compares the rows that FTIRecords derives from a filled data set, while the fixture's test sends
 * serialized packets through ZADedierterUpdateFTI_36 and reads the rows back with FTIGet. The
 * steps of the store test build on each other: oid 7 must keep its 8 rows through a broken and an
 * empty packet before a smaller packet replaces them.
 */
#include "TQXMP.h"
#include "TQXMPTestSupport.h"

#include "QDLLogfile.h"
#include "SQLTestSupport.h"
#include "TQFile.h"
#include "TQXMPDB.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace xmpfixtures;

// Returns the first row with the tag, or null. The pointer points into the caller's vector, so
// that vector must outlive it and must not grow or be a temporary.
const SFTIRecord* Row(const std::vector<SFTIRecord>& rows, const std::string& tag) {
    for (const SFTIRecord& row : rows)
        if (row.tag == tag)
            return &row;
    return nullptr;
}

TEST(CTQXMPRows, OneRowPerLeafInTheStoresForm) {
    CTQXMP xmp;
    FillTypical(xmp.XMPMeta());
    xmp.XMPMeta().SetProperty(DC.c_str(), "description[2]", "Eine Bildunterschrift");
    xmp.XMPMeta().SetProperty(DC.c_str(), "description[2]/?xml:lang", "de-DE");
    const std::vector<SFTIRecord> rows = xmp.FTIRecords();
    const struct {
        const char* tag;
        const char* value;
        const char* frmval;
    } expected[] = {
        {"http://ns.adobe.com/xap/1.0/xap:Rating", "3", ""},
        {"http://ns.adobe.com/xap/1.0/xap:CreateDate", "2007-06-15T14:03:09", "2007-06-15 14:03:09"},
        {"http://purl.org/dc/elements/1.1/dc:subject[1]", "red", ""},
        {"http://purl.org/dc/elements/1.1/dc:subject[2]", "blue", ""},
        {"http://purl.org/dc/elements/1.1/dc:description/*[@xml:lang='x-default']", "A caption", ""},
        {"http://purl.org/dc/elements/1.1/dc:description/*[@xml:lang='de-DE']", "Eine Bildunterschrift", ""},
        {"http://ns.adobe.com/xap/1.0/mm/xapMM:DerivedFrom/stRef:documentID", "uuid:ABC", ""},
        {"http://ns.adobe.com/exif/1.0/exif:FNumber", "45/10", "F 4.5"},
    };
    for (const auto& e : expected) {
        const SFTIRecord* row = Row(rows, e.tag);
        ASSERT_TRUE(row) << e.tag;
        EXPECT_EQ(row->value, e.value);
        EXPECT_EQ(row->frmval, e.frmval);
    }
    // FillTypical gives 8 leaves and the German caption adds one. The ninth row, not in the table,
    // is GPSLatitude; the xml:lang qualifiers become part of the caption tags and get no rows of
    // their own.
    EXPECT_EQ(rows.size(), 9u);
}

class CTQXMPStoreRows : public SQLFixture {
protected:
    void SetUp() override {
        SQLFixture::SetUp();
        // The base SetUp must come first, as the store works on its m_db; TearDown undoes the
        // steps in reverse order.
        ASSERT_EQ(m_store.Attach(true, nullptr), 0);
        m_log.Open(Path(u"log.txt"_qs), 3);
    }
    void TearDown() override {
        m_log.Close();
        m_store.Close();
        SQLFixture::TearDown();
    }

    static SXMPRecord Record(uint32_t oid, const std::string& packet) {
        SXMPRecord record(oid);
        // An empty packet leaves data uncreated, which stands for a record without XMP and not for
        // one with a zero-length buffer.
        if (!packet.empty()) {
            record.data.Create(QString(), false, 4096, 4096);
            record.data.Write(packet.data(), uint32_t(packet.size()));
            record.data.Rewind();
        }
        return record;
    }

    std::vector<SFTIRecord> Rows(uint32_t oid) {
        std::vector<SFTIRecord> rows;
        EXPECT_EQ(m_store.FTIGet(oid, rows), 0);
        return rows;
    }

    CTQXMPDB m_store{&m_db};
    CQDLLogfile m_log;
};

TEST_F(CTQXMPStoreRows, PacketsReplaceTheRowsOfTheirFile) {
    SXMPRecord record = Record(7, TypicalPacket());
    ASSERT_TRUE(CTQXMP::ZADedierterUpdateFTI_36(record, &m_store, &m_log));
    const std::vector<SFTIRecord> rows = Rows(7);
    ASSERT_EQ(rows.size(), 8u);
    const SFTIRecord* created = Row(rows, "http://ns.adobe.com/xap/1.0/xap:CreateDate");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type, 2);
    SXMPGPSInfo gps;
    ASSERT_EQ(m_store.GetXMPGPSData(7, gps), 0);
    // The packet holds 48,51.4N, which is 48 + 51.4 / 60 = 48.85667 degrees, within 1e-4 of the
    // expected value.
    EXPECT_NEAR(gps.Latitude, 48.8566, 1e-4);
    EXPECT_EQ(gps.LatitudeRef, u"N"_qs);

    SXMPRecord broken = Record(7, "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF");
    EXPECT_FALSE(CTQXMP::ZADedierterUpdateFTI_36(broken, &m_store, &m_log));
    EXPECT_EQ(Rows(7).size(), 8u);
    SXMPRecord empty = Record(7, "");
    EXPECT_TRUE(CTQXMP::ZADedierterUpdateFTI_36(empty, &m_store, &m_log));
    EXPECT_EQ(Rows(7).size(), 8u);

    // One property, so one row: the 7 other rows of the old packet have to be deleted, not merely
    // left without an update.
    SXMPRecord fewer = Record(7, "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                 "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                                 "<rdf:Description xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
                                 "xmp:Rating='5'/></rdf:RDF></x:xmpmeta>");
    ASSERT_TRUE(CTQXMP::ZADedierterUpdateFTI_36(fewer, &m_store, &m_log));
    ASSERT_EQ(Rows(7).size(), 1u);
    EXPECT_EQ(Rows(7)[0].value, "5");

    // Closed before reading so that the parser error of the broken packet has reached the file.
    m_log.Close();
    QString text;
    ASSERT_TRUE(CTQFile::ReadTextFile(Path(u"log.txt"_qs), text));
    EXPECT_TRUE(text.contains(u"FTI convert XMP parser error: '"_qs)) << text.toStdString();
}

} // namespace
