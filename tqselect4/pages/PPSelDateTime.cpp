/*
 * Moves a file date record between storage and the controls, by two routes. The mode and the
 * qualification pass through m_mode and m_qualification and UpdateData, whereas the count, lists
 * and pickers are read and written directly. Reset shows fixed defaults through
 * ShowResetControlsUnlessLoading and Load shows the record's values through ShowRecord; both end
 * with UpdateData(false). On saving, DoDataExchange decides whether originals are needed and
 * refuses an absolute range that ends before it starts.
 */
#include "pages/PPSelDateTime.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "OleDateTime.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <array>

namespace {

// The values of the record's Mode, in the order in which the constructor adds the two radio
// buttons.
enum EMode { Relative = 0, Absolute = 1 };

// The count's highest value per unit: days, weeks, months, years.
constexpr std::array<int32_t, 4> kMostUnits{365, 52, 12, 99};

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelFileDateTime::Key), {&CPPSelDateTime::Make, &CSelPageTable::KeepNone});

// What a reset record shows in the controls, none of which depends on the time zone.
struct SShownDefaults {
    // An index into the unit list, 0 for days up to 3 for years, which also selects the entry of
    // kMostUnits.
    int32_t unit;
    int32_t direction;
    // Dates as COleDateTime counts them: whole days from 30 December 1899, with the time of day as
    // the fraction.
    double start;
    double end;
};

const SShownDefaults& ShownDefaults() {
    // Computed at the first call and kept, so later resets and loads need not build and reset a
    // record again.
    static const SShownDefaults defaults = [] {
        SSelFileDateTime record;
        record.Reset();
        return SShownDefaults{record.Unit, record.Direction, record.Start, record.End};
    }();
    return defaults;
}

// The day of a stored date; a value the calendar cannot hold shows the day of fallback.
void ShowDate(CDatePicker& picker, double oleDate, double fallback) {
    TQSystemTime fields;
    // The fallback is converted only if the first date fails; if both fail, the picker keeps its
    // day.
    if (COleDateTime::FieldsFromOleDate(oleDate, fields) || COleDateTime::FieldsFromOleDate(fallback, fields))
        picker.SetDate(QDate(fields.wYear, fields.wMonth, fields.wDay));
}

// Midnight of the picker's day.
double DateOf(const CDatePicker& picker) {
    // The picker holds only a day, so a time of day in a loaded record does not survive storing:
    // 36526.75, 18:00 on 1 January 2000, comes back as 36526.0.
    const QDate date = picker.Date();
    double oleDate = 0.0;
    COleDateTime::OleDateFromFields(date.year(), date.month(), date.day(), 0, 0, 0, oleDate);
    return oleDate;
}

} // namespace

CPPSelDateTime::CPPSelDateTime(QWidget* parent)
    : CPPSelBase(TemplateId, parent),
      m_about(QStringLiteral("The date of an image is the date and time its camera wrote into the EXIF data of "
                             "the file; for images without it, the time the file was last modified.")),
      m_relative(QStringLiteral("&Relative to the original image:")), m_qualified(QStringLiteral("&Qualified: ")),
      m_count(CountEditId, CountSpinId), m_older(QStringLiteral("Only &Older images")),
      m_newer(QStringLiteral("Only &Newer images")), m_absolute(QStringLiteral("&Absolute:")),
      m_startLabel(QStringLiteral("&Start date: ")), m_start(CDatePicker::EKind::Date, false, nullptr),
      m_endLabel(QStringLiteral("&End date: ")), m_end(CDatePicker::EKind::Date, false, nullptr),
      m_daylight(QStringLiteral("Because of daylight saving time, make the range at least one day larger than you "
                                "need: the end date at least the start date plus one day.")) {
    // The order is part of the stored format, since Store writes the current index as the record's
    // Unit; the same holds for m_direction below.
    m_unit.addItems({QStringLiteral("Day(s)"), QStringLiteral("Week(s)"), QStringLiteral("Month(s)"),
                     QStringLiteral("Years(s)")});
    m_direction.addItems({QStringLiteral("Older or Newer"), QStringLiteral("Older"), QStringLiteral("Newer")});
    PlaceControls();
    m_modeGroup.addButton(&m_relative);
    m_modeGroup.addButton(&m_absolute);
    // Added in this order, qualified is 0, only older 1 and only newer 2, the numbering
    // m_qualification exchanges with the record's Relation.
    m_qualificationGroup.addButton(&m_qualified);
    m_qualificationGroup.addButton(&m_older);
    m_qualificationGroup.addButton(&m_newer);
    // Only the user's choice sets the count's range; a loaded unit keeps the range it found.
    connect(&m_unit, &QComboBox::activated, this, [this] { OnUnitChanged(); });
    // Comes last because the reset in it selects list entries and radio buttons, which must be in
    // place by then.
    OnInitDialog();
}

CPPSelDateTime::~CPPSelDateTime() = default;

