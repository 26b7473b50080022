#include "foundation/HistogramCtrl.h"

#include <QPainter>
#include <cstring>

namespace {

const QColor kBackground(0, 0, 64);
const QColor kHatch(0, 0, 128);
const QColor kBar(0, 128, 255);
constexpr int kStep = 4;
constexpr int kBarWidth = 2;

// The background in the area: hatch lines over the dark blue. The lines run across, so a
// picture scrolled sideways still meets the new column.
void FillBackground(QImage& image, const QRect& area) {
    QPainter painter(&image);
    painter.fillRect(area, kBackground);
    painter.fillRect(area, QBrush(kHatch, Qt::HorPattern));
}

} // namespace

CHistogramCtrl::CHistogramCtrl() = default;

CHistogramCtrl::~CHistogramCtrl() = default;

void CHistogramCtrl::SetRange(uint32_t lower, uint32_t upper) {
    m_nLower = lower;
    m_nUpper = upper;
    InitBuffer();
}

uint32_t CHistogramCtrl::SetPos(uint32_t value) {
    const uint32_t previous = m_nPos;
    if (value < m_nLower)
        value = m_nLower;
    if (value > m_nUpper)
        value = m_nUpper;
    m_nPos = value;
    DrawStep();
    update();
    return previous;
}

void CHistogramCtrl::InitBuffer() {
    if (m_buffer.isNull() && !size().isEmpty()) {
        m_buffer = QImage(size(), QImage::Format_RGB32);
        FillBackground(m_buffer, m_buffer.rect());
    }
    update();
}

void CHistogramCtrl::DrawStep() {
    if (m_buffer.isNull())
        return;
    const int width = m_buffer.width();
    const int height = m_buffer.height();
    if (width > kStep) {
        const size_t kept = size_t(width - kStep) * sizeof(QRgb);
        for (int y = 0; y < height; ++y) {
            uchar* const row = m_buffer.scanLine(y);
            std::memmove(row, row + kStep * sizeof(QRgb), kept);
        }
    }
    FillBackground(m_buffer, QRect(width - kStep, 0, kStep, height));
    // An empty range has no bar height: nothing is drawn rather than a division by zero.
    if (m_nUpper <= m_nLower)
        return;
    const double share = double(m_nPos - m_nLower) / double(m_nUpper - m_nLower);
    const int top = int(double(height) - share * double(height));
    if (top < height) {
        QPainter painter(&m_buffer);
        painter.fillRect(QRect(width - kStep, top, kBarWidth, height - top), kBar);
    }
}

void CHistogramCtrl::paintEvent(QPaintEvent* /*event*/) {
    if (m_buffer.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, m_buffer);
}
