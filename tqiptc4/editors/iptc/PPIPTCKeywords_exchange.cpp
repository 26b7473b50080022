// The page's exchange with the record: the lists, the combos, the choices, the dates and
// times with their zones, and the sheet's flags.
#include "PPIPTCKeywords.h"

#include "DataExchange.h"
#include "OleDateTime.h"
#include "PSIPTC.h"
#include "TQMessageBox.h"
#include "TQProperty.h"
#include "TQStringTable.h"
#include "TQWinDefs.h"

namespace tqeditors {

namespace {

// Item 0 is the empty choice, so the indexes 1 to 8 stand for themselves as stored digits and 9 is
// the first index out of range.
constexpr int UrgencyItems = 9;
// Also the number of entries in CycleCodes: an index from 0 up to but not including this one can
// be used on that array.
constexpr int EmptyCycle = 3;
const QString kModule = QStringLiteral("tqiptc4");
// The first letter of each Object Cycle item but the empty one.
constexpr char16_t CycleCodes[] = {u'a', u'p', u'b'};

} // namespace

// Writes a text when it differs from what the load showed, so a stored value the controls can't
// display survives an untouched save. A stored urgency of "9" shows as the empty item; the save
// compares empty with empty and leaves the "9" in the record. A dataset that is not in m_shown is
// written without a comparison.
void CPPIPTCKeywords::SaveText(uint32_t dataset, const QString& text) {
    const auto shown = m_shown.find(dataset);
    if (shown != m_shown.end() && shown->second == text)
        return;
    if (CPSIPTC* sheet = GetSheet())
        sheet->SetFieldText(dataset, text);
}

// Item 1 gives "p". The empty item and an index of -1, which Qt uses for no selection, both give
// an empty text.
QString CPPIPTCKeywords::ObjectCycleText() const {
    const int index = m_objectCycle.currentIndex();
    return index >= 0 && index < EmptyCycle ? QString(QChar(CycleCodes[index])) : QString();
}

// Item 5 gives "5"; item 0 and no selection give an empty text.
QString CPPIPTCKeywords::UrgencyText() const {
    const int index = m_urgency.currentIndex();
    return index >= 1 && index < UrgencyItems ? QString::number(index) : QString();
}

QString CPPIPTCKeywords::DateText(const SPicker& picker) {
    // The tick decides whether there is a date. The edit holds a day even when the field is
    // absent, because LoadDate puts today's date there, so the edit alone can't tell.
    if (!picker.value->isChecked())
        return QString();
    const QDate day = picker.edit->date();
    return CIPTC::FormatDate(COleDateTime(day.year(), day.month(), day.day(), 0, 0, 0));
}

QString CPPIPTCKeywords::TimeText(const SPicker& picker, int32_t bias) {
    if (!picker.value->isChecked())
        return QString();
    const QTime time = picker.edit->time();
    // The constructor wants a full date, so a fixed day goes with the picked hour, minute and
    // second.
    return CIPTC::FormatTime(COleDateTime(1980, 1, 1, time.hour(), time.minute(), time.second()), false, bias);
}

// An empty zone text is UTC; one that does not read counts as UTC too (a save refuses it).
int32_t CPPIPTCKeywords::ZoneBias(const QString& text) {
    int32_t bias = 0;
    // The reset keeps the result at 0 whatever a failed parse has put into bias.
    if (!text.isEmpty() && !CTQProperty::ParseTimeBIAS(text, bias))
        bias = 0;
    return bias;
}

// The strict counterpart of ZoneBias. An empty text passes with a bias of 0, while one that does
// not parse shows the message, names the edit to the exchange and fails it.
void CPPIPTCKeywords::SaveZone(CDataExchange& dx, QLineEdit& edit, int32_t& bias) {
    bias = 0;
    if (edit.text().isEmpty() || CTQProperty::ParseTimeBIAS(edit.text(), bias))
        return;
    TQMessageBox::Show(TQStringTable::Lookup(kModule, BadBias).value_or(QString()), MB_OK | MB_ICONERROR);
    dx.PrepareEditCtrl(&edit);
    dx.Fail();
}

// Writes the page to the record in a fixed order: lists and combos, then the zone checks, then the
// single-value fields and the sheet's flags. The texts that go through SaveText are compared with
// m_shown, which LoadFields fills.
void CPPIPTCKeywords::SaveFields(CDataExchange& dx) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    for (const auto& [list, dataset] : {std::pair{&m_categories, DsSupplementalCategory}, {&m_keywords, DsKeywords}}) {
        bool dropped = false;
        // The third argument gives the direction: true here to save, false in LoadFields. When the
        // exchange reports that it dropped items, the page is marked modified.
        ExchangeListItems(*list, dataset, true, &dropped);
        if (dropped)
            MarkModified();
    }
    const std::pair<QComboBox*, uint32_t> combos[] = {
        {&m_country, DsCountry},   {&m_countryCode, DsCountryCode}, {&m_category, DsCategory},
        {&m_editStatus, DsEditStatus}, {&m_program, DsProgram},     {&m_fixture, DsFixture},
        {&m_city, DsCity},         {&m_location, DsLocation},       {&m_province, DsProvince},
        {&m_transmission, DsTransmission},
    };
    for (const auto& [combo, dataset] : combos)
        ExchangeComboText(*combo, dataset, true, false);
    int32_t createdBias = 0;
    int32_t releaseBias = 0;
    // Both zones are read before the first date or time is written, since the biases are part of
    // the time texts below.
    SaveZone(dx, m_createdZone, createdBias);
    SaveZone(dx, m_releaseZone, releaseBias);
    SaveText(DsObjectCycle, ObjectCycleText());
    SaveText(DsUrgency, UrgencyText());
    SaveText(DsDateCreated, DateText(Picker(IdCreated)));
    SaveText(DsTimeCreated, TimeText(Picker(IdCreatedTime), createdBias));
    SaveText(DsReleaseDate, DateText(Picker(IdRelease)));
    SaveText(DsReleaseTime, TimeText(Picker(IdReleaseTime), releaseBias));
    sheet->SetCreatedFromEXIF(m_createdFromEXIF.isChecked());
    sheet->SetReleaseFromEXIF(m_releaseFromEXIF.isChecked());
    sheet->SetTimeZoneBias(m_nEXIFBias);
    // A tick in either box counts as a change of its own, even if no field was edited. Both flags
    // are then passed together, so one tick also sets the other flag to its unticked state. With
    // neither box ticked the sheet's force flags are left as they are.
    if (m_forceKeywords.isChecked() || m_forceCategories.isChecked()) {
        sheet->SetModified(true);
        sheet->SetForceCategories(m_forceCategories.isChecked());
        sheet->SetForceKeywords(m_forceKeywords.isChecked());
    }
}

