#pragma once

#include <QString>
#include <QStringView>

// Checks for texts that an expansion turned into file and folder names. Expanded texts
// carry outside text (metadata and property values), so a caller that builds a name or a
// path from one refuses it unless these checks pass.

// One name inside a folder: not empty, not "." or "..", no "/" and no zero unit.
bool IsSafeExpandedName(QStringView name);

// Whether the relative path, taken in the folder, names something inside it: false for no
// folder, an absolute path, one holding a zero unit, or one whose "." and ".." steps leave
// the folder at any point or end on the folder itself. Judged on the text alone; links
// are not followed.
bool IsInsideFolder(const QString& folder, const QString& relativePath);
