#pragma once

#include <QStringView>

// Writes the exception being handled to the application's log as an error of the source:
// a framework exception with its text, any other as otherText. Nothing without a log.
void LogThumbException(int line, QStringView source, QStringView otherText = u"...");
