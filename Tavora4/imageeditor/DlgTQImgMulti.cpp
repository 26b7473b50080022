/*
 * Drives one dialog for many filters from two tables, one of filter kinds with their value ranges
 * and one of row layouts. The constructor creates the controls hidden; SetupFilter looks up the
 * record's kind, then shows, ranges and fills the ones it needs, so SetParams has to come first.
 * While the dialog is open the sliders and boxes hold the current choice, and ApplyOperation reads
 * them directly. The accept method copies them into the members from which GetValues fills the
 * caller's record.
 */
#include "imageeditor/DlgTQImgMulti.h"

#include "DialogLayout.h"
#include "imageeditor/TQImgMultiFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <iterator>

namespace {

// One slider row. SetupFilter copies the limits and the initial value into the record, where
// OnReset finds the initial value as the default.
struct SRow {
    int32_t minimum, maximum, initial, tick;
};

// A filter kind: its title, its row layout (-1 none), whether the preview shows the
// result alone, and its rows.
struct SKind {
    int32_t kind;
    const char* title;
    int layout;
    bool resultOnly;
    std::array<SRow, 3> rows;
};

// Searched by kind number, not by position, so the numbers may have gaps: there is no 14. Only as
// many rows are read as the kind's layout shows; the rest stay zero.
const SKind kKinds[] = {
    {1, "Sharpen", 0, false, {{{0, 100, 0, 10}}}},
    {2, "Soften", 0, false, {{{0, 100, 0, 10}}}},
    {3, "Add Noise", 2, true, {{{1, 1000, 0, 50}}}},
    {4, "Blur", 0, true, {{{0, 100, 0, 10}}}},
    {5, "Gaussian Blur", 0, true, {{{0, 360, 20, 36}}}},
    {6, "Motion Blur", 5, true, {{{0, 1000, 20, 100}, {-360, 360, 0, 72}}}},
    {7, "Emboss", 0, true, {{{0, 1000, 0, 20}}}},
    {8, "Intensity Detect", 1, true, {{{0, 255, 0, 25}, {0, 255, 255, 25}}}},
    {9, "Remove Noise", 0, true, {{{0, 20, 0, 1}}}},
    {10, "Mosaic", 0, true, {{{2, 100, 0, 9}}}},
    {11, "Oil Painting Effect", 0, true, {{{2, 100, 0, 9}}}},
    {12, "Posterize", 0, true, {{{2, 64, 2, 4}}}},
    {13, "Solarize", 0, true, {{{0, 255, 0, 20}}}},
    {15, "Spacial Filters", -1, false, {}},
    {16, "Auto Trim Edges", 0, true, {{{0, 244, 0, 24}}}},
    {17, "Change Colors", 3, false, {{{-100, 100, 0, 10}, {-100, 100, 0, 10}, {-100, 100, 0, 10}}}},
    {18, "Unsharp Masking", 4, false, {{{0, 500, 250, 25}, {0, 100, 50, 5}, {0, 255, 128, 12}}}},
};

// Null for a number that is not in the table; both callers then show or filter nothing.
const SKind* KindOf(int32_t kind) {
    const auto* found =
        std::find_if(std::begin(kKinds), std::end(kKinds), [kind](const SKind& k) { return k.kind == kind; });
    return found == std::end(kKinds) ? nullptr : found;
}

// The rows each layout shows with their labels; the noise channel and direction boxes
// belong to layouts 2 and 5.
struct SLayout {
    int rows;
    std::array<const char*, 3> labels;
};
// Indexed by SKind::layout, so the order matters. Layouts 0 and 2 show the same single row, but 2
// also brings up the noise channel box.
const SLayout kLayouts[] = {
    {1, {"Value: "}},
    {2, {"Value: ", "Value: "}},
    {1, {"Value: "}},
    {3, {"Red: ", "Green: ", "Blue: "}},
    {3, {"Strength:", "Radius:", "Threshold:"}},
    {2, {"Speed:", "Angle:"}},
};
constexpr int NoiseLayout = 2;
constexpr int MotionLayout = 5;
constexpr int NoiseKind = 3;
constexpr int MotionKind = 6;

} // namespace

