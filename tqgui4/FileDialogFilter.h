#pragma once

#include <QString>

// A file filter of the system ("Text|*.txt;*.log|All|*.*||": pairs of description and
// patterns, separated by "|") as Qt's file dialogs take it: "Text (*.txt *.log);;All (*.*)".
QString FileDialogFilter(const QString& filter);
