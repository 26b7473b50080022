#pragma once

#include "TQDrawTextFormat.h"
#include "TQGUIWinDefs.h"

#include <QFontMetricsF>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class QFont;

// The height of a one-click button's caption, centred and word-wrapped in a given width,
// exactly as the row is drawn. Laying a caption out costs microseconds and a list holds
// thousands of them, most short: a caption whose characters all come from the font itself
// and whose advances add up to well within the width is on one line and gets the height
// of one, with no layout; every other caption is laid out in full.
class COCCCaptionMeasure {
public:
    // Centred, word-wrapped and without "&" mnemonics, as the rows draw their captions.
    static constexpr uint32_t Format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

    COCCCaptionMeasure(const QFont& font, int width);

    int Height(const QString& caption);

private:
    bool FitsOnOneLine(const QString& caption);
    // The character's advance, or a negative value when the short way does not take it.
    qreal Advance(char16_t c);

    // The characters the short way knows: Latin letters, digits and punctuation.
    static constexpr char16_t First = 0x20;
    static constexpr char16_t End = 0x250;

    QFontMetrics m_metrics;
    QFontMetricsF m_exact;
    CTQDrawTextFormat m_format;
    QRect m_room;
    int m_oneLine = 0;
    // What the advances of a caption may add up to for it to be taken as one line.
    qreal m_budget = -1;
    std::array<qreal, End - First> m_advances{};
};
