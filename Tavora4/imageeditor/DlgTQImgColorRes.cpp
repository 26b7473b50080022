/*
 * Converts the caller's bitmap to another colour depth in place. OnInitDialog shows the bitmap's
 * present depth and the default choices, and a new depth in the combo box switches the radio
 * buttons on or off through EnablePaletteChoices. On OK, accept turns the checked buttons into
 * flags, runs LBitmapPalette::ColorRes on the bitmap and keeps its code for Result. The bitmap is
 * held by reference, so it must outlive the dialog; Cancel leaves it as it was.
 */
#include "imageeditor/DlgTQImgColorRes.h"

#include "LBitmapPalette.h"
#include "TQWnd.h"
#include "imageeditor/PlacedControl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <iterator>

namespace {

// Row i of the combo box stands for kDepths[i] and shows kDepthNames[i]. A new depth goes into
// both tables at the same place, and the fallback row 5 and the upper limit 6 used below must then
// be checked.
constexpr int kDepths[] = {1, 2, 4, 8, 16, 24, 32};
constexpr const char16_t* kDepthNames[] = {u"2 Colors (1 Bit)",        u"4 Colors (2 Bit)",
                                           u"16 Colors (4 Bit)",       u"256 Colors (8 Bit)",
                                           u"64K Colors (16 Bit)",     u"True Color (24 Bit)",
                                           u"True Color (32 Bit)"};

struct SChoice {
    uint32_t id;
    const char16_t* text;
    int y;
};
const SChoice kChoices[] = {
    {CDlgTQImgColorRes::IdOptimized, u"&Optimized palette", 36},
    {CDlgTQImgColorRes::IdFixed, u"F&ixed palette", 48},
    {CDlgTQImgColorRes::IdWeb, u"&Web palette", 60},
    {CDlgTQImgColorRes::IdNoDither, u"&No dithering", 80},
    {CDlgTQImgColorRes::IdFloydSteinberg, u"&Floyd-Steinberg dithering", 92},
};

} // namespace

CDlgTQImgColorRes::CDlgTQImgColorRes(LBitmap& bitmap, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_bitmap(bitmap) {
    setWindowTitle(u"Color Resolution"_qs);
    DialogLayout::SizeDialog(this, 200, 112);
    auto depth = std::make_unique<QComboBox>();
    for (const char16_t* name : kDepthNames)
        depth->addItem(QString::fromUtf16(name));
    auto label = std::make_unique<QLabel>(u"&Colors:"_qs);
    // The buddy is set while the pointer still owns the combo box; the move into PlacedControl
    // below leaves it null.
    label->setBuddy(depth.get());
    PlacedControl(this, std::move(label), -1, QRect(7, 9, 30, 8));
    m_depth = PlacedControl(this, std::move(depth), int32_t(IdDepth), QRect(40, 7, 96, 60));
    // Two groups: the palettes and the dithering each hold one choice.
    QButtonGroup* palettes = std::make_unique<QButtonGroup>(this).release();
    QButtonGroup* dithering = std::make_unique<QButtonGroup>(this).release();
    for (const SChoice& choice : kChoices) {
        QRadioButton* button = PlacedControl(this, std::make_unique<QRadioButton>(QString::fromUtf16(choice.text)),
                                             int32_t(choice.id), QRect(7, choice.y, 120, 10));
        (choice.id >= IdNoDither ? dithering : palettes)->addButton(button);
    }
    QPushButton* ok =
        PlacedControl(this, std::make_unique<QPushButton>(u"OK"_qs), int32_t(IdOk), QRect(143, 7, 50, 14));
    QPushButton* cancel =
        PlacedControl(this, std::make_unique<QPushButton>(u"Cancel"_qs), int32_t(IdCancel), QRect(143, 25, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_depth, &QComboBox::currentIndexChanged, this, [this] { EnablePaletteChoices(); });
}

CDlgTQImgColorRes::~CDlgTQImgColorRes() = default;

// The id must be that of one of the radio buttons placed by the constructor, as the result is cast
// and dereferenced without a test.
QRadioButton& CDlgTQImgColorRes::Choice(uint32_t id) { return *static_cast<QRadioButton*>(CTQWnd::GetDlgItem(this, id)); }

void CDlgTQImgColorRes::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const auto* at = std::find(std::begin(kDepths), std::end(kDepths), m_bitmap.GetBitsPerPixel());
    // An 8-bit bitmap selects row 3. A depth outside the table selects row 5, 24 bits.
    m_depth->setCurrentIndex(at == std::end(kDepths) ? 5 : int(at - std::begin(kDepths)));
    Choice(IdOptimized).setChecked(true);
    Choice(IdFloydSteinberg).setChecked(true);
    // The filled combo box already stands on row 0, so a 1-bit bitmap signals no index change;
    // this call sets the buttons in that case too.
    EnablePaletteChoices();
}

int CDlgTQImgColorRes::ChosenBits() const { return kDepths[std::clamp(m_depth->currentIndex(), 0, 6)]; }

void CDlgTQImgColorRes::EnablePaletteChoices() {
    for (const SChoice& choice : kChoices)
        Choice(choice.id).setEnabled(ChosenBits() <= 8);
}

void CDlgTQImgColorRes::accept() {
    // Greyed buttons keep their checks, so a change to 24 bits still passes the palette and
    // dithering flags.
    int flags = Choice(IdWeb).isChecked()     ? LBitmapPalette::WebPalette
                : Choice(IdFixed).isChecked() ? LBitmapPalette::FixedPalette
                                              : LBitmapPalette::OptimizedPalette;
    if (Choice(IdFloydSteinberg).isChecked())
        flags |= LBitmapPalette::FloydSteinberg;
    // RGB order is kept; a bitmap in another order comes out as BGR.
    const int order = m_bitmap.GetColorOrder() == LBitmapBase::OrderRGB ? LBitmapBase::OrderRGB : LBitmapBase::OrderBGR;
    m_result = LBitmapPalette::ColorRes(m_bitmap, ChosenBits(), order, flags);
    CDialogBase::accept();
}
