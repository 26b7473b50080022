// Exec lines of desktop entries. GLib's shell-word splitting is what the desktop's
// launchers use, so a line written here starts the same program everywhere.
#include <glib.h>

#include "foundation/DesktopExecLine.h"

#include <memory>

namespace {

// Characters that make an argument need quotes in an Exec line.
constexpr QStringView Reserved = u" \t\n\"'\\><~|&;$*?#()`";

// The argument vector and its strings were allocated by GLib and must be released by its matching
// function.
struct ArgvFree {
    void operator()(gchar** argv) const { g_strfreev(argv); }
};

} // namespace

// Percent signs are doubled so that expansion does not read them as field codes: /opt/my app/50%
// becomes "/opt/my app/50%%". An empty argument becomes a pair of quotes, since it would otherwise
// vanish from the line.
QString CDesktopExecLine::Quote(const QString& argument) {
    QString escaped = argument;
    escaped.replace(u'%', u"%%"_qs);
    const bool plain = !escaped.isEmpty() &&
                       std::none_of(escaped.begin(), escaped.end(),
                                    [](QChar c) { return Reserved.contains(c); });
    if (plain)
        return escaped;
    QString quoted = u"\""_qs;
    for (const QChar c : escaped) {
        // These four keep a special meaning inside double quotes.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// Gives no list for an unclosed quote, and also for an empty or blank line, which GLib reports as
// an error. Percent codes pass through untouched.
std::optional<QStringList> CDesktopExecLine::Split(const QString& line) {
    int count = 0;
    gchar** raw = nullptr;
    if (!g_shell_parse_argv(line.toUtf8().constData(), &count, &raw, nullptr))
        return std::nullopt;
    const std::unique_ptr<gchar*, ArgvFree> argv(raw);
    QStringList words;
    for (int i = 0; i < count; ++i)
        words.push_back(QString::fromUtf8(argv.get()[i]));
    return words;
}

// Finds where the first word ends in the raw text, which Split cannot tell; -1 means an unclosed
// quote. For "/opt/my app/run" %f the result is 17, just past the closing quote.
qsizetype CDesktopExecLine::FirstWordEnd(const QString& line, qsizetype start) {
    qsizetype i = start;
    while (i < line.size() && !line[i].isSpace()) {
        const QChar c = line[i];
        if (c == u'\\') {
            i += 2;
        } else if (c == u'"') {
            for (++i; i < line.size() && line[i] != u'"'; ++i)
                if (line[i] == u'\\')
                    ++i;
            if (i >= line.size())
                return -1;
            ++i;
        } else if (c == u'\'') {
            // A backslash has no meaning in single quotes, so the next quote always closes them.
            i = line.indexOf(u'\'', i + 1);
            if (i < 0)
                return -1;
            ++i;
        } else {
            ++i;
        }
    }
    // A backslash at the very end steps two places and would pass the end of the line.
    return std::min(i, line.size());
}

bool CDesktopExecLine::SplitProgram(const QString& line, QString& program, QString& rest) {
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace())
        ++start;
    const qsizetype end = FirstWordEnd(line, start);
    // Covers a blank line as well as the -1 of an unclosed quote. Both outputs stay unchanged on
    // failure.
    if (end <= start)
        return false;
    const std::optional<QStringList> first = Split(line.mid(start, end - start));
    if (!first || first->size() != 1)
        return false;
    program = first->front();
    program.replace(u"%%"_qs, u"%"_qs);
    // The rest keeps its quotes and percent codes, ready for Split and Expand.
    rest = line.mid(end).trimmed();
    return true;
}

// Sets named when a file code occurs and never clears it, so one flag can serve all words. Unknown
// codes are dropped and a lone percent sign at the end is kept.
QString CDesktopExecLine::ExpandWord(const QString& word, const QStringList& files, bool& named) {
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'%' || i + 1 == word.size()) {
            out += word[i];
            continue;
        }
        const QChar code = word[++i];
        if (code == u'%') {
            out += u'%';
        } else if (code == u'f' || code == u'u') {
            out += files.value(0);
            named = true;
        } else if (code == u'F' || code == u'U') {
            // Inside a longer word the files must share one argument, so they are joined with
            // spaces.
            out += files.join(u' ');
            named = true;
        }
    }
    return out;
}

QStringList CDesktopExecLine::Expand(const QStringList& words, const QStringList& files) {
    QStringList command;
    bool named = false;
    for (const QString& word : words) {
        // Standing alone, the code gives each file its own argument.
        if (word == u"%F" || word == u"%U") {
            command += files;
            named = true;
            continue;
        }
        const QString expanded = ExpandWord(word, files, named);
        // A word that was nothing but a dropped code leaves no empty argument behind.
        if (!expanded.isEmpty() || word.isEmpty())
            command.push_back(expanded);
    }
    // A command without a file code still receives the files: viewer -n with a and b becomes
    // viewer -n a b.
    if (!named)
        command += files;
    return command;
}
