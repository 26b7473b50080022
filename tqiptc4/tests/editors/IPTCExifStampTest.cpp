// The EXIF time stamps the IPTC sheet takes its dates from: the stamp's form as the C
// library's "%d:%d:%d %d:%d:%d" reads it, valid dates only, and damaged stamps.
#include "OleDateTime.h"
#include "editors/iptc/PSIPTC.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

using tqeditors::CPSIPTC;

TEST(IPTCExifStamp, ReadsValidDatesOnly) {
    // A refused case leaves fields as zeros, which are not compared.
    struct SCase {
        const char16_t* text;
        bool accepted;
        int fields[6];
    };
    // The day's number is greedy: in "2026:07:1214:30:00" it takes 1214, and the hour then meets a
    // colon and fails. Two blanks between date and time pass, a blank before a colon does not, and
    // text after the seconds is ignored. 29 February needs a leap year, so 2028 passes and 2026
    // fails.
    const SCase cases[] = {
        {u"2026:07:12 14:30:00", true, {2026, 7, 12, 14, 30, 0}},
        {u" 2026:7:12  14:30:5", true, {2026, 7, 12, 14, 30, 5}},
        {u"2026:07:1214:30:00", false, {}},
        {u"+2026:07:12 14:30:00 trailing", true, {2026, 7, 12, 14, 30, 0}},
        {u"2026:00:12 14:30:00", false, {}},
        {u"2026:07:00 14:30:00", false, {}},
        {u"2026:07:40 14:30:00", false, {}},
        {u"2026:07:12 99:30:00", false, {}},
        {u"2026:02:29 10:00:00", false, {}},
        {u"2028:02:29 10:00:00", true, {2028, 2, 29, 10, 0, 0}},
        {u"2026:07:12 -1:30:00", false, {}},
        {u"2026 :07:12 14:30:00", false, {}},
        {u"2026:07:12T14:30:00", false, {}},
        {u"99999999999:07:12 14:30:00", false, {}},
        {u"2026:07:12 14:30:", false, {}},
        {u"    :  :     :  :  ", false, {}},
        {u"", false, {}},
    };
    for (const SCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        // A preset value shows whether a refused stamp leaves the output untouched; 1.5 is exact
        // in a double, so plain equality works.
        COleDateTime out(1.5);
        ASSERT_EQ(CPSIPTC::ParseEXIFStamp(text, out), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(double(out), 1.5);
            continue;
        }
        EXPECT_EQ(out, COleDateTime(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5]));
    }
}

// Flipped characters, cut stamps and stamps of wild lengths end with an answer, and an
// accepted one is always a valid date.
TEST(IPTCExifStamp, DamagedStampsGiveAnAnswer) {
    // The fixed seed gives the same random numbers on every run.
    std::mt19937 random(137);
    const QString valid = u"2026:07:12 14:30:00"_qs;
    const char16_t pool[] = u"0123456789: -+\t\x00FF\xD800";
    for (int round = 0; round < 20000; ++round) {
        QString text = valid;
        switch (round % 3) {
        // A flip may hit the same place twice or put back the same character, so some stamps stay
        // valid.
        case 0:
            for (int flips = 1 + int(random() % 3); flips > 0; --flips)
                text[qsizetype(random() % uint32_t(text.size()))] = QChar(pool[random() % (std::size(pool) - 1)]);
            break;
        // The length is 0 to 18 of 19 characters, so at least the last digit goes.
        case 1: text.truncate(qsizetype(random() % uint32_t(valid.size()))); break;
        default:
            // One character repeated up to 4999 times, or an empty text.
            text = QString(qsizetype(random() % 5000), QChar(pool[random() % (std::size(pool) - 1)]));
            break;
        }
        COleDateTime out;
        if (CPSIPTC::ParseEXIFStamp(text, out)) {
            EXPECT_EQ(out.GetStatus(), COleDateTime::valid) << text.toStdString();
        }
    }
}
