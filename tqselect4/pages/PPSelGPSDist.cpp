/*
 * Lets the user pick files within a distance of a point, which is either the original image's
 * position or coordinates typed in. On the way in, Load puts the record into the edits directly
 * and the choices through the exchange. On the way out, DoDataExchange parses the edits straight
 * into m_record, so a store needs a completed exchange before it writes. Coordinates are kept both
 * as typed text and as numbers, which lets the page show them again in the user's own notation.
 */
#include "pages/PPSelGPSDist.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "Locale.h"
#include "TQCmdUI.h"
#include "TQGPS.h"
#include "TQMemFile.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace {

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelDistance::Key), {&CPPSelGPSDist::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelGPSDist::CPPSelGPSDist(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactive(QStringLiteral("&Interactive Mode ")),
      m_original(QStringLiteral("Find files within a given radius of the original image")),
      m_entered(QStringLiteral("Enter center coordinates manually: ")), m_latitudeLabel(QStringLiteral("Latitude:")),
      m_longitudeLabel(QStringLiteral("L&ongitude: ")), m_altitudeLabel(QStringLiteral("Altitude:")),
      m_meter(QStringLiteral("Meter")), m_distanceLabel(QStringLiteral("&Maximum Distance: ")),
      m_altitudeCheck(QStringLiteral("Altitude Distance: ")) {
    PlaceControls();
    // The order counts: m_centre is the position in this group and is compared with Original and
    // Entered.
    m_centreGroup.addButton(&m_original);
    m_centreGroup.addButton(&m_entered);
    OnInitDialog();
}

CPPSelGPSDist::~CPPSelGPSDist() = default;

void CPPSelGPSDist::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 176), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_interactive, InteractiveId, {7, 7, 238, 10});
    place(m_original, OriginalId, {7, 22, 238, 10});
    place(m_entered, EnteredId, {7, 36, 238, 10});
    place(m_latitudeLabel, -1, {19, 52, 50, 8});
    place(m_latitude, LatitudeId, {72, 50, 90, 12});
    place(m_longitudeLabel, -1, {19, 67, 50, 8});
    place(m_longitude, LongitudeId, {72, 65, 90, 12});
    place(m_altitudeLabel, -1, {19, 82, 50, 8});
    place(m_altitude, AltitudeId, {72, 80, 90, 12});
    place(m_meter, -1, {166, 82, 40, 8});
    place(m_help, HelpId, {7, 96, 238, 44});
    place(m_distanceLabel, -1, {7, 146, 62, 8});
    place(m_distance, DistanceId, {72, 144, 60, 12});
    place(m_unit, UnitId, {136, 144, 109, 60});
    place(m_altitudeCheck, AltitudeCheckId, {7, 161, 62, 10});
    place(m_altitudeDistance, AltitudeDistanceId, {72, 160, 60, 12});
    // The 60 units given above allow for the open list; closed, the box is as high as the edits
    // beside it.
    m_unit.setFixedHeight(CDialogBase::MapDialogRect(QRect(0, 0, 1, 12), font()).height());
    m_latitudeLabel.setBuddy(&m_latitude);
    m_longitudeLabel.setBuddy(&m_longitude);
    m_altitudeLabel.setBuddy(&m_altitude);
    m_distanceLabel.setBuddy(&m_distance);
}

std::unique_ptr<CPPSelBase> CPPSelGPSDist::Make(QWidget* parent) {
    return std::make_unique<CPPSelGPSDist>(parent);
}

QString CPPSelGPSDist::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelGPSDist::GetKey() const {
    return QString::fromUtf16(SSelDistance::Key);
}

void CPPSelGPSDist::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    // In alphabetical order, as the sorted list keeps them.
    m_unit.addItem(QStringLiteral("Kilometer"), CTQGPS::UnitKilometres);
    // Each row carries its unit as item data, and that is what gets stored. Load uses the stored
    // value as a row number, so the data has to equal the row.
    m_unit.addItem(QStringLiteral("Miles"), CTQGPS::UnitStatuteMiles);
    m_unit.addItem(QStringLiteral("Nautical Miles"), CTQGPS::UnitNauticalMiles);
    // The units must be in the list by now, because the reset selects row 0.
    Reset();
}

void CPPSelGPSDist::OnShowPage() {
    m_help.SetWindowText(SelectStrings::Load(FormsText));
    m_help.update();
}

// Edits and unit are shown through the base, which can hold them back while a load is running;
// centre and check boxes go through the exchange.
uint32_t CPPSelGPSDist::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    m_centre = Original;
    ShowResetControlsUnlessLoading();
    UpdateData(false);
    return code;
}

// The edits start empty while the record keeps its own defaults: a store writes what the
// edits hold.
void CPPSelGPSDist::ShowResetControls() {
    m_latitude.clear();
    m_longitude.clear();
    m_altitude.setText(QStringLiteral("0"));
    m_distance.setText(QStringLiteral("1"));
    m_altitudeDistance.setText(QStringLiteral("0"));
    m_unit.setCurrentIndex(0);
}

