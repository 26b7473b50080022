/*
 * Answers queries with lists of oids, groups or sorted values. The FTI methods read txdata joined
 * with txtag, and ValueExpression builds the SQL expression that FTIQuery and FTIGroupTags work
 * on. The rank, label, pending and document id methods choose a statement on tblob and leave the
 * running to LookupOids. Those paths start with ResetAll and an emptied output, whereas the
 * FetchResult overloads run the caller's SQL directly, without ResetAll.
 */
#include "TQXMPDB.h"

#include "BitVector.h"
#include "TQXMPDBSearch.h"

#include <sqlite3.h>

// Queries over the index and tblob. Every tag, term and id from outside is bound as a
// parameter; only fixed texts and numbers are part of the SQL.

namespace {

// The value expression: an optional substring of base, passed through
// xmp_convert_number when flags bit 0 asks for a numeric comparison.
QString ValueExpression(const QString& base, int substringStart, int substringLength,
                        uint32_t flags) {
    // SUBSTR counts from 1, so a start of 0 or less can stand for the whole value. Start 1 and
    // length 4 turn '2021-05-03' into '2021', and with bit 0 set that piece is then passed to
    // xmp_convert_number.
    const QString inner =
        substringStart <= 0
            ? base
            : u"SUBSTR(%1,%2,%3)"_qs.arg(base).arg(substringStart).arg(substringLength);
    return (flags & 1) != 0 ? u"xmp_convert_number("_qs + inner + u')' : inner;
}

// Binds the texts as ?1, ?2 ...
int BindTexts(CTQSQLite::CStatement& statement, const QStringList& texts) {
    int rc = SQLITE_OK;
    for (qsizetype i = 0; rc == SQLITE_OK && i < texts.size(); ++i) {
        rc = statement.BindString(static_cast<int>(i + 1), texts[i]);
    }
    return rc;
}

} // namespace

// The sql runs as it stands with nothing bound, so it must be complete and have the oid in its
// first column. Row order is lost in the bit set; the vector overload keeps it.
int CTQXMPDB::FetchResult(const QString& sql, CBitVector& oids) {
    oids.Clear();
    return Query(sql, nullptr, [&](CTQSQLite::CStatement& row) {
        oids.Set(static_cast<uint32_t>(row.GetInt(0)), 32);
    });
}

int CTQXMPDB::FetchResult(const QString& sql, std::vector<uint32_t>& oids) {
    oids.clear();
    return Query(sql, nullptr, [&](CTQSQLite::CStatement& row) {
        oids.push_back(static_cast<uint32_t>(row.GetInt(0)));
    });
}

