#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// The database document's log lines and texts: every line names the document as its
// source, and a string of the program's table is looked up by its number.
namespace TavoraDocText {

inline constexpr char16_t Source[] = u"TavoraDoc";

void Informal(const QString& text, int line);
void Warn(const QString& text, int line);
void Error(const QString& text, int line);
// The warning once per run: a step that is not there yet is told once, not at every use,
// and not as an error of the run.
void WarnOnce(const QString& text, int line);
QString String(uint32_t id);
// The parent of the document's dialogs: the main frame's, or none without a main frame.
QWidget* DialogParent();

} // namespace TavoraDocText
