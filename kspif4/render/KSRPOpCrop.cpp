/*
 * Cuts the image down to the upright box around four stored corners, building the result
 * separately and swapping it in only on success. The aspect, frame setting and angle are just
 * stored; they do not affect the cut.
 */
#include "KSRPOpCrop.h"

#include "KSPIP.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>

bool KSRPOpCrop::Apply(KSPIP* image) {
    if (!KSRenderPipelineOperation::Apply(image))
        return false;
    const QPolygon frame(QList<QPoint>(m_corners.begin(), m_corners.end()));
    // Going through a region leaves out the right and bottom edges: corners at x 10 and 110 give a
    // width of 100.
    const QRect box = QRegion(frame, Qt::OddEvenFill).boundingRect();
    if (box.isEmpty())
        return true;
    KSPIP cropped;
    if (!cropped.Copy(*image, CRect{box.left(), box.top(), box.left() + box.width(),
                                    box.top() + box.height()}))
        return false;
    image->Swap(cropped);
    return true;
}

void KSRPOpCrop::StoreFields(CTQFile& file) const {
    file << m_aspectConstraint << m_aspectWidth << m_aspectHeight << m_frameSetting
         << int32_t(m_corners.size());
    for (const QPoint& p : m_corners)
        file << int32_t(p.x()) << int32_t(p.y());
    file << m_frameAngle;
}

void KSRPOpCrop::LoadFields(KSRPReader& file) {
    int32_t count = 0;
    file >> m_aspectConstraint >> m_aspectWidth >> m_aspectHeight >> m_frameSetting >> count;
    // A writer's corner list beyond four is not ours to read; more than four ends here.
    const int32_t read = std::clamp<int32_t>(count, 0, 4);
    // With fewer than four stored corners, the remaining ones keep their earlier values.
    for (int32_t i = 0; i < read; ++i) {
        int32_t x = 0, y = 0;
        file >> x >> y;
        m_corners[size_t(i)] = QPoint(x, y);
    }
    file >> m_frameAngle;
}
