/*
 * Keeps several ways of stating an image size in step while the user types, and turns them into a
 * settings record on OK. SetSettings has to run before the dialog opens; SettingsToControls then
 * fills the widgets from m_settings. After that the change handlers write the linked boxes, with
 * the pixel boxes as the common target, and RunInGroup keeps a handler from answering its own
 * writes. The handlers take their ratios from m_settings, which changes only on load, on Reset and
 * in accept, after ValidateBoxes has passed.
 */
#include "imageeditor/DlgTqImgResize.h"

#include "DialogLayout.h"
#include "KSCharConvert.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "WidgetCmdUI.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// The print limits apply to the number as typed, whatever unit is chosen.
constexpr double kLeastPrint = 0.01;
constexpr double kMostPrint = 999999;
// Both lists ascend, because SelectFixed takes the first entry that reaches a value, and they have
// equal length, because BuildControls fills both boxes in one loop.
constexpr std::array<int, 6> kFixedWidths = {320, 640, 800, 1024, 1152, 1280};
constexpr std::array<int, 6> kFixedHeights = {200, 480, 600, 768, 864, 1024};

// Inches, centimetres and millimetres in one inch.
double UnitsPerInch(int unit) {
    // The cases are the indices of the unit boxes; any other value counts as inches. The factor
    // serves lengths and resolutions alike: 10 inches * 2.54 is 25.4 cm, and 100 dots per cm *
    // 2.54 is 254 dots per inch.
    switch (unit) {
    case 1: return 2.54;
    case 2: return 25.4;
    default: return 1.0;
    }
}

// The resize part of the record, "Type" to "KeepAspect".
void CopyResizePart(const CTQImgSettings& from, CTQImgSettings& to) {
    // Copied field by field so that the rest of the target record keeps its values, which
    // GetSettings relies on when it writes into the caller's record. A resize field missing from
    // this list is lost both on load and on OK.
    to.Type = from.Type;
    to.ImageWidth = from.ImageWidth;
    to.ImageHeight = from.ImageHeight;
    to.Width = from.Width;
    to.Height = from.Height;
    to.PercWidth = from.PercWidth;
    to.PercHeight = from.PercHeight;
    to.FixedWidth = from.FixedWidth;
    to.FixedHeight = from.FixedHeight;
    to.DPIRes = from.DPIRes;
    to.PrintWidth = from.PrintWidth;
    to.PrintHeight = from.PrintHeight;
    to.Res = from.Res;
    to.PrintUnits = from.PrintUnits;
    to.ResUnits = from.ResUnits;
    to.Method = from.Method;
    to.KeepAspect = from.KeepAspect;
}

// A print size in the user's locale, or with a point.
std::optional<double> ParsePrint(const QString& text) {
    bool ok = false;
    // The user's locale goes first, so where the comma is the decimal sign 2,5 reads as 2.5. Only
    // text it refuses is read again with a point.
    double value = KSCharConvert::UserLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Qt also reads inf and nan as numbers; they are refused here so that they can't reach the
    // pixel arithmetic.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Written in the locale that ParsePrint tries first, so a size put into a box reads back as the
// same number.
QString FormatPrint(double value) { return KSCharConvert::UserLocale().toString(value, 'f', 6); }

} // namespace

CDlgTqImgResize::CDlgTqImgResize(QWidget* parent)
    : CDialogBase(TemplateId, parent), m_modes(new QButtonGroup(this)), m_fixedSides(new QButtonGroup(this)) {
    setWindowTitle(u"Resize Image"_qs);
    DialogLayout::SizeDialog(this, 250, 176);
    BuildControls();
}

CDlgTqImgResize::~CDlgTqImgResize() = default;

// The mode number becomes the button's id in its group, which is what Mode gets back from
// checkedId. The explicit groups are needed because the mode and side buttons share one parent and
// would otherwise exclude each other.
void CDlgTqImgResize::PlaceRadio(QRadioButton*& radio, QButtonGroup& group, int mode, uint32_t id,
                                 const char* text, QRect units) {
    radio = new QRadioButton(QString::fromLatin1(text));
    DialogLayout::PlaceControl(this, radio, int32_t(id), units);
    group.addButton(radio, mode);
}

