/*
 * Keeps a settings record and the controls of one page in step. Reset and Load push the record's
 * numbers and two of the check boxes straight into the controls, while the limit mode, the hide
 * box and the evaluation order travel through m_mode, m_hide and m_order when UpdateData runs
 * DoDataExchange. Store goes the other way and has to exchange first, because the exchange also
 * corrects the minimum and fills m_common.Option. The evaluation order lives in that base member,
 * not in the page's own record. A static initializer registers the page's maker under the record's
 * key.
 */
#include "pages/PPSelLimits.h"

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

constexpr int32_t kMostImages = SSelLimits::MaxResultsLimit;

// Held arrows of the image counts: 1 a step, after 2 s 10, after 3 s 100.
const std::vector<CSpinButtonCtrl::UDACCEL> kCountAccel{{1, 1}, {2, 10}, {3, 100}};

// Registration is the side effect of this initializer, which runs during static initialization;
// the returned previous maker is merely held. The page is known to the table only in programs that
// link this object in.
[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelLimits::Key), {&CPPSelLimits::Make, &CSelPageTable::KeepNone});

} // namespace

// The spin takes the ids of its edit and arrows itself, while the bar gets its id attached
// afterwards. All three need ids of their own because OnCmdMsg enables them by id.
CPPSelLimits::SNumber::SNumber(uint32_t editId, uint32_t spinId, uint32_t barId) : spin(editId, spinId) {
    CTQWnd::SetDlgCtrlID(&bar, barId);
}

CPPSelLimits::CPPSelLimits(QWidget* parent)
    : CPPSelBase(TemplateId, parent),
      m_sameChecksum(QStringLiteral("Limit the result set to files with the same CRC checksum")),
      m_limitsGroup(QStringLiteral(" Result Set Limits: ")),
      m_minimumMode(QStringLiteral("&Minimum number of images to show:")),
      m_minimum(MinimumEditId, MinimumSpinId, MinimumBarId),
      m_similarityMode(QStringLiteral("Only show images with at least this similarity:")),
      m_similarity(SimilarityEditId, SimilaritySpinId, SimilarityBarId), m_percent(QStringLiteral("%")),
      m_maximumLabel(QStringLiteral("Ma&ximum number of images to show: ")),
      m_maximum(MaximumEditId, MaximumSpinId, MaximumBarId),
      m_hideOriginals(QStringLiteral("&Hide originals without matches")),
      m_combineOr(QStringLiteral("Combine property selectors via OR instead of AND")),
      m_orderGroup(QStringLiteral(" &Order of Evaluation: ")),
      m_builtInFirst(QStringLiteral("Evaluate &build in match modules first ")),
      m_plugInsFirst(QStringLiteral("Evaluate &Plug-In match modules first ")) {
    PlaceControls();
    // The choice leaves the group as a number that Store writes to LimitMode, so the order of
    // adding matters: minimum first, similarity second. The same holds for the order group and
    // m_common.Option.
    m_modeGroup.addButton(&m_minimumMode);
    m_modeGroup.addButton(&m_similarityMode);
    m_orderGroupButtons.addButton(&m_builtInFirst);
    m_orderGroupButtons.addButton(&m_plugInsFirst);
    for (SNumber* number : {&m_minimum, &m_similarity, &m_maximum})
        SliderLink::Link(number->spin, number->bar);
    // A virtual call in a constructor reaches this class's version, so the page holds its defaults
    // when construction ends. An override in a derived class would not run here.
    OnInitDialog();
}

CPPSelLimits::~CPPSelLimits() = default;

// Positions are in dialog units and scale with the page's font, so a new control has to fit into
// 252 x 232 units, not pixels.
void CPPSelLimits::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 232), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    // The frames first, so that the controls lie above them.
    place(m_limitsGroup, LimitsGroupId, {7, 22, 238, 96});
    place(m_orderGroup, -1, {7, 158, 238, 40});
    place(m_sameChecksum, SameChecksumId, {7, 7, 238, 10});
    place(m_minimumMode, MinimumModeId, {14, 36, 150, 10});
    place(m_minimum.spin, MinimumSpinId, {170, 34, 60, 12});
    place(m_minimum.bar, MinimumBarId, {170, 47, 60, 6});
    place(m_similarityMode, SimilarityModeId, {14, 60, 150, 10});
    place(m_similarity.spin, SimilaritySpinId, {170, 58, 50, 12});
    place(m_percent, -1, {222, 60, 10, 8});
    place(m_similarity.bar, SimilarityBarId, {170, 71, 50, 6});
    place(m_maximumLabel, MaximumLabelId, {14, 86, 150, 8});
    place(m_maximum.spin, MaximumSpinId, {170, 84, 60, 12});
    place(m_maximum.bar, MaximumBarId, {170, 97, 60, 6});
    place(m_hideOriginals, HideOriginalsId, {7, 126, 238, 10});
    place(m_combineOr, CombineOrId, {7, 140, 238, 10});
    place(m_builtInFirst, BuiltInFirstId, {14, 170, 224, 10});
    place(m_plugInsFirst, PlugInsFirstId, {14, 182, 224, 10});
    // The buddy makes the label's mnemonic, Alt+X, move the focus to the maximum's spin.
    m_maximumLabel.setBuddy(&m_maximum.spin);
}

std::unique_ptr<CPPSelBase> CPPSelLimits::Make(QWidget* parent) {
    return std::make_unique<CPPSelLimits>(parent);
}

