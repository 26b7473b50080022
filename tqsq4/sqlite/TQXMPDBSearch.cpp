#include "TQXMPDBSearch.h"

#include <algorithm>

const QString CTQXMPDBSearch::ValueIndexName = u"tqidx_txdata_value"_qs;
// With the tag and the file in the index a match is answered without reading the row.
const QString CTQXMPDBSearch::ValueIndexSql =
    u"CREATE INDEX IF NOT EXISTS tqidx_txdata_value ON txdata (IFNULL(frmval,value),tagid,oid)"_qs;

namespace {

const QString And = u"AND"_qs;
const QString Or = u"OR"_qs;

// The terms as a JSON array of strings. Everything beyond printable ASCII is escaped, so
// the text stays valid JSON whatever code units a term holds.
QString JsonArray(const QStringList& texts) {
    QString json = u"["_qs;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        json += i == 0 ? u"\""_qs : u",\""_qs;
        for (const QChar c : texts[i]) {
            const char16_t u = c.unicode();
            if (u == u'"' || u == u'\\') {
                json += u'\\';
                json += c;
            } else if (u < 0x20 || u >= 0x7F) {
                json += u"\\u%1"_qs.arg(static_cast<uint>(u), 4, 16, QChar(u'0'));
            } else {
                json += c;
            }
        }
        json += u'"';
    }
    return json + u']';
}

// The join that keeps the values of the tag. The unary plus keeps SQLite from fetching
// every value of a tag through idx_txdata_tagid when the values are what narrows.
QString TagJoin(const QString& tag) {
    if (tag.isEmpty()) {
        return {};
    }
    return tag.contains(u'%')
               ? u" CROSS JOIN txtag t ON (+d.tagid = t.id) AND (t.schema = 1) AND t.tag LIKE ?1"_qs
               : u" CROSS JOIN txtag t ON (+d.tagid = t.id) AND (t.schema = 1) AND t.tag = ?1"_qs;
}

} // namespace

CTQXMPDBSearch::CTQXMPDBSearch(const QString& value, bool regularExpression)
    : m_regularExpression(regularExpression) {
    QString word;
    bool quoted = false;
    bool expectOperator = false;
    bool nextByAnd = false;
    const auto addTerm = [&](const QString& term) {
        m_terms << term;
        m_joinedByAnd.push_back(expectOperator ? false : nextByAnd);
        expectOperator = true;
    };
    const auto endWord = [&] {
        const QString w = word.trimmed();
        word.clear();
        if (w.isEmpty()) {
            return;
        }
        if (expectOperator &&
            (w.compare(And, Qt::CaseInsensitive) == 0 || w.compare(Or, Qt::CaseInsensitive) == 0)) {
            nextByAnd = w.compare(And, Qt::CaseInsensitive) == 0;
            expectOperator = false;
        } else {
            addTerm(w);
        }
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'"' && i + 1 < value.size() && value[i + 1] == u'"') {
            word += u'"';
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            endWord();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty()) {
        addTerm(word.trimmed());
    }
    m_andsAfter.assign(m_terms.size(), 0);
    for (qsizetype i = m_terms.size() - 1; i > 0; --i) {
        m_andsAfter[i - 1] = m_andsAfter[i] + (m_joinedByAnd[i] ? 1 : 0);
    }
    m_hasAnd = std::find(m_joinedByAnd.begin(), m_joinedByAnd.end(), true) != m_joinedByAnd.end();
}

