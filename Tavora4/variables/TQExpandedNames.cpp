#include "variables/TQExpandedNames.h"

namespace {

constexpr QChar Separator = u'/';
constexpr QChar Zero = u'\0';

} // namespace

bool IsSafeExpandedName(QStringView name) {
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    return !name.contains(Separator) && !name.contains(Zero);
}

// Walks the steps of the path, counting how deep below the folder each one leads; a ".."
// at the folder itself would leave it, even when later steps come back.
bool IsInsideFolder(const QString& folder, const QString& relativePath) {
    if (folder.isEmpty() || folder.contains(Zero) || relativePath.contains(Zero) ||
        relativePath.startsWith(Separator))
        return false;
    int depth = 0;
    for (const QStringView step : QStringView(relativePath).tokenize(Separator)) {
        if (step.isEmpty() || step == u".")
            continue;
        if (step == u"..") {
            if (depth == 0)
                return false;
            --depth;
            continue;
        }
        ++depth;
    }
    return depth > 0;
}
