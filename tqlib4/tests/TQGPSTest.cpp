/*
 * Checks the coordinate and distance functions of CTQGPS, which are called without an object. One
 * table of coordinate texts serves two tests: the first compares the parser with known values, the
 * second runs it on two threads at once. The remaining tests split degrees into minutes and
 * seconds, join them again, format them and measure distances on a sphere.
 */
#include "TQGPS.h"

#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

struct SParseCase {
    const char16_t* text;
    bool ok;
    // Checked for refused texts too: it is what had been read before the failure. "50°30'" fails
    // for want of a hemisphere letter but still gives 50.5.
    double value;
};

// The value is degrees + minutes / 60 + seconds / 3600, so 50°30'15'' is 50 + 0.5 + 0.0041667. S
// or W makes it negative, whether the letter stands before or after a decimal number. Degrees with
// minutes need a letter while a signed decimal does not, and an empty or blank text is accepted as
// 0.
const SParseCase kParseCases[] = {
    {u"50°30'15''N", true, 50.50416666666667},
    {u"50 30'15\"N", true, 50.50416666666667},
    {u" 50° 30' 15\" n ", true, 50.50416666666667},
    {u"50d30'15.5''S", true, -50.50430555555556},
    {u"8°5'0''W trailing", true, -8.083333333333334},
    {u"48.1234S", true, -48.1234},
    {u"S48.1234", true, -48.1234},
    {u"+12.5E", true, 12.5},
    {u"-12.5", true, -12.5},
    {u"", true, 0},
    {u"   ", true, 0},
    {u"50°30'15''", false, 50.50416666666667},
    {u"50°30'", false, 50.5},
    {u"50 30", false, 50},
    {u"50°N", false, 50},
    {u"50'", false, 0},
    {u"50°30°", false, 50},
    {u"40°44.149N", true, 40.73581666666667},
    {u"40°44.149W", true, -40.73581666666667},
    {u"40°N44", false, 40},
};

} // namespace

TEST(CTQGPS, ParsesCoordinateTexts) {
    for (const auto& c : kParseCases) {
        // A start value that no row expects, so that an output left unset is noticed even where 0
        // is wanted.
        double value = 99;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(CTQGPS::ParseStrCoordinate(text, value), c.ok) << text.toStdString();
        EXPECT_NEAR(value, c.value, 1e-12) << text.toStdString();
    }
}

