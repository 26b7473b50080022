/*
 * Loads the IPTC, EXIF, XMP, GPS and colour profile values of the current image into its
 * variables. Each loader first marks its family as loaded in m_state, then gives up quietly when
 * there is no engine, image or readable source. IPTC and EXIF read from the path that ReadablePath
 * gives, the profile from FilePath, while XMP and GPS are asked of the engine by object number.
 * Exceptions are logged inside the loaders and do not reach the caller. Loading EXIF can also
 * write: it stores the date taken in the catalog when the record has none.
 */
#include "variables/TQImgVarTable.h"

#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQEXIF.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQXMP.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace {

// The variants of the three EXIF date fields, in the order they are made.
constexpr const char16_t* EXIFDateSuffixes[] = {
    u"#Short", u"#Long",  u"#Default", u"#ShortDate", u"#LongDate", u"#DefaultDate", u"#Time",
    u"#Day",   u"#Month", u"#Year",    u"#Hour",      u"#Minute",   u"#Second",
};
// The first seven are texts of the whole date-time, the rest its numbers.
constexpr size_t EXIFDateTexts = 7;

// A tag accepted here gets the thirteen date variants, and its text is expected in the form that
// ParseEXIFDate reads.
bool IsEXIFDateTag(uint32_t tag) {
    return tag == 306 || tag == 36867 || tag == 36868;
}

CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

// A dataset's one value as it is, or the texts of its values in a list.
CTQProperty DatasetValue(const QList<CTQProperty>& values) {
    // A single value keeps its own type, so a number or date stays one. An empty list gives an
    // empty text, not a null value.
    if (values.size() == 1)
        return values.front();
    QString text;
    for (const CTQProperty& value : values) {
        const QString item = value.String();
        // The separator depends on the text so far, not on the position: "" and "a" give "a",
        // while "a" and "" give "a, ".
        if (!text.isEmpty())
            text += u", ";
        text += item;
    }
    return Text(text);
}

// The six numbers of an EXIF date text "YYYY:MM:DD HH:MM:SS"; false unless all six are
// there and make a real date-time.
bool ParseEXIFDate(const QString& text, int (&parts)[6], COleDateTime& date) {
    // "2024:03:05 07:08:09" gives 2024, 3, 5, 7, 8 and 9; characters after the sixth number are
    // ignored. The bytes are held in a variable because sscanf reads from their buffer.
    const QByteArray bytes = text.toLatin1();
    if (std::sscanf(bytes.constData(), "%d:%d:%d %d:%d:%d", &parts[0], &parts[1], &parts[2],
                    &parts[3], &parts[4], &parts[5]) != 6)
        return false;
    // A date filled with zeros, "0000:00:00 00:00:00", scans as six numbers and is turned away
    // here. Hours, minutes and seconds may be zero.
    if (parts[0] <= 0 || parts[1] <= 0 || parts[2] <= 0 || parts[3] < 0 || parts[4] < 0 ||
        parts[5] < 0)
        return false;
    // Numbers out of range (month 13, hour 25) make no date-time.
    date = COleDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    return date.GetStatus() == COleDateTime::valid;
}

// Where an index path's array item begins; -1 for no item or a qualifier's path.
qsizetype ArrayIndex(const QString& path) {
    // The search starts at the second character, so a path that begins with such a qualifier is
    // not ruled out by it.
    if (path.indexOf(u"[?xml", 1) > 0 || path.indexOf(u"[@xml", 1) > 0)
        return -1;
    const qsizetype item = path.indexOf(u"/*[");
    return item >= 0 ? item : path.indexOf(u'[');
}