QString CTQXMPDBSearch::Sql(const QString& tag, const QString& expression,
                            bool valueIndexed) const {
    const QString join = TagJoin(tag);
    if (m_terms.isEmpty()) {
        return u"SELECT d.oid FROM txdata d"_qs + join +
               u" WHERE IFNULL(IFNULL(d.frmval,d.value),'') <> ''"_qs;
    }
    const QString terms = u"json_each(?"_qs + QString::number(tag.isEmpty() ? 1 : 2) + u')';
    const bool anyPattern =
        m_regularExpression || std::any_of(m_terms.begin(), m_terms.end(),
                                           [](const QString& t) { return t.contains(u'%'); });
    const bool anyEqual =
        !m_regularExpression && std::any_of(m_terms.begin(), m_terms.end(),
                                            [](const QString& t) { return !t.contains(u'%'); });
    QStringList tables;
    QStringList branches;
    // Terms compared with '=': looked up in the value index term by term, or matched
    // against an automatic index of the terms while the values are scanned once.
    if (anyEqual) {
        tables << u"q(k,v) AS MATERIALIZED (SELECT key,value FROM "_qs + terms +
                      u" WHERE instr(value,'%') = 0)"_qs;
        branches << (valueIndexed ? u"SELECT +d.oid AS oid,q.k AS k FROM q CROSS JOIN txdata d"_qs +
                                        join + u" WHERE "_qs + expression + u" = q.v"_qs
                                  : u"SELECT +d.oid AS oid,q.k AS k FROM txdata d CROSS JOIN q"_qs +
                                        join + u" WHERE q.v = "_qs + expression);
    }
    // Patterns: the values are scanned once, each tried against every pattern.
    if (anyPattern) {
        tables << u"p(k,v) AS MATERIALIZED (SELECT key,value FROM "_qs + terms +
                      (m_regularExpression ? u")"_qs : u" WHERE instr(value,'%') > 0)"_qs);
        branches << u"SELECT +d.oid AS oid,p.k AS k FROM txdata d CROSS JOIN p"_qs + join +
                        (m_regularExpression ? u" WHERE REGEXP(p.v,"_qs + expression + u')'
                                             : u" WHERE "_qs + expression + u" LIKE p.v"_qs);
    }
    return u"WITH "_qs + tables.join(u',') +
           (m_hasAnd ? u" SELECT oid,k FROM ("_qs : u" SELECT oid FROM ("_qs) +
           branches.join(u" UNION ALL "_qs) + (m_hasAnd ? u") ORDER BY oid,k"_qs : u")"_qs);
}

QStringList CTQXMPDBSearch::Parameters(const QString& tag) const {
    QStringList parameters;
    if (!tag.isEmpty()) {
        parameters << tag;
    }
    if (!m_terms.isEmpty()) {
        parameters << JsonArray(m_terms);
    }
    return parameters;
}

void CTQXMPDBSearch::AddRow(CTQSQLite::CStatement& row) {
    const auto oid = static_cast<uint32_t>(row.GetInt(0));
    if (!m_hasAnd) {
        m_found.Set(oid, 32);
        return;
    }
    if (!m_fileTerms.empty() && oid != m_file) {
        CloseFile();
    }
    m_file = oid;
    m_fileTerms.push_back(row.GetInt(1));
}

// Terms combine strictly from left to right: R = ((t0 op1 t1) op2 t2) ... A file is in R
// exactly when it matches some term j that is the first or joined by OR, and every term
// after j that is joined by AND.
void CTQXMPDBSearch::CloseFile() {
    int64_t last = -1;
    for (const int64_t k : m_fileTerms) {
        if (!m_joinedByAnd[k]) {
            last = k;
        }
    }
    if (last >= 0) {
        uint32_t ands = 0;
        int64_t previous = -1;
        for (const int64_t k : m_fileTerms) {
            ands += k > last && k != previous && m_joinedByAnd[k] ? 1 : 0;
            previous = k;
        }
        if (ands == m_andsAfter[last]) {
            m_accepted.push_back(m_file);
        }
    }
    m_fileTerms.clear();
}

void CTQXMPDBSearch::Result(std::vector<uint32_t>& oids) {
    if (!m_hasAnd) {
        m_found.Convert(oids);
        return;
    }
    if (!m_fileTerms.empty()) {
        CloseFile();
    }
    oids = std::move(m_accepted);
    m_accepted.clear();
}
