/*
 * Looks up and changes the fields held in m_fields and translates between the record's date and
 * time texts and date objects. Find is the base of the getters and setters; FirstText adds the
 * "#TODAY" placeholder, which GetFieldDate and GetFieldTime thereby resolve at the moment of the
 * call. FormatDate and FormatTime produce the same digit layouts that those two parse. Zones are
 * handled as minutes with a sign, also in the stored default zone.
 */
#include "TQIPTC.h"

#include "OleDateTime.h"
#include "TQProfile.h"

#include <QDateTime>
#include <algorithm>
#include <cstdlib>

namespace {

const QString kToday = QStringLiteral("#TODAY");

// An empty text passes too, so callers must check the length themselves. Only ASCII digits count,
// not the digits of other scripts.
bool AllDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int Number(QStringView digits) {
    return digits.toInt();
}

// The zone as sign, two-digit hours and two-digit minutes; the sign stays for zones under
// one hour.
QString ZoneText(int32_t bias) {
    // Widened first, because the magnitude of the smallest 32-bit number does not fit 32 bits. A
    // bias of -90 gives 90, hence "-", "01" and "30".
    const qint64 magnitude = std::abs(qint64(bias));
    return QStringLiteral("%1%2%3")
        .arg(QChar(bias < 0 ? u'-' : u'+'))
        .arg(magnitude / 60, 2, 10, QChar(u'0'))
        .arg(magnitude % 60, 2, 10, QChar(u'0'));
}

} // namespace

CIPTC::SIPTCItem* CIPTC::Find(uint32_t dataset) {
    // The result points into m_fields, so adding a field can leave it dangling; use it before the
    // next insertion.
    for (SIPTCItem& item : m_fields)
        if (item.dataset == dataset)
            return &item;
    return nullptr;
}

const CIPTC::SIPTCItem* CIPTC::Find(uint32_t dataset) const {
    // The cast only shares the search, which changes nothing.
    return const_cast<CIPTC*>(this)->Find(dataset);
}

bool CIPTC::GetField(uint32_t dataset, QList<CTQProperty>& values) const {
    values.clear();
    const SIPTCItem* item = Find(dataset);
    if (!item)
        return false;
    // A field that exists without values still answers true, with an empty list.
    values = item->values;
    return true;
}

void CIPTC::SetField(uint32_t dataset, const QList<CTQProperty>& values) {
    // An existing field keeps its place in the order; a new one goes to the end.
    if (SIPTCItem* item = Find(dataset))
        item->values = values;
    else
        m_fields.push_back({dataset, values});
}

void CIPTC::SetField(uint32_t dataset, const CTQProperty& value, bool replace) {
    SIPTCItem* item = Find(dataset);
    if (!item) {
        m_fields.push_back({dataset, {value}});
        return;
    }
    // Without replace the value joins those already there, as repeatable datasets need.
    if (replace)
        item->values.clear();
    item->values.append(value);
}

// "#TODAY" stands for today in a date dataset and for the local time with its zone in a
// time dataset.
bool CIPTC::FirstText(uint32_t dataset, QString& text) const {
    const SIPTCItem* item = Find(dataset);
    if (!item || item->values.isEmpty())
        return false;
    text = item->values.front().Text();
    if (text.compare(kToday, Qt::CaseInsensitive) != 0)
        return true;
    CTQIPTCINI::STagInfo tag;
    // Without a descriptor the placeholder stays as it is, and the date and time getters then
    // refuse it: it is not eight characters long and not made of digits.
    if (!GetDescriptor(dataset, tag))
        return true;
    // The clock is read once, so date, time and zone belong to the same moment. offsetFromUtc()
    // counts seconds, hence the division by 60 below.
    const QDateTime now = QDateTime::currentDateTime();
    const COleDateTime local(now.date().year(), now.date().month(), now.date().day(),
                             now.time().hour(), now.time().minute(), now.time().second());
    if (tag.TYPE == CTQIPTCINI::eDate)
        text = FormatDate(local);
    else if (tag.TYPE == CTQIPTCINI::eTime)
        text = FormatTime(local, false, now.offsetFromUtc() / 60);
    return true;
}

bool CIPTC::GetFieldDate(uint32_t dataset, CTQProperty& date) const {
    QString text;
    // The layout is year, month, day without separators, as in "20240229".
    if (!FirstText(dataset, text) || text.size() != 8 || !AllDigits(text))
        return false;
    const COleDateTime day(Number(QStringView(text).left(4)), Number(QStringView(text).mid(4, 2)),
                           Number(QStringView(text).mid(6, 2)), 12, 0, 0);
    // Eight digits can still name no real day, as "20230230" does.
    if (day.GetStatus() != COleDateTime::valid)
        return false;
    date.SetDateTime(day, CTQProperty::NoBias);
    return true;
}

bool CIPTC::GetFieldTime(uint32_t dataset, CTQProperty& time) const {
    QString text;
    if (!FirstText(dataset, text))
        return false;
    const QStringView view(text);
    // Eleven characters are six for the time, the sign and four for the zone, as in "143015-0130".
    // Testing the size first keeps the index 6 within the text.
    const bool zoned =
        text.size() == 11 && (text[6] == u'+' || text[6] == u'-') && AllDigits(view.mid(7));
    if ((text.size() != 6 && !zoned) || !AllDigits(view.left(6)))
        return false;
    const int hour = Number(view.left(2));
    const int minute = Number(view.mid(2, 2));
    const int second = Number(view.mid(4, 2));
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    int32_t bias = 0;
    if (zoned) {
        // "0130" gives 1 * 60 + 30 = 90, and a minus sign makes it -90. A time without a zone
        // keeps the bias 0, the same as "+0000".
        const int zoneMinutes = Number(view.mid(7, 2)) * 60 + Number(view.mid(9, 2));
        bias = text[6] == u'-' ? -zoneMinutes : zoneMinutes;
    }
    // The day is only a carrier for the time of day, because the dataset holds no date.
    time.SetDateTime(COleDateTime(1980, 1, 1, hour, minute, second), bias);
    return true;
}

QString CIPTC::FormatDate(const COleDateTime& date) {
    return QStringLiteral("%1%2%3")
        .arg(date.GetYear(), 4, 10, QChar(u'0'))
        .arg(date.GetMonth(), 2, 10, QChar(u'0'))
        .arg(date.GetDay(), 2, 10, QChar(u'0'));
}

// With fixedZone the bias is ignored and the text ends in "+0000"; the time itself is not shifted.
QString CIPTC::FormatTime(const COleDateTime& time, bool fixedZone, int32_t bias) {
    return QStringLiteral("%1%2%3%4")
        .arg(time.GetHour(), 2, 10, QChar(u'0'))
        .arg(time.GetMinute(), 2, 10, QChar(u'0'))
        .arg(time.GetSecond(), 2, 10, QChar(u'0'))
        .arg(ZoneText(fixedZone ? 0 : bias));
}

void CIPTC::SetDefaultTZ(int32_t bias) {
    CTQProfile::WriteInt(QStringLiteral("Settings\\IPTC"), QStringLiteral("DefaultTZ"), bias);
}

// Without a stored setting the bias is 0, which gives "+0000".
QString CIPTC::GetDefaultTZStr() {
    return ZoneText(
        CTQProfile::GetInt(QStringLiteral("Settings\\IPTC"), QStringLiteral("DefaultTZ"), 0));
}
