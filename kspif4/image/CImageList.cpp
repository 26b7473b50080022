/*
 * Keeps pictures of one fixed size in the order they were added and hands them out by index;
 * Create sets the size and has to come before Add.
 */
#include "CImageList.h"

bool CImageList::Create(int cx, int cy, int initial, int) {
    // The old pictures go even when the new size is refused, which leaves the list not created.
    DeleteImageList();
    if (cx <= 0 || cy <= 0)
        return false;
    m_itemSize = QSize(cx, cy);
    m_pictures.reserve(size_t(std::max(0, initial)));
    return true;
}

void CImageList::DeleteImageList() {
    m_itemSize = QSize();
    m_pictures.clear();
}

int CImageList::Add(const QPixmap& picture) {
    // A picture of another size is refused, not scaled.
    if (!IsCreated() || picture.isNull() || picture.size() != m_itemSize)
        return -1;
    m_pictures.push_back(picture);
    return GetImageCount() - 1;
}

QPixmap CImageList::Pixmap(int index) const {
    if (index < 0 || index >= GetImageCount())
        return {};
    return m_pictures[size_t(index)];
}

// An index out of range gives a null icon, through the null pixmap.
QIcon CImageList::Icon(int index) const {
    const QPixmap picture = Pixmap(index);
    return picture.isNull() ? QIcon() : QIcon(picture);
}
