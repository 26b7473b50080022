/*
 * Tests how EXIF GPS texts stored in the index come back as numbers. The stored cases go in
 * through FTISetU as tag and value pairs and are read again, either for one file through
 * GetXMPGPSData or for the whole index through GetXMPGPSDataRecords; GetRational is called
 * directly and needs no stored data. The two readers treat a coordinate without a point or comma
 * differently: the first reports it, the second leaves the file out.
 */
#include "TQXMPDBTestSupport.h"

#include <cmath>

namespace {
const std::string Exif = "http://ns.adobe.com/exif/1.0/exif:";
}

class CTQXMPDBGPSTest : public XMPFixture {
protected:
    // GoogleTest's ASSERT macros need a function returning void, so this uses EXPECT: after a
    // failed read the struct is still returned and the test goes on.
    SXMPGPSInfo Info(uint32_t oid) {
        SXMPGPSInfo info;
        EXPECT_EQ(m_xmp.GetXMPGPSData(oid, info), SQLITE_OK);
        return info;
    }
};

TEST_F(CTQXMPDBGPSTest, CoordinatesAreReadAsDegreesMinutesAndSeconds) {
    // S and W make the value negative; without a letter it stays positive and the reference is
    // empty. Blanks around the text are skipped and a lower-case letter comes back in upper case,
    // so " 12.5s " gives -12.5 and "S".
    const struct {
        const char* text;
        double value;
        const char16_t* ref;
    } cases[] = {
        {"48,51.4N", 48.0 + 51.4 / 60.0, u"N"},
        {"2,17,40W", -(2.0 + 17.0 / 60.0 + 40.0 / 3600.0), u"W"},
        // Degrees and decimal minutes only: the seconds are not read.
        {"12,30,15.5N", 12.5, u"N"},
        {" 12.5s ", -12.5, u"S"},
        {"47", 47.0, u""},
        {"13,24E", 13.4, u"E"},
        {"abc", 0.0, u""},
    };
    uint32_t oid = 1;
    for (const auto& c : cases) {
        ASSERT_EQ(m_xmp.FTISetU(oid, {Value(Exif + "GPSLatitude", c.text)}), SQLITE_OK);
        const SXMPGPSInfo info = Info(oid++);
        EXPECT_NEAR(info.Latitude, c.value, 1e-12) << c.text;
        EXPECT_EQ(info.LatitudeRef, QString::fromUtf16(c.ref)) << c.text;
        // The raw text keeps the blanks that parsing skips.
        EXPECT_EQ(info.LatitudeText, QString::fromUtf8(c.text));
    }
}

TEST_F(CTQXMPDBGPSTest, RationalsAndDecimalsAreReadInTheCLocale) {
    EXPECT_EQ(m_xmp.GetRational(u"1000/10"_qs), 100.0);
    EXPECT_EQ(m_xmp.GetRational(u" 12.5m"_qs), 12.5);
    // The comma is not taken as a decimal separator, so reading ends after the 1. In the same way
    // 3/2/1 ends at the second slash and gives 1.5.
    EXPECT_EQ(m_xmp.GetRational(u"1,5"_qs), 1.0);
    EXPECT_EQ(m_xmp.GetRational(u"abc"_qs), 0.0);
    EXPECT_EQ(m_xmp.GetRational(u"3/2/1"_qs), 3.0 / 2.0);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(m_xmp.GetRational(u"0/0"_qs)));
    EXPECT_TRUE(std::isinf(m_xmp.GetRational(u"5/0"_qs)));
}

TEST_F(CTQXMPDBGPSTest, GetXMPGPSDataFillsEveryField) {
    // One tag is written in capitals and must still fill VersionID: tags are matched without
    // regard to case.
    ASSERT_EQ(m_xmp.FTISetU(1, {Value(Exif + "GPSLatitude", "48,51.4N"),
                                Value(Exif + "GPSLongitude", "2,17,40W"),
                                Value(Exif + "GPSAltitude", "1000/10"),
                                Value(Exif + "GPSAltitudeRef", "1"),
                                Value(Exif + "GPSMapDatum", "WGS-84"),
                                Value(Exif + "GPSTimeStamp", "2024-05-01T10:00:00Z"),
                                Value(Exif + "GPSSatellites", "7"),
                                Value("HTTP://NS.ADOBE.COM/EXIF/1.0/EXIF:GPSVERSIONID", "2.2.0.0"),
                                Value(Exif + "GPSSpeed", "12")}),
              SQLITE_OK);
    const SXMPGPSInfo info = Info(1);
    EXPECT_NEAR(info.Latitude, 48.856666666666667, 1e-12);
    EXPECT_NEAR(info.Longitude, -2.2944444444444444, 1e-12);
    EXPECT_EQ(info.LongitudeRef, u"W"_qs);
    EXPECT_EQ(info.Altitude, 100.0);
    EXPECT_EQ(info.AltitudeText, u"1000/10"_qs);
    EXPECT_EQ(info.AltitudeRef, 1);
    EXPECT_EQ(info.MapDatum, u"WGS-84"_qs);
    EXPECT_EQ(info.TimeStamp, u"2024-05-01T10:00:00Z"_qs);
    EXPECT_EQ(info.Satellites, u"7"_qs);
    EXPECT_EQ(info.VersionID, u"2.2.0.0"_qs);

    // A file without GPS values: the reset clears all but the three raw texts.
    SXMPGPSInfo again = info;
    // Having no rows is a success, not an error. A caller that reuses a struct still sees the
    // former file's raw texts afterwards.
    ASSERT_EQ(m_xmp.GetXMPGPSData(2, again), SQLITE_OK);
    EXPECT_EQ(again.Latitude, 0.0);
    EXPECT_TRUE(again.MapDatum.isEmpty());
    EXPECT_TRUE(again.LongitudeRef.isEmpty());
    EXPECT_EQ(again.LatitudeText, u"48,51.4N"_qs);
    EXPECT_EQ(again.AltitudeText, u"1000/10"_qs);
}

