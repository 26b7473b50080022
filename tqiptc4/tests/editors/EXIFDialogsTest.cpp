// The EXIF date editor, orientation and time-zone dialogs: what they show, what their
// buttons set, what they refuse and what they hand back or keep in the profile.
#include "EXIFDialogFixtures.h"
#include "TempFolder.h"

#include "OleDateTime.h"
#include "TQProfile.h"
#include "editors/exif/DlgEXIFEditorDateTime.h"
#include "editors/exif/DlgEXIFOrientation.h"
#include "editors/exif/DlgEXIFTZ.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace exiffixtures;
using tqeditors::CDlgEXIFEditorDateTime;
using tqeditors::CDlgEXIFOrientation;
using tqeditors::CDlgEXIFTZ;

namespace {

using Dt = CDlgEXIFEditorDateTime;

class EXIFDateEditorTest : public testing::Test {
protected:
    // 09:15:42 on 14 March 2026 in the pinned zone (UTC+1 then).
    CPinnedZone m_zone{"Europe/Berlin"};
    CStoppedClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(8, 15, 42), QTimeZone::utc())};
    CRecordedBoxes m_boxes;
    const COleDateTime m_start{2004, 6, 1, 23, 0, 0};

    std::unique_ptr<Dt> Open() {
        auto dialog = std::make_unique<Dt>(m_start, m_start, nullptr);
        dialog->show();
        return dialog;
    }
    static void SetText(Dt& dialog, uint32_t id, const QString& text) {
        dialog.Spin(id)->findChild<QLineEdit*>()->setText(text);
    }
    static void Relative(Dt& dialog) { QTest::mouseClick(dialog.Button(Dt::IdRelative), Qt::LeftButton); }
};

TEST_F(EXIFDateEditorTest, TheOffsetsOfARelativeEditMakeOneSpan) {
    auto dialog = Open();
    Relative(*dialog);
    SetText(*dialog, Dt::IdDays, u"1"_qs);
    SetText(*dialog, Dt::IdHours, u"-2"_qs);
    SetText(*dialog, Dt::IdMinutes, u"30"_qs);
    QTest::mouseClick(dialog->Button(Dt::IdOK), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_nMode, Dt::ModeRelative);
    EXPECT_EQ(dialog->m_span.GetTotalMinutes(), 22 * 60 + 30);
    EXPECT_EQ(COleDateTime(2004, 6, 1, 23, 0, 0) + dialog->m_span, COleDateTime(2004, 6, 2, 21, 30, 0));
}

TEST_F(EXIFDateEditorTest, AnAbsoluteEditLeavesTheSpanZero) {
    auto dialog = Open();
    SetText(*dialog, Dt::IdDays, u"5"_qs);
    dialog->DatePicker()->setDate(QDate(2010, 2, 3));
    dialog->TimePicker()->setTime(QTime(4, 5, 6));
    QTest::mouseClick(dialog->Button(Dt::IdOK), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->m_nMode, Dt::ModeAbsolute);
    EXPECT_EQ(dialog->m_span.GetTotalDays(), 0.0);
    // Each picker changes its own part only.
    EXPECT_EQ(dialog->m_date, COleDateTime(2010, 2, 3, 23, 0, 0));
    EXPECT_EQ(dialog->m_time, COleDateTime(2004, 6, 1, 4, 5, 6));
}

