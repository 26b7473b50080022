/*
 * Feeds the category tree's cells from the tree: data() answers out of a cached view of the
 * category, and setData() hands an edited label back to the tree instead of storing it.
 */
#include "dbwindow/GroupTreeItem.h"

#include <QColor>

CGroupTreeItem::CGroupTreeItem(uint32_t oid) : m_nOid(oid) {
    setFlags(flags() | Qt::ItemIsEditable);
}

CGroupTree* CGroupTreeItem::Tree() const {
    return static_cast<CGroupTree*>(treeWidget());
}

const CGroupTree::SItemView& CGroupTreeItem::View() const {
    CGroupTree* tree = Tree();
    // A new generation number makes each item refetch its view at its next use, so the tree can
    // outdate all of them without visiting them. An item outside a tree keeps its last view.
    if (tree && m_nGeneration != tree->ViewGeneration()) {
        m_view = tree->ItemView(m_nOid);
        m_nGeneration = tree->ViewGeneration();
    }
    return m_view;
}

QVariant CGroupTreeItem::data(int column, int role) const {
    if (column != 0)
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case Qt::UserRole:
        return m_nOid;
    case CGroupTree::ImageRole:
        // A negative number stands for no picture.
        return m_nImage < 0 ? QVariant() : QVariant(m_nImage);
    case Qt::DisplayRole:
        return View().text;
    case Qt::EditRole: {
        CGroupTree* tree = Tree();
        return tree ? tree->EditName(m_nOid) : QString();
    }
    case Qt::BackgroundRole: {
        const CGroupTree::SItemView& view = View();
        if (view.inError)
            return QColor(255, 0, 0);
        // Red is the lowest byte: 0x336699 gives red 153, green 102 and blue 51.
        if (view.colorCoded)
            return QColor(view.color & 0xFF, (view.color >> 8) & 0xFF, (view.color >> 16) & 0xFF);
        return QVariant();
    }
    case Qt::ForegroundRole: {
        const CGroupTree::SItemView& view = View();
        if (view.inError)
            return QColor(Qt::white);
        if (view.colorCoded)
            return QColor(view.whiteText ? Qt::white : Qt::black);
        return QVariant();
    }
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

// An edited label goes to the tree, which writes the name to the category; the item keeps
// asking the tree for its text.
void CGroupTreeItem::setData(int column, int role, const QVariant& value) {
    // Returns without calling the base class, so the typed text is never stored in the item.
    if (column == 0 && role == Qt::EditRole) {
        if (CGroupTree* tree = Tree())
            tree->EndLabelEdit(this, value.toString());
        return;
    }
    if (column == 0 && role == CGroupTree::ImageRole) {
        m_nImage = value.toInt();
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}
