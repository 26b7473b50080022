// The icons of file types, fetched from the desktop's icon theme once per extension.
#include "TQFileSystemAccessor.h"

#include "TQPathFunctions.h"
#include "TQWinExceptionCode.h"

#include <QMimeDatabase>

namespace {

constexpr QStringView kSource = u"TQFileSystemAccessor";

} // namespace

bool CTQFileSystemAccessor::GetIcon(const QString& fileName, QIcon& icon) {
    icon = QIcon();
    try {
        QString extension;
        SplitPathEx(fileName, nullptr, nullptr, nullptr, &extension);
        extension = extension.toUpper();
        {
            const std::lock_guard lock(m_cacheLock);
            if (const auto it = m_icons.find(extension); it != m_icons.end()) {
                icon = it->second;
                return true;
            }
        }
        const QIcon found = GetAssociatedIcon(fileName);
        if (found.isNull())
            return false;
        const std::lock_guard lock(m_cacheLock);
        icon = m_icons.try_emplace(extension, found).first->second;
        return true;
    } catch (...) {
        TQWinExceptionCode(Log(), __LINE__, kSource, 0);
        return false;
    }
}

// The theme icon of the name's type, judged by its extension alone (the file need not
// exist), else the generic icon of its kind. A QIcon holds every size.
QIcon CTQFileSystemAccessor::GetAssociatedIcon(const QString& fileName) const {
    try {
        const QMimeType type =
            QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(type.iconName());
        return icon.isNull() ? QIcon::fromTheme(type.genericIconName()) : icon;
    } catch (...) {
        TQWinExceptionCode(Log(), __LINE__, kSource, 0);
        return {};
    }
}
