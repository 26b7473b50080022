/*
 * Turns three percent sliders and an automatic stretch into a remap table for the preview bitmap.
 * The table is built from lightness counts of the dialog's own copy, taken once and kept in
 * m_lightness. Sliders and check box drive the preview; the public values are written only in
 * accept, which reads the edit boxes instead of the sliders.
 */
#include "imageeditor/DlgHiMidShadow.h"

#include "DialogLayout.h"
#include "imageeditor/TQImgLevels.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>

CDlgHiMidShadow::CDlgHiMidShadow(const LBitmap& bitmap, ITQImgToneOps& operations, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Highlight, Midtone, Shadow - Black and White Point"_qs, m_copy, true, parent),
      m_copy(bitmap), m_operations(operations), m_autoCheck(new QCheckBox(u"&Auto-Levels"_qs)) {
    const struct {
        size_t* pair;
        uint32_t slider;
        uint32_t edit;
        const char* label;
    } rows[] = {{&m_whitePair, IdWhite, IdWhiteEdit, "&White Point: "},
                {&m_midPair, IdMid, IdMidEdit, "&Mid Point: "},
                {&m_blackPair, IdBlack, IdBlackEdit, "&Black Point: "}};
    int y = 72;
    for (const auto& row : rows) {
        *row.pair = AddPair(row.slider, QRect(205, y + 9, 88, 14), row.edit, QRect(296, y + 9, 27, 12), 0, 100, 10, 10);
        AddLabel(QString::fromLatin1(row.label), QRect(205, y, 88, 8), &Slider(*row.pair));
        y += 26;
    }
    DialogLayout::PlaceControl(this, m_autoCheck, IdAutoLevels, QRect(205, 154, 118, 10));
    // Uses clicked, which setChecked does not emit, so InitControls can set the box without
    // running OnAutoLevels and losing the stored levels.
    connect(m_autoCheck, &QCheckBox::clicked, this, [this] { OnAutoLevels(); });
}

CDlgHiMidShadow::~CDlgHiMidShadow() = default;

void CDlgHiMidShadow::SetLevels(int white, int mid, int black) {
    SetSlider(m_whitePair, white);
    SetSlider(m_midPair, mid);
    SetSlider(m_blackPair, black);
}

void CDlgHiMidShadow::InitControls() {
    SetLevels(m_white, m_mid, m_black);
    m_autoCheck->setChecked(m_autoLevels != 0);
}

void CDlgHiMidShadow::OnReset() { SetLevels(100, 50, 0); }

void CDlgHiMidShadow::OnSliderMoved(size_t, int) {
    WriteBoxes();
    RequestPreview();
}

void CDlgHiMidShadow::OnAutoLevels() {
    if (m_autoCheck->isChecked()) {
        SetLevels(100, 50, 0);
        WriteBoxes();
    }
    RequestPreview();
}

void CDlgHiMidShadow::ApplyOperation(LBitmap& bitmap) {
    if (m_autoCheck->isChecked())
        m_operations.StretchIntensity(bitmap);
    // The counts can be kept because they come from m_copy, not from the bitmap just stretched. If
    // counting fails, the levels step is skipped and m_lightness stays empty, so the next preview
    // tries again.
    if (!m_lightness) {
        LBitmap::Histogram counts{};
        if (CTQImgLevels::LightnessHistogram(m_copy, counts) != LBase::Success)
            return;
        m_lightness = counts;
    }
    const std::optional<CTQImgLevels::Table> table = CTQImgLevels::MakeTable(
        *m_lightness, Slider(m_blackPair).value(), Slider(m_midPair).value(), Slider(m_whitePair).value());
    if (table)
        CTQImgLevels::Remap(bitmap, *table);
}

// Paints at once with repaint, since update would wait for the event loop while the operation is
// still running.
void CDlgHiMidShadow::OnProgress(int) {
    if (CHistoWnd* histogram = GetHistogram())
        histogram->repaint();
}

// Checks the text because it can differ from the slider: typing 150 moves the slider to 100 but
// leaves 150 in the box, which is refused here. The values are stored only after all three boxes
// pass, so a refusal changes none of them.
void CDlgHiMidShadow::accept() {
    int values[3] = {};
    const size_t pairs[3] = {m_whitePair, m_midPair, m_blackPair};
    for (size_t i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = Edit(pairs[i]).text().trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 100) {
            Edit(pairs[i]).setFocus();
            Edit(pairs[i]).selectAll();
            return;
        }
    }
    m_white = values[0];
    m_mid = values[1];
    m_black = values[2];
    m_autoLevels = m_autoCheck->isChecked() ? 1 : 0;
    CDlgImgAdjustBase::accept();
}