// Fills the controls from the record in an order that matters: the record's values first, then the
// snapshot in m_shown, then the reset of the modified flag, and last the EXIF date and time, which
// may set that flag again.
void CPPIPTCKeywords::LoadFields() {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    // Loading sets controls whose change signals mark the record modified: the load's own
    // changes are not the user's.
    const bool modified = sheet->IsModified();
    // The lists are sorted: they show the file's values in letter order.
    ExchangeListItems(m_categories, DsSupplementalCategory, false);
    m_categories.SortAll();
    ExchangeListItems(m_keywords, DsKeywords, false);
    m_keywords.SortAll();
    ExchangeComboText(m_country, DsCountry, false, false);
    ExchangeComboText(m_countryCode, DsCountryCode, false, false);
    for (const auto& [combo, dataset] : std::initializer_list<std::pair<QComboBox*, uint32_t>>{
             {&m_category, DsCategory}, {&m_editStatus, DsEditStatus}, {&m_program, DsProgram},
             {&m_fixture, DsFixture}, {&m_city, DsCity}, {&m_location, DsLocation}, {&m_province, DsProvince},
             {&m_transmission, DsTransmission}})
        ExchangeComboText(*combo, dataset, false, true);
    LoadObjectCycle();
    LoadUrgency();
    LoadDate(Picker(IdCreated), DsDateCreated);
    LoadTime(Picker(IdCreatedTime), DsTimeCreated, m_createdZone);
    LoadDate(Picker(IdRelease), DsReleaseDate);
    LoadTime(Picker(IdReleaseTime), DsReleaseTime, m_releaseZone);
    m_strCreatedZone = m_createdZone.text();
    m_strReleaseZone = m_releaseZone.text();
    // Taken before the EXIF values replace the pickers. If the record has 1 January and EXIF has 5
    // May, m_shown keeps 1 January, so the save sees a difference and writes 5 May.
    RememberShown();
    // Takes back the marks raised by filling the controls. It has to come before LoadFromEXIF,
    // whose mark stands for a real difference from the record.
    sheet->SetModified(modified);
    m_bCreatedFromEXIF = sheet->CreatedFromEXIF();
    m_bReleaseFromEXIF = sheet->ReleaseFromEXIF();
    m_createdFromEXIF.setChecked(m_bCreatedFromEXIF != 0);
    m_releaseFromEXIF.setChecked(m_bReleaseFromEXIF != 0);
    if (m_bCreatedFromEXIF)
        LoadFromEXIF(Picker(IdCreated), Picker(IdCreatedTime));
    if (m_bReleaseFromEXIF)
        LoadFromEXIF(Picker(IdRelease), Picker(IdReleaseTime));
    // The sheet ends up modified if it was so before the load or has been marked since the reset
    // above.
    sheet->SetModified(modified || sheet->IsModified());
}

