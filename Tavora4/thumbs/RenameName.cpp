/*
 * Builds a file name from typed text and the old extension, and refuses unusable results.
 */
#include "thumbs/RenameName.h"

#include <QFile>

namespace {

constexpr qsizetype kMaxNameBytes = 255;

QString ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

QString CheckedFileName(const QString& typed, const QString& oldName) {
    // Typed "b" over "a.tar.gz" gives "b.gz".
    const QString name = typed.contains(u'.') ? typed : typed + ExtensionOf(oldName);
    // The length counts encoded bytes, as one character may take several.
    if (name.isEmpty() || name == u"."_qs || name == u".."_qs || name.contains(u'/') ||
        name.contains(QChar(0)) || QFile::encodeName(name).size() > kMaxNameBytes)
        return {};
    return name;
}
