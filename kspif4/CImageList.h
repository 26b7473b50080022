#pragma once

#include "TQBase.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <vector>

// A list of pictures of one item size, each with its alpha, as tool bars and item views
// show them; windows turn an entry into a QIcon or a tool-bar image.
class CImageList : public CTQBase {
public:
    CImageList() = default;
    ~CImageList() override = default;

    // Starts an empty list of cx x cy items with room for initial of them; the growth is
    // kept for callers and has no effect.
    bool Create(int cx, int cy, int initial, int grow);
    void DeleteImageList();
    // Appends the picture; its index, or -1 for a picture that is empty or not of the
    // list's item size, or when the list was not created.
    int Add(const QPixmap& picture);

    bool IsCreated() const { return m_itemSize.isValid(); }
    int GetImageCount() const { return int(m_pictures.size()); }
    QSize ItemSize() const { return m_itemSize; }
    // The picture at index, a null one outside the list.
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const;

private:
    QSize m_itemSize;
    std::vector<QPixmap> m_pictures;
};
