/*
 * Turns slider positions into a thumbnail zoom, either a percentage or a pixel size. SetUpMode
 * gives the slider the range and labels of the chosen mode, ValueText shows a position, and Apply
 * writes it to the caller's record and closes the popup. The record is held by reference and must
 * outlive the popup.
 */
#include "thumbs/DlgThumbLens.h"

#include "DialogLayout.h"
#include "TQFormat.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr int PercentStep = 2;
constexpr int PixelStep = 10;
// The fixed sizes start at 40 pixels and reach at least 200.
constexpr int SmallestFixedPosition = 4;
constexpr int32_t LeastLargestSize = 200;

} // namespace

CDlgThumbLens::CDlgThumbLens(SThumbZoom& zoom, int x, int y, std::pair<int32_t, int32_t> range, QWidget* parent)
    : CDialogPopup(TemplateId, parent), m_zoom(zoom), m_origin(x, y), m_largest(range.second),
      m_slider(Qt::Horizontal), m_percentage(u"&Percentage"_qs), m_fixed(u"&Fixed Size"_qs), m_close(u"x"_qs) {
    // No caption: the popup sits right under its button.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    CreateControls();
}

CDlgThumbLens::~CDlgThumbLens() = default;

void CDlgThumbLens::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 160, 50);
    PlaceControl(this, &m_percentage, IdPercentage, QRect(5, 4, 60, 10));
    PlaceControl(this, &m_fixed, IdFixedSize, QRect(68, 4, 60, 10));
    PlaceControl(this, &m_close, IdClose, QRect(143, 3, 12, 12));
    PlaceControl(this, &m_slider, IdSlider, QRect(5, 17, 150, 15));
    PlaceControl(this, &m_minimum, IdMinimum, QRect(5, 35, 40, 8));
    m_value.setAlignment(Qt::AlignHCenter);
    PlaceControl(this, &m_value, IdValue, QRect(55, 35, 50, 8));
    m_maximum.setAlignment(Qt::AlignRight);
    PlaceControl(this, &m_maximum, IdMaximum, QRect(115, 35, 40, 8));
    m_slider.setTickPosition(QSlider::TicksBelow);
    m_slider.setSingleStep(1);
    // clicked comes only from the user, so the setChecked calls in SetUpMode do not lead back
    // here.
    connect(&m_percentage, &QRadioButton::clicked, this, [this] { SetUpMode(IsPercentage()); });
    connect(&m_fixed, &QRadioButton::clicked, this, [this] { SetUpMode(IsPercentage()); });
    connect(&m_close, &QPushButton::clicked, this, &CDlgThumbLens::reject);
    connect(&m_slider, &QSlider::sliderMoved, this, [this](int position) { m_value.setText(ValueText(position)); });
    connect(&m_slider, &QSlider::actionTriggered, this, &CDlgThumbLens::OnAction);
    connect(&m_slider, &QSlider::sliderReleased, this, [this] { Apply(m_slider.value()); });
}

void CDlgThumbLens::OnInitDialog() {
    CDialogPopup::OnInitDialog();
    // A fixedSize of 0 marks a record in percentage mode, which is how Apply leaves it.
    SetUpMode(m_zoom.fixedSize == 0);
    move(m_origin);
}

void CDlgThumbLens::SetUpMode(bool percentage) {
    // The radio buttons are set first because ValueText, called at the end, reads the mode from
    // them.
    m_percentage.setChecked(percentage);
    m_fixed.setChecked(!percentage);
    if (percentage) {
        // One position is two percent, so 1 to 50 covers 2% to 100%.
        m_slider.setRange(1, 50);
        m_slider.setPageStep(PercentStep);
        m_slider.setTickInterval(PercentStep);
        m_slider.setValue(int(m_zoom.scale * 100.0 * 0.5));
        m_minimum.setText(u"2%"_qs);
        m_maximum.setText(u"100%"_qs);
    } else {
        // Integer division rounds down to a whole step: a largest size of 256 gives 25, so the
        // slider ends at 250 pixels. One below 200 is raised to 200.
        const int last = std::max(m_largest, LeastLargestSize) / PixelStep;
        m_slider.setRange(SmallestFixedPosition, last);
        m_slider.setPageStep(PixelStep);
        m_slider.setTickInterval(PixelStep);
        // The slider clamps to its range: coming from percentage mode, fixedSize 0 gives position
        // 0, which becomes 4, or 40 pixels.
        m_slider.setValue(m_zoom.fixedSize / PixelStep);
        m_minimum.setText(TQFormat(u"%dpx", SmallestFixedPosition * PixelStep));
        m_maximum.setText(TQFormat(u"%dpx", last * PixelStep));
    }
    // setValue does not emit sliderMoved, so the text has to be set here.
    m_value.setText(ValueText(m_slider.value()));
}

QString CDlgThumbLens::ValueText(int position) const {
    return IsPercentage() ? TQFormat(u"%d%%", position * PercentStep) : TQFormat(u"%dpx", position * PixelStep);
}

void CDlgThumbLens::OnAction(int action) {
    // A drag reports each move as an action too; only its release applies.
    if (action == QAbstractSlider::SliderNoAction || (action == QAbstractSlider::SliderMove && m_slider.isSliderDown()))
        return;
    // The action is reported before the slider takes its new value.
    Apply(m_slider.sliderPosition());
}

// Writes one measure and resets the other. Position 20 gives scale 0.4 and fixedSize 0 as a
// percentage, or 200 pixels and scale 1.0 as a fixed size.
void CDlgThumbLens::Apply(int position) {
    if (IsPercentage()) {
        m_zoom.scale = double(position * PercentStep) / 100.0;
        m_zoom.fixedSize = 0;
    } else {
        m_zoom.fixedSize = position * PixelStep;
        m_zoom.scale = 1.0;
    }
    done(ResultWritten);
}

QString CDlgThumbLens::Text(int32_t id) const {
    switch (id) {
    case IdValue: return m_value.text();
    case IdMinimum: return m_minimum.text();
    case IdMaximum: return m_maximum.text();
    default: return QString();
    }
}

void CDlgThumbLens::keyPressEvent(QKeyEvent* event) {
    // Return has no default button to press here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    CDialogPopup::keyPressEvent(event);
}

void CDlgThumbLens::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the popup that no control has taken ends it; other presses go to
    // the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        done(ResultBackground);
        return;
    }
    CDialogPopup::mousePressEvent(event);
}
