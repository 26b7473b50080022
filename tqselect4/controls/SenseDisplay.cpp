#include "controls/SenseDisplay.h"

#include "KSPIPWndGadget.h"
#include "SelMask.h"
#include "TQGUIWinDefs.h"

#include <QMouseEvent>
#include <QPainter>

CSenseDisplay::CSenseDisplay(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
}

CSenseDisplay::~CSenseDisplay() = default;

bool CSenseDisplay::SetGrid(int columns, int rows) {
    if (!m_grid.SetGrid(columns, rows, size()))
        return false;
    m_segments.fill(1);
    update();
    return true;
}

void CSenseDisplay::SetImage(const CTQImgBitmap& picture) {
    m_picture = picture;
    m_hasImage = m_picture.GetBitsPerPixel() == 24 ||
                 m_picture.ColorRes(24, LBitmapBase::OrderBGR) == LBase::Success;
    m_sized = false;
    m_shown = QImage();
    if (m_hasImage)
        SizePicture();
    update();
}

void CSenseDisplay::ClearImage() {
    m_picture.Free();
    m_shown = QImage();
    m_hasImage = false;
    m_sized = false;
    update();
}

bool CSenseDisplay::SizePicture() {
    if (size().isEmpty())
        return false;
    if (m_picture.GetWidth() != width() || m_picture.GetHeight() != height())
        m_hasImage = m_picture.Size(width(), height(), LBitmap::SizeResample) == LBase::Success;
    m_sized = m_hasImage;
    m_shown = m_sized ? m_picture.Image().convertToFormat(QImage::Format_RGB32) : QImage();
    return m_sized;
}

void CSenseDisplay::ClearSegments() {
    m_segments.fill(1);
    update();
}

void CSenseDisplay::GetSegments(SSelMask& mask) const {
    for (int row = 0; row < m_grid.Rows(); ++row)
        for (int column = 0; column < m_grid.Columns(); ++column)
            mask.Mask[Index(column, row)] = m_segments[Index(column, row)];
}

void CSenseDisplay::SetSegments(const SSelMask& mask) {
    for (int row = 0; row < m_grid.Rows(); ++row)
        for (int column = 0; column < m_grid.Columns(); ++column)
            m_segments[Index(column, row)] = mask.Mask[Index(column, row)];
    update();
}

void CSenseDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColorOf(GetSysColor(COLOR_BTNFACE)));
    if (!isEnabled()) {
        KSPIPWndGadget::Draw3dRect(painter, m_grid.Area(), QColorOf(GetSysColor(COLOR_BTNHIGHLIGHT)),
                                   QColorOf(GetSysColor(COLOR_BTNSHADOW)));
        return;
    }
    const bool picture = m_hasImage && m_sized;
    if (picture)
        painter.drawImage(0, 0, m_shown);
    for (int row = 0; row < m_grid.Rows(); ++row) {
        for (int column = 0; column < m_grid.Columns(); ++column) {
            const QRect segment = m_grid.Cell(column, row);
            if (m_segments[Index(column, row)] == 0) {
                if (!picture)
                    painter.fillRect(segment, Qt::white);
                CCellGrid::Hatch(painter, segment);
            } else if (!picture) {
                painter.fillRect(segment, QColor(255, 0, 0));
            }
        }
    }
    m_grid.DrawLines(painter);
    painter.setPen(Qt::black);
    painter.drawRect(m_grid.Area().adjusted(0, 0, -1, -1));
    KSPIPWndGadget::Draw3dRect(painter, m_grid.Area().adjusted(1, 1, -1, -1), QColor(128, 128, 128), Qt::white);
}

void CSenseDisplay::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        PaintAt(event->position().toPoint(), event->modifiers(), 1);
    else if (event->button() == Qt::RightButton)
        PaintAt(event->position().toPoint(), event->modifiers(), 0);
}

void CSenseDisplay::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        PaintAt(event->position().toPoint(), event->modifiers(), 1);
    else if (event->buttons() & Qt::RightButton)
        PaintAt(event->position().toPoint(), event->modifiers(), 0);
}

void CSenseDisplay::PaintAt(QPoint point, Qt::KeyboardModifiers modifiers, unsigned char state) {
    int column = 0;
    int row = 0;
    if (!m_grid.HitTest(point, column, row))
        return;
    const int r = modifiers & Qt::ControlModifier ? 1 : m_radius;
    for (int w = std::max(0, row - r); w <= std::min(m_grid.Rows() - 1, row + r); ++w) {
        for (int c = std::max(0, column - r); c <= std::min(m_grid.Columns() - 1, column + r); ++c) {
            unsigned char& segment = m_segments[Index(c, w)];
            if ((segment != 0) == (state != 0))
                continue;
            segment = state;
            update(m_grid.CellWithEdges(c, w));
        }
    }
}

void CSenseDisplay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_grid.Relayout(size());
    if (m_hasImage)
        SizePicture();
}

void CSenseDisplay::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