// Builds the texts with the same helpers as SaveFields, so an untouched control gives an equal
// text on both sides. The zones go through ZoneBias, which shows no message, as a load must not
// stop at an unreadable zone.
void CPPIPTCKeywords::RememberShown() {
    m_shown = {
        {DsObjectCycle, ObjectCycleText()},
        {DsUrgency, UrgencyText()},
        {DsDateCreated, DateText(Picker(IdCreated))},
        {DsTimeCreated, TimeText(Picker(IdCreatedTime), ZoneBias(m_createdZone.text()))},
        {DsReleaseDate, DateText(Picker(IdRelease))},
        {DsReleaseTime, TimeText(Picker(IdReleaseTime), ZoneBias(m_releaseZone.text()))},
    };
}

void CPPIPTCKeywords::LoadObjectCycle() {
    // Set first, so an absent field or an unknown code leaves the empty item selected.
    m_objectCycle.setCurrentIndex(EmptyCycle);
    QList<CTQProperty> values;
    // The sheet's GetFieldValues returns true whatever it finds, so it is the empty list that
    // tells of an absent field.
    if (!GetSheet()->GetFieldValues(DsObjectCycle, values) || values.isEmpty())
        return;
    // The comparison ignores case: a stored "P" selects item 1. Further values of the field are
    // not looked at.
    const QString code = values.front().String().toLower();
    for (int i = 0; i < EmptyCycle; ++i)
        if (code == QChar(CycleCodes[i]))
            m_objectCycle.setCurrentIndex(i);
}

void CPPIPTCKeywords::LoadUrgency() {
    m_urgency.setCurrentIndex(0);
    QList<CTQProperty> values;
    if (!GetSheet()->GetFieldValues(DsUrgency, values) || values.isEmpty())
        return;
    const QString text = values.front().String();
    qsizetype digits = 0;
    // Counts the leading ASCII digits. isDigit also accepts digits of other scripts, which the
    // 0x80 limit keeps out.
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 0x80)
        ++digits;
    bool number = false;
    // "5 high" gives 5 and selects item 5. "12" is out of range, and a text with no leading digit
    // fails to convert; both leave item 0 selected.
    const int urgency = text.left(digits).toInt(&number);
    if (number && urgency >= 1 && urgency < UrgencyItems)
        m_urgency.setCurrentIndex(urgency);
}

void CPPIPTCKeywords::LoadDate(const SPicker& picker, uint32_t dataset) {
    CTQProperty date;
    const bool stored = GetSheet()->Record()->GetFieldDate(dataset, date);
    const QDateTime now = Now();
    if (stored) {
        const COleDateTime day(date.Double());
        picker.edit->setDate(QDate(day.GetYear(), day.GetMonth(), day.GetDay()));
    } else {
        // Without a stored date the edit gets today and the tick stays off, so DateText still
        // returns an empty text.
        picker.edit->setDate(now.date());
    }
    picker.value->setChecked(stored);
}

// A stored time without a zone shows the default zone: it is what a save writes for it.
void CPPIPTCKeywords::LoadTime(const SPicker& picker, uint32_t dataset, QLineEdit& zone) {
    CTQProperty time;
    const bool stored = GetSheet()->Record()->GetFieldTime(dataset, time);
    QList<CTQProperty> values;
    GetSheet()->GetFieldValues(dataset, values);
    // An IPTC time is HHMMSS followed by the zone as a sign and HHMM: "120000+0100" has a zone,
    // the six characters of "120000" have none. The raw text is read for this because the parsed
    // time alone doesn't tell the two apart here.
    const bool zoned = stored && !values.isEmpty() && values.front().String().size() > 6;
    if (stored) {
        const COleDateTime at(time.Double());
        picker.edit->setTime(QTime(at.GetHour(), at.GetMinute(), at.GetSecond()));
    } else {
        picker.edit->setTime(Now().time());
    }
    picker.value->setChecked(stored);
    zone.setText(zoned ? time.GetTimeBIAS() : CIPTC::GetDefaultTZStr());
}

// Puts the EXIF moment into a pair of pickers. If no EXIF time can be had, they keep what the
// record gave them.
void CPPIPTCKeywords::LoadFromEXIF(const SPicker& date, const SPicker& time) {
    COleDateTime stamp;
    if (!GetSheet()->GetEXIFDateTime(stamp, 0))
        return;
    // Read before the pickers are overwritten. It takes the edits whether ticked or not, so for an
    // absent field the comparison below is with the current day and time that LoadDate and
    // LoadTime put there.
    const QDateTime before(date.edit->date(), time.edit->time());
    const QDateTime exif(QDate(stamp.GetYear(), stamp.GetMonth(), stamp.GetDay()),
                         QTime(stamp.GetHour(), stamp.GetMinute(), stamp.GetSecond()));
    SetPicker(date, exif);
    SetPicker(time, exif);
    if (before != exif)
        MarkModified();
}

} // namespace tqeditors