void CPPSelDateTime::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 176), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_about, -1, {7, 7, 238, 26});
    place(m_relative, RelativeId, {7, 38, 238, 10});
    place(m_qualified, QualifiedId, {19, 54, 52, 10});
    // One widget serves as both edit and arrows; it is placed under the arrows' id, while the edit
    // inside has CountEditId.
    place(m_count, CountSpinId, {72, 52, 40, 12});
    place(m_unit, UnitId, {116, 52, 58, 60});
    place(m_direction, DirectionId, {178, 52, 67, 60});
    place(m_older, OlderId, {19, 68, 226, 10});
    place(m_newer, NewerId, {19, 80, 226, 10});
    place(m_absolute, AbsoluteId, {7, 96, 238, 10});
    place(m_startLabel, -1, {19, 113, 50, 8});
    place(m_start, StartId, {72, 111, 150, 12});
    place(m_endLabel, -1, {19, 129, 50, 8});
    place(m_end, EndId, {72, 127, 150, 12});
    place(m_daylight, -1, {7, 146, 238, 26});
    for (QLabel* text : {&m_about, &m_daylight})
        text->setWordWrap(true);
    // The label's shortcut key should reach the edit inside the picker, which is where typing
    // goes.
    m_startLabel.setBuddy(&m_start.Edit());
    m_endLabel.setBuddy(&m_end.Edit());
    // A refusal sends the focus to the picker; its edit is what takes input.
    m_start.setFocusProxy(&m_start.Edit());
    m_end.setFocusProxy(&m_end.Edit());
    // The 60 units given above leave room for an opened list, as dialog templates count it. A
    // QComboBox would itself become that tall, so it is cut back to 12 units, the height of the
    // edits.
    for (QComboBox* list : {&m_unit, &m_direction})
        list->setFixedHeight(CDialogBase::MapDialogRect(QRect(0, 0, 1, 12), font()).height());
}

std::unique_ptr<CPPSelBase> CPPSelDateTime::Make(QWidget* parent) {
    return std::make_unique<CPPSelDateTime>(parent);
}

QString CPPSelDateTime::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelDateTime::GetKey() const {
    return QString::fromUtf16(SSelFileDateTime::Key);
}

void CPPSelDateTime::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

void CPPSelDateTime::OnUnitChanged() {
    ShowCountRange(m_unit.currentIndex());
}

void CPPSelDateTime::ShowCountRange(int unit) {
    // A combo box without a selection reports -1; the range and position then stay as they are.
    if (unit < 0 || unit >= int(kMostUnits.size()))
        return;
    // The range is set before the position, which is held within it. Weeks, unit 1, give 1 to 52,
    // and the count starts again at 1.
    m_count.SetRange32(1, kMostUnits[size_t(unit)]);
    m_count.SetPos32(1);
}

void CPPSelDateTime::ShowRecord() {
    // These two reach the radio buttons only with the UpdateData(false) that the caller runs
    // afterwards.
    m_mode = m_record.Mode;
    m_qualification = m_record.Relation;
    ShowRecordControls(m_record);
}

void CPPSelDateTime::ShowRecordControls(const SSelFileDateTime& record) {
    // Setting the index from code does not emit activated, so OnUnitChanged does not run and the
    // count just loaded is not put back to 1.
    m_unit.setCurrentIndex(record.Unit);
    m_direction.setCurrentIndex(record.Direction);
    ShowDate(m_start, record.Start, ShownDefaults().start);
    ShowDate(m_end, record.End, ShownDefaults().end);
}

// Reads the fixed defaults and not m_record, so the outcome does not depend on what the record
// holds when this runs.
void CPPSelDateTime::ShowResetControls() {
    const SShownDefaults& defaults = ShownDefaults();
    m_unit.setCurrentIndex(defaults.unit);
    m_direction.setCurrentIndex(defaults.direction);
    ShowDate(m_start, defaults.start, defaults.start);
    ShowDate(m_end, defaults.end, defaults.end);
}

uint32_t CPPSelDateTime::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_mode = m_record.Mode;
    m_qualification = m_record.Relation;
    ShowResetControlsUnlessLoading();
    // The unit the reset shows, also while its combo box is held back.
    ShowCountRange(m_record.Unit);
    UpdateData(false);
    return code;
}

void CPPSelDateTime::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelDateTime"_qs);
    // The count as the 16-bit position of the arrows, within the range they have.
    m_count.SetPos32(int16_t(m_record.Amount));
    ShowRecord();
    // The controls now show the record, so defaults still held back from a reset must not be laid
    // over them.
    DropHeldResetControls();
    UpdateData(false);
}

void CPPSelDateTime::Store(CTQMemFile& file) {
    // Fills m_mode and m_qualification, which are copied into the record below.
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.Relation = m_qualification;
    m_record.Mode = m_mode;
    m_record.Amount = m_count.GetPos32();
    m_record.Unit = m_unit.currentIndex();
    m_record.Direction = m_direction.currentIndex();
    // Both dates are stored in relative mode too, just as the count and lists are in absolute
    // mode, so the choice not in use is kept as well.
    m_record.End = DateOf(m_end);
    m_record.Start = DateOf(m_start);
    m_record.Store(&file, false);
}

void CPPSelDateTime::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_modeGroup, m_mode);
    DDX_Radio(dx, m_qualificationGroup, m_qualification);
    if (!dx.m_bSaveAndValidate)
        return;
    // Only a relative date compares with the original images.
    SetNeedsOriginals(m_mode == Relative);
    // Equal days pass: 10 May to 10 May is accepted, 10 May to 9 May is refused. In relative mode
    // the dates are not compared, because they play no part.
    if (m_mode == Absolute && m_end.Date() < m_start.Date())
        FailValidation(dx, StartId, RangeRefusal, false);
}

bool CPPSelDateTime::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // Read from the button and not from m_mode, which changes only with an exchange and would lag
    // behind the user's click.
    const bool relative = m_relative.isChecked();
    switch (id) {
    case QualifiedId:
    case OlderId:
    case NewerId:
        ui->Enable(IsActive() && relative);
        return true;
    case CountEditId:
    case CountSpinId:
    case UnitId:
    case DirectionId:
        // These refine the qualified choice alone, so they need one condition more than the three
        // radio buttons above.
        ui->Enable(IsActive() && relative && m_qualified.isChecked());
        return true;
    case StartId:
    case EndId:
        ui->Enable(IsActive() && !relative);
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
