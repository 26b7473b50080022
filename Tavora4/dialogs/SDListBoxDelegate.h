#pragma once

#include "TQWinDefs.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>

class CSDListBox;

// Draws the entries of a sort field list as tiles: a gradient of the type's colour in a
// 3-D frame, the text with its context line, the direction arrow where the list has
// arrows; the focused (and the selected) entry inverted.
class CSDListBoxDelegate : public QStyledItemDelegate {
public:
    explicit CSDListBoxDelegate(CSDListBox& list);
    ~CSDListBoxDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tile colour of a type; a true-colour display shows each colour as it is.
    static COLORREF TileColour(int32_t type);
    // The context line under the text, empty for types without one.
    static QString ContextText(int32_t type);
    // A tag shortened in its middle until it fits word-wrapped into the rectangle.
    static QString FitPath(const QString& text, const QFontMetrics& metrics, const QRect& rect);

    static constexpr COLORREF FrameLight = RGB(255, 250, 255);
    static constexpr COLORREF FrameDark = RGB(128, 128, 128);
    static constexpr COLORREF ContextColour = RGB(64, 64, 255);
    static constexpr int Lighten = 80;
    static constexpr int Darken = 10;

private:
    void DrawTexts(QPainter* painter, const QRect& inset, int32_t type, const QString& text) const;

    CSDListBox& m_list;
};
