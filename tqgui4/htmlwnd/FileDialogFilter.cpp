/*
 * Turns a filter of name and pattern pairs split by '|' into Qt's form: "Pages|*.htm;*.html||"
 * becomes "Pages (*.htm *.html)", with ";;" between entries and an empty pair as the end.
 */
#include "FileDialogFilter.h"

#include <QStringList>

QString FileDialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns));
    }
    return filters.join(QStringLiteral(";;"));
}
