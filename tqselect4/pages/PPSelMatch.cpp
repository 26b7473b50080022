/*
 * Translates between a record of matching settings and the page's controls. Reset and Load fill
 * the record and hand it to ShowRecord, the single place that turns it into checked buttons,
 * slider positions and exchange members. Store does the reverse: the exchange brings in precision
 * and check boxes, while the method buttons and sliders are read directly. OnCmdMsg enables the
 * options that fit the checked method but changes no values, so disabled controls still take part
 * in Store.
 */
#include "pages/PPSelMatch.h"

#include "DataExchange.h"
#include "DialogBase.h"
#include "DialogLayout.h"
#include "TQCmdUI.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "builder/SelPageTable.h"
#include "builder/SelectStrings.h"

namespace {

constexpr QStringView kSource = u"ppselmatch";

// These numbers are written to the record as Algorithm, so renumbering them would change the
// meaning of stored selections. They follow neither the button ids nor any exchange index.
enum EMethod { DuplicateFinder = 0, ColorSimilarity = 1, ColorAndShape = 2 };

[[maybe_unused]] const CSelPageTable::SFixedMaker g_previous =
    CSelPageTable::SetMaker(QString::fromUtf16(SSelMatch::Key), {&CPPSelMatch::Make, &CSelPageTable::KeepNone});

} // namespace

CPPSelMatch::CPPSelMatch(QWidget* parent)
    : CPPSelBase(TemplateId, parent), m_duplicateFinder(QStringLiteral("&Duplicate Finder")),
      m_duplicateText(QStringLiteral("Use this method if you want to find duplicate images fast, even if they "
                                     "have been cropped, resized or color adjusted")),
      m_colorSimilarity(QStringLiteral("&Color Similarity")),
      m_colorText(QStringLiteral("This method matches images based on their color distribution in a quantized "
                                 "histogram. This method works good for all kind of images, but does not "
                                 "consider specific shapes.")),
      m_colorAndShape(QStringLiteral("Color and &Shape")),
      m_shapeText(QStringLiteral("The color and shape match considers color, shape and texture in an image and "
                                 "tries to identify all similar images in your database. Use this method to get "
                                 "the most accurate match")),
      m_quickMatch(QStringLiteral("&Quick Match (faster but a bit more sloppy)")),
      m_fuzzyMatch(QStringLiteral("&Fuzzy Match (slower but more 'intelligent')")),
      m_shapeLabel(QStringLiteral("S&hape importance: ")), m_shapeSlider(Qt::Horizontal),
      m_colorLabel(QStringLiteral("Color impor&tance: ")), m_colorSlider(Qt::Horizontal),
      m_center(QStringLiteral("&Emphasize image center")),
      m_mirrored(QStringLiteral("Check for &mirrored and flipped images (slower)")),
      m_shortcut(QStringLiteral("Enable shortcut e&valuation (faster, but may be less precise)")) {
    PlaceControls();
    m_methodGroup.addButton(&m_duplicateFinder);
    m_methodGroup.addButton(&m_colorSimilarity);
    m_methodGroup.addButton(&m_colorAndShape);
    // Precision, unlike the method, is exchanged as a number and stored as ShapeMode, so quick has
    // to stay ahead of fuzzy in the group.
    m_precisionGroup.addButton(&m_quickMatch);
    m_precisionGroup.addButton(&m_fuzzyMatch);
    OnInitDialog();
}

CPPSelMatch::~CPPSelMatch() = default;

void CPPSelMatch::PlaceControls() {
    resize(CDialogBase::MapDialogRect(QRect(0, 0, 252, 232), font()).size());
    const auto place = [this](QWidget& control, int32_t id, QRect units) {
        DialogLayout::PlaceControl(this, &control, id, units);
    };
    place(m_duplicateFinder, DuplicateFinderId, {7, 7, 238, 10});
    place(m_duplicateText, -1, {19, 18, 226, 18});
    place(m_colorSimilarity, ColorSimilarityId, {7, 40, 238, 10});
    place(m_colorText, -1, {19, 51, 226, 26});
    place(m_colorAndShape, ColorAndShapeId, {7, 81, 238, 10});
    place(m_shapeText, -1, {19, 92, 226, 26});
    place(m_quickMatch, QuickMatchId, {19, 122, 226, 10});
    place(m_fuzzyMatch, FuzzyMatchId, {19, 133, 226, 10});
    place(m_shapeLabel, ShapeLabelId, {19, 150, 70, 8});
    place(m_shapeSlider, ShapeSliderId, {92, 146, 150, 16});
    place(m_colorLabel, ColorLabelId, {19, 168, 70, 8});
    place(m_colorSlider, ColorSliderId, {92, 164, 150, 16});
    place(m_center, CenterId, {19, 184, 226, 10});
    place(m_mirrored, MirroredId, {7, 200, 238, 10});
    place(m_shortcut, ShortcutId, {7, 214, 238, 10});
    // QLabel does not wrap by default, and these explanations are longer than one line of their
    // area.
    for (QLabel* text : {&m_duplicateText, &m_colorText, &m_shapeText})
        text->setWordWrap(true);
    m_shapeLabel.setBuddy(&m_shapeSlider);
    m_colorLabel.setBuddy(&m_colorSlider);
}

std::unique_ptr<CPPSelBase> CPPSelMatch::Make(QWidget* parent) {
    return std::make_unique<CPPSelMatch>(parent);
}

QString CPPSelMatch::GetTitle() const {
    return SelectStrings::Load(TemplateId);
}