TEST_F(CTQXMPDBGPSTest, AnAltitudeReferenceNoIntegerHoldsGivesZero) {
    // The text is read as a rational and cut toward zero: 7/2 is 3.5 and gives 3. Converting NaN,
    // an infinity or 1e300 to int32_t is undefined in C++, so these have to end as 0 without such
    // a cast.
    const struct {
        const char* text;
        int32_t ref;
    } cases[] = {{"1", 1},     {"0/0", 0}, {"3/0", 0},  {"-3/0", 0},
                 {"1e300", 0}, {"7/2", 3}, {"-2.9", -2}};
    uint32_t oid = 1;
    for (const auto& c : cases) {
        ASSERT_EQ(m_xmp.FTISetU(oid, {Value(Exif + "GPSAltitudeRef", c.text)}), SQLITE_OK);
        EXPECT_EQ(Info(oid++).AltitudeRef, c.ref) << c.text;
    }
}

TEST_F(CTQXMPDBGPSTest, RecordsNeedBothCoordinates) {
    const std::vector<std::pair<uint32_t, std::vector<SFTIRecord>>> files = {
        {1,
         {Value(Exif + "GPSLatitude", "48,51.4N"), Value(Exif + "GPSLongitude", "2,17,40W"),
          Value(Exif + "GPSAltitude", "35")}},
        {2, {Value(Exif + "GPSLatitude", "10.5N"), Value(Exif + "GPSLongitude", "20.25E")}},
        {3, {Value(Exif + "GPSLatitude", "10.5N")}},
        // A coordinate without '.' or ',' counts as not found.
        {4, {Value(Exif + "GPSLatitude", "47"), Value(Exif + "GPSLongitude", "8.5E")}},
        {5, {Value(Exif + "GPSLongitude", "1.5W"), Value(Exif + "GPSLatitude", "1.5S")}},
    };
    for (const auto& [oid, values] : files) {
        ASSERT_EQ(m_xmp.FTISetU(oid, values), SQLITE_OK);
    }
    std::map<uint32_t, SGPSRecord> records;
    // A leftover entry: the call has to empty the map first, or the size below would be 4.
    records[99] = SGPSRecord();
    ASSERT_EQ(m_xmp.GetXMPGPSDataRecords(records), SQLITE_OK);
    // Checked before the lookups, because operator[] adds an entry for a missing key. For the same
    // reason files 3 and 4 are tested with count.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_NEAR(records[1].Latitude, 48.856666666666667, 1e-12);
    EXPECT_NEAR(records[1].Longitude, -2.2944444444444444, 1e-12);
    EXPECT_EQ(records[1].Altitude, 35.0);
    EXPECT_EQ(records[2].Latitude, 10.5);
    EXPECT_EQ(records[2].Longitude, 20.25);
    EXPECT_EQ(records[2].Altitude, 0.0);
    EXPECT_EQ(records[5].Latitude, -1.5);
    EXPECT_EQ(records[5].Longitude, -1.5);
    EXPECT_EQ(records.count(3), 0u);
    EXPECT_EQ(records.count(4), 0u);
    // GetXMPGPSData still reports the coordinate it did not count.
    EXPECT_EQ(Info(4).Latitude, 47.0);
}

TEST_F(CTQXMPDBGPSTest, AFailedReadIsReportedWithNoRecords) {
    // File 2 would give a record if the read worked, so the empty map at the end comes from the
    // failure.
    ASSERT_EQ(m_xmp.FTISetU(2, {Value(Exif + "GPSLatitude", "10.5N"),
                                Value(Exif + "GPSLongitude", "20.25E")}),
              SQLITE_OK);
    m_xmp.Close();
    Run(u"DROP TABLE txdata"_qs);
    std::map<uint32_t, SGPSRecord> records;
    EXPECT_EQ(m_xmp.GetXMPGPSDataRecords(records), SQLITE_ERROR);
    EXPECT_TRUE(records.empty());
}
