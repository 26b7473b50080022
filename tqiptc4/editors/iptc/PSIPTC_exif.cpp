// IPTC creation and release dates from a file's EXIF time stamp.
#include "PSIPTC.h"

#include "OleDateTime.h"
#include "TQEXIF.h"

#include <QDateTime>
#include <QTimeZone>
#include <cstdint>
#include <limits>

namespace tqeditors {

namespace {

// DateTimeOriginal, DateTimeDigitized, DateTime.
constexpr uint32_t kStampTags[] = {36867, 36868, 306};

void SetOnly(CIPTC& target, uint32_t dataset, const QString& text) {
    CTQProperty value;
    value.SetString(text);
    target.SetField(dataset, QList<CTQProperty>{value});
}

// Reads a stamp as the C library's "%d:%d:%d %d:%d:%d" does (white space before each
// number, an optional sign, the separators exactly), yet refuses a number beyond 32 bits
// where the C library's result is undefined.
class CStampReader {
public:
    explicit CStampReader(QStringView text) : m_text(text) {}

    bool Number(int& out) {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
        bool negative = false;
        if (m_at < m_text.size() && (m_text[m_at] == u'+' || m_text[m_at] == u'-'))
            negative = m_text[m_at++] == u'-';
        const qsizetype start = m_at;
        int64_t value = 0;
        for (; m_at < m_text.size() && m_text[m_at] >= u'0' && m_text[m_at] <= u'9'; ++m_at) {
            value = value * 10 + (m_text[m_at].unicode() - u'0');
            if (value > int64_t(std::numeric_limits<int>::max()) + 1)
                return false;
        }
        value = negative ? -value : value;
        if (m_at == start || value > std::numeric_limits<int>::max())
            return false;
        out = int(value);
        return true;
    }
    bool Literal(char16_t c) {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

private:
    static bool IsSpace(QChar c) {
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

bool CPSIPTC::GetEXIFDateTime(COleDateTime& out, uint32_t oid) {
    out = COleDateTime::GetCurrentTime();
    QString path;
    if (!ResolvePath(oid == 0 ? m_nCurrentOid : oid, path) || !CTQEXIF::IsSupportedFormat(path))
        return false;
    CTQEXIF exif;
    if (exif.LoadFile(path) != CTQEXIF::eOK)
        return false;
    CTQProperty stamp;
    for (uint32_t tag : kStampTags) {
        CTQEXIF::SField field;
        if (exif.GetField(tag, field) && field.present && !field.GetValue().IsNull()) {
            stamp = field.GetValue();
            break;
        }
    }
    return stamp.GetType() == CTQProperty::eString && ParseEXIFStamp(stamp.Text(), out);
}

bool CPSIPTC::ParseEXIFStamp(const QString& text, COleDateTime& out) {
    CStampReader reader(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!reader.Number(year) || !reader.Literal(u':') || !reader.Number(month) || !reader.Literal(u':') ||
        !reader.Number(day) || !reader.Number(hour) || !reader.Literal(u':') || !reader.Number(minute) ||
        !reader.Literal(u':') || !reader.Number(second))
        return false;
    if (year <= 0 || month <= 0 || day <= 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    const COleDateTime time(year, month, day, hour, minute, second);
    if (time.GetStatus() != COleDateTime::valid)
        return false;
    out = time;
    return true;
}

// The local zone's offset in minutes west of UTC at that local time, so that a summer
// photo edited in winter keeps its summer offset.
int32_t CPSIPTC::LocalBiasAt(const COleDateTime& time) {
    const QDateTime local(QDate(time.GetYear(), time.GetMonth(), time.GetDay()),
                          QTime(time.GetHour(), time.GetMinute(), time.GetSecond()),
                          QTimeZone::systemTimeZone());
    return -local.offsetFromUtc() / 60;
}

bool CPSIPTC::SetDatesFromEXIF(uint32_t oid, CIPTC& target) {
    COleDateTime stamp;
    if (!GetEXIFDateTime(stamp, oid))
        return false;
    const int32_t bias = LocalBiasAt(stamp);
    const int32_t zone = m_nTZBias == LocalZone ? bias : m_nTZBias;
    // (B - c) / 60 hours and (B - c) % 60 minutes: the whole difference in minutes.
    const int32_t shift = (bias - zone) / 60 * 60 + (bias - zone) % 60;
    const COleDateTime time(double(stamp) + shift / 1440.0);
    if (m_bCreatedFromEXIF) {
        SetOnly(target, DsDateCreated, CIPTC::FormatDate(time));
        SetOnly(target, DsTimeCreated, CIPTC::FormatTime(time, false, -bias));
    }
    if (m_bReleaseFromEXIF) {
        SetOnly(target, DsReleaseDate, CIPTC::FormatDate(time));
        SetOnly(target, DsReleaseTime, CIPTC::FormatTime(time, false, -bias));
    }
    return true;
}

} // namespace tqeditors
