/*
 * Passes path and text on to CTQFile::ReadTextFile and returns its result.
 */
#include "shell/LoadTextFile.h"

#include "TQFile.h"

bool LoadTextFile(const QString& path, QString& text) {
    return CTQFile::ReadTextFile(path, text);
}
