/*
 * Edits the quality factor of a save format choice through a slider from 0 to 100. SetSaveOptions
 * turns the factor into a position and remembers it, ShowValue mirrors the slider in the label,
 * and accept writes a factor back only if the slider ends elsewhere. Cancelling leaves the record
 * as it was.
 */
#include "shell/DlgFileSaveOptions.h"

#include "foundation/TQSaveFormatChoice.h"
#include "DialogLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {

constexpr int SliderMax = 100;
constexpr int32_t BestFactor = 2;
constexpr int32_t SmallestFactor = 255;

QLabel* Label(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(text);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

CDlgFileSaveOptions::CDlgFileSaveOptions(QWidget* parent)
    : QDialog(parent), m_slider(new QSlider(Qt::Horizontal, this)),
      m_value(Label(QStringLiteral("0"), Qt::AlignRight)) {
    using namespace DialogLayout;
    setWindowTitle(QStringLiteral("File Format Options"));
    SizeDialog(this, 200, 103);
    QLabel* quality = Label(QStringLiteral("&Quality: "));
    quality->setBuddy(m_slider);
    PlaceControl(this, quality, -1, QRect(7, 7, 60, 8));
    PlaceControl(this, m_slider, IdSlider, QRect(7, 20, 186, 18));
    PlaceControl(this, m_value, IdValue, QRect(153, 7, 40, 8));
    PlaceControl(this, Label(QStringLiteral("Best Quality\nLarger Files")), IdBest, QRect(7, 42, 80, 18));
    PlaceControl(this, Label(QStringLiteral("Lowest Quality\nSmallest Files"), Qt::AlignRight), IdSmallest,
                 QRect(113, 42, 80, 18));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    PlaceControl(this, ok, QDialog::Accepted, QRect(89, 82, 50, 14));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    PlaceControl(this, cancel, 2, QRect(143, 82, 50, 14));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_slider->setRange(0, SliderMax);
    m_slider->setTickInterval(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    connect(m_slider, &QSlider::valueChanged, this, &CDlgFileSaveOptions::ShowValue);
}

CDlgFileSaveOptions::~CDlgFileSaveOptions() = default;

void CDlgFileSaveOptions::SetSaveOptions(SSaveFormatChoice* choice) {
    m_choice = choice;
    if (!choice)
        return;
    m_slider->setValue(PositionOf(choice->Quality));
    // Read back from the slider, which limits the position to its range. The label is then set by
    // hand because valueChanged stays silent when the position does not change: factor 2 maps to
    // 0, where a new slider already stands.
    m_openedAt = m_slider->value();
    ShowValue(m_openedAt);
}

// Factor 75 gives int(75.5 * 100 / 255) = 29, and FactorOf(29) gives int(73.95) = 73, so a round
// trip can lose a little.
int CDlgFileSaveOptions::PositionOf(int32_t factor) {
    return int((double(factor) + 0.5) * SliderMax / SmallestFactor);
}

int32_t CDlgFileSaveOptions::FactorOf(int position) {
    const double factor = double(position) / SliderMax * SmallestFactor;
    // Position 0 would give factor 0, so the clamp lifts it to 2; position 100 gives 255.
    return int32_t(std::clamp(factor, double(BestFactor), double(SmallestFactor)));
}

void CDlgFileSaveOptions::accept() {
    if (m_choice && m_slider->value() != m_openedAt)
        m_choice->Quality = FactorOf(m_slider->value());
    QDialog::accept();
}

void CDlgFileSaveOptions::ShowValue(int position) {
    // The label runs against the slider: position 29 reads 71, and the left end reads 100.
    m_value->setText(QString::number(SliderMax - position));
}
