/*
 * Reads the thumbnailer descriptions installed on the system and turns one of them into a command
 * line. LoadAll goes through the data folders and keeps the files that Parse accepts. Parse splits
 * the Exec value into words once; Arguments later fills the field codes of each word for one
 * picture. Because the split comes before the filling, a path with blanks stays a single argument.
 */
#include "KSPIThumbnailerEntry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Thumbnailer files are a few lines long; anything larger is not one.
constexpr qint64 kMaxEntryFile = 65536;

// Splits an Exec value into words: blanks separate them, double quotes group, and a
// backslash inside quotes takes the next character as it is.
QStringList SplitExec(const QString& exec) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Tested before the quote, so that \" inside quotes adds a quote character instead of
        // ending the group. A backslash that is the last character is kept as it is.
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            // A quote starts a word even if nothing follows in it: a "" b gives three words, the
            // middle one empty.
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// Works in one pass over the word, so a percent sign inside an inserted path is not expanded
// again. With size 128, "%s%%" becomes "128%"; a lone percent sign at the end of the word stays.
QString ExpandFieldCodes(const QString& word, const QString& input, const QString& uri,
                         const QString& output, int size) {
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'%' || i + 1 == word.size()) {
            out += word[i];
            continue;
        }
        switch (word[++i].unicode()) {
        case u'i': out += input; break;
        case u'u': out += uri; break;
        case u'o': out += output; break;
        case u's': out += QString::number(size); break;
        case u'%': out += u'%'; break;
        default: break; // unknown codes are dropped, as desktop entries require
        }
    }
    return out;
}

} // namespace

bool KSPIThumbnailerEntry::Parse(const QByteArray& text, KSPIThumbnailerEntry& entry) {
    bool inGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(u'[')) {
            // Another group header ends the thumbnailer group, so its keys are not mixed in.
            inGroup = line == u"[Thumbnailer Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0 || line.startsWith(u'#'))
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"Exec")
            entry.m_exec = SplitExec(value);
        else if (key == u"TryExec")
            entry.m_tryExec = value;
        else if (key == u"MimeType")
            entry.m_mimeTypes = value.split(u';', Qt::SkipEmptyParts);
    }
    // TryExec may be missing; IsAvailable then takes the program as present.
    return !entry.m_exec.isEmpty() && !entry.m_mimeTypes.isEmpty();
}

std::vector<KSPIThumbnailerEntry> KSPIThumbnailerEntry::LoadAll() {
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    std::vector<KSPIThumbnailerEntry> entries;
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        const QDir folder(dir + QStringLiteral("/thumbnailers"));
        // Folders come in the order of the variable and files by name, which matters because the
        // caller runs the first entry that fits.
        for (const QString& name : folder.entryList({QStringLiteral("*.thumbnailer")},
                                                    QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            KSPIThumbnailerEntry entry;
            // The size is tested before readAll, so an oversized file is not taken into memory.
            if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxEntryFile &&
                Parse(file.readAll(), entry))
                entries.push_back(std::move(entry));
        }
    }
    return entries;
}

QStringList KSPIThumbnailerEntry::Arguments(const QString& input, const QString& uri,
                                            const QString& output, int size) const {
    QStringList arguments;
    for (const QString& word : m_exec)
        arguments.append(ExpandFieldCodes(word, input, uri, output, size));
    return arguments;
}

bool KSPIThumbnailerEntry::IsAvailable() const {
    if (m_tryExec.isEmpty())
        return true;
    // An absolute path only has to exist; a bare name is searched for in the executable path.
    return m_tryExec.startsWith(u'/') ? QFile::exists(m_tryExec)
                                      : !QStandardPaths::findExecutable(m_tryExec).isEmpty();
}
