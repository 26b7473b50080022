/*
 * Builds and runs the selection page for image dimensions, keeping a settings record and its
 * controls in step. The values travel two ways: the mode, the orientation and the choice of sides
 * pass through members in the data exchange, while the five numbers are written to and read from
 * their controls directly. A load therefore fills the record, shows the numbers and ends with
 * UpdateData(false); a store calls UpdateData(true) before it copies anything into the record.
 * Static initialisation enters the page's maker in the page table under the record's key.
 */
#include "pages/PPSelDimensions.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWnd.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"
#include "controls/SliderLink.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// The positions of the two buttons in m_modeGroup and the values kept in the record's Mode, so the
// constructor has to add the buttons in this order.
enum EMode { Relative = 0, Absolute = 1 };

// The upper limit of all four side lengths; the deviation has its own in ShowNumbers.
constexpr int32_t kMostPixels = 32767;

// Held arrows of the deviation: 10 a step after 1 s, 100 after 2 s; of the sides: 10,
// 100 and 1000 after 1, 2 and 3 s.
const std::vector<CSpinButtonCtrl::UDACCEL> kDeviationAccel{{1, 10}, {2, 100}};
const std::vector<CSpinButtonCtrl::UDACCEL> kSideAccel{{1, 10}, {2, 100}, {3, 1000}};

// Initialising this constant is what registers the page; its value is not read here, hence the
// attribute.
[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelDimensions::Key), {&CPPSelDimensions::Make, &CSelPageTable::KeepNone});

} // namespace

// The arrows take the edit's id and their own when constructed; the bar gets its id separately.
CPPSelDimensions::SNumber::SNumber(const SIds& ids) : spin(ids.edit, ids.spin) {
    CTQWnd::SetDlgCtrlID(&bar, ids.bar);
}

