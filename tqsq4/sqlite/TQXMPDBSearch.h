#pragma once

#include "BitVector.h"
#include "TQSQLite.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// One search text of CTQXMPDB::FTIQuery as a single statement whose text does not grow
// with the number of terms: the terms travel as one bound JSON array, so a search of ten
// thousand words neither reaches SQLite's limits on an expression nor is ever spliced into
// the SQL. The statement yields (file, term number) rows and the way the terms combine is
// worked out from them in one pass.
class CTQXMPDBSearch {
public:
    // The index the searches look values up in. It is ours, beside the stored schema: a
    // database without it is searched by scanning, and readers that do not know it read
    // the tables as before.
    static const QString ValueIndexName;
    static const QString ValueIndexSql;

    // Words are separated by blanks and TABs outside double quotes; "" stands for one
    // double quote. A word where an operator is expected that is neither AND nor OR (any
    // case) is one more term joined with OR, and an operator left at the end is dropped.
    // Terms with '%' are LIKE patterns, all terms are patterns for regularExpression.
    CTQXMPDBSearch(const QString& value, bool regularExpression);

    // The statement over the values of the tag (empty: every tag, with '%': a LIKE
    // pattern) as the expression gives them; valueIndexed when the expression can be
    // looked up in the value index. Without terms it finds every non-empty value.
    QString Sql(const QString& tag, const QString& expression, bool valueIndexed) const;
    // The texts to bind as ?1, ?2 ... of Sql.
    QStringList Parameters(const QString& tag) const;
    // Takes one row of the statement.
    void AddRow(CTQSQLite::CStatement& row);
    // The files found, ascending.
    void Result(std::vector<uint32_t>& oids);

private:
    // Decides the file whose matched term numbers were collected in ascending order.
    void CloseFile();

    bool m_regularExpression;
    QStringList m_terms;
    // Per term: joined to what stands before it by AND.
    std::vector<bool> m_joinedByAnd;
    // Per term: how many terms after it are joined by AND.
    std::vector<uint32_t> m_andsAfter;
    bool m_hasAnd = false;

    // Without AND every matched file is in: the files found so far.
    CBitVector m_found;
    // With AND, rows arrive ordered by file and term: the file being collected and its
    // terms, and the files accepted so far.
    uint32_t m_file = 0;
    std::vector<int64_t> m_fileTerms;
    std::vector<uint32_t> m_accepted;
};
