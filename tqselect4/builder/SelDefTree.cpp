#include "builder/SelDefTree.h"

#include "KSBlob.h"

#include <QBitmap>
#include <QHeaderView>
#include <QPixmap>
#include <QPixmapCache>

namespace {

// Bitmap 134: the eight 16-pixel images side by side, teal where they are transparent.
// The masked strip is decoded once and kept in the application's pixmap cache, which
// every builder opening would otherwise decode again.
std::array<QIcon, CSelDefTree::ImageCount> LoadImages() {
    std::array<QIcon, CSelDefTree::ImageCount> images;
    const QString cacheKey = QStringLiteral("tqselect4/tree/134");
    QPixmap strip;
    if (!QPixmapCache::find(cacheKey, &strip)) {
        KSBlob blob;
        if (!blob.LoadFromResource(QStringLiteral("tqselect4"), 134, QStringLiteral("2")) ||
            !strip.loadFromData(blob.Buffer(), blob.Size(), "PNG"))
            return images;
        strip.setMask(strip.createMaskFromColor(QColor(0, 128, 128)));
        QPixmapCache::insert(cacheKey, strip);
    }
    for (int i = 0; i < CSelDefTree::ImageCount; ++i)
        images[size_t(i)] = QIcon(strip.copy(i * 16, 0, 16, 16));
    return images;
}

} // namespace

CSelDefTree::CSelDefTree(QWidget* parent)
    : QTreeWidget(parent), m_selection(model(), this), m_images(LoadImages()) {
    setSelectionModel(&m_selection);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setExpandsOnDoubleClick(true);
    setFocusPolicy(Qt::StrongFocus);
    setIconSize(QSize(16, 16));
    // Every row is one line beside a 16-pixel image: a criterion turning bold then asks
    // no row for its height, which laid out the text of each of some 255 columns.
    setUniformRowHeights(true);
}

CSelDefTree::~CSelDefTree() = default;

CPPSelBase* CSelDefTree::PageOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<CPPSelBase*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void CSelDefTree::SetPage(QTreeWidgetItem* item, CPPSelBase* page) {
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(page)));
}

bool CSelDefTree::IsBold(const QTreeWidgetItem* item) {
    return item && item->font(0).bold();
}

void CSelDefTree::SetBold(QTreeWidgetItem* item, bool bold) {
    QFont font = item->font(0);
    // A new font, even an equal one, lays the whole tree out again.
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    item->setFont(0, font);
}