// The title is left empty because SetupFilter sets it once the kind is known.
CDlgTQImgMulti::CDlgTQImgMulti(const LBitmap& bitmap, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, QString(), bitmap, false, parent), m_noiseLabel(new QLabel(u"&Noise Channel"_qs)),
      m_noiseBox(new QComboBox), m_directionBox(new QComboBox), m_progress(new QProgressBar) {
    const struct {
        uint32_t label, slider, edit;
    } ids[] = {{IdLabel1, IdValue1, IdEdit1}, {IdLabel2, IdValue2, IdEdit2}, {IdLabel3, IdValue3, IdEdit3}};
    // The rows start at 7, 33 and 59; the third slider ends at 59 + 9 + 14 = 82, just above the
    // noise label at 85.
    int y = 7;
    for (size_t row = 0; row < 3; ++row) {
        // The range given here is provisional, since SetupFilter sets the filter's own. The
        // returned index is what Slider and Edit need to find the row's controls again.
        m_pairs[row] = AddPair(ids[row].slider, QRect(205, y + 9, 88, 14), ids[row].edit, QRect(296, y + 9, 27, 12),
                               0, 100, 10, 10);
        m_labels[row] = new QLabel;
        m_labels[row]->setBuddy(&Slider(m_pairs[row]));
        DialogLayout::PlaceControl(this, m_labels[row], int32_t(ids[row].label), QRect(205, y, 88, 8));
        ShowRow(row, false);
        y += 26;
    }
    m_noiseBox->addItems({u"All Channels"_qs, u"Red Channel"_qs, u"Green Channel"_qs, u"Blue Channel"_qs});
    m_directionBox->addItems({u"Bi-Directional"_qs, u"Uni-Directional"_qs});
    m_noiseLabel->setBuddy(m_noiseBox);
    DialogLayout::PlaceControl(this, m_noiseLabel, int32_t(IdNoiseLabel), QRect(205, 85, 118, 8));
    DialogLayout::PlaceControl(this, m_noiseBox, int32_t(IdNoiseChannel), QRect(205, 94, 118, 60));
    // Takes the same place as the noise box, which works because no layout shows both.
    DialogLayout::PlaceControl(this, m_directionBox, int32_t(IdDirection), QRect(205, 94, 118, 60));
    for (QWidget* control : {static_cast<QWidget*>(m_noiseLabel), static_cast<QWidget*>(m_noiseBox),
                             static_cast<QWidget*>(m_directionBox)}) {
        control->hide();
        control->setEnabled(false);
    }
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    DialogLayout::PlaceControl(this, m_progress, int32_t(IdProgress), QRect(205, 160, 118, 10));
    // Connected after the items are added: filling an empty box selects its first item, which
    // would otherwise request a preview during construction.
    connect(m_noiseBox, &QComboBox::currentIndexChanged, this, [this] { RequestPreview(); });
    connect(m_directionBox, &QComboBox::currentIndexChanged, this, [this] { RequestPreview(); });
}

CDlgTQImgMulti::~CDlgTQImgMulti() = default;

// The three values don't always belong to sliders: for noise the second is the channel index, and
// for motion blur the third is the direction.
void CDlgTQImgMulti::SetParams(const STQImgMultiParams& params) {
    m_params = params;
    m_values = {params.value1, params.value2, params.value3};
}

void CDlgTQImgMulti::GetValues(STQImgMultiParams& params) const {
    params.value1 = m_values[0];
    // After accept, m_values[1] holds the position of the hidden second slider, so the channel has
    // to come from its own member. The direction below is kept apart for the same reason.
    params.value2 = m_params.kind == NoiseKind ? m_noiseChannel : m_values[1];
    params.value3 = m_params.kind == MotionKind ? m_direction : m_values[2];
}

void CDlgTQImgMulti::InitControls() { SetupFilter(); }

// Relies on an earlier SetupFilter having put the table's defaults into the record. The noise
// channel and the direction have no table row, so they return to the defaults that came with
// SetParams.
void CDlgTQImgMulti::OnReset() {
    m_values = {m_params.default1, m_params.default2, m_params.default3};
    SetupFilter();
}

void CDlgTQImgMulti::ShowRow(size_t row, bool shown, const QString& label) {
    for (QWidget* control : {static_cast<QWidget*>(m_labels[row]), static_cast<QWidget*>(&Slider(m_pairs[row])),
                             static_cast<QWidget*>(&Edit(m_pairs[row]))}) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
    m_labels[row]->setText(label);
}