TEST_F(EXIFDateEditorTest, TheTimeButtonsSetTheirPartFromTheClock) {
    const COleDateTime now(2026, 3, 14, 9, 15, 42);
    struct Case {
        uint32_t button;
        COleDateTime date;
        COleDateTime time;
    } const cases[] = {
        {Dt::IdToday, now, m_start},
        {Dt::IdNow, m_start, now},
        {Dt::IdNoon, m_start, COleDateTime(2026, 3, 14, 12, 0, 0)},
        {Dt::IdTodayAndNow, now, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        auto dialog = Open();
        QTest::mouseClick(dialog->Button(c.button), Qt::LeftButton);
        EXPECT_EQ(dialog->DatePicker()->date(), QDate(c.date.GetYear(), c.date.GetMonth(), c.date.GetDay()));
        EXPECT_EQ(dialog->TimePicker()->time(), QTime(c.time.GetHour(), c.time.GetMinute(), c.time.GetSecond()));
        QTest::mouseClick(dialog->Button(Dt::IdOK), Qt::LeftButton);
        EXPECT_EQ(dialog->m_date, c.date);
        EXPECT_EQ(dialog->m_time, c.time);
    }
}

TEST_F(EXIFDateEditorTest, TheModeEnablesEitherThePickersOrTheOffsets) {
    auto dialog = Open();
    const auto check = [&](bool absolute) {
        EXPECT_EQ(dialog->Button(Dt::IdAbsolute)->isChecked(), absolute);
        EXPECT_EQ(dialog->DatePicker()->isEnabled(), absolute);
        EXPECT_EQ(dialog->TimePicker()->isEnabled(), absolute);
        for (const uint32_t id : {Dt::IdToday, Dt::IdNow, Dt::IdNoon, Dt::IdTodayAndNow})
            EXPECT_EQ(dialog->Button(id)->isEnabled(), absolute) << id;
        for (const uint32_t id : {Dt::IdDays, Dt::IdHours, Dt::IdMinutes})
            EXPECT_EQ(dialog->Spin(id)->isEnabled(), !absolute) << id;
    };
    check(true);
    Relative(*dialog);
    check(false);
    QTest::mouseClick(dialog->Button(Dt::IdAbsolute), Qt::LeftButton);
    check(true);
}

TEST_F(EXIFDateEditorTest, AnOffsetOutsideItsRangeIsRefusedWithTheDialogOpen) {
    struct Case {
        uint32_t id;
        const char16_t* text;
        const char16_t* message;
    } const cases[] = {
        {Dt::IdDays, u"10000", u"Please enter an integer between -9999 and 9999."},
        {Dt::IdHours, u"-24", u"Please enter an integer between -23 and 23."},
        {Dt::IdMinutes, u"60", u"Please enter an integer between -59 and 59."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        m_boxes.boxes.clear();
        auto dialog = Open();
        Relative(*dialog);
        SetText(*dialog, c.id, QString::fromUtf16(c.text));
        QTest::mouseClick(dialog->Button(Dt::IdOK), Qt::LeftButton);
        ASSERT_EQ(m_boxes.boxes.size(), 1u);
        EXPECT_EQ(m_boxes.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->m_span.GetTotalDays(), 0.0);
    }
}

TEST(EXIFOrientationTest, TheStoredValueIsPreselectedAndOKHandsBackTheChoice) {
    struct Case {
        int32_t stored;
        int choose;  // -1: leave the selection as it opened
        int shown;
        int32_t after;
    } const cases[] = {
        {6, -1, 6, 6},
        {6, 0, 6, 0},  // "Unchanged"
        {1, 8, 1, 8},
        {9, -1, -1, 9},  // a value without an item selects nothing and is kept
        {-3, -1, -1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CDlgEXIFOrientation dialog(nullptr);
        dialog.m_nIndex = c.stored;
        dialog.show();
        ASSERT_EQ(dialog.List()->count(), 9);
        EXPECT_EQ(dialog.List()->itemText(0), u"Unchanged");
        EXPECT_EQ(dialog.List()->itemText(1), u"top/left (Normal Orientation)");
        EXPECT_EQ(dialog.List()->currentIndex(), c.shown);
        if (c.choose >= 0)
            dialog.List()->setCurrentIndex(c.choose);
        dialog.accept();
        EXPECT_EQ(dialog.m_nIndex, c.after);
    }
}

class EXIFTimeZoneTest : public testing::Test {
protected:
    void SetUp() override { CTQProfile::SetFile(m_folder.Path(u"profile.conf")); }
    void TearDown() override { CTQProfile::SetFile(QString()); }

    TempFolder m_folder;
    const QString m_section = u"Settings\\IPTCEdit"_qs;
};

TEST_F(EXIFTimeZoneTest, TheListRunsFromLocalThroughEveryWholeHour) {
    CDlgEXIFTZ dialog(nullptr);
    dialog.show();
    QComboBox* list = dialog.List();
    ASSERT_EQ(list->count(), 48);
    EXPECT_EQ(list->itemText(0), u"<Local>");
    EXPECT_EQ(list->itemData(0).toInt(), -9999);
    EXPECT_EQ(list->itemText(1), u"GMT+23:00");
    EXPECT_EQ(list->itemText(24), u"GMT+0:00");
    EXPECT_EQ(list->itemData(24).toInt(), 0);
    EXPECT_EQ(list->itemText(26), u"GMT-2:00");
    EXPECT_EQ(list->itemData(26).toInt(), -120);
    EXPECT_EQ(list->itemText(47), u"GMT-23:00");
}

TEST_F(EXIFTimeZoneTest, TheStoredBiasSelectsItsHour) {
    struct Case {
        int stored;  // 0: nothing stored
        const char16_t* selected;
    } const cases[] = {
        {120, u"GMT+2:00"}, {-9999, u"<Local>"}, {-300, u"GMT-5:00"},
        {150, u"GMT+2:00"}, {5000, u"<Local>"},  {0, u"<Local>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CTQProfile::Remove(m_section, u"EXIFTZBIAS"_qs);
        if (c.stored != 0)
            CTQProfile::WriteInt(m_section, u"EXIFTZBIAS"_qs, c.stored);
        CDlgEXIFTZ dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.List()->currentText(), QString::fromUtf16(c.selected));
    }
}

TEST_F(EXIFTimeZoneTest, TheLocalZoneShowsTheOffsetInForce) {
    struct Case {
        const char* zone;
        QDate day;
        const char16_t* text;
    } const cases[] = {
        {"Asia/Kolkata", QDate(2026, 1, 15), u"GMT+5:30"},
        {"America/St_Johns", QDate(2026, 1, 15), u"GMT-3:30"},
        {"America/St_Johns", QDate(2026, 7, 15), u"GMT-2:30"},
        {"Europe/Berlin", QDate(2026, 7, 15), u"GMT+2:00"},
        {"UTC", QDate(2026, 7, 15), u"GMT+0:00"},
        {"Pacific/Chatham", QDate(2026, 7, 15), u"GMT+12:45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const CPinnedZone zone(c.zone);
        const CStoppedClock clock(QDateTime(c.day, QTime(12, 0), QTimeZone::utc()));
        CDlgEXIFTZ dialog(nullptr);
        dialog.show();
        EXPECT_EQ(dialog.LocalZone()->text(), QString::fromUtf16(c.text));
    }
}

TEST_F(EXIFTimeZoneTest, OKKeepsTheChosenBiasAndCancelKeepsNothing) {
    for (const bool ok : {true, false}) {
        CTQProfile::WriteInt(m_section, u"EXIFTZBIAS"_qs, 120);
        CDlgEXIFTZ dialog(nullptr);
        dialog.show();
        dialog.List()->setCurrentIndex(dialog.List()->findText(u"GMT-5:00"_qs));
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(dialog.m_nBias, ok ? -300 : 120);
        EXPECT_EQ(CTQProfile::GetInt(m_section, u"EXIFTZBIAS"_qs, 0), ok ? -300 : 120);
    }
}

} // namespace
