#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of a desktop entry ("Exec"): arguments quoted with double quotes
// where they hold a reserved character, "%" doubled, field codes ("%f", "%F", "%u",
// "%U", ...) standing for the files the program is started on. Lines are split as the
// desktop's own launcher splits them, with GLib's shell-word rules, and never handed to
// a shell.
class CDesktopExecLine {
public:
    // One argument as the line must hold it to read back unchanged.
    static QString Quote(const QString& argument);
    // The words of the line, still holding their field codes; empty when the quoting
    // is broken.
    static std::optional<QStringList> Split(const QString& line);
    // Splits off the first word (the program, unquoted) and the rest of the line as it
    // stands; false when the line holds no word or its first word cannot be read.
    static bool SplitProgram(const QString& line, QString& program, QString& rest);
    // The words with their field codes replaced by the files; the files are appended
    // when no word names them.
    static QStringList Expand(const QStringList& words, const QStringList& files);

private:
    // Where the first word of the line ends (past its closing quote), or -1.
    static qsizetype FirstWordEnd(const QString& line, qsizetype start);
    // One word with its codes replaced; sets named when it held a file code.
    static QString ExpandWord(const QString& word, const QStringList& files, bool& named);
};