QSpinBox* CDlgTqImgResize::AddSpin(uint32_t id, QRect units) {
    auto* spin = new QSpinBox;
    // The pixel range also serves the percent, resolution and DPI boxes, which is why
    // ValidateBoxes can test them all with one pair of limits.
    spin->setRange(MinPixels, MaxPixels);
    spin->setAccelerated(true);
    DialogLayout::PlaceControl(this, spin, int32_t(id), units);
    return spin;
}

QComboBox* CDlgTqImgResize::AddChoice(uint32_t id, QRect units, std::initializer_list<const char*> items) {
    auto* box = new QComboBox;
    for (const char* item : items)
        box->addItem(QString::fromLatin1(item));
    DialogLayout::PlaceControl(this, box, int32_t(id), units);
    return box;
}

void CDlgTqImgResize::BuildControls() {
    PlaceRadio(m_modeRadios[ModePixel], *m_modes, ModePixel, IdPixelMode, "Pi&xel Size:", QRect(7, 9, 60, 10));
    PlaceRadio(m_modeRadios[ModePercent], *m_modes, ModePercent, IdPercentMode, "&Percentage: ", QRect(7, 27, 60, 10));
    PlaceRadio(m_modeRadios[ModePrint], *m_modes, ModePrint, IdPrintMode, "P&rint: ", QRect(7, 45, 60, 10));
    PlaceRadio(m_modeRadios[ModeFixed], *m_modes, ModeFixed, IdFixedMode, "&Fixed: ", QRect(7, 81, 60, 10));
    PlaceRadio(m_modeRadios[ModeDpi], *m_modes, ModeDpi, IdDpiMode, "&DPI: ", QRect(7, 127, 60, 10));
    PlaceRadio(m_sideRadios[0], *m_fixedSides, 0, IdByWidth, "By &Width: ", QRect(20, 95, 50, 10));
    PlaceRadio(m_sideRadios[1], *m_fixedSides, 1, IdByHeight, "By &Height:", QRect(20, 111, 50, 10));
    m_pixel = {AddSpin(IdPixelWidth, QRect(70, 7, 45, 12)), AddSpin(IdPixelHeight, QRect(120, 7, 45, 12))};
    m_percent = {AddSpin(IdPercentWidth, QRect(70, 25, 45, 12)), AddSpin(IdPercentHeight, QRect(120, 25, 45, 12))};
    for (const auto& [side, id, x] : {std::tuple{0, IdPrintWidth, 70}, {1, IdPrintHeight, 120}}) {
        m_print[size_t(side)] = new QLineEdit;
        DialogLayout::PlaceControl(this, m_print[size_t(side)], int32_t(id), QRect(x, 43, 45, 12));
    }
    m_printUnit = AddChoice(IdPrintUnit, QRect(170, 43, 70, 60), {"Inches", "Centimeters", "Millimeters"});
    m_resolution = AddSpin(IdResolution, QRect(70, 60, 45, 12));
    m_resolutionUnit =
        AddChoice(IdResolutionUnit, QRect(120, 60, 80, 60), {"Dots / Inch (DPI)", "Dots / cm", "Dots / mm"});
    m_fixed = {AddChoice(IdFixedWidth, QRect(75, 93, 50, 60), {}), AddChoice(IdFixedHeight, QRect(75, 109, 50, 60), {})};
    // The number is kept as item data beside its text, since SelectFixed, OnFixedChosen and accept
    // read the data.
    for (size_t i = 0; i < kFixedWidths.size(); ++i) {
        m_fixed[0]->addItem(QString::number(kFixedWidths[i]), kFixedWidths[i]);
        m_fixed[1]->addItem(QString::number(kFixedHeights[i]), kFixedHeights[i]);
    }
    m_dpi = AddSpin(IdDpi, QRect(70, 125, 45, 12));
    m_dpiUnit = AddChoice(IdDpiUnit, QRect(120, 125, 90, 60),
                          {"Dots per Inch", "Dots per Centimeter", "Dots per Millimeter"});
    auto* methodLabel = new QLabel(u"Resize &Method: "_qs);
    DialogLayout::PlaceControl(this, methodLabel, -1, QRect(7, 146, 60, 8));
    m_method = AddChoice(IdMethod, QRect(70, 144, 90, 60), {"Bicubic Resample", "Resample", "Resize"});
    methodLabel->setBuddy(m_method);
    m_keepAspect = new QCheckBox(u"&Maintain aspect ratio"_qs);
    DialogLayout::PlaceControl(this, m_keepAspect, int32_t(IdKeepAspect), QRect(7, 161, 120, 10));

    auto* ok = new QPushButton(u"OK"_qs);
    auto* cancel = new QPushButton(u"Cancel"_qs);
    auto* reset = new QPushButton(u"&Reset"_qs);
    DialogLayout::PlaceControl(this, ok, int32_t(IdOk), QRect(193, 7, 50, 14));
    DialogLayout::PlaceControl(this, cancel, int32_t(IdCancel), QRect(193, 24, 50, 14));
    DialogLayout::PlaceControl(this, reset, int32_t(IdReset), QRect(193, 157, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CDlgTqImgResize::OnReset);

    // The signals are connected last, when all boxes exist and hold their items. Adding the first
    // item to an empty combo box changes its index and would otherwise run a handler too early.
    for (int side = 0; side < 2; ++side) {
        connect(m_pixel[size_t(side)], &QSpinBox::valueChanged, this, [this, side] { OnPixelChanged(side); });
        connect(m_percent[size_t(side)], &QSpinBox::valueChanged, this, [this, side] { OnPercentChanged(side); });
        connect(m_print[size_t(side)], &QLineEdit::textChanged, this, [this, side] { OnPrintChanged(side); });
        connect(m_fixed[size_t(side)], &QComboBox::currentIndexChanged, this, [this, side] { OnFixedChosen(side); });
    }
    // A new resolution or unit gives the print width's pixels again.
    connect(m_resolution, &QSpinBox::valueChanged, this, [this] { OnPrintChanged(0); });
    connect(m_resolutionUnit, &QComboBox::currentIndexChanged, this, [this] { OnPrintChanged(0); });
    connect(m_printUnit, &QComboBox::currentIndexChanged, this, [this] { OnPrintChanged(0); });
    connect(m_keepAspect, &QCheckBox::toggled, this, &CDlgTqImgResize::OnKeepAspectToggled);
    // The mode and the fixed side decide which boxes can be edited; the rules themselves are in
    // OnCmdMsg.
    const auto update = [this] { CWidgetCmdUI::UpdateDialogControls(this, this, false); };
    connect(m_modes, &QButtonGroup::idToggled, this, update);
    connect(m_fixedSides, &QButtonGroup::idToggled, this, update);
}

void CDlgTqImgResize::SetSettings(const CTQImgSettings& settings) {
    CopyResizePart(settings, m_settings);
    // Brings the resolution to dots per inch: 40 dots per cm is 40 * 2.54 = 101.6.
    const double dotsPerInch = m_settings.Res * UnitsPerInch(m_settings.ResUnits);
    // Without a positive resolution no print size can be computed, so the one from the record
    // stays.
    if (dotsPerInch <= 0)
        return;
    const double unit = UnitsPerInch(m_settings.PrintUnits);
    // An image 1016 pixels wide at 101.6 dots per inch is 10 inches, stored as 25.4 when the print
    // unit is centimetres.
    m_settings.PrintWidth = m_settings.ImageWidth / dotsPerInch * unit;
    m_settings.PrintHeight = m_settings.ImageHeight / dotsPerInch * unit;
}

void CDlgTqImgResize::GetSettings(CTQImgSettings& settings) const { CopyResizePart(m_settings, settings); }

void CDlgTqImgResize::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_bUpdateControls = true;
    // The copied settings hold no choice of side, so the dialog starts with the width.
    m_sideRadios[0]->setChecked(true);
    SettingsToControls();
}