CPPSelDimensions::CPPSelDimensions(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_relative(QStringLiteral("&Relative to the original image:")),
      m_axesLabel(QStringLiteral("Consider deviation for:")), m_plusMinus(QStringLiteral("+ -")),
      m_percent(QStringLiteral("%  ")), m_absolute(QStringLiteral("&Absolute Dimensions:")),
      m_horizontal(QStringLiteral(" &Horizontal: ")), m_vertical(QStringLiteral(" &Vertical: ")),
      m_orientationBox(QStringLiteral("Consider &Orientation: ")),
      m_anyOrientation(QStringLiteral("Portrait &and Landscape")),
      m_sameOrientation(QStringLiteral("&Same as original image")), m_landscape(QStringLiteral("Only &landscape")),
      m_portrait(QStringLiteral("Only &portrait")),
      m_numbers{SNumber(Ids[Deviation]), SNumber(Ids[MinWidth]), SNumber(Ids[MaxWidth]), SNumber(Ids[MinHeight]),
                SNumber(Ids[MaxHeight])} {
    // The position of an entry is what m_axesIndex and the record's Sides hold, so reordering the
    // entries would change the meaning of stored records.
    m_axes.addItems({QStringLiteral("Horizontal and vertical dimensions"), QStringLiteral("Horizontal dimensions only"),
                     QStringLiteral("Vertical dimensions only")});
    PlaceControls();
    m_modeGroup.addButton(&m_relative);
    m_modeGroup.addButton(&m_absolute);
    for (QRadioButton* button : {&m_anyOrientation, &m_sameOrientation, &m_landscape, &m_portrait})
        m_orientationGroup.addButton(button);
    // CheckRange compares the bars while Store reads the arrows, so the two controls of a number
    // have to agree.
    for (SNumber& number : m_numbers)
        SliderLink::Link(number.spin, number.bar);
    // Called from a constructor, this runs this class's version and not an override in a derived
    // class. It comes last because its Reset writes to the controls and groups set up above.
    OnInitDialog();
}

CPPSelDimensions::~CPPSelDimensions() = default;

void CPPSelDimensions::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 200), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    // The frames first, so that the controls lie above them.
    place(m_horizontal, -1, {19, 70, 110, 56});
    place(m_vertical, -1, {135, 70, 110, 56});
    place(m_orientationBox, -1, {7, 134, 238, 60});
    place(m_relative, RelativeId, {7, 7, 238, 10});
    place(m_axesLabel, -1, {19, 22, 90, 8});
    place(m_axes, AxesId, {110, 20, 135, 60});
    place(m_plusMinus, -1, {19, 40, 14, 8});
    place(m_percent, -1, {90, 40, 14, 8});
    place(m_absolute, AbsoluteId, {7, 58, 238, 10});
    // In the order of ENumber, since the loop below uses one index for the numbers, their ids and
    // these places.
    const std::array<QRect, NumberCount> spins{
        {{35, 38, 50, 12}, {55, 82, 65, 12}, {55, 104, 65, 12}, {171, 82, 65, 12}, {171, 104, 65, 12}}};
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        place(m_numbers[i].spin, int32_t(Ids[i].spin), spins[i]);
        // The bar lies 13 units below the top of its edit and is 6 units high: the deviation's
        // {35, 38, 50, 12} gives {35, 51, 50, 6}.
        place(m_numbers[i].bar, int32_t(Ids[i].bar), spins[i].translated(0, 13).adjusted(0, 0, 0, -6));
    }
    const std::array<std::pair<const char*, QRect>, 4> labels{{{"From:  ", {25, 84, 28, 8}},
                                                                {"To:  ", {25, 106, 28, 8}},
                                                                {"From:  ", {141, 84, 28, 8}},
                                                                {"To:  ", {141, 106, 28, 8}}}};
    for (size_t i = 0; i < labels.size(); ++i) {
        m_rangeLabels[i].setText(QString::fromLatin1(labels[i].first));
        place(m_rangeLabels[i], -1, labels[i].second);
    }
    place(m_anyOrientation, AnyOrientationId, {14, 146, 110, 10});
    place(m_sameOrientation, SameOrientationId, {14, 160, 110, 10});
    place(m_landscape, LandscapeId, {130, 146, 110, 10});
    place(m_portrait, PortraitId, {130, 160, 110, 10});
    // The place given above is 60 units high and would reach down to unit 80, past the absolute
    // button at 58; the box itself is held to 12.
    m_axes.setFixedHeight(CDialogBase::MapDialogRect(QRect(0, 0, 1, 12), font()).height());
}

std::unique_ptr<CPPSelBase> CPPSelDimensions::Make(QWidget* parent) {
    return std::make_unique<CPPSelDimensions>(parent);
}

QString CPPSelDimensions::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelDimensions::GetKey() const {
    // The same key as in the registration above; the two have to stay equal.
    return QString::fromUtf16(SSelDimensions::Key);
}

void CPPSelDimensions::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

void CPPSelDimensions::ShowNumbers(const SSelDimensions& record) {
    struct SRange {
        int32_t low;
        int32_t step;
        const std::vector<CSpinButtonCtrl::UDACCEL>* accel;
        int32_t value;
    };
    // In the order of ENumber, as the loop below pairs by index. A From may be 0, but a To is at
    // least 1.
    const std::array<SRange, NumberCount> ranges{{{1, 10, &kDeviationAccel, record.Tolerance},
                                                  {0, 100, &kSideAccel, record.MinWidth},
                                                  {1, 100, &kSideAccel, record.MaxWidth},
                                                  {0, 100, &kSideAccel, record.MinHeight},
                                                  {1, 100, &kSideAccel, record.MaxHeight}}};
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        const int32_t high = i == Deviation ? 1000 : kMostPixels;
        // In both controls the range goes in before the position, so that the value meets this
        // number's own limits.
        m_numbers[i].spin.SetRange32(ranges[i].low, high);
        m_numbers[i].spin.SetPos32(ranges[i].value);
        m_numbers[i].spin.SetAccel(*ranges[i].accel);
        m_numbers[i].bar.SetRange(ranges[i].low, high, ranges[i].step);
        m_numbers[i].bar.SetPos(ranges[i].value);
    }
}