TEST(CTQGPS, ParsingOnSeveralThreadsAgreesWithOneThread) {
    // The reference comes from the parser itself on one thread, not from the table, so the threads
    // can be compared for exact equality without a tolerance.
    std::vector<double> expected;
    for (const auto& c : kParseCases) {
        double value = 0;
        CTQGPS::ParseStrCoordinate(QString::fromUtf16(c.text), value);
        expected.push_back(value);
    }
    // The threads only read the table and expected, and each counts into an int of its own, so the
    // test adds no data race. The counters are looked at after both joins.
    const auto parseAll = [&](int& mismatches) {
        for (int round = 0; round < 500; ++round) {
            for (size_t i = 0; i < std::size(kParseCases); ++i) {
                double value = 0;
                CTQGPS::ParseStrCoordinate(QString::fromUtf16(kParseCases[i].text), value);
                mismatches += value != expected[i];
            }
        }
    };
    int mismatches[2] = {0, 0};
    // std::thread copies its arguments, so std::ref is needed to let the lambda count into the
    // array element.
    std::thread first(parseAll, std::ref(mismatches[0]));
    std::thread second(parseAll, std::ref(mismatches[1]));
    first.join();
    second.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

TEST(CTQGPS, SplitsAndJoinsDegrees) {
    double degrees = 0, minutes = 0, seconds = 0;
    CTQGPS::ConvertCoordinate(-0.5, degrees, minutes, seconds);
    EXPECT_EQ(degrees, 0.0);
    // The sign of -0.5 survives only as a negative zero in the degrees, because minutes and
    // seconds come out positive. The comparison with 0.0 above holds for both zeros, so the sign
    // bit has to be tested by itself.
    EXPECT_TRUE(std::signbit(degrees));
    EXPECT_EQ(minutes, 30.0);
    EXPECT_NEAR(seconds, 0.0, 1e-9);

    CTQGPS::ConvertCoordinate(-50.50416666666667, degrees, minutes, seconds);
    EXPECT_EQ(degrees, -50.0);
    EXPECT_EQ(minutes, 30.0);
    EXPECT_NEAR(seconds, 15.0, 1e-9);

    // The hemisphere letter works in either case and sets the sign of the result.
    EXPECT_NEAR(CTQGPS::ConvertCoordinate(50, 30, 15, u"s"_qs), -50.50416666666667, 1e-12);
    EXPECT_NEAR(CTQGPS::ConvertCoordinate(8, 5, 0, u"W"_qs), -8.083333333333334, 1e-12);
    EXPECT_NEAR(CTQGPS::ConvertCoordinate(8, 5, 0, u"N"_qs), 8.083333333333334, 1e-12);
    // "SW" is not a single hemisphere letter, so the value stays positive.
    EXPECT_NEAR(CTQGPS::ConvertCoordinate(8, 5, 0, u"SW"_qs), 8.083333333333334, 1e-12);
}

TEST(CTQGPS, FormatsCoordinates) {
    // The latitude flag chooses between N/S and E/W. Formats that show a letter drop the minus
    // sign, while FormatDecimal keeps the sign, shows no letter and has ten decimals. With decimal
    // minutes 8.0833 becomes 8 and 0.0833 * 60 = 5.000.
    const struct {
        double value;
        bool latitude;
        CTQGPS::EStrFormat format;
        const char16_t* text;
    } cases[] = {
        {-0.5, false, CTQGPS::FormatDegreeSign, u"0°30'0.00\"W"},
        {50.50416666666667, true, CTQGPS::FormatDegreeSign, u"50°30'15.00\"N"},
        {50.50416666666667, true, CTQGPS::FormatLetterD, u"50d30'15.00\"N"},
        {-50.50416666666667, true, CTQGPS::FormatHemisphereOnly, u"S"},
        {-50.50416666666667, true, CTQGPS::FormatBlank, u"50 30'15.00\"S"},
        {8.083333333333334, false, CTQGPS::FormatDecimalMinutes, u"8°5.000'E"},
        {-48.1234, true, CTQGPS::FormatDecimal, u"-48.1234000000"},
        {-0.25, true, CTQGPS::FormatDecimal, u"-0.2500000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTQGPS::ConvertCoordinateToStr(c.value, c.latitude, c.format),
                  QString::fromUtf16(c.text))
            << c.value << " " << c.format;
    }
    // Fractional minutes move into the seconds shown.
    EXPECT_EQ(CTQGPS::ConvertCoordinateToStr(10, 30.5, 0, true, CTQGPS::FormatDegreeSign),
              u"10°30'30.00\"N"_qs);
}

TEST(CTQGPS, DistancesUseTheUnitsEarthRadius) {
    // One degree in radians; multiplied by the earth's radius in a unit it gives the length of one
    // degree, for example 6367 * 0.0174533 = 111.125 km.
    const double oneDegree = 0.017453292519943295;
    EXPECT_NEAR(CTQGPS::GetDistance(0, 0, 0, 1, CTQGPS::UnitKilometres), 111.125, 0.001);
    EXPECT_NEAR(CTQGPS::GetDistance(0, 0, 0, 1, CTQGPS::UnitStatuteMiles), 3956 * oneDegree, 1e-9);
    EXPECT_NEAR(CTQGPS::GetDistance(0, 0, 1, 0, CTQGPS::UnitNauticalMiles), 3437.7 * oneDegree,
                1e-9);
    EXPECT_EQ(CTQGPS::GetDistance(48.1, 11.5, 48.1, 11.5, CTQGPS::UnitKilometres), 0.0);
    // A unit outside the enumeration gives 0, the same result as for two equal points.
    EXPECT_EQ(CTQGPS::GetDistance(0, 0, 0, 1, static_cast<CTQGPS::EUnits>(3)), 0.0);
    // Half the way round the earth.
    EXPECT_NEAR(CTQGPS::GetDistance(0, 0, 0, 180, CTQGPS::UnitKilometres), 6367 * M_PI, 1e-6);
    // Antipodes off the equator: rounding may take the haversine a hair above 1, which must
    // still give half the way round, not NaN.
    for (const double latitude : {-87.5, -84.9, 10.0, 33.3, 87.4}) {
        // The opposite point has the negated latitude and a longitude 180 degrees further on.
        // Longitudes above 180 are passed as they are.
        const double d = CTQGPS::GetDistance(latitude, latitude + 90, -latitude, latitude + 270,
                                             CTQGPS::UnitKilometres);
        // The tolerance is wider than above because the arcsine is very steep near 1, where a
        // rounding error of about 1e-16 grows to roughly 1e-4 km. A NaN would fail this comparison
        // as well.
        EXPECT_NEAR(d, 6367 * M_PI, 1e-3) << latitude;
    }
}