void CDlgTQImgMulti::ShowValueControls(int layout) {
    // A layout outside the table, such as -1, gives null, and every row and box is hidden.
    const SLayout* rows = layout >= 0 && layout < int(std::size(kLayouts)) ? &kLayouts[layout] : nullptr;
    for (size_t row = 0; row < 3; ++row) {
        const bool shown = rows && int(row) < rows->rows;
        ShowRow(row, shown, shown ? QString::fromLatin1(rows->labels[row]) : QString());
    }
    for (auto [control, shown] : {std::pair<QWidget*, bool>{m_noiseLabel, layout == NoiseLayout},
                                  {m_noiseBox, layout == NoiseLayout}, {m_directionBox, layout == MotionLayout}}) {
        control->setVisible(shown);
        control->setEnabled(shown);
    }
}

// Runs at the start and again on reset, bringing the record, the controls and m_values into line
// with the kind's table entry.
void CDlgTQImgMulti::SetupFilter() {
    const SKind* kind = KindOf(m_params.kind);
    ShowValueControls(kind ? kind->layout : -1);
    // The other kinds leave the preview's layout as it is.
    if (kind && kind->resultOnly)
        GetPreview().SetLayout(CTQPreview::LayoutResultOnly);
    const int rows = kind && kind->layout >= 0 ? kLayouts[kind->layout].rows : 0;
    int32_t* defaults[] = {&m_params.default1, &m_params.default2, &m_params.default3};
    int32_t* ranges[][2] = {{&m_params.min1, &m_params.max1}, {&m_params.min2, &m_params.max2},
                            {&m_params.min3, &m_params.max3}};
    for (int row = 0; row < rows; ++row) {
        const SRow& r = kind->rows[size_t(row)];
        *defaults[row] = r.initial;
        *ranges[row][0] = r.minimum;
        *ranges[row][1] = r.maximum;
        QSlider& slider = Slider(m_pairs[size_t(row)]);
        // The range has to be set before the position: a motion blur speed of 500 would be cut to
        // 100 by a slider still ending there.
        slider.setRange(r.minimum, r.maximum);
        slider.setTickInterval(r.tick);
        // Also corrects defaults below the minimum: Mosaic starts from 0 on reset, but its range
        // of 2 to 100 makes that 2.
        m_values[size_t(row)] = std::clamp(m_values[size_t(row)], r.minimum, r.maximum);
        SetSlider(m_pairs[size_t(row)], m_values[size_t(row)]);
    }
    // Noise shows one row, so the loop above has not limited the second value; here it is held to
    // the four channels.
    if (m_params.kind == NoiseKind)
        m_noiseBox->setCurrentIndex(std::clamp(m_values[1], 0, 3));
    // Any value other than 0 selects the second entry, Uni-Directional.
    if (m_params.kind == MotionKind)
        m_directionBox->setCurrentIndex(m_values[2] == 0 ? 0 : 1);
    setWindowTitle(kind ? QString::fromLatin1(kind->title) : QString());
}

void CDlgTQImgMulti::ApplyOperation(LBitmap& bitmap) {
    const SKind* kind = KindOf(m_params.kind);
    // Kind 15 has a title but no layout, so like an unknown kind it leaves the bitmap unchanged.
    if (!kind || kind->layout < 0)
        return;
    // Read from the controls, because m_values doesn't follow slider moves until accept. The box
    // indexes take the same places as in GetValues.
    const TQImgMultiFilter::Values values{
        Slider(m_pairs[0]).value(), m_params.kind == NoiseKind ? m_noiseBox->currentIndex() : Slider(m_pairs[1]).value(),
        m_params.kind == MotionKind ? m_directionBox->currentIndex() : Slider(m_pairs[2]).value()};
    TQImgMultiFilter::Apply(bitmap, m_params.kind, values, GetPreview().GetScale());
}

// At 100 the bar goes back to empty instead of staying full; 99 is still shown as 99.
void CDlgTQImgMulti::OnProgress(int percent) { m_progress->setValue(percent < 100 ? percent : 0); }

void CDlgTQImgMulti::accept() {
    // Hidden sliders are read as well, so the fields of rows the filter doesn't use need not keep
    // the caller's values.
    for (size_t row = 0; row < 3; ++row)
        m_values[row] = Slider(m_pairs[row]).value();
    m_noiseChannel = m_noiseBox->currentIndex();
    m_direction = m_directionBox->currentIndex();
    CDlgImgAdjustBase::accept();
}