void CDlgTqImgResize::SettingsToControls() {
    // The setters below emit change signals. While this is set the size handlers return at once,
    // so a value already filled in is not overwritten by one that follows it.
    m_filling = true;
    const CTQImgSettings& s = m_settings;
    // The type is used as an array index, so a stored value outside 0 to 4 has to be clamped: 7
    // selects the DPI button.
    m_modeRadios[size_t(std::clamp(s.Type, 0, int(ModeDpi)))]->setChecked(true);
    m_method->setCurrentIndex(std::clamp(s.Method, 0, 2));
    m_keepAspect->setChecked(s.KeepAspect);
    // The spins hold what they show to their range.
    m_pixel[0]->setValue(s.Width);
    m_pixel[1]->setValue(s.Height);
    m_percent[0]->setValue(s.PercWidth);
    m_percent[1]->setValue(s.PercHeight);
    m_resolution->setValue(s.Res);
    m_dpi->setValue(s.DPIRes);
    m_printUnit->setCurrentIndex(std::clamp(s.PrintUnits, 0, 2));
    m_resolutionUnit->setCurrentIndex(std::clamp(s.ResUnits, 0, 2));
    m_dpiUnit->setCurrentIndex(std::clamp(s.ResUnits, 0, 2));
    SelectFixed(*m_fixed[0], s.FixedWidth);
    SelectFixed(*m_fixed[1], s.FixedHeight);
    m_print[0]->setText(FormatPrint(s.PrintWidth));
    m_print[1]->setText(FormatPrint(s.PrintHeight));
    // The pixel boxes now hold values within their range, so earlier marks no longer apply.
    m_pixelOutOfRange = {};
    m_filling = false;
    // This has to come after m_filling is cleared, or RunInGroup would ignore it. With the ratio
    // kept, the height is worked out again from the width.
    if (IsKept())
        OnPixelChanged(0);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgTqImgResize::SelectFixed(QComboBox& box, int value) {
    // The last entry stands when none reaches the value: among the widths 700 selects 800, and
    // 2000 selects 1280.
    int index = box.count() - 1;
    for (int i = 0; i < box.count(); ++i)
        if (box.itemData(i).toInt() >= value) {
            index = i;
            break;
        }
    box.setCurrentIndex(index);
}

// checkedId gives -1 while no button is checked, which counts as pixel mode.
int CDlgTqImgResize::Mode() const { return std::max(0, m_modes->checkedId()); }

bool CDlgTqImgResize::IsKept() const { return m_keepAspect->isChecked(); }

void CDlgTqImgResize::WritePixelText(int side, int64_t value) {
    QSpinBox& box = *m_pixel[size_t(side)];
    if (value >= MinPixels && value <= MaxPixels) {
        m_pixelOutOfRange[size_t(side)] = false;
        // When the percent, print or fixed handler writes here, the change goes on to
        // OnPixelChanged, so with the ratio kept the other pixel box follows too.
        box.setValue(int(value));
        return;
    }
    // setValue would pull the number into the range, and OK would then accept a size that was
    // never asked for. The number goes into the spin box's line edit instead, so 40000 stays
    // readable as 40000, and the mark makes ValidateBoxes refuse it whatever the text reads by
    // then.
    m_pixelOutOfRange[size_t(side)] = true;
    if (QLineEdit* edit = box.findChild<QLineEdit*>())
        edit->setText(QString::number(value));
}

// Writing a linked box emits its signal, which would run the same handler for the other side and
// write a rounded value back over the typed one. For an image of 1000 by 333 a width of 100 gives
// height 33, and 33 would turn the width into 99. Each group has its own flag so that the percent
// and print handlers can still set off the pixel handler.
void CDlgTqImgResize::RunInGroup(EGroup group, const std::function<void()>& body) {
    if (m_filling || m_inGroup[group])
        return;
    m_inGroup[group] = true;
    // Clears the flag even when body throws; a flag left set would silence the group from then on.
    const auto leave = qScopeGuard([this, group] { m_inGroup[group] = false; });
    body();
}

void CDlgTqImgResize::OnPixelChanged(int side) {
    RunInGroup(GroupPixel, [this, side] { FollowPixel(side); });
}

void CDlgTqImgResize::FollowPixel(int side) {
    // A new value in this box replaces the print or percent result that was out of range.
    m_pixelOutOfRange[size_t(side)] = false;
    const std::array<int, 2> image = {m_settings.ImageWidth, m_settings.ImageHeight};
    // The image side is the divisor below, so without a known image size nothing follows.
    if (!IsKept() || image[size_t(side)] <= 0)
        return;
    const int other = 1 - side;
    // For an image of 1000 by 750 a width of 500 gives height 375. A very flat image can come out
    // at 0, as 1000 by 2 does at width 100; that is marked as out of range and stops OK.
    WritePixelText(other, MulDiv(image[size_t(other)], m_pixel[size_t(side)]->value(), image[size_t(side)]));
}

void CDlgTqImgResize::OnPercentChanged(int side) {
    RunInGroup(GroupPercent, [this, side] { FollowPercent(side); });
}

void CDlgTqImgResize::FollowPercent(int side) {
    const int percent = m_percent[size_t(side)]->value();
    const std::array<int, 2> image = {m_settings.ImageWidth, m_settings.ImageHeight};
    // The linked percent keeps the ratio of the stored percents, not that of the image: with 100
    // and 50 stored, 60 for the width gives 30 for the height.
    const std::array<int, 2> stored = {m_settings.PercWidth, m_settings.PercHeight};
    // Percentages refer to the image's own size: 200 percent of 640 is 1280.
    WritePixelText(side, MulDiv(image[size_t(side)], percent, 100));
    const int other = 1 - side;
    if (IsKept() && stored[size_t(side)] > 0)
        m_percent[size_t(other)]->setValue(MulDiv(stored[size_t(other)], percent, stored[size_t(side)]));
}

void CDlgTqImgResize::OnPrintChanged(int side) {
    RunInGroup(GroupPrint, [this, side] { FollowPrint(side); });
}

void CDlgTqImgResize::FollowPrint(int side) {
    const std::optional<double> typed = ParsePrint(m_print[size_t(side)]->text());
    // Text that is not a number yet leaves the linked boxes as they were; ValidateBoxes reports it
    // if it is still there on OK.
    if (!typed)
        return;
    const double unit = UnitsPerInch(m_printUnit->currentIndex());
    const double inches = *typed / unit;
    const std::array<double, 2> stored = {m_settings.PrintWidth, m_settings.PrintHeight};
    const int other = 1 - side;
    // Only the ratio of the stored sizes counts, so the unit they were stored in does not matter:
    // with 8 by 6 stored, a width of 4 gives height 3.
    if (IsKept() && stored[size_t(side)] > 0)
        m_print[size_t(other)]->setText(FormatPrint(inches * stored[size_t(other)] / stored[size_t(side)] * unit));
    const double dotsPerInch = m_resolution->value() * UnitsPerInch(m_resolutionUnit->currentIndex());
    // Part of a pixel is dropped: 2.55 inches at 90 dots per inch is 229.5, which gives 229.
    const double pixels = std::trunc(dotsPerInch * inches);
    // Casting a double too large for the integer type is undefined, so the value is clamped first,
    // to just outside the allowed range. A huge size arrives as 32769 and a negative one as -1 at
    // the lowest, and WritePixelText marks both.
    WritePixelText(side, int64_t(std::clamp(pixels, -1.0, double(MaxPixels) + 1)));
}

void CDlgTqImgResize::OnFixedChosen(int side) {
    // The fixed boxes are not written by any size handler, so this check is enough and no group
    // flag is needed.
    if (m_filling)
        return;
    WritePixelText(side, m_fixed[size_t(side)]->currentData().toInt());
}

void CDlgTqImgResize::OnKeepAspectToggled(bool kept) {
    // Fixed mode is offered only while the ratio is kept, so dropping the ratio moves the choice
    // to pixel mode instead of leaving a disabled button checked.
    if (!kept && Mode() == ModeFixed)
        m_modeRadios[ModePixel]->setChecked(true);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
}

void CDlgTqImgResize::OnReset() {
    const CTQImgSettings defaults;
    CTQImgSettings& s = m_settings;
    // The DPI value and the image size outlast a reset, so they are taken out before
    // CopyResizePart overwrites them with defaults.
    const int dpi = s.DPIRes;
    const int imageWidth = s.ImageWidth;
    const int imageHeight = s.ImageHeight;
    CopyResizePart(defaults, s);
    s.ImageWidth = imageWidth;
    s.ImageHeight = imageHeight;
    s.Width = imageWidth;
    s.Height = imageHeight;
    s.DPIRes = dpi;
    SettingsToControls();
}

bool CDlgTqImgResize::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // Only requests for a control's state are answered here; real commands go to the base class.
    if (code != CN_UPDATE_COMMAND_UI || !ui)
        return CDialogBase::OnCmdMsg(id, code, ui);
    const int mode = Mode();
    const bool fixed = IsKept() && mode == ModeFixed;
    switch (id) {
    case IdPixelWidth: case IdPixelHeight: ui->Enable(mode == ModePixel); return true;
    case IdPercentWidth: case IdPercentHeight: ui->Enable(mode == ModePercent); return true;
    case IdPrintWidth: case IdPrintUnit: case IdPrintHeight: case IdResolution: case IdResolutionUnit:
        ui->Enable(mode == ModePrint);
        return true;
    case IdFixedMode: ui->Enable(IsKept()); return true;
    case IdByWidth: case IdByHeight: ui->Enable(fixed); return true;
    // Just the chosen side can be picked from its list; the other side comes from the ratio.
    case IdFixedWidth: ui->Enable(fixed && m_fixedSides->checkedId() == 0); return true;
    case IdFixedHeight: ui->Enable(fixed && m_fixedSides->checkedId() == 1); return true;
    case IdDpi: case IdDpiUnit: ui->Enable(mode == ModeDpi); return true;
    default: return CDialogBase::OnCmdMsg(id, code, ui);
    }
}