QString CPPSelLimits::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelLimits::GetKey() const {
    return QString::fromUtf16(SSelLimits::Key);
}

// Any id other than the minimum's or the similarity's spin id yields the maximum's spin, without
// an error. Spin(MinimumEditId), for example, returns m_maximum.spin, so callers must pass a spin
// id.
CSpinButtonCtrl& CPPSelLimits::Spin(uint32_t spinId) {
    if (spinId == MinimumSpinId)
        return m_minimum.spin;
    return spinId == SimilaritySpinId ? m_similarity.spin : m_maximum.spin;
}

CSliderBtn& CPPSelLimits::Bar(uint32_t barId) {
    if (barId == MinimumBarId)
        return m_minimum.bar;
    return barId == SimilarityBarId ? m_similarity.bar : m_maximum.bar;
}

void CPPSelLimits::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    Reset();
}

// The range goes in before the position, so that the position meets the new limits and not those
// of an earlier call. Spin and bar get the same values here and do not depend on the link between
// them.
void CPPSelLimits::SetNumber(SNumber& number, int32_t lower, int32_t upper, int32_t position) {
    number.spin.SetRange32(lower, upper);
    number.spin.SetPos32(position);
    number.bar.SetRange(lower, upper);
    number.bar.SetPos(position);
}

// The base goes first because m_order is taken from m_common.Option further down.
// UpdateData(false) comes last, since it shows m_mode, m_hide and m_order, and its exchange
// compares minimum and maximum, which must both be set by then.
uint32_t CPPSelLimits::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    SetNumber(m_minimum, 1, kMostImages, m_record.MinResults);
    // The acceleration is set only here. Load can leave it out because the constructor has already
    // been through Reset.
    m_minimum.spin.SetAccel(kCountAccel);
    SetNumber(m_maximum, 1, kMostImages, m_record.MaxResults);
    m_maximum.spin.SetAccel(kCountAccel);
    SetNumber(m_similarity, 1, 100, m_record.MinScore);
    // A page reset after a load must not keep the loaded checksum switch.
    m_sameChecksum.setChecked(m_record.IdenticalOnly != 0);
    m_mode = m_record.LimitMode;
    m_hide = m_record.OnlyWithMatches;
    m_order = int(m_common.Option);
    m_combineOr.setChecked(false);
    UpdateData(false);
    return code;
}

void CPPSelLimits::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, u"PPSelLimits"_qs);
    m_sameChecksum.setChecked(m_record.IdenticalOnly != 0);
    m_mode = m_record.LimitMode;
    SetNumber(m_similarity, 1, 100, m_record.MinScore);
    SetNumber(m_minimum, 1, kMostImages, m_record.MinResults);
    SetNumber(m_maximum, 1, kMostImages, m_record.MaxResults);
    m_hide = m_record.OnlyWithMatches;
    // Only a stored 1 ticks the box. Any other value shows as unticked and becomes 0 at the next
    // Store.
    m_combineOr.setChecked(m_record.PropertyMatchAny == 1);
    m_order = int(m_common.Option);
    UpdateData(false);
}

// UpdateData(true) has to come before the base's Store, as it moves the chosen order into
// m_common.Option. It also has to come before the spins are read, as it may lower the minimum.
void CPPSelLimits::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    m_record.IdenticalOnly = m_sameChecksum.isChecked() ? 1 : 0;
    m_record.LimitMode = m_mode;
    m_record.MinScore = m_similarity.spin.GetPos32();
    m_record.MinResults = m_minimum.spin.GetPos32();
    m_record.MaxResults = m_maximum.spin.GetPos32();
    m_record.OnlyWithMatches = m_hide;
    m_record.PropertyMatchAny = m_combineOr.isChecked() ? 1 : 0;
    m_record.Store(&file, false);
}

void CPPSelLimits::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_modeGroup, m_mode);
    DDX_Check(dx, m_hideOriginals, m_hide);
    DDX_Radio(dx, m_orderGroupButtons, m_order);
    if (dx.m_bSaveAndValidate) {
        // Identical files are found by the originals' checksums.
        if (m_sameChecksum.isChecked())
            SetNeedsOriginals(true);
        m_common.Option = uint32_t(m_order);
    }
    // The maximum wins when the two cross: with a minimum of 50 and a maximum of 20 the minimum
    // becomes 20. This runs in both directions of the exchange, so it also corrects a loaded
    // record on display and the numbers Store is about to read.
    if (m_maximum.spin.GetPos32() < m_minimum.spin.GetPos32())
        m_minimum.spin.SetPos32(m_maximum.spin.GetPos32());
}

bool CPPSelLimits::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // The checksum switch overrides the whole limits group, so ticking it greys both modes, their
    // numbers and the maximum. The hide, combine and order controls are not tied to it and go to
    // the base through the default case.
    const bool limits = IsActive() && !m_sameChecksum.isChecked();
    switch (id) {
    case MinimumEditId:
    case MinimumSpinId:
    case MinimumBarId:
        ui->Enable(limits && m_minimumMode.isChecked());
        return true;
    case SimilarityEditId:
    case SimilaritySpinId:
    case SimilarityBarId:
        ui->Enable(limits && !m_minimumMode.isChecked());
        return true;
    case MinimumModeId:
    case SimilarityModeId:
    case LimitsGroupId:
    case MaximumLabelId:
    case MaximumEditId:
    case MaximumSpinId:
    case MaximumBarId:
        ui->Enable(limits);
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
