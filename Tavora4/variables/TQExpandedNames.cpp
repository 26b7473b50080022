#include "TQExpandedNames.h"

#include <QDir>

namespace {

constexpr QChar Separator = u'/';
constexpr QChar Zero = u'\0';

} // namespace

bool IsSafeExpandedName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return !name.contains(Separator) && !name.contains(Zero);
}

bool IsInsideFolder(const QString& folder, const QString& relativePath) {
    if (relativePath.isEmpty() || relativePath.startsWith(Separator) ||
        relativePath.contains(Zero) || folder.contains(Zero))
        return false;
    // Made absolute so that a relative folder such as "." compares as a whole path.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString joined = QDir::cleanPath(base + Separator + relativePath);
    const QString prefix = base.endsWith(Separator) ? base : base + Separator;
    return joined.startsWith(prefix) && joined.size() > prefix.size();
}
