/*
 * Keeps six numbers, their bars, the swatch and the two paint areas on one current colour. A typed
 * number, a moved bar and a position set by the page all arrive at OnNumberEdited through the spin
 * box's textChanged signal; it then recomputes the other triple with UpdateFromRGB or
 * UpdateFromHSV. Those two write numbers themselves, so m_updating stops their writes from
 * starting another round. The record is separate from the current colour: Load and Store move only
 * the mode, the cells of the area that mode uses, and the tolerance.
 */
#include "pages/PPSelColor.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQColorConversions.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWnd.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

#include <QLineEdit>

namespace {

constexpr int kStartTolerance = 25;
constexpr int kGridSize = 20;

// Held arrows: 1 a step, after 2 s 10.
const std::vector<CSpinButtonCtrl::UDACCEL> kAccel{{0, 1}, {2, 10}};

struct SRange {
    int32_t upper;
    const char* label;
};
// Indexed by ENumber, so the entries must keep its order.
constexpr std::array<SRange, CPPSelColor::NumberCount> kRanges{
    {{255, "R: "}, {255, "G: "}, {255, "B: "}, {360, "H: "}, {100, "S: "}, {100, "V: "}}};

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelColor::Key), {&CPPSelColor::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelColor::SNumber::SNumber(uint32_t editId, uint32_t spinId, uint32_t barId, const QString& text)
    : spin(editId, spinId), label(text) {
    CTQWnd::SetDlgCtrlID(&bar, barId);
}

CPPSelColor::CPPSelColor(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_interactiveBox(QStringLiteral("&Interactive Mode ")),
      m_distribution(QStringLiteral("Color &Distribution")), m_overall(QStringLiteral("&Overall Color")),
      m_reset(QStringLiteral("&Reset")), m_swatchLabel(QStringLiteral("Current Color: ")),
      m_toleranceLabel(QStringLiteral("&Tolerance:")), m_tolerance(Qt::Horizontal) {
    // The numbers must exist before PlaceControls and ConnectNumbers, which dereference every
    // entry. Each lives on the heap because widgets can be neither copied nor moved.
    for (int i = 0; i < NumberCount; ++i)
        m_numbers[size_t(i)] = std::make_unique<SNumber>(EditIds[size_t(i)], SpinIds[size_t(i)], BarIds[size_t(i)],
                                                         QString::fromLatin1(kRanges[size_t(i)].label));
    PlaceControls();
    m_modeGroup.addButton(&m_distribution);
    m_modeGroup.addButton(&m_overall);
    ConnectNumbers();
    m_picker.ColorPicked = [this](COLORREF color) { OnColorPicked(color); };
    // The button clears the painted grid only; the bar, mode and tolerance stay, unlike in the
    // page's own Reset.
    connect(&m_reset, &QPushButton::clicked, this, [this] { m_grid.Clear(); });
    connect(&m_brush, &QPushButton::clicked, this, [this] { m_grid.SetBrushSize(m_brush.GetMode()); });
    OnInitDialog();
}

CPPSelColor::~CPPSelColor() = default;

void CPPSelColor::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 232), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_interactiveBox, InteractiveId, {7, 7, 238, 10});
    place(m_distribution, DistributionId, {7, 21, 110, 10});
    place(m_overall, OverallId, {130, 21, 110, 10});
    place(m_gridPlace, GridId, {7, 34, 122, 122});
    place(m_barPlace, BarId, {7, 160, 122, 14});
    place(m_reset, ResetId, {7, 180, 50, 14});
    place(m_brush, BrushId, {62, 180, 22, 14});
    place(m_pickerPlace, PickerId, {136, 34, 109, 58});
    place(m_swatchLabel, -1, {136, 98, 52, 8});
    place(m_swatchPlace, SwatchId, {190, 96, 55, 12});
    for (int i = 0; i < NumberCount; ++i) {
        SNumber& number = *m_numbers[size_t(i)];
        // Two columns of three: red, green, blue on the left and hue, saturation, value on the
        // right. Saturation, i = 4, gets x = 194 and y = 114 + 20 * 1 = 134, so its spin box lies
        // at 204, 134 and its bar at 204, 147.
        const int x = i < Hue ? 136 : 194;
        const int y = 114 + 20 * (i % 3);
        place(number.label, -1, {x, y + 2, 10, 8});
        place(number.spin, int32_t(SpinIds[size_t(i)]), {x + 10, y, 40, 12});
        place(number.bar, int32_t(BarIds[size_t(i)]), {x + 10, y + 13, 40, 5});
        number.label.setBuddy(&number.spin);
    }
    place(m_toleranceLabel, ToleranceLabelId, {136, 176, 50, 8});
    place(m_tolerance, ToleranceId, {136, 186, 109, 16});
    m_toleranceLabel.setBuddy(&m_tolerance);
    // These labels only lend their geometry and ids to the colour controls that PlaceColorControls
    // lays over them.
    for (QLabel* placeholder : {&m_gridPlace, &m_barPlace, &m_pickerPlace, &m_swatchPlace})
        placeholder->hide();
}

