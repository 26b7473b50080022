#pragma once

#include <QString>

// The whole text of a file in the encoding its byte-order mark announces; false (and an
// empty text) when it cannot be read.
bool LoadTextFile(const QString& path, QString& text);
