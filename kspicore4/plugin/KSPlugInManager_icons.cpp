/*
 * Gives a file an icon by its extension: the desktop theme's icon where there is one, otherwise a
 * sheet of paper drawn here. The QImage form of GetIcon keeps the icons it finds in m_iconCache;
 * the KSPIP form calls it and paints the result onto a newly created image. An exception during
 * the lookup is logged and ends as a null icon or false.
 */
#include "KSPlugInManager.h"

#include "KSPIP.h"
#include "KSPIPDC.h"
#include "QDLLogfile.h"
#include "TQPathFunctions.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <exception>

namespace {

constexpr char16_t kSource[] = u"KSPlugInManager_icons.cpp";

// A sheet of paper with a folded corner: the icon of a file the desktop knows nothing of.
QImage PlainFileIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared first; what the sheet does not cover
    // stays transparent.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const int fold = size / 4;
    // A size of 32 gives fold 8, left 4 and right 27, so the sheet spans columns 4 to 27.
    const int left = size / 8;
    const int right = size - size / 8 - 1;
    const QPoint sheet[] = {{left, 0}, {right - fold, 0}, {right, fold}, {right, size - 1},
                            {left, size - 1}};
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    painter.drawPolygon(sheet, 5);
    painter.drawPolyline(QPolygon({{right - fold, 0}, {right - fold, fold}, {right, fold}}));
    return icon;
}

// The desktop theme's icon for the MIME type, or a null image (no GUI, or no theme icon).
QImage ThemeIcon(const QString& path, int size) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    // MatchExtension goes by the name alone and does not open the file. That fits the cache in
    // GetIcon, where one answer serves all files with the same extension.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon.pixmap(size, size).toImage();
    }
    return {};
}

} // namespace

QImage KSPlugInManager::GetAssociatedIcon(const QString& path, bool large) {
    const int size = large ? SM_CXICON : SM_CXICON / 2;
    try {
        const QImage theme = ThemeIcon(path, size);
        return theme.isNull() ? PlainFileIcon(size) : theme;
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    return {};
}

bool KSPlugInManager::GetIcon(const QString& path, QImage& icon) {
    icon = QImage();
    try {
        QString extension;
        SplitPathEx(path, nullptr, nullptr, nullptr, &extension);
        extension = extension.toUpper();
        const auto cached = m_iconCache.find(extension);
        if (cached != m_iconCache.end()) {
            icon = cached->second;
            return true;
        }
        const QImage found = GetAssociatedIcon(path, true);
        if (found.isNull())
            return false;
        // Only a usable icon gets here, so a failed lookup is tried again on the next call. The
        // key is in upper case: a.txt and B.TXT share an entry.
        m_iconCache.emplace(extension, found);
        icon = found;
        return true;
    } catch (const std::exception& e) {
        LogException(&e, __LINE__);
    } catch (...) {
        LogException(nullptr, __LINE__);
    }
    return false;
}

bool KSPlugInManager::GetIcon(const QString& path, KSPIP* image, const CSize& size,
                              COLORREF background) {
    QImage icon;
    if (!image || !GetIcon(path, icon))
        return false;
    // The canvas is at least as large as the icon, which keeps the centring offsets below from
    // going negative.
    const int width = std::max<int>(size.cx, SM_CXICON);
    const int height = std::max<int>(size.cy, SM_CYICON);
    if (!image->Create(width, height, 32, background))
        return false;
    KSPIPDC dc(image, true);
    if (QPainter* painter = dc.Painter())
        painter->drawImage((width - SM_CXICON) / 2, (height - SM_CYICON) / 2, icon);
    dc.Flush(false);
    image->FillImageInfo(true, &path, 0, false);
    return true;
}
