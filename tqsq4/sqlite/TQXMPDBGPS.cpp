/*
 * Turns the stored exif GPS texts into numbers, either for one oid or for many at once.
 * Coordinates pass through ParseCoordinate and altitudes through GetRational, and both take their
 * digits from Number. GetXMPGPSData hands the rows of a prepared statement to ReadGPSValue, which
 * chooses the field by tag. GetXMPGPSDataRecords instead walks one query sorted by oid and
 * collects neighbouring rows in a single record until the oid changes. Both empty their output
 * first and return an SQLite result code.
 */
#include "TQXMPDB.h"

#include "StatementReset.h"
#include "TQCLocale.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

// Positions read from the indexed exif:GPS values. Numbers are read in the C locale
// object, so the process locale is never touched and other threads are not disturbed.

namespace {

const QString LatitudeTag = u"http://ns.adobe.com/exif/1.0/exif:GPSLatitude"_qs;
const QString LongitudeTag = u"http://ns.adobe.com/exif/1.0/exif:GPSLongitude"_qs;
const QString AltitudeTag = u"http://ns.adobe.com/exif/1.0/exif:GPSAltitude"_qs;

bool SameTag(const QString& tag, const QString& name) {
    return tag.compare(name, Qt::CaseInsensitive) == 0;
}

// The leading number of the text (leading blanks skipped); 0 when none.
double Number(QStringView text) {
    return CTQCLocale::ToDouble(text.toUtf8().constData());
}

struct SCoordinate {
    double value = 0.0;
    QString ref;
    // A bare '48N' gives the value 48 but leaves this false, and GetXMPGPSDataRecords then does
    // not count it as a coordinate.
    bool found = false;
};

// Degrees, minutes and seconds separated by commas, or degrees and decimal minutes,
// with a direction letter: "48,51.4N", "2,17,40W". Found when the text holds '.' or ','.
SCoordinate ParseCoordinate(const QString& text) {
    SCoordinate c;
    double sign = 1.0;
    QString t = text.trimmed().toUpper();
    for (const auto& [letter, negative] : {std::pair{u'N', false}, std::pair{u'S', true},
                                           std::pair{u'E', false}, std::pair{u'W', true}}) {
        if (t.contains(letter)) {
            t.remove(letter);
            c.ref = QString(letter);
            // N and E keep the sign already set, so a later pass of the loop does not undo a
            // minus.
            sign = negative ? -1.0 : sign;
        }
    }
    // The views point into t, so t must not change from here on.
    const qsizetype comma = t.indexOf(u',');
    const QStringView head = QStringView(t).left(comma);
    const QStringView rest = QStringView(t).mid(comma + 1);
    if (t.contains(u'.')) {
        c.found = true;
        c.value = comma < 0 ? Number(t) : Number(head) + Number(rest) / 60.0;
    } else if (comma < 0) {
        c.value = Number(t);
    } else {
        c.found = true;
        const qsizetype second = rest.indexOf(u',');
        // For '2,17,40W' this adds 2 + 17/60 + 40/3600 = 2.2944, and the W then makes it -2.2944.
        c.value = second < 0 ? Number(head) + Number(rest) / 60.0
                             : Number(head) + Number(rest.left(second)) / 60.0 +
                                   Number(rest.mid(second + 1)) / 3600.0;
    }
    c.value *= sign;
    return c;
}

// The integer part of a value; 0 for values no integer holds (0/0, x/0, huge values).
int32_t Truncate(double value) {
    // Casting a double outside the int32_t range is undefined, so this test must come before the
    // cast. The bounds leave room for the fraction that the cast drops: 2147483647.9 still becomes
    // 2147483647, while 2147483648.0 gives 0.
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int32_t>::min()) - 1.0 ||
        value >= double(std::numeric_limits<int32_t>::max()) + 1.0) {
        return 0;
    }
    return static_cast<int32_t>(value);
}

} // namespace

// Divides the numbers on both sides of the first slash: '1234/10' gives 123.4, and '35' gives 35.
// A zero denominator yields infinity or NaN, not an exception; Truncate maps those to 0 for the
// altitude reference.
double CTQXMPDB::GetRational(const QString& text) const {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0) {
        return Number(text);
    }
    return Number(QStringView(text).left(slash)) / Number(QStringView(text).mid(slash + 1));
}

