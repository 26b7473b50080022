#include "foundation/TQFileParser.h"

#include "TQFile.h"

CTQFileParser::~CTQFileParser() {
    CTQFileParser::Close();
}

void CTQFileParser::SetLineSeparator(const QString& separator) {
    m_lineSeparator = separator.left(MaxLineSeparator);
}

bool CTQFileParser::Open(const QString& path) {
    Close();
    // An unreadable file must not pass for an empty list.
    if (!CTQFile::ReadTextFile(path, m_content))
        return false;
    m_open = true;
    m_position = 0;
    return true;
}

bool CTQFileParser::Close() {
    m_open = false;
    m_position = 0;
    return true;
}

bool CTQFileParser::ReadLine(QString& line) {
    line.clear();
    if (!m_open || m_lineSeparator.isEmpty())
        return false;
    const qsizetype end = m_content.indexOf(m_lineSeparator, m_position);
    if (end < 0)
        return false;
    line = m_content.sliced(m_position, end - m_position);
    m_position = end + m_lineSeparator.size();
    return true;
}

bool CTQFileParser::SplitLine(const QString& line, QStringList& fields) {
    fields.clear();
    if (!m_open)
        return false;
    QString field;
    bool inQuotes = false;
    // Characters are copied in runs up to the next separator or quote.
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        const bool ends = c == m_fieldSeparator && !inQuotes;
        const bool quote = m_quoteHandling && c == m_quoteChar;
        if (!ends && !quote)
            continue;
        field += QStringView(line).sliced(run, i - run);
        run = i + 1;
        if (ends) {
            fields.append(field);
            field.clear();
        } else {
            inQuotes = !inQuotes;
        }
    }
    field += QStringView(line).sliced(run);
    if (!field.isEmpty())
        fields.append(field);
    return !fields.isEmpty();
}
