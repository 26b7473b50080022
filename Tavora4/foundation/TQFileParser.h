#pragma once

#include "TQBase.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Reads a whole text file and hands it out line by line, and splits a line into fields
// at a separator, optionally keeping separators inside quotes. The separators are set
// before a file is read (the checksum-list import takes CR LF, ',' and '"' with quotes).
class CTQFileParser : public CTQBase {
public:
    // A longer line separator is cut to this many characters.
    static constexpr qsizetype MaxLineSeparator = 10;

    CTQFileParser() = default;
    ~CTQFileParser() override;
    CTQFileParser(const CTQFileParser&) = delete;
    CTQFileParser& operator=(const CTQFileParser&) = delete;

    // Reads the file, in the encoding its byte-order mark announces; false (and no file
    // open) when it cannot be read.
    virtual bool Open(const QString& path);
    // Forgets the reading position; the text stays until the next Open. Always true.
    virtual bool Close();
    // The next line without its separator. Text after the last separator is no line, and
    // an empty separator finds none.
    virtual bool ReadLine(QString& line);
    // The fields of the line; true when there is at least one. False while no file is
    // open. A field separator inside quotes is part of the field; an empty last field is
    // dropped.
    virtual bool SplitLine(const QString& line, QStringList& fields);

    void SetLineSeparator(const QString& separator);
    const QString& GetLineSeparator() const { return m_lineSeparator; }
    void SetFieldSeparator(QChar separator) { m_fieldSeparator = separator; }
    QChar GetFieldSeparator() const { return m_fieldSeparator; }
    void SetQuoteHandling(bool on) { m_quoteHandling = on; }
    bool GetQuoteHandling() const { return m_quoteHandling; }
    void SetQuoteChar(QChar quote) { m_quoteChar = quote; }
    QChar GetQuoteChar() const { return m_quoteChar; }

private:
    QString m_lineSeparator = QStringLiteral("\r\n");
    QChar m_fieldSeparator = u'\t';
    bool m_quoteHandling = false;
    QChar m_quoteChar = u'"';
    QString m_content;
    bool m_open = false;
    qsizetype m_position = 0;
};