// A tag that matches none of the names leaves info as it was. The found flag of ParseCoordinate is
// not consulted here, so the number is stored beside its text either way.
void CTQXMPDB::ReadGPSValue(const QString& tag, const QString& value, SXMPGPSInfo& info) const {
    const QString exif = u"http://ns.adobe.com/exif/1.0/exif:"_qs;
    if (SameTag(tag, exif + u"GPSAltitudeRef"_qs)) {
        info.AltitudeRef = Truncate(GetRational(value));
    } else if (SameTag(tag, AltitudeTag)) {
        info.AltitudeText = value;
        info.Altitude = GetRational(value);
    } else if (SameTag(tag, LatitudeTag)) {
        const SCoordinate c = ParseCoordinate(value);
        info.LatitudeText = value;
        info.Latitude = c.value;
        info.LatitudeRef = c.ref;
    } else if (SameTag(tag, LongitudeTag)) {
        const SCoordinate c = ParseCoordinate(value);
        info.LongitudeText = value;
        info.Longitude = c.value;
        info.LongitudeRef = c.ref;
    } else if (SameTag(tag, exif + u"GPSMapDatum"_qs)) {
        info.MapDatum = value;
    } else if (SameTag(tag, exif + u"GPSTimeStamp"_qs)) {
        info.TimeStamp = value;
    } else if (SameTag(tag, exif + u"GPSSatellites"_qs)) {
        info.Satellites = value;
    } else if (SameTag(tag, exif + u"GPSVersionID"_qs)) {
        info.VersionID = value;
    }
}

int CTQXMPDB::GetXMPGPSData(uint32_t oid, SXMPGPSInfo& info) {
    return Guarded(
        [&] {
            info.Reset();
            ResetAll();
            CTQSQLite::CStatement& select = *m_statements[StGPS];
            CStatementReset reset(&select);
            int rc = RunMember(select, [&](CTQSQLite::CStatement& s) { return s.BindInt(1, oid); });
            rc = ReadRows(select, rc, [&](CTQSQLite::CStatement& row) {
                // Values go straight into info, so a read that fails midway leaves the fields of
                // earlier rows in place; the return code tells whether info is complete.
                ReadGPSValue(row.GetString(0), row.GetString(1), info);
            });
            if (rc != SQLITE_OK) {
                LogLastError(__LINE__);
            }
            ResetAll();
            return rc;
        },
        __LINE__);
}

int CTQXMPDB::GetXMPGPSDataRecords(std::map<uint32_t, SGPSRecord>& records) {
    return Guarded(
        [&] {
            records.clear();
            ResetAll();
            uint32_t current = 0;
            SGPSRecord record;
            bool latitude = false;
            bool longitude = false;
            // Stores the record only when both coordinates were found; a missing altitude does not
            // matter. The record and the flags are then cleared so that nothing carries over to
            // the next oid.
            const auto close = [&] {
                if (latitude && longitude) {
                    records[current] = record;
                }
                record = SGPSRecord();
                latitude = longitude = false;
            };
            int rc = Query(
                u"SELECT d.oid,t.tag,d.value FROM txdata d INNER JOIN txtag t ON d.tagid = t.id "
                u"AND t.tag IN ('http://ns.adobe.com/exif/1.0/exif:GPSLatitude','http://"
                u"ns.adobe.com/exif/1.0/exif:GPSLongitude','http://ns.adobe.com/exif/1.0/"
                u"exif:GPSAltitude') ORDER BY d.oid,t.tag"_qs,
                nullptr, [&](CTQSQLite::CStatement& row) {
                    const auto oid = static_cast<uint32_t>(row.GetInt(0));
                    if (current == 0) {
                        current = oid;
                    } else if (oid != current) {
                        // The ORDER BY keeps the rows of one oid together, so a new oid means the
                        // previous record is complete. With both coordinates for 5 and only a
                        // latitude for 7, reaching 7 stores 5, and the close after the walk drops
                        // 7.
                        close();
                        current = oid;
                    }
                    const QString tag = row.GetString(1);
                    const QString value = row.GetString(2);
                    if (SameTag(tag, AltitudeTag)) {
                        record.Altitude = GetRational(value);
                    } else if (SameTag(tag, LatitudeTag)) {
                        const SCoordinate c = ParseCoordinate(value);
                        record.Latitude = c.value;
                        latitude = c.found;
                    } else if (SameTag(tag, LongitudeTag)) {
                        const SCoordinate c = ParseCoordinate(value);
                        record.Longitude = c.value;
                        longitude = c.found;
                    }
                });
            // No further row comes to trigger the store of the last oid, so it is done here.
            close();
            if (rc != SQLITE_OK) {
                // A walk cut short would give part of the positions: report none.
                records.clear();
                LogLastError(__LINE__);
            }
            ResetAll();
            return rc;
        },
        __LINE__);
}