int CTQXMPDB::FTIQuery(const QString& tag, const QString& value, bool regularExpression,
                       std::vector<uint32_t>& oids, int substringStart, int substringLength,
                       uint32_t flags) {
    return Guarded(
        [&] {
            ResetAll();
            oids.clear();
            const QString expression = ValueExpression(u"IFNULL(d.frmval,d.value)"_qs,
                                                       substringStart, substringLength, flags);
            // Only the plain value text can be looked up in the value index.
            bool valueIndexed = false;
            // True only with no substring and bit 0 clear. Any other expression leaves
            // valueIndexed false and saves the lookup in sqlite_master.
            if (expression == u"IFNULL(d.frmval,d.value)"_qs) {
                // The presence of the index is asked for on each such query; a returned row is
                // enough, and its content is not used.
                const int rc = Query(
                    u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"_qs,
                    [](CTQSQLite::CStatement& s) {
                        return s.BindString(1, CTQXMPDBSearch::ValueIndexName);
                    },
                    [&](CTQSQLite::CStatement&) { valueIndexed = true; });
                if (rc != SQLITE_OK) {
                    return Logged(rc, __LINE__);
                }
            }
            CTQXMPDBSearch search(value, regularExpression);
            // These texts are bound by position, so their order must match the numbered parameters
            // in the SQL that search builds for the same tag.
            const QStringList params = search.Parameters(tag);
            const int rc = Query(
                search.Sql(tag, expression, valueIndexed),
                [&](CTQSQLite::CStatement& s) { return BindTexts(s, params); },
                [&](CTQSQLite::CStatement& row) { search.AddRow(row); });
            if (rc == SQLITE_OK) {
                // Rows collect in search and reach oids only after a complete walk, so oids stays
                // empty on an error.
                search.Result(oids);
            }
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

// In tagPattern '%' and '_' are LIKE wildcards, so the patterns made by CollapseTag fit here.
// DISTINCT works on the finished expression: '2021-05-03' and '2021-07-01', both cut to four
// characters, give a single '2021'.
int CTQXMPDB::FTIGroupTags(const QString& tagPattern, std::vector<QString>& values,
                           int substringStart, int substringLength, uint32_t flags) {
    return Guarded(
        [&] {
            ResetAll();
            values.clear();
            const QString sql =
                u"SELECT DISTINCT "_qs +
                ValueExpression(u"IFNULL(frmval,value)"_qs, substringStart, substringLength,
                                flags) +
                u" FROM txdata d INNER JOIN txtag t ON (d.tagid = t.id) AND (t.schema = 1) AND "
                u"(t.tag LIKE ?1) ORDER BY 1"_qs;
            const int rc = Query(
                sql, [&](CTQSQLite::CStatement& s) { return s.BindString(1, tagPattern); },
                [&](CTQSQLite::CStatement& row) {
                    QString text = row.GetString(0);
                    if (!text.isEmpty()) {
                        values.push_back(std::move(text));
                    }
                });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTIGroup(const QString& tagPattern, std::vector<SFTIGroup>& groups) {
    return Guarded(
        [&] {
            ResetAll();
            groups.clear();
            SFTIGroup current;
            // Groups with an empty text are dropped. After the move current holds no usable
            // content and must be reassigned before more rows are added.
            const auto close = [&] {
                if (!current.value.isEmpty() && !current.oids.empty()) {
                    groups.push_back(std::move(current));
                }
            };
            const int rc = Query(
                u"SELECT oid,value,frmval FROM txdata d INNER JOIN txtag t ON (d.tagid = t.id) "
                u"AND (t.schema = 1) AND (t.tag LIKE ?1) ORDER BY value"_qs,
                [&](CTQSQLite::CStatement& s) { return s.BindString(1, tagPattern); },
                [&](CTQSQLite::CStatement& row) {
                    QString key = row.IsNull(2) ? QString() : row.GetString(2);
                    // A group is a run of neighbouring rows with the same frmval, in the order of
                    // value. Rows ('1','Low'), ('1','Low'), ('2','High') give Low with two oids
                    // and High with one. A NULL frmval acts as an empty key, whose group close
                    // discards.
                    if (key != current.value) {
                        close();
                        current = SFTIGroup{std::move(key), {}};
                    }
                    current.oids.push_back(static_cast<uint32_t>(row.GetInt(0)));
                });
            // Stores the last run, which no key change follows.
            close();
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTIGetSorted(const QString& tag, std::vector<SFTISortItem>& items, bool ascending,
                           const CBitVector* restrictTo) {
    return Guarded(
        [&] {
            ResetAll();
            items.clear();
            QString sql =
                u"SELECT d.oid, IFNULL(d.frmval,d.value) FROM txtag t INNER JOIN txdata d "
                u"ON (d.tagid = t.id) AND (t.schema = 1) WHERE t.tag = ?1"_qs;
            if (restrictTo) {
                // The OID range of the set narrows the scan before each row is tested.
                sql += u" AND d.OID BETWEEN %1 AND %2"_qs.arg(restrictTo->FirstSet())
                           .arg(restrictTo->LastSet());
            }
            // The oid as second key gives rows with equal text a fixed order, ascending in both
            // directions.
            sql += ascending ? u" ORDER BY IFNULL(d.frmval,d.value) ASC, d.oid ASC"_qs
                             : u" ORDER BY IFNULL(d.frmval,d.value) DESC, d.oid ASC"_qs;
            const int rc = Query(
                sql, [&](CTQSQLite::CStatement& s) { return s.BindString(1, tag); },
                [&](CTQSQLite::CStatement& row) {
                    const auto oid = static_cast<uint32_t>(row.GetInt(0));
                    // The range alone is too wide: for a set of 5, 9 and 40 the SQL can also
                    // return 12, which Test rejects.
                    if (!restrictTo || restrictTo->Test(oid)) {
                        items.push_back({oid, row.GetString(1)});
                    }
                });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

// Shared runner for the tblob lookups. Only the first column is read, so further columns in a
// statement are ignored, and bind is null when the SQL has no parameters.
int CTQXMPDB::LookupOids(const QString& sql, const Binder& bind, std::vector<uint32_t>& oids) {
    return Guarded(
        [&] {
            ResetAll();
            oids.clear();
            const int rc = Query(sql, bind, [&](CTQSQLite::CStatement& row) {
                oids.push_back(static_cast<uint32_t>(row.GetInt(0)));
            });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::GetOidsForRank(int32_t rank, std::vector<uint32_t>& oids) {
    // In SQL a NULL never equals 0, so rows without a rank need IFNULL to count as rank 0.
    if (rank == 0) {
        return LookupOids(u"SELECT oid,rnk FROM tblob WHERE IFNULL(rnk,0) = 0"_qs, nullptr, oids);
    }
    return LookupOids(
        u"SELECT oid FROM tblob WHERE rnk = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindInt(1, rank); }, oids);
}

int CTQXMPDB::GetOidsWithRank(std::vector<uint32_t>& oids) {
    return LookupOids(u"SELECT oid,rnk FROM tblob WHERE IFNULL(rnk,0) <> 0"_qs, nullptr, oids);
}

int CTQXMPDB::GetOidsForLabel(const QString& label, std::vector<uint32_t>& oids) {
    // An empty label asks for rows whose lbl is NULL or empty; binding it to the statement below
    // would miss the NULL ones.
    if (label.isEmpty()) {
        return LookupOids(u"SELECT oid FROM tblob WHERE IFNULL(lbl,'') = ''"_qs, nullptr, oids);
    }
    return LookupOids(
        u"SELECT oid FROM tblob WHERE lbl = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindString(1, label); }, oids);
}

int CTQXMPDB::GetOidsWithLabel(std::vector<uint32_t>& oids) {
    return LookupOids(u"SELECT oid FROM tblob WHERE IFNULL(lbl,'') <> ''"_qs, nullptr, oids);
}

int CTQXMPDB::GetPendingUpdates(std::vector<uint32_t>& oids) {
    const int rc = LookupOids(u"SELECT oid FROM tblob WHERE pupd = 1"_qs, nullptr, oids);
    // Oid 0 is taken out of the result, also when the lookup failed.
    std::erase(oids, 0u);
    return rc;
}

int CTQXMPDB::GetDerivedDocuments(const QString& documentId, std::vector<uint32_t>& oids) {
    // The comparison uses the id as StripIdPrefix returns it. The binder holds a reference to this
    // local, which works because LookupOids finishes before the method returns.
    const QString id = StripIdPrefix(documentId);
    return LookupOids(
        u"SELECT oid FROM tblob WHERE dfdocid = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindString(1, id); }, oids);
}

int CTQXMPDB::GetDocumentsByDocID(const QString& documentId, std::vector<uint32_t>& oids) {
    // Prepared as in GetDerivedDocuments, but matched against docid instead of dfdocid.
    const QString id = StripIdPrefix(documentId);
    return LookupOids(
        u"SELECT oid FROM tblob WHERE docid = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindString(1, id); }, oids);
}