void CPPSelDimensions::ShowResetControls() {
    // A local record keeps this independent of m_record, which may already hold loaded values.
    SSelDimensions fresh;
    fresh.Reset();
    ShowNumbers(fresh);
}

uint32_t CPPSelDimensions::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_axesIndex = m_record.Sides;
    ShowResetControlsUnlessLoading();
    m_mode = m_record.Mode;
    m_orientation = m_record.Orientation;
    UpdateData(false);
    return code;
}

void CPPSelDimensions::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelDimensions"_qs);
    ShowNumbers(m_record);
    // Follows ShowNumbers, so that defaults held back by a reset do not replace the loaded
    // numbers.
    DropHeldResetControls();
    m_mode = m_record.Mode;
    m_orientation = m_record.Orientation;
    m_axesIndex = m_record.Sides;
    UpdateData(false);
}

void CPPSelDimensions::Store(CTQMemFile& file) {
    // Brings m_mode, m_orientation and m_axesIndex up to date from the controls; without it the
    // lines below would store their earlier values.
    UpdateData(true);
    CPPSelBase::Store(file);
    // All five numbers are stored in either mode, so those of the mode not chosen are kept too.
    m_record.Tolerance = m_numbers[Deviation].spin.GetPos32();
    m_record.MinHeight = m_numbers[MinHeight].spin.GetPos32();
    m_record.MaxHeight = m_numbers[MaxHeight].spin.GetPos32();
    m_record.MinWidth = m_numbers[MinWidth].spin.GetPos32();
    m_record.MaxWidth = m_numbers[MaxWidth].spin.GetPos32();
    m_record.Mode = m_mode;
    m_record.Orientation = m_orientation;
    m_record.Sides = m_axesIndex;
    m_record.Store(&file, false);
}

void CPPSelDimensions::CheckRange(CDataExchange& dx, ENumber from, ENumber to) {
    // Equal ends pass: 800 to 800 is accepted, 1024 to 800 is refused.
    if (m_numbers[to].bar.GetPos() >= m_numbers[from].bar.GetPos())
        return;
    // The arrows take the focus back; the edit is what the user corrects.
    dx.PrepareCtrl(&m_numbers[from].spin);
    SetErrorControl(m_numbers[from].spin.Edit());
    TQMessageBox::Show(SelectStrings::Load(RangeRefusal), MB_ICONWARNING, RangeRefusal);
    dx.Fail();
}

void CPPSelDimensions::DoDataExchange(CDataExchange& dx) {
    // These three calls work in both directions; the numbers are not exchanged here, and what
    // follows them runs just when saving.
    DDX_CBIndex(dx, AxesId, m_axesIndex);
    DDX_Radio(dx, m_orientationGroup, m_orientation);
    DDX_Radio(dx, m_modeGroup, m_mode);
    if (!dx.m_bSaveAndValidate)
        return;
    // Only relative sides compare with the original images; the orientation of the
    // original is the engine's to look up.
    SetNeedsOriginals(m_mode == Relative);
    // In relative mode the ranges go unchecked, so a reversed range in the disabled controls does
    // not hold the user up.
    if (m_mode == Absolute) {
        CheckRange(dx, MinWidth, MaxWidth);
        CheckRange(dx, MinHeight, MaxHeight);
    }
}

bool CPPSelDimensions::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // Read from the button and not from m_mode, which follows a click only at the next saving
    // exchange.
    const bool relative = m_relative.isChecked();
    if (id == AxesId) {
        ui->Enable(IsActive() && relative);
        return true;
    }
    for (size_t i = 0; i < Ids.size(); ++i) {
        if (id == Ids[i].edit || id == Ids[i].spin || id == Ids[i].bar) {
            // The deviation is enabled in relative mode and the sides in absolute mode. With
            // relative checked, index 0 compares true with true and is enabled, while index 1
            // compares true with false and is disabled.
            ui->Enable(IsActive() && relative == (i == Deviation));
            return true;
        }
    }
    return CPPSelBase::OnCmdMsg(id, code, ui);
}