void CPPSelColor::PlaceColorControls() {
    const auto over = [](QWidget& control, const QLabel& placeholder, const QString& text) {
        // The parent comes first, because the geometry is relative to it. Changing the parent also
        // hides a widget, which is why show() ends the sequence.
        control.setParent(placeholder.parentWidget());
        control.setGeometry(placeholder.geometry());
        control.setWindowTitle(text);
        CTQWnd::SetDlgCtrlID(&control, CTQWnd::GetDlgCtrlID(&placeholder));
        control.show();
    };
    over(m_grid, m_gridPlace, QStringLiteral("Segments"));
    over(m_bar, m_barPlace, QStringLiteral("Percentage"));
    over(m_picker, m_pickerPlace, QStringLiteral("ColorPicker"));
    over(m_swatch, m_swatchPlace, QStringLiteral("ColorSel"));
    // The grid has 20 * 20 = 400 cells, the bar a single row of 20.
    m_grid.SetGrid(kGridSize, kGridSize);
    m_bar.SetGrid(kGridSize, 1);
}

void CPPSelColor::ConnectNumbers() {
    for (int i = 0; i < NumberCount; ++i) {
        SNumber& number = *m_numbers[size_t(i)];
        // Captured by value, since the loop variable is gone when the signal arrives. The
        // reference to number below stays valid because the array's entries are not replaced after
        // construction.
        const auto which = ENumber(i);
        // The box's own signal, which also tells the positions the page sets.
        connect(&number.spin, &QSpinBox::textChanged, this, [this, which] { OnNumberEdited(which); });
        // Setting the text instead of the position sends a moved bar down the same path as typing:
        // textChanged, then OnNumberEdited.
        number.bar.PositionChanged = [&number](int, int value) {
            number.spin.Edit()->setText(QString::number(value));
            number.spin.Edit()->setFocus(Qt::OtherFocusReason);
        };
    }
}

std::unique_ptr<CPPSelBase> CPPSelColor::Make(QWidget* parent) {
    return std::make_unique<CPPSelColor>(parent);
}

QString CPPSelColor::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelColor::GetKey() const {
    return QString::fromUtf16(SSelColor::Key);
}

void CPPSelColor::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    ShowMode(0);
    m_tolerance.setRange(0, 100);
    m_tolerance.setTickPosition(QSlider::TicksBelow);
    m_tolerance.setTickInterval(5);
    m_tolerance.setValue(kStartTolerance);
    m_grid.SetBrushSize(1);
    // The signals are already connected, so without this each starting position would recompute
    // the other numbers while some still lack their range.
    m_updating = true;
    for (int i = 0; i < NumberCount; ++i) {
        SNumber& number = *m_numbers[size_t(i)];
        const int32_t upper = kRanges[size_t(i)].upper;
        number.spin.SetRange32(0, upper);
        number.spin.SetPos32(upper);
        number.spin.SetAccel(kAccel);
        number.bar.SetRange(0, upper, 5);
        number.bar.SetPos(upper);
        number.bar.setEnabled(true);
    }
    PlaceColorControls();
    m_updating = false;
    // The starting positions disagree: 255, 255, 255 is white, but 360, 100, 100 is a full colour.
    // Computing from red, green and blue lets white win, so saturation drops to 0 and value stays
    // 100.
    UpdateFromRGB();
    Reset();
}

void CPPSelColor::SetCurrentColor(COLORREF color) {
    m_swatch.SetColor(color);
    m_grid.SetCurrentColor(color);
    m_bar.SetCurrentColor(color);
}

void CPPSelColor::UpdateFromRGB() {
    if (m_updating)
        return;
    m_updating = true;
    const int red = Spin(Red).GetPos32() & 0xFF;
    const int green = Spin(Green).GetPos32() & 0xFF;
    const int blue = Spin(Blue).GetPos32() & 0xFF;
    SetCurrentColor(RGB(red, green, blue));
    double hue = 0;
    double saturation = 0;
    double value = 0;
    RGBtoHSV(red, green, blue, hue, saturation, value);
    // The casts cut off fractions, so a round trip can lose a step. Red 128 alone has the value
    // 128 / 255 = 0.502, shown as 50; computed back, 0.5 * 255 gives 127. m_updating keeps that
    // result from overwriting the number the user entered.
    Spin(Hue).SetPos32(int32_t(hue));
    Spin(Saturation).SetPos32(int32_t(saturation * 100));
    Spin(Value).SetPos32(int32_t(value * 100));
    m_updating = false;
}

