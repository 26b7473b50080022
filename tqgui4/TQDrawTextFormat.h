#pragma once

#include <QRect>
#include <QString>
#include <Qt>
#include <cstdint>

class QFontMetrics;
class QPainter;

// The DrawText format flags of the system's windows as Qt lays out text: alignment
// (vertical only on a single line, as Windows does), single line, word breaks, tabs,
// clipping, "&" prefixes and the path and end ellipses.
class CTQDrawTextFormat {
public:
    explicit CTQDrawTextFormat(uint32_t format);

    // The Qt alignment and text flags.
    int Flags() const { return m_flags; }
    // The rectangle that DT_CALCRECT gives: from the rectangle's top-left, as wide as the
    // text, or as the rectangle when words break.
    QRect Measure(const QFontMetrics& metrics, const QRect& rect, const QString& text) const;
    // Draws with the painter's font and pen.
    void Draw(QPainter& painter, const QRect& rect, const QString& text) const;

private:
    int m_flags = 0;
    bool m_elide = false;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
};