void CDlgTqImgResize::ShowRangeMessage(QWidget& box, const QString& text) {
    // An open message is reused with the new text. Closing it deletes it, which turns the QPointer
    // null, so the next refusal creates another.
    if (!m_rangeMessage) {
        m_rangeMessage = new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
        m_rangeMessage->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_rangeMessage->setText(text);
    // open returns at once, so accept is finished while the message is still showing.
    m_rangeMessage->open();
    box.setFocus();
}

bool CDlgTqImgResize::ValidateBoxes() {
    // The print sizes first: a print size out of range also gives pixels out of range.
    for (QLineEdit* print : m_print) {
        const std::optional<double> value = ParsePrint(print->text());
        if (!value || *value < kLeastPrint || *value > kMostPrint) {
            ShowRangeMessage(*print, u"Please enter a number between 0.01 and 999999."_qs);
            return false;
        }
    }
    const QString integers = u"Please enter an integer between %1 and %2."_qs.arg(MinPixels).arg(MaxPixels);
    // Boxes of the modes not chosen are checked as well, because accept stores them all.
    const std::pair<QSpinBox*, bool> spins[] = {{m_pixel[0], m_pixelOutOfRange[0]}, {m_pixel[1], m_pixelOutOfRange[1]},
                                                {m_percent[0], false}, {m_percent[1], false},
                                                {m_resolution, false}, {m_dpi, false}};
    for (const auto& [spin, outOfRange] : spins) {
        bool number = false;
        // The text is read instead of value(), which can still give the last valid number while
        // the box shows something else.
        const qlonglong value = spin->text().trimmed().toLongLong(&number);
        if (outOfRange || !number || value < MinPixels || value > MaxPixels) {
            ShowRangeMessage(*spin, integers);
            return false;
        }
    }
    return true;
}

void CDlgTqImgResize::accept() {
    if (!ValidateBoxes())
        return;
    CTQImgSettings& s = m_settings;
    s.Type = Mode();
    s.Method = m_method->currentIndex();
    s.KeepAspect = IsKept();
    s.Width = m_pixel[0]->text().trimmed().toInt();
    s.Height = m_pixel[1]->text().trimmed().toInt();
    s.PercWidth = m_percent[0]->value();
    s.PercHeight = m_percent[1]->value();
    s.Res = m_resolution->value();
    s.DPIRes = m_dpi->value();
    // A box with no selection stores its first entry.
    for (const auto& [field, box] : {std::pair{&s.FixedWidth, m_fixed[0]}, {&s.FixedHeight, m_fixed[1]}})
        *field = (box->currentIndex() >= 0 ? box->currentData() : box->itemData(0)).toInt();
    s.PrintWidth = ParsePrint(m_print[0]->text()).value_or(s.PrintWidth);
    s.PrintHeight = ParsePrint(m_print[1]->text()).value_or(s.PrintHeight);
    s.PrintUnits = m_printUnit->currentIndex();
    // Both unit boxes are filled from this one field, so on OK the box that belongs to the chosen
    // mode decides.
    s.ResUnits = s.Type == ModeDpi ? m_dpiUnit->currentIndex() : m_resolutionUnit->currentIndex();
    CDialogBase::accept();
}
