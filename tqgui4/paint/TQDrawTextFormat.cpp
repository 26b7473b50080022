/*
 * Translates a Win32 DrawText format word into Qt text flags at construction, then measures or
 * draws text with them. Measure and Draw work from the same stored flags, but only Draw shortens
 * text that is too wide. Draw uses the painter's current font, so a caller sets the font first.
 */
#include "TQDrawTextFormat.h"

#include "TQGUIWinDefs.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

int AlignmentOf(uint32_t format) {
    int flags = format & DT_CENTER  ? Qt::AlignHCenter
                : format & DT_RIGHT ? Qt::AlignRight
                                    : Qt::AlignLeft;
    // As in Win32, vertical alignment counts only for single lines: DT_VCENTER or DT_BOTTOM
    // without DT_SINGLELINE still gives top.
    if (!(format & DT_SINGLELINE))
        return flags | Qt::AlignTop;
    return flags | (format & DT_VCENTER  ? Qt::AlignVCenter
                    : format & DT_BOTTOM ? Qt::AlignBottom
                                         : Qt::AlignTop);
}

int TextFlagsOf(uint32_t format) {
    int flags = 0;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS)
        flags |= Qt::TextExpandTabs;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    if (!(format & DT_NOPREFIX))
        flags |= format & DT_HIDEPREFIX ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
    return flags;
}

// Far wider than any screen: a line without word breaks is as long as its text.
constexpr int kUnbounded = 1 << 20;

} // namespace

// Wrapped text is never shortened, and DT_PATH_ELLIPSIS wins when both ellipsis bits are set.
CTQDrawTextFormat::CTQDrawTextFormat(uint32_t format)
    : m_flags(AlignmentOf(format) | TextFlagsOf(format)),
      m_elide(!(format & DT_WORDBREAK) && (format & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS))),
      m_elideMode(format & DT_PATH_ELLIPSIS ? Qt::ElideMiddle : Qt::ElideRight) {}

QRect CTQDrawTextFormat::Measure(const QFontMetrics& metrics, const QRect& rect,
                                 const QString& text) const {
    const QRect room = m_flags & Qt::TextWordWrap
                           ? rect
                           : QRect(rect.topLeft(), QSize(kUnbounded, kUnbounded));
    const QRect needed = metrics.boundingRect(room, m_flags, text);
    // Alignment moves the bounding rectangle within the room: centred text would start near x =
    // 524288. Only its size is kept, placed at the caller's corner.
    return QRect(rect.topLeft(), needed.size());
}

void CTQDrawTextFormat::Draw(QPainter& painter, const QRect& rect, const QString& text) const {
    if (!m_elide) {
        painter.drawText(rect, m_flags, text);
        return;
    }
    const QString shown =
        painter.fontMetrics().elidedText(text, m_elideMode, rect.width(), m_flags);
    painter.drawText(rect, m_flags, shown);
}