// Truncated toward zero; beyond the 32-bit range the nearest limit.
int32_t WholeMetres(double altitude) {
    // Not-a-number fails both comparisons below and would reach the conversion, which is undefined
    // for it.
    if (std::isnan(altitude))
        return 0;
    const double whole = std::trunc(altitude);
    // The limits are tested before the conversion because a double outside the range of int32_t
    // has no defined result there. 12.9 gives 12, -3.7 gives -3 and 1e12 gives 2147483647.
    if (whole <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (whole >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(whole);
}

} // namespace

// A failing address lookup shows only as an empty path, which the callers test for.
QString CTQImgVarTable::FilePath() {
    CTQURI uri;
    const CTQEngine& core = *m_engine;
    return core.GetFileURI(m_state.oid, uri) == TQErr::Ok ? uri.WindowsPath() : QString();
}

QString CTQImgVarTable::ReadablePath() {
    // An answer other than Ok counts as off line, a failed check included.
    if (m_engine->FileSys().IsFileOnline(m_state.oid) == TQErr::Ok)
        return FilePath();
    return GetOfflinePath(m_state.oid);
}

void CTQImgVarTable::LoadIPTCValues() {
    // Set before the first way out, so an attempt that fails still counts as the one load for this
    // image.
    m_state.iptcLoaded = true;
    if (!m_engine || !m_iptc || m_state.oid == 0)
        return;
    try {
        // m_iptc is the document's own record when there is a document. The fields below, and the
        // dates in SetIPTCDateVariants, come from what was just read into it.
        const QString path = ReadablePath();
        CIPTC::SIPTCFormatInfo info;
        if (path.isEmpty() || m_iptc->ReadIPTCBlob(path, info) != CIPTC::eOK)
            return;
        for (const CIPTC::SIPTCItem& item : m_iptc->Fields()) {
            CTQIPTCINI::STagInfo tag;
            // The descriptor supplies the variable's name and type; a dataset without one gets no
            // variable.
            if (!m_iptc->GetDescriptor(item.dataset, tag))
                continue;
            const QString name = TQFormat(u"%s.IPTC.%s", u"Image", tag.NAME);
            SetVarValue(name, DatasetValue(item.values));
            SetIPTCDateVariants(name, item.dataset, tag.TYPE);
        }
    } catch (...) {
        LogCurrentException(EngineLog(), __LINE__);
    }
}

// Only date and time datasets have variants; other types pass through without effect. The texts
// are formatted even when the field could not be read, and SetTextOrNull then drops them.
void CTQImgVarTable::SetIPTCDateVariants(const QString& name, uint32_t dataset, int32_t type) {
    CTQProperty value;
    if (type == CTQIPTCINI::eDate) {
        const bool read = m_iptc->GetFieldDate(dataset, value);
        const COleDateTime date(value.Double());
        SetTextOrNull(name + u"#ShortDate"_qs, read, DateText(date, DATE_SHORTDATE));
        SetTextOrNull(name + u"#LongDate"_qs, read, DateText(date, DATE_LONGDATE));
        SetTextOrNull(name + u"#DefaultDate"_qs, read, DateText(date, DATE_LONGDATE));
    } else if (type == CTQIPTCINI::eTime) {
        const bool read = m_iptc->GetFieldTime(dataset, value);
        const COleDateTime time(value.Double());
        // The time minus the offset it carried: the time in Coordinated Universal Time.
        const int32_t offset =
            read && value.TimeBIAS() != CTQProperty::NoBias ? value.TimeBIAS() : 0;
        // The shift is in minutes, and m_dt counts days of 1440 minutes. An offset of 90 gives -60
        // and -30, together -90, so 10:00 becomes 08:30; an offset of -90 gives 60 and 30. The
        // variants with "Local" in their names take this shifted time.
        const int32_t shift = (offset / -60) * 60 + (-offset) % 60;
        const COleDateTime local(time.m_dt + shift / 1440.0);
        // The entries refer to the two times above without copying them, so the table must not
        // outlive this block.
        const struct {
            const char16_t* suffix;
            const COleDateTime& time;
            uint32_t flags;
        } variants[] = {
            {u"#ShortTime", time, TIME_FORCE24HOURFORMAT | TIME_NOSECONDS},
            {u"#LongTime", time, TIME_FORCE24HOURFORMAT},
            {u"#DefaultTime", time, 0},
            {u"#ShortTimeLocal", local, TIME_FORCE24HOURFORMAT | TIME_NOSECONDS},
            {u"#LongTimeLocal", local, TIME_FORCE24HOURFORMAT},
            {u"#DefaultTimeLocal", local, 0},
        };
        for (const auto& variant : variants)
            SetTextOrNull(name + QString::fromUtf16(variant.suffix), read,
                          TimeText(variant.time, variant.flags));
    }
}

// A field that was not read becomes a null value, which stays distinct from a field that was read
// and is empty.
void CTQImgVarTable::SetTextOrNull(const QString& name, bool read, const QString& text) {
    SetVarValue(name, read ? Text(text) : CTQProperty());
}

// With defineOnly no file is opened: the EXIF object is reset, and the loop makes a variable for
// each field it then lists. Otherwise a file that cannot be read leaves the variables as they
// were.
void CTQImgVarTable::LoadEXIFValues(bool defineOnly) {
    m_state.exifLoaded = true;
    try {
        if (defineOnly) {
            m_exif->Reset();
        } else {
            if (!m_engine || m_state.oid == 0)
                return;
            const QString path = ReadablePath();
            if (path.isEmpty() || m_exif->LoadFile(path) != CTQEXIF::eOK)
                return;
        }
        // Done before the loop, so the catalog gets its date even if filling a variable throws.
        UpdateCatalogEXIFDate();
        for (const CTQEXIF::SField& field : m_exif->Fields()) {
            const QString name = TQFormat(u"%s.EXIF.%s", u"Image", field.name);
            // The base class is named on purpose: it only looks the name up, whereas this class's
            // GetVar goes through the loading of the family that is being filled here.
            if (!CTQVarTable::GetVar(name))
                SetVar(std::make_unique<CTQVar>(name, CTQProperty(), field.name));
            QString text;
            // The readable form is preferred; a field that has none keeps its raw value and type.
            SetVarValue(name,
                        m_exif->GetFormattedField(field.tag, text) ? Text(text) : field.GetValue());
            if (IsEXIFDateTag(field.tag))
                SetEXIFDateVariants(name, field.tag, field.name);
        }
    } catch (...) {
        LogCurrentException(EngineLog(), __LINE__);
    }
}

void CTQImgVarTable::SetEXIFDateVariants(const QString& name, uint32_t tag,
                                         const QString& description) {
    // The variants are made before the date is parsed, so their names exist for a field without a
    // usable date too.
    for (const char16_t* suffix : EXIFDateSuffixes)
        SetVar(std::make_unique<CTQVar>(name + QString::fromUtf16(suffix), CTQProperty(),
                                        description));
    CTQEXIF::SField stored;
    int parts[6] = {};
    COleDateTime date;
    if (!m_exif->GetField(tag, stored) || stored.GetValue().GetType() != CTQProperty::eString ||
        !ParseEXIFDate(stored.GetValue().Text(), parts, date)) {
        for (size_t i = 0; i < EXIFDateTexts; ++i)
            SetVarValue(name + QString::fromUtf16(EXIFDateSuffixes[i]), CTQProperty());
        return;
    }
    const QString shortDate = DateText(date, DATE_SHORTDATE);
    const QString longDate = DateText(date, DATE_LONGDATE);
    const QString time = TimeText(date, 0);
    // Runs parallel to EXIFDateSuffixes, first the seven texts, then the six numbers; a change in
    // one needs the same change in the other. The default forms repeat the long ones. For
    // "2024:03:05 07:08:09", "#Day" is "05", "#Month" is "03", "#Year" is "2024" and "#Hour" is
    // "07".
    const QString texts[] = {
        TQFormat(u"%s %s", shortDate, time),
        TQFormat(u"%s %s", longDate, time),
        TQFormat(u"%s %s", longDate, time),
        shortDate,
        longDate,
        longDate,
        time,
        TQFormat(u"%02d", parts[2]),
        TQFormat(u"%02d", parts[1]),
        TQFormat(u"%d", parts[0]),
        TQFormat(u"%02d", parts[3]),
        TQFormat(u"%02d", parts[4]),
        TQFormat(u"%02d", parts[5]),
    };
    for (size_t i = 0; i < std::size(texts); ++i)
        SetVarValue(name + QString::fromUtf16(EXIFDateSuffixes[i]), Text(texts[i]));
}

// Looking up an EXIF variable can thus change the database. A date already in the catalog wins:
// with the flag set, the record is left alone.
void CTQImgVarTable::UpdateCatalogEXIFDate() {
    if (m_state.oid == 0 || !m_engine)
        return;
    CTQCatFile file;
    COleDateTime taken;
    if (m_engine->GetFile(m_state.oid, file) != TQErr::Ok || !m_exif->GetFileDateTime(taken) ||
        (file.Properties().Flags & CTQCatFile::eFlagHasImageDate))
        return;
    // Put together again from its six numbers, so nothing finer than a second is stored.
    const COleDateTime rebuilt(taken.GetYear(), taken.GetMonth(), taken.GetDay(), taken.GetHour(),
                               taken.GetMinute(), taken.GetSecond());
    file.Properties().ImageDate = rebuilt.m_dt;
    file.Properties().Flags |= CTQCatFile::eFlagHasImageDate;
    m_engine->SetFile(file);
}

void CTQImgVarTable::LoadXMPValues() {
    m_state.xmpLoaded = true;
    if (!m_engine || m_state.oid == 0)
        return;
    try {
        // The three steps share one try block: an exception in one skips those after it, and what
        // was set before stays.
        DefineXMPTags();
        SetGPSValues();
        SetXMPRecordValues();
    } catch (...) {
        LogCurrentException(EngineLog(), __LINE__);
    }
}

void CTQImgVarTable::SetGPSValues() {
    SXMPGPSInfo gps;
    if (m_engine->GetXMPGPSCoordinates(m_state.oid, gps) != TQErr::Ok) {
        for (const QString& name :
             {u"Image.GPS.Latitude"_qs, u"Image.GPS.Longitude"_qs, u"Image.GPS.Altitude"_qs})
            SetVarValue(name, CTQProperty());
        return;
    }
    // Coordinates are texts with twelve decimals, 48.5 as "48.500000000000". The altitude is a
    // text of whole metres, but its reference stays a number.
    SetText(u"Image.GPS.Latitude"_qs, TQFormat(u"%0.12f", gps.Latitude));
    SetText(u"Image.GPS.LatitudeRef"_qs, gps.LatitudeRef);
    SetText(u"Image.GPS.Longitude"_qs, TQFormat(u"%0.12f", gps.Longitude));
    SetText(u"Image.GPS.LongitudeRef"_qs, gps.LongitudeRef);
    SetText(u"Image.GPS.Altitude"_qs, TQFormat(u"%d", WholeMetres(gps.Altitude)));
    CTQProperty reference;
    reference.SetInt(gps.AltitudeRef);
    SetVarValue(u"Image.GPS.AltitudeRef"_qs, reference);
}

void CTQImgVarTable::SetXMPRecordValues() {
    std::vector<SFTIRecord> rows;
    // The store answers a file it holds nothing for with no rows: its XMP goes there first.
    SXMPRecord held(m_state.oid);
    if (m_engine->GetXMPFTI(m_state.oid, rows) != TQErr::Ok ||
        (rows.empty() && m_engine->GetXMP(&held, false) != TQErr::Ok)) {
        // Whatever the failed query left is dropped, then the file's XMP is loaded and the query
        // is made a second time. When the store holds a record without rows, this branch is not
        // entered and the file is not read again.
        rows.clear();
        m_xmp->LoadFile(m_state.oid, nullptr, nullptr);
        if (m_engine->GetXMPFTI(m_state.oid, rows) != TQErr::Ok)
            return;
    }
    std::map<QString, QString> arrays;
    for (const SFTIRecord& row : rows) {
        const QString path = CTQXMP::UTF82Unicode(row.tag);
        const QString value = CTQXMP::UTF82Unicode(row.value);
        // A path without "/" has no namespace part: all of it names the property.
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString text =
            CTQXMP::GetFormattedValue(path.left(slash + 1), path.mid(slash + 1), value, true);
        SetOrCreate(TQFormat(u"%s.XMP.%s", u"Image", path), Text(text));
        const qsizetype item = ArrayIndex(path);
        if (item < 0)
            continue;
        QString& joined = arrays[path.left(item)];
        if (!joined.isEmpty())
            joined += u", ";
        // The joined text takes the stored value, while the item's own variable above shows the
        // formatted one.
        joined += value;
    }
    // Comes after the rows, so the joined text replaces a value that a row with the array's bare
    // path has set.
    for (const auto& [path, joined] : arrays)
        SetOrCreate(TQFormat(u"%s.XMP.%s", u"Image", path), Text(joined));
}

void CTQImgVarTable::LoadICCProfileName() {
    m_state.iccLoaded = true;
    if (!m_engine || m_state.oid == 0)
        return;
    try {
        // The profile is asked of the file itself, also when it is off line.
        const QString path = FilePath();
        QString name;
        // Without a path or a profile name the variable keeps the value it had.
        if (!path.isEmpty() && CTQImgEngine::GetColorProfileName(path, name))
            SetText(u"Image.ICC.ProfileName"_qs, name);
    } catch (...) {
        LogCurrentException(EngineLog(), __LINE__);
    }
}
