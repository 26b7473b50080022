/*
 * Lets the user pick files by size, either as a percentage around the original's size or as a
 * range in kilobytes. The mode travels through the data exchange, while the numbers are put into
 * the controls by ShowNumbers and read back from them in Store. The edits and bars are linked in
 * the constructor before the first reset fills them, and Store relies on those links when it takes
 * the range from the bars.
 */
#include "pages/PPSelFileSize.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWnd.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"
#include "controls/SliderLink.h"

namespace {

// These values are stored in the record and also serve as positions in m_modeGroup, so the
// constructor must add the relative button first.
enum EMode { Relative = 0, Absolute = 1 };

// 100 * 1024 * 1024 KB, which is 100 GB; it still fits a signed 32-bit position.
constexpr int32_t kMostKilobytes = 104857600;

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelFileSize::Key), {&CPPSelFileSize::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelFileSize::CPPSelFileSize(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_relative(QStringLiteral("File size &relative to the original image:")),
      m_plusMinus(QStringLiteral("+ -")), m_deviation(DeviationEditId, DeviationSpinId),
      m_percentOf(QStringLiteral("% of the original image size")),
      m_absolute(QStringLiteral("&Absolute file size:")), m_between(QStringLiteral("&Between:")),
      m_and(QStringLiteral("and ")), m_kilobytes(QStringLiteral(" KB")) {
    PlaceControls();
    m_modeGroup.addButton(&m_relative);
    m_modeGroup.addButton(&m_absolute);
    SliderLink::Link(m_deviation, m_deviationBar);
    SliderLink::Link(m_minimum, m_minimumBar);
    SliderLink::Link(m_maximum, m_maximumBar);
    OnInitDialog();
}

CPPSelFileSize::~CPPSelFileSize() = default;

void CPPSelFileSize::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 110), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_relative, RelativeId, {7, 7, 238, 10});
    place(m_plusMinus, -1, {19, 24, 14, 8});
    // The deviation control goes in under the spin's id; the id of its edit was handed over in the
    // constructor.
    place(m_deviation, DeviationSpinId, {35, 22, 50, 12});
    place(m_deviationBar, DeviationBarId, {35, 35, 50, 6});
    place(m_percentOf, -1, {90, 24, 150, 8});
    place(m_absolute, AbsoluteId, {7, 50, 238, 10});
    place(m_between, -1, {19, 67, 34, 8});
    place(m_minimum, MinimumEditId, {55, 65, 70, 12});
    place(m_minimumBar, MinimumBarId, {55, 78, 70, 6});
    place(m_and, -1, {130, 67, 16, 8});
    place(m_maximum, MaximumEditId, {148, 65, 70, 12});
    place(m_maximumBar, MaximumBarId, {148, 78, 70, 6});
    place(m_kilobytes, -1, {220, 67, 20, 8});
    m_between.setBuddy(&m_minimum);
    for (QLineEdit* edit : {&m_minimum, &m_maximum})
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::unique_ptr<CPPSelBase> CPPSelFileSize::Make(QWidget* parent) {
    return std::make_unique<CPPSelFileSize>(parent);
}

QString CPPSelFileSize::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelFileSize::GetKey() const {
    return QString::fromUtf16(SSelFileSize::Key);
}

// An id other than the deviation's or the minimum's yields the maximum bar, so callers must pass
// one of the three bar ids.
CSliderBtn& CPPSelFileSize::Bar(uint32_t barId) {
    if (barId == DeviationBarId)
        return m_deviationBar;
    return barId == MinimumBarId ? m_minimumBar : m_maximumBar;
}

void CPPSelFileSize::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

// Each range is set before its position, so that a value is not measured against the range of an
// earlier state. The minimum may be 0 KB, while the maximum starts at 1 KB.
void CPPSelFileSize::ShowNumbers(const SSelFileSize& record) {
    m_deviation.SetRange32(0, 10000);
    m_deviation.SetPos32(record.Tolerance);
    m_deviationBar.SetRange(0, 10000, 5);
    m_deviationBar.SetPos(record.Tolerance);
    m_minimumBar.SetRange(0, kMostKilobytes, 4);
    m_minimumBar.SetPos(record.MinSizeKB);
    m_minimum.setText(QString::number(record.MinSizeKB));
    m_maximumBar.SetRange(1, kMostKilobytes, 4);
    m_maximumBar.SetPos(record.MaxSizeKB);
    m_maximum.setText(QString::number(record.MaxSizeKB));
}

// Works from a record of its own rather than m_record, so the defaults come out right whatever
// m_record holds at the time of the call.
void CPPSelFileSize::ShowResetControls() {
    SSelFileSize fresh;
    fresh.Reset();
    ShowNumbers(fresh);
}

// The numbers go through the base, which can hold them back during a load; the mode is shown by
// the exchange in either case.
uint32_t CPPSelFileSize::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    m_mode = m_record.Mode;
    ShowResetControlsUnlessLoading();
    UpdateData(false);
    return code;
}

void CPPSelFileSize::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelFileSize"_qs);
    ShowNumbers(m_record);
    // The loaded numbers are in the controls now, so reset values that were held back must not be
    // shown over them later.
    DropHeldResetControls();
    m_mode = m_record.Mode;
    UpdateData(false);
}

// The exchange has to run first, because it refreshes m_mode and the originals' flag before the
// base writes its data and the record follows.
void CPPSelFileSize::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.MaxSizeKB = m_maximumBar.GetPos();
    m_record.MinSizeKB = m_minimumBar.GetPos();
    m_record.Tolerance = m_deviation.GetPos32();
    m_record.Mode = m_mode;
    m_record.Store(&file, false);
}

void CPPSelFileSize::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_modeGroup, m_mode);
    if (!dx.m_bSaveAndValidate)
        return;
    // Only a relative size compares with the original images.
    SetNeedsOriginals(m_mode == Relative);
    // Equal bounds pass: 500 to 500 KB is a valid range, while a minimum of 500 with a maximum of
    // 400 is refused. A relative size skips the test, since its range is not in use.
    if (m_mode == Absolute && m_maximumBar.GetPos() < m_minimumBar.GetPos())
        FailValidation(dx, MinimumEditId, RangeRefusal, true);
}

bool CPPSelFileSize::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // Asks the button itself, as m_mode changes only with an exchange, reset or load and would
    // leave the wrong group enabled after a click.
    const bool relative = m_relative.isChecked();
    switch (id) {
    case DeviationEditId:
    case DeviationSpinId:
    case DeviationBarId:
        ui->Enable(IsActive() && relative);
        return true;
    case MinimumEditId:
    case MinimumBarId:
    case MaximumEditId:
    case MaximumBarId:
        ui->Enable(IsActive() && !relative);
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