QString CPPSelMatch::GetKey() const {
    return QString::fromUtf16(SSelMatch::Key);
}

// The sliders need their range before Reset shows the record, because QSlider limits a value to
// its current range. With Qt's default range of 0 to 99 a weight of 100 would end up as 99.
void CPPSelMatch::OnInitDialog() {
    CPPSelBase::OnInitDialog();
    CheckMethod(&m_duplicateFinder);
    for (QSlider* slider : {&m_shapeSlider, &m_colorSlider}) {
        slider->setRange(1, 100);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(5);
    }
    Reset();
}

// Loading and resetting differ only in how the record is filled; both then show it through
// ShowRecord, so a new setting needs its display code only there.
uint32_t CPPSelMatch::Reset() {
    const uint32_t code = CPPSelBase::Reset();
    m_record.Reset();
    ShowRecord();
    return code;
}

void CPPSelMatch::Load(CTQMemFile& file) {
    LoadRecord(file, m_record, kSource.toString());
    ShowRecord();
}

// The exchange comes first because m_precision, m_checkMirrored, m_shortcutEvaluation and
// m_emphasizeCenter hold the user's choices only after it. The record is written last, once all
// its fields are set.
void CPPSelMatch::Store(CTQMemFile& file) {
    UpdateData(true);
    CPPSelBase::Store(file);
    // The sliders' positions whatever the method: 1 when it has no weights.
    m_record.IntensityWeight = m_shapeSlider.value();
    m_record.ColorWeight = m_colorSlider.value();
    // Color and shape is the remaining case, stored when neither of the other two buttons is
    // checked.
    if (m_colorSimilarity.isChecked())
        m_record.Algorithm = ColorSimilarity;
    else
        m_record.Algorithm = m_duplicateFinder.isChecked() ? DuplicateFinder : ColorAndShape;
    m_record.ShapeMode = m_precision;
    m_record.FindMirrored = m_checkMirrored == 1;
    m_record.HalfSampling = m_shortcutEvaluation == 1;
    // The mask's weighting is the engine's; the page chooses only the centre.
    m_record.Weighting = m_emphasizeCenter != 0 ? 1 : 0;
    m_record.Store(&file, false);
}

// An exclusive QButtonGroup does not let its checked button be unchecked directly, so exclusivity
// is lifted while all three are set. It has to be restored afterwards, or the user could check
// several methods at once.
void CPPSelMatch::CheckMethod(QRadioButton* method) {
    m_methodGroup.setExclusive(false);
    for (QRadioButton* button : {&m_duplicateFinder, &m_colorSimilarity, &m_colorAndShape})
        button->setChecked(button == method);
    m_methodGroup.setExclusive(true);
}

// Weights reach the sliders only for color and shape. A record with color similarity and weights
// of 70 and 30 shows both sliders at 1, and a following Store writes 1 and 1.
void CPPSelMatch::ShowRecord() {
    switch (m_record.Algorithm) {
    case DuplicateFinder:
    case ColorSimilarity:
        CheckMethod(m_record.Algorithm == DuplicateFinder ? &m_duplicateFinder : &m_colorSimilarity);
        // Below the range: the sliders show and report their minimum.
        m_shapeSlider.setValue(0);
        m_colorSlider.setValue(0);
        break;
    case ColorAndShape:
        CheckMethod(&m_colorAndShape);
        m_shapeSlider.setValue(m_record.IntensityWeight);
        m_colorSlider.setValue(m_record.ColorWeight);
        break;
    default:
        // An unknown method number falls back to the duplicate finder and leaves the sliders where
        // they were. A loaded 7 would thus be stored as 0.
        CheckMethod(&m_duplicateFinder);
        break;
    }
    m_precision = m_record.ShapeMode;
    m_emphasizeCenter = m_record.Weighting != 0 ? 1 : 0;
    m_checkMirrored = m_record.FindMirrored ? 1 : 0;
    m_shortcutEvaluation = m_record.HalfSampling ? 1 : 0;
    // Shows the four members set just above; the method buttons and sliders are already up to date
    // and are not part of the exchange.
    UpdateData(false);
}

void CPPSelMatch::DoDataExchange(CDataExchange& dx) {
    DDX_Radio(dx, m_precisionGroup, m_precision);
    DDX_Check(dx, m_center, m_emphasizeCenter);
    DDX_Check(dx, m_mirrored, m_checkMirrored);
    DDX_Check(dx, m_shortcut, m_shortcutEvaluation);
    // Every method compares candidates with the original images.
    if (dx.m_bSaveAndValidate)
        SetNeedsOriginals(true);
}

bool CPPSelMatch::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CPPSelBase::OnCmdMsg(id, code, ui);
    // The checked button decides here, not m_record.Algorithm, which follows the user's choice
    // only at the next Store.
    const bool shape = m_colorAndShape.isChecked();
    switch (id) {
    case QuickMatchId:
    case FuzzyMatchId:
    case ShapeLabelId:
    case ShapeSliderId:
    case ColorLabelId:
    case ColorSliderId:
    case CenterId:
    case ShortcutId:
        ui->Enable(IsActive() && shape);
        return true;
    case MirroredId:
        // Mirroring applies to two of the methods, so it stays available for the duplicate finder
        // while the precision, weight and shortcut controls are greyed. With color similarity all
        // of them are disabled.
        ui->Enable(IsActive() && (shape || m_duplicateFinder.isChecked()));
        return true;
    default:
        return CPPSelBase::OnCmdMsg(id, code, ui);
    }
}
