#pragma once

#include <QString>

// The file name a typed rename gives: the old name's extension (with its dot) is kept when
// the typed text has no dot. Empty when the file system cannot take it as a name in the
// same folder: "", "." and "..", a "/" (which would move the file elsewhere), a zero unit,
// or more bytes than a name may have.
QString CheckedFileName(const QString& typed, const QString& oldName);
