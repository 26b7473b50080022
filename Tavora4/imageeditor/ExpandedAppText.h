#pragma once

#include <QString>

// The text with the variables of the application's parser expanded; the text as it is
// when there is no parser or nothing to expand.
QString ExpandedAppText(const QString& text);