void CPPSelColor::UpdateFromHSV() {
    if (m_updating)
        return;
    m_updating = true;
    double red = 0;
    double green = 0;
    double blue = 0;
    HSVtoRGB(Spin(Hue).GetPos32(), Spin(Saturation).GetPos32() / 100.0, Spin(Value).GetPos32() / 100.0, red,
             green, blue);
    // Maps 0 to 1 onto 0 to 255 by truncation: 1.0 gives 255 and 0.5 gives 127.
    const auto byte = [](double channel) { return int32_t(channel * 255); };
    Spin(Red).SetPos32(byte(red));
    Spin(Green).SetPos32(byte(green));
    Spin(Blue).SetPos32(byte(blue));
    SetCurrentColor(RGB(byte(red), byte(green), byte(blue)));
    m_updating = false;
}

void CPPSelColor::OnNumberEdited(ENumber number) {
    if (m_updating)
        return;
    // Moves only the edited number's own bar; the bars of the recomputed triple stay where they
    // are.
    Bar(number).SetPosFromText(Spin(number).Edit()->text());
    // Relies on ENumber listing red, green and blue before Hue.
    if (number < Hue)
        UpdateFromRGB();
    else
        UpdateFromHSV();
}

void CPPSelColor::OnColorPicked(COLORREF color) {
    SetCurrentColor(color);
    const std::array<int, 3> channels{GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int i = Red; i <= Blue; ++i) {
        // Each changed number runs UpdateFromRGB at once, so the current colour passes through
        // mixtures: from 255, 255, 255 to 10, 20, 30 it is first 10, 255, 255, then 10, 20, 255.
        // The last changed channel brings it to the picked colour.
        Spin(ENumber(i)).SetPos32(channels[size_t(i)]);
        // Needed when the number already had this value: no signal comes then, yet the bar may
        // stand elsewhere after an edit of hue, saturation or value.
        Bar(ENumber(i)).SetPos(channels[size_t(i)]);
    }
}

void CPPSelColor::ShowMode(int32_t mode) {
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // both buttons are set. Any mode other than 0 shows as overall.
    m_modeGroup.setExclusive(false);
    m_overall.setChecked(mode != 0);
    m_distribution.setChecked(mode == 0);
    m_modeGroup.setExclusive(true);
}

uint32_t CPPSelColor::Reset() {
    CPPSelBase::Reset();
    m_record.Reset();
    m_grid.Clear();
    m_bar.Clear();
    m_tolerance.setValue(kStartTolerance);
    ShowMode(m_record.Mode);
    m_interactive = IsInterActive() ? 1 : 0;
    return TQErr::Ok;
}

void CPPSelColor::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelColor"_qs);
    // Both areas are emptied because the record fills only the one its mode names; the other would
    // keep the painting of an earlier record.
    m_grid.Clear();
    m_bar.Clear();
    ShowMode(m_record.Mode);
    (m_record.Mode == 0 ? m_grid : m_bar).SetCells(m_record.Grid);
    m_interactive = IsInterActive() ? 1 : 0;
    m_tolerance.setValue(m_record.Tolerance);
    UpdateData(false);
}

void CPPSelColor::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    // The mode is settled first, as it selects the area whose cells are stored. What is painted in
    // the other area is not kept.
    m_record.Mode = m_distribution.isChecked() ? 0 : 1;
    (m_record.Mode == 0 ? m_grid : m_bar).GetCells(m_record.Grid);
    m_record.Tolerance = m_tolerance.value();
    m_record.Store(&file, false);
}

void CPPSelColor::DoDataExchange(CDataExchange& dx) {
    DDX_Check(dx, m_interactiveBox, m_interactive);
    // The sketch is compared with the catalog's signatures, never with originals.
    if (dx.m_bSaveAndValidate) {
        SetNeedsOriginals(false);
        SetInterActive(m_interactive == 1);
    }
}

bool CPPSelColor::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    switch (id) {
    case GridId:
    case ResetId:
    case BrushId:
        // An inactive page still answers for these ids but leaves the control's state alone.
        if (IsActive())
            ui->Enable(m_distribution.isChecked());
        return true;
    case BarId:
        if (IsActive())
            ui->Enable(m_overall.isChecked());
        return true;
    default:
        break;
    }
    // Only the bars' ids are handled here; those of the edits and arrows go on to the base.
    if (std::find(BarIds.begin(), BarIds.end(), id) != BarIds.end()) {
        if (IsActive())
            ui->Enable(true);
        return true;
    }
    return CPPSelBase::OnCmdMsg(id, code, ui);
}