void CPPSelGPSDist::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelGPSDist"_qs);
    m_interactiveCheck = IsInterActive() ? 1 : 0;
    // One bit decides the centre: without FromOriginals the coordinates count as entered. The
    // altitude bit is independent of it.
    m_centre = (m_record.Flags & SSelDistance::FromOriginals) ? Original : Entered;
    m_altitudeChecked = (m_record.Flags & SSelDistance::CompareAltitude) ? 1 : 0;
    m_latitude.setText(m_record.LatitudeText);
    m_longitude.setText(m_record.LongitudeText);
    m_altitude.setText(m_record.AltitudeText);
    const CLocale locale;
    // Written in the locale's notation because ReadDistance parses with the same locale; a fixed
    // decimal point could be read back as another number.
    m_distance.setText(locale.FormatNumber(m_record.Radius));
    m_altitudeDistance.setText(locale.FormatNumber(m_record.AltitudeTolerance));
    // A unit outside the list leaves the box without a selection, which the next exchange stores
    // as 0.
    m_unit.setCurrentIndex(m_record.Unit >= 0 && m_record.Unit < m_unit.count() ? m_record.Unit : -1);
    // Reset values still held back would otherwise replace the numbers just loaded.
    DropHeldResetControls();
    UpdateData(false);
}

// Nothing is copied here, since the exchange has already filled m_record from the controls.
void CPPSelGPSDist::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.Store(&file, false);
}

// Values beyond the limits are moved to the nearest one without a message. With a lower limit of
// 0, "-5" becomes 0; the altitude distance allows negative values and keeps -5.
double CPPSelGPSDist::ReadDistance(const QLineEdit& edit, double low, double high) {
    return std::clamp(CLocale().ParseNumber(edit.text()), low, high);
}

double CPPSelGPSDist::ReadAltitude(const QString& text) {
    // The process locale is the user's; the altitude is read with the point whatever it is,
    // and trailing text ("12.5 m") is ignored.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    // The match can include leading blanks, hence the trim. "12,5" gives 12, as the match ends at
    // the comma, ".5e2x" gives 50, and text without a leading number gives 0.
    return match.hasMatch() ? QLocale::c().toDouble(match.captured(0).trimmed()) : 0.0;
}

// The typed text goes into the record before it is parsed, so it is kept even if it cannot be
// read. Around the original image such a coordinate counts as 0, which lets the empty edits of a
// reset page pass; with an entered centre the exchange fails and the method does not return.
double CPPSelGPSDist::ReadCoordinate(CDataExchange& dx, QLineEdit& edit, QString& text) {
    text = edit.text();
    double value = 0.0;
    if (CTQGPS::ParseStrCoordinate(text, value))
        return value;
    if (m_centre == Original)
        return 0.0;
    // No box: the sound and the caret in the edit say which coordinate does not read.
    QApplication::beep();
    dx.PrepareEditCtrl(&edit);
    SetErrorControl(&edit);
    dx.Fail();
}

void CPPSelGPSDist::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_interactive, m_interactiveCheck);
    DDX_Radio(dx, m_centreGroup, m_centre);
    DDX_Check(dx, m_altitudeCheck, m_altitudeChecked);
    if (!dx.m_bSaveAndValidate)
        return;
    // Both flags are set whether the page is active or not, and they depend on the choices
    // exchanged just above.
    SetInterActive(m_interactiveCheck == 1);
    SetNeedsOriginals(m_centre == Original);
    // The flags are built anew, so other bits of a loaded record are not carried over.
    m_record.Flags = m_centre == Original ? SSelDistance::FromOriginals : EnteredFlag;
    if (m_altitudeChecked == 1)
        m_record.Flags |= SSelDistance::CompareAltitude;
    m_record.Radius = ReadDistance(m_distance, 0.0, MostDistance);
    m_record.AltitudeTolerance = ReadDistance(m_altitudeDistance, -MostDistance, MostDistance);
    const int unit = m_unit.currentIndex();
    m_record.Unit = unit < 0 ? 0 : m_unit.itemData(unit).toInt();
    // Latitude comes first, so if neither coordinate can be read, the caret goes to the latitude
    // and the longitude is left for the next attempt. ReadCoordinate looks at m_centre, which must
    // have been exchanged by now.
    m_record.Latitude = ReadCoordinate(dx, m_latitude, m_record.LatitudeText);
    m_record.Longitude = ReadCoordinate(dx, m_longitude, m_record.LongitudeText);
    // An empty edit is stored as "0", so the text and the number in the record agree.
    m_record.AltitudeText = m_altitude.text().isEmpty() ? QStringLiteral("0") : m_altitude.text();
    m_record.Altitude = ReadAltitude(m_record.AltitudeText);
}

bool CPPSelGPSDist::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // Whether the page is active or not: the coordinates belong to the entered centre.
    switch (id) {
    case LatitudeId:
    case LongitudeId:
    case AltitudeId:
        ui->Enable(!m_original.isChecked());
        return true;
    case AltitudeDistanceId:
        // The altitude distance follows its own check box and is independent of the chosen centre.
        ui->Enable(m_altitudeCheck.isChecked());
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
