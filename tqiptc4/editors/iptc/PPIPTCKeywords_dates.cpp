// The page's dates, times and time zones: the quick-date menus, the dates from EXIF and
// the zone commands.
#include "PPIPTCKeywords.h"

#include "DlgPrompt.h"
#include "OleDateTime.h"
#include "PSIPTC.h"
#include "TQMessageBox.h"
#include "TQProperty.h"
#include "TQStringTable.h"
#include "TQWinDefs.h"
#include "editors/exif/DlgEXIFTZ.h"
#include "editors/exif/EXIFClock.h"

#include <QMenu>
#include <cstdlib>

namespace tqeditors {

namespace {

const QString kModule = QStringLiteral("tqiptc4");
const QString kPromptSection = QStringLiteral("IPTCEdit\\DlgPrompt");
// The 64-bit type makes the product with a day count 64-bit too, which is what addSecs takes:
// three weeks back is -21 * 86400 = -1814400 seconds.
constexpr int64_t SecondsPerDay = 86400;

// The day count is signed: the created commands look back, the release commands ahead.
struct SDateCommand {
    uint32_t command;
    uint32_t picker;
    int days;
};

// The quick dates: days from now, the time of day kept.
constexpr SDateCommand DateCommands[] = {
    {CPPIPTCKeywords::CmdCreatedToday, CPPIPTCKeywords::IdCreated, 0},
    {CPPIPTCKeywords::CmdCreatedYesterday, CPPIPTCKeywords::IdCreated, -1},
    {CPPIPTCKeywords::CmdCreatedTwoDays, CPPIPTCKeywords::IdCreated, -2},
    {CPPIPTCKeywords::CmdCreatedThreeDays, CPPIPTCKeywords::IdCreated, -3},
    {CPPIPTCKeywords::CmdCreatedOneWeek, CPPIPTCKeywords::IdCreated, -7},
    {CPPIPTCKeywords::CmdCreatedTwoWeeks, CPPIPTCKeywords::IdCreated, -14},
    {CPPIPTCKeywords::CmdCreatedThreeWeeks, CPPIPTCKeywords::IdCreated, -21},
    {CPPIPTCKeywords::CmdReleaseToday, CPPIPTCKeywords::IdRelease, 0},
    {CPPIPTCKeywords::CmdReleaseTomorrow, CPPIPTCKeywords::IdRelease, 1},
    {CPPIPTCKeywords::CmdReleaseTwoDays, CPPIPTCKeywords::IdRelease, 2},
    {CPPIPTCKeywords::CmdReleaseThreeDays, CPPIPTCKeywords::IdRelease, 3},
    {CPPIPTCKeywords::CmdReleaseOneWeek, CPPIPTCKeywords::IdRelease, 7},
    {CPPIPTCKeywords::CmdReleaseTwoWeeks, CPPIPTCKeywords::IdRelease, 14},
    {CPPIPTCKeywords::CmdReleaseThreeWeeks, CPPIPTCKeywords::IdRelease, 21},
};

// A missing string gives an empty text, so the caller still shows its box, only without a message.
QString ModuleString(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

// Copies the clock fields as they stand, without any zone conversion; milliseconds are dropped.
COleDateTime ToOle(const QDateTime& at) {
    return COleDateTime(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                        at.time().minute(), at.time().second());
}

// The result counts as local time for Qt, again with the fields unchanged.
QDateTime FromOle(const COleDateTime& at) {
    return QDateTime(QDate(at.GetYear(), at.GetMonth(), at.GetDay()),
                     QTime(at.GetHour(), at.GetMinute(), at.GetSecond()));
}

} // namespace

// Built on the first call and then shared by all pages, so the returned reference stays valid. An
// entry of {0, nullptr} makes a separator, and an ampersand marks the access key of the letter
// after it.
const std::vector<CPPIPTCKeywords::SMenu>& CPPIPTCKeywords::Menus() {
    static const std::vector<SMenu> menus = {
        {IdCreatedMenu,
         {{CmdCreatedToday, u"&Today"}, {CmdCreatedYesterday, u"Yesterday"}, {CmdCreatedTwoDays, u"Two days ago"},
          {CmdCreatedThreeDays, u"Three days ago"}, {0, nullptr}, {CmdCreatedOneWeek, u"One week ago"},
          {CmdCreatedTwoWeeks, u"Two weeks ago"}, {CmdCreatedThreeWeeks, u"Three weeks ago"}}},
        {IdReleaseMenu,
         {{CmdReleaseToday, u"&Today"}, {CmdReleaseTomorrow, u"&Tomorrow"},
          {CmdReleaseTwoDays, u"Two days from now"}, {CmdReleaseThreeDays, u"Three days from now"}, {0, nullptr},
          {CmdReleaseOneWeek, u"One week from now"}, {CmdReleaseTwoWeeks, u"Two weeks from now"},
          {CmdReleaseThreeWeeks, u"Three weeks from now"}}},
        {IdCreatedTimeMenu, {{CmdCreatedNow, u"&Now"}, {CmdCreatedNoon, u"&12:00"}}},
        {IdReleaseTimeMenu, {{CmdReleaseNow, u"&Now"}, {CmdReleaseNoon, u"&12:00"}}},
        {IdCreatedZoneMenu, {{CmdCreatedLocalZone, u"Set &Local Time zone"}, {CmdCreatedDefaultZone, u"Set as &Default"}}},
        {IdReleaseZoneMenu, {{CmdReleaseLocalZone, u"Set &Local Time zone"}, {CmdReleaseDefaultZone, u"Set as &Default"}}},
    };
    return menus;
}

void CPPIPTCKeywords::BuildMenus() {
    for (const SMenu& entry : Menus()) {
        auto menu = std::make_unique<QMenu>(this);
        for (const SMenuItem& item : entry.items) {
            if (!item.text) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf16(item.text));
            action->setData(item.command);
            // The command is copied into the lambda, which runs long after the loop has ended.
            // With the page as context object, Qt drops the connection when the page goes.
            connect(action, &QAction::triggered, this, [this, command = item.command] { OnMenuCommand(command); });
        }
        m_menus.emplace_back(entry.buttonId, std::move(menu));
    }
}

// Null means that the button has no popup; the page keeps ownership of what is returned.
QMenu* CPPIPTCKeywords::Menu(uint32_t buttonId) {
    for (const auto& [id, menu] : m_menus)
        if (id == buttonId)
            return menu.get();
    return nullptr;
}

// The menu opens below the button's lower-left corner and follows either mouse button.
void CPPIPTCKeywords::OnMenuButton(uint32_t buttonId) {
    QMenu* menu = Menu(buttonId);
    QAbstractButton* button = Button(buttonId);
    if (!menu || !button)
        return;
    // This blocks until the popup closes, and the chosen action's handler reaches OnMenuCommand
    // through the triggered signal.
    menu->exec(button->mapToGlobal(button->rect().bottomLeft()));
}

// The present local time cut to whole seconds, so 14:05:09.730 becomes 14:05:09. The clock is read
// through CEXIFClock, so this page has one place that decides what "now" is.
QDateTime CPPIPTCKeywords::Now() {
    const QDateTime now = CEXIFClock::CurrentDateTime().toLocalTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void CPPIPTCKeywords::SetPicker(const SPicker& picker, const QDateTime& value) {
    // Without the tick the field would stay in its none state, whatever the edit shows.
    picker.value->setChecked(true);
    // Only the half that fits the widget is used: a time edit ignores the date in the value, and a
    // date edit ignores the time. Callers can therefore pass one full moment to both.
    if (qobject_cast<QTimeEdit*>(picker.edit))
        picker.edit->setTime(value.time());
    else
        picker.edit->setDate(value.date());
}

void CPPIPTCKeywords::OnMenuCommand(uint32_t command) {
    for (const SDateCommand& entry : DateCommands)
        if (entry.command == command) {
            // One week ago chosen on 10 March adds -7 * 86400 = -604800 seconds and gives 3 March.
            // The picker is a date edit, so the page's time field is not touched.
            SetPicker(Picker(entry.picker), Now().addSecs(entry.days * SecondsPerDay));
            return MarkModified();
        }
    switch (command) {
    case CmdCreatedNow:
    case CmdReleaseNow:
        SetPicker(Picker(command == CmdCreatedNow ? IdCreatedTime : IdReleaseTime), Now());
        return MarkModified();
    case CmdCreatedNoon:
    case CmdReleaseNoon:
        // The date is only there to make a valid QDateTime; the time picker takes 12:00:00 and
        // drops it.
        SetPicker(Picker(command == CmdCreatedNoon ? IdCreatedTime : IdReleaseTime),
                  QDateTime(QDate(1980, 1, 1), QTime(12, 0, 0)));
        return MarkModified();
    case CmdCreatedLocalZone:
    case CmdReleaseLocalZone: return OnLocalZone(command == CmdReleaseLocalZone);
    case CmdCreatedDefaultZone:
    case CmdReleaseDefaultZone: return OnDefaultZone(command == CmdReleaseDefaultZone);
    // An unknown command changes nothing and doesn't mark the page modified.
    default: return;
    }
}

// The sign is that of the offset east of UTC: a zone half an hour west is "-0030".
void CPPIPTCKeywords::OnLocalZone(bool release) {
    // The bias is asked for the present moment, so daylight saving counts if it is in force now.
    const int32_t bias = CPSIPTC::LocalBiasAt(ToOle(Now()));
    // The bias is UTC minus local time in minutes, so it is negated to count eastwards. A bias of
    // -330 gives 330, which is written as 330 / 60 = 05 and 330 % 60 = 30 with a plus: "+0530".
    // The sign has to be taken from the whole value, because half an hour west has zero hours and
    // would lose its minus there.
    const int32_t east = -bias;
    ZoneEdit(release)->setText(
        QString::asprintf("%c%02d%02d", east < 0 ? '-' : '+', std::abs(east) / 60, std::abs(east) % 60));
    MarkModified();
}

void CPPIPTCKeywords::OnDefaultZone(bool release) {
    ShowCoachMessage(CoachDefaultZone, CDlgPrompt::IconInformation, 0, kPromptSection, this);
    int32_t bias = 0;
    // Text that doesn't parse leaves the default zone as it was. The page isn't marked modified,
    // since the command changes a program setting and no field of the file.
    if (CTQProperty::ParseTimeBIAS(ZoneEdit(release)->text(), bias))
        CIPTC::SetDefaultTZ(bias);
}

void CPPIPTCKeywords::OnEXIFZone() {
    CDlgEXIFTZ dialog(this);
    // Cancelling keeps the earlier bias. Accepting changes no date at once; the new bias counts
    // from the next copy from EXIF.
    if (dialog.exec() == QDialog::Accepted)
        m_nEXIFBias = dialog.m_nBias;
}

// The camera's clock shifted into the local zone of the moment the picture was taken.
void CPPIPTCKeywords::OnSetFromEXIF(bool release) {
    QCheckBox& box = release ? m_releaseFromEXIF : m_createdFromEXIF;
    CPSIPTC* sheet = GetSheet();
    // Clearing the box leaves the dates already copied in place, and without a sheet there is no
    // stamp to read.
    if (!box.isChecked() || !sheet)
        return;
    // Comes before the stamp is read, so it also appears for a file that turns out to have none.
    ShowCoachMessage(CoachFromEXIF, CDlgPrompt::IconInformation, 0, QString(), this);
    COleDateTime stamp;
    if (!sheet->GetEXIFDateTime(stamp, 0)) {
        // There is no picture time to ask about, so the local bias of the present moment becomes
        // the fallback.
        if (m_nEXIFBias == BiasNotSet)
            m_nEXIFBias = CPSIPTC::LocalBiasAt(ToOle(Now()));
        TQMessageBox::Show(ModuleString(NoEXIFStamp), MB_OK | MB_ICONINFORMATION);
        // The pickers keep their values and the page isn't marked modified.
        return;
    }
    // Asked for the stamp's own date, so a summer picture gets the summer offset even when it is
    // edited in winter.
    const int32_t local = CPSIPTC::LocalBiasAt(stamp);
    // With no zone chosen, the camera is taken to run on local time; the shift below is then zero
    // and the stamp is used as it is.
    if (m_nEXIFBias == BiasNotSet)
        m_nEXIFBias = local;
    // A camera on UTC has bias 0 and a local zone two hours east has -120, so the shift is 120
    // minutes and 10:00 becomes 12:00.
    const int32_t shift = m_nEXIFBias - local;
    // The hour and minute parts add up to the shift again, also below zero, as division truncates:
    // -90 gives -60 and -30. The cast comes before the factor 60, so the seconds are computed in
    // 64 bits.
    const QDateTime shifted = FromOle(stamp).addSecs(int64_t(shift / 60 * 60 + shift % 60) * 60);
    // Both pickers are set from the same shifted moment, so a change of day is carried over: 23:30
    // plus 120 minutes gives 01:30 and the next date.
    SetPicker(Picker(release ? IdRelease : IdCreated), shifted);
    SetPicker(Picker(release ? IdReleaseTime : IdCreatedTime), shifted);
    MarkModified();
}

} // namespace tqeditors
