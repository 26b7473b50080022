/*
 * Copies tblob, txtag and txdata from this object's store into another database, one table after
 * the other, and then builds the indexes there. CopyTables calls CopyTable for each of them, which
 * recreates the table and compiles the insert; CopyLoop then steps through the source rows and
 * inserts them in batches. Row ids and tag ids are kept, while tag texts pass through ConvertTag.
 * One SCopy goes along all the way with the target, the progress callback and the running count.
 */
#include "TQXMPDB.h"

#include "SQLiteTransaction.h"

#include <algorithm>
#include <sqlite3.h>

// Copying the three tables of a store into a new database, with the tags of the
// previous form converted to the current one.

namespace {

constexpr int ProgressStep = 500;
constexpr int CommitStep = 5000;

// How each column of a source select is bound to the insert: I integer, D double,
// T text, B blob; NULL stays NULL.
int BindColumns(CTQSQLite::CStatement& from, CTQSQLite::CStatement& to, const char* kinds) {
    // Columns count from 0 and parameters from 1, hence i + 1 below. The length of kinds decides
    // how many columns are copied, so it has to match the select and the insert.
    int rc = SQLITE_OK;
    for (int i = 0; rc == SQLITE_OK && kinds[i] != 0; ++i) {
        if (from.IsNull(i)) {
            rc = to.BindNull(i + 1);
            continue;
        }
        switch (kinds[i]) {
        case 'I':
            rc = to.BindInt(i + 1, from.GetInt(i));
            break;
        case 'D':
            rc = to.BindDouble(i + 1, from.GetDouble(i));
            break;
        case 'T':
            rc = to.BindString(i + 1, from.GetString(i));
            break;
        default: {
            uint32_t size = 0;
            const void* bytes = from.GetBytes(i, size);
            rc = to.BindBytes(i + 1, bytes, size);
        }
        }
    }
    return rc;
}

// A tag of the previous form in the current form, array items written "[n]".
QString ConvertTag(const QString& tag) {
    QString text = CTQXMPDB::GetTagPrefix35(tag);
    if (text.indexOf(u"/*[") > 0 && !text.contains(u"[@")) {
        text.replace(u"/*["_qs, u"["_qs);
    }
    return text;
}

// The id is copied unchanged, which keeps the tagid values in txdata valid without translation.
// Schema becomes 1, the value Init asks for when it loads the tags.
int BindTag(CTQSQLite::CStatement& from, CTQSQLite::CStatement& to) {
    int rc = to.BindInt(1, from.GetInt(0));
    rc = rc               ? rc
         : from.IsNull(1) ? to.BindNull(2)
                          : to.BindString(2, ConvertTag(from.GetString(1)));
    rc = rc ? rc : from.IsNull(2) ? to.BindNull(3) : to.BindInt(3, from.GetInt(2));
    return rc ? rc : to.BindInt(4, 1);
}

// The value goes to value and frmval alike.
int BindValue(CTQSQLite::CStatement& from, CTQSQLite::CStatement& to) {
    int rc = BindColumns(from, to, "IIT");
    if (rc == SQLITE_OK) {
        rc = from.IsNull(2) ? to.BindNull(4) : to.BindString(4, from.GetString(2));
    }
    return rc;
}

} // namespace

// An example of why the order counts: a tag with exif/1.0/aux/ also contains exif/1.0/. With the
// aux row in front the prefix lands after aux/; with exif first the result would read
// exif/1.0/exif:aux/.
const std::vector<std::pair<QString, QString>>& CTQXMPDB::NamespacePrefixes() {
    // The first row whose URI occurs in a tag wins: longer URIs stand before the URIs
    // they extend, except where the order has always been otherwise (xapG, xapT).
    static const std::vector<std::pair<QString, QString>> table = {
        {u"Iptc4xmpCore:"_qs, u"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"_qs},
        {u"aux:"_qs, u"http://ns.adobe.com/exif/1.0/aux/"_qs},
        {u"album:"_qs, u"http://ns.adobe.com/album/1.0/"_qs},
        {u"bmsp:"_qs, u"http://ns.adobe.com/StockPhoto/1.0/"_qs},
        {u"crs:"_qs, u"http://ns.adobe.com/camera-raw-settings/1.0/"_qs},
        {u"dc:"_qs, u"http://purl.org/dc/elements/1.1/"_qs},
        {u"exif:"_qs, u"http://ns.adobe.com/exif/1.0/"_qs},
        {u"iX:"_qs, u"http://ns.adobe.com/iX/1.0/"_qs},
        {u"jp2k:"_qs, u"http://ns.adobe.com/jp2k/1.0/"_qs},
        {u"jpeg:"_qs, u"http://ns.adobe.com/jpeg/1.0/"_qs},
        {u"pdf:"_qs, u"http://ns.adobe.com/pdf/1.3/"_qs},
        {u"photoshop:"_qs, u"http://ns.adobe.com/photoshop/1.0/"_qs},
        {u"png:"_qs, u"http://ns.adobe.com/png/1.0/"_qs},
        {u"ks:"_qs, u"http://ns.kestrane.com/tavora/1.1/"_qs},
        {u"rdf:"_qs, u"http://www.w3.org/1999/02/22-rdf-syntax-ns#"_qs},
        {u"stDim:"_qs, u"http://ns.adobe.com/xap/1.0/sType/Dimensions#"_qs},
        {u"stEvt:"_qs, u"http://ns.adobe.com/xap/1.0/sType/ResourceEvent#"_qs},
        {u"stFNT:"_qs, u"http://ns.adobe.com/xap/1.0/sType/Font#"_qs},
        {u"stJob:"_qs, u"http://ns.adobe.com/xap/1.0/sType/Job#"_qs},
        {u"stMfs:"_qs, u"http://ns.adobe.com/xap/1.0/sType/ManifestItem#"_qs},
        {u"stRef:"_qs, u"http://ns.adobe.com/xap/1.0/sType/ResourceRef#"_qs},
        {u"stVer:"_qs, u"http://ns.adobe.com/xap/1.0/sType/Version#"_qs},
        {u"tiff:"_qs, u"http://ns.adobe.com/tiff/1.0/"_qs},
        {u"x:"_qs, u"adobe:ns:meta/"_qs},
        {u"xapBJ:"_qs, u"http://ns.adobe.com/xap/1.0/bj/"_qs},
        {u"xapG:"_qs, u"http://ns.adobe.com/xap/1.0/g/"_qs},
        {u"xapGImg:"_qs, u"http://ns.adobe.com/xap/1.0/g/img/"_qs},
        {u"xapMM:"_qs, u"http://ns.adobe.com/xap/1.0/mm/"_qs},
        {u"xapRights:"_qs, u"http://ns.adobe.com/xap/1.0/rights/"_qs},
        {u"xapT:"_qs, u"http://ns.adobe.com/xap/1.0/t/"_qs},
        {u"xapTPg:"_qs, u"http://ns.adobe.com/xap/1.0/t/pg/"_qs},
        {u"xap:"_qs, u"http://ns.adobe.com/xap/1.0/"_qs},
        {u"xml:"_qs, u"http://www.w3.org/XML/1998/namespace/"_qs},
        {u"xmpidq:"_qs, u"http://ns.adobe.com/xmp/Identifier/qual/1.0/"_qs},
        {u"lr:"_qs, u"http://ns.adobe.com/lightroom/1.0/"_qs},
    };
    return table;
}

// Puts the prefix behind the URI: xap/1.0/Rating becomes xap/1.0/xap:Rating. A tag without a
// listed URI is only trimmed. The URI is still there afterwards, so converting a tag twice would
// insert the prefix twice; pass only tags of the previous form.
QString CTQXMPDB::GetTagPrefix35(const QString& tag) {
    QString text = tag.trimmed();
    if (text.isEmpty()) {
        return text;
    }
    for (const auto& [prefix, uri] : NamespacePrefixes()) {
        if (text.contains(uri)) {
            text.replace(uri, uri + prefix);
            break;
        }
    }
    return text;
}

// The name is joined into the SQL text, so it must be a plain table name. A query that fails
// counts as 0.
int64_t CTQXMPDB::CountRows(const QString& table) {
    int64_t count = 0;
    Query(u"SELECT COUNT(*) FROM "_qs + table, nullptr,
          [&](CTQSQLite::CStatement& row) { count = row.GetInt(0); });
    return count;
}

// Batches already committed stay in the target when a later row fails or the copy is stopped, so
// an error can leave a partly filled table. An empty source table simply ends in the commit.
int CTQXMPDB::CopyLoop(SCopy& copy, const QString& selectSql, CTQSQLite::CStatement& insert,
                       const CopyBinder& bind) {
    CSQLiteTransaction transaction(copy.target, false);
    if (!transaction.BeginTrans()) {
        return BeginFailure(copy.target);
    }
    CTQSQLite::CStatement select(m_db);
    int rc = RunFresh(select, selectSql, nullptr);
    // The counter starts at 1 and goes up after each row, so the first report comes after 499 rows
    // of a table and the first commit after 4999. The true count, over all tables, is copy.copied.
    for (int64_t counter = 1; rc == SQLITE_ROW; rc = select.Step()) {
        // Binding needs a reset statement. A reset keeps the old bindings, but the binder sets
        // each parameter again, NULL ones included, so no value carries over from the row before.
        insert.Reset();
        rc = bind(select, insert);
        rc = rc ? rc : copy.target->Execute(insert);
        if (rc != SQLITE_OK) {
            return rc;
        }
        ++copy.copied;
        ++counter;
        if (counter % ProgressStep == 0) {
            // A nonzero answer from the handler stops the copy, and the rows since the last commit
            // are not committed.
            if (copy.target->TriggerProcessHandler() != 0) {
                return SQLITE_ABORT;
            }
            copy.Report(90);
        }
        if (counter % CommitStep == 0) {
            rc = CommitResult(transaction);
            if (rc != SQLITE_OK) {
                return rc;
            }
            if (!transaction.BeginTrans()) {
                return BeginFailure(copy.target);
            }
            rc = SQLITE_ROW;
        }
    }
    return rc == SQLITE_DONE || rc == SQLITE_OK ? CommitResult(transaction) : rc;
}

int CTQXMPDB::CopyTable(SCopy& copy, const QString& table, const QString& create,
                        const QString& select, const QString& insert, const CopyBinder& bind) {
    // The target must not be the source's own database, since the old table is dropped before the
    // rows are read. The insert is compiled only after the CREATE because SQLite looks up the
    // table when compiling.
    copy.target->Execute(u"DROP TABLE IF EXISTS "_qs + table);
    int rc = copy.target->Execute(create);
    if (rc != SQLITE_OK) {
        return rc;
    }
    CTQSQLite::CStatement to(copy.target);
    rc = to.Prepare(insert);
    return rc ? rc : CopyLoop(copy, select, to, bind);
}

int CTQXMPDB::CleanUpCopiedTags(CTQSQLite* target) {
    CSQLiteTransaction transaction(target, false);
    if (!transaction.BeginTrans()) {
        return BeginFailure(target);
    }
    // Every such tag goes, so none of their values is left without a tag.
    int rc = target->Execute(u"delete from txdata where tagid IN (select id from txtag where tag "
                             u"like '%PrimaryChromaticities/*[%')"_qs);
    rc = rc ? rc
            : target->Execute(u"delete from txtag where tag like '%PrimaryChromaticities/*[%'"_qs);
    return rc ? rc : CommitResult(transaction);
}

void CTQXMPDB::SCopy::Step(int percent) const {
    if (progress) {
        progress(percent, copied, data);
    }
}

void CTQXMPDB::SCopy::Report(int cap) const {
    if (progress) {
        // The lower bound of 1 avoids dividing by zero when the tables are empty. With 499 of 2000
        // rows copied this gives 24; the cap leaves the top percentages to the index steps.
        const int64_t percent = copied * 100 / std::max<int64_t>(total, 1);
        progress(static_cast<int>(std::min<int64_t>(percent, cap)), copied, data);
    }
}

int CTQXMPDB::CopyTables(CTQSQLite* target, CopyProgress progress, void* data) {
    if (!target) {
        return SQLITE_MISUSE;
    }
    return Guarded(
        [&] {
            ResetAll();
            SCopy copy{target, progress, data};
            if (progress) {
                copy.total =
                    CountRows(u"tblob"_qs) + CountRows(u"txdata"_qs) + CountRows(u"txtag"_qs);
            }
            int rc = CopyTable(
                copy, u"tblob"_qs,
                u"CREATE TABLE tblob (oid INTEGER PRIMARY KEY, crc INTEGER, ts REAL, rnk INTEGER, "
                u"lbl TEXT, pupd INTEGER, docid TEXT, instid TEXT, dfdocid TEXT, dfinstid TEXT, "
                u"lupd REAL, rversion INTEGER, bdata BLOB, bcrc INTEGER, src INTEGER)"_qs,
                u"SELECT oid,crc,ts,rnk,lbl,pupd,docid,instid,dfdocid,dfinstid,lupd,rversion,bdata,"
                u"bcrc,src FROM tblob ORDER BY oid"_qs,
                u"INSERT INTO tblob (oid,crc,ts,rnk,lbl,pupd,docid,instid,dfdocid,dfinstid,lupd,"
                u"rversion,bdata,bcrc,src) VALUES "
                u"(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)"_qs,
                [](CTQSQLite::CStatement& from, CTQSQLite::CStatement& to) {
                    // The whole numbers bound as D, such as rversion, go into INTEGER columns,
                    // where SQLite's affinity stores them as integers again: 1.0 becomes 1.
                    return BindColumns(from, to, "IIDITITTTTDDBDD");
                });
            rc = rc ? rc
                    : CopyTable(copy, u"txtag"_qs,
                                u"CREATE TABLE IF NOT EXISTS txtag (id INTEGER PRIMARY KEY, tag "
                                u"TEXT, type INT, schema INT)"_qs,
                                u"SELECT id,tag,type FROM txtag ORDER BY id"_qs,
                                u"INSERT INTO txtag (id,tag,type,schema) VALUES (?1,?2,?3,?4)"_qs,
                                BindTag);
            rc = rc ? rc
                    : CopyTable(copy, u"txdata"_qs,
                                u"CREATE TABLE IF NOT EXISTS txdata (oid INTEGER, tagid INTEGER, "
                                u"value TEXT, frmval TEXT)"_qs,
                                u"SELECT oid,tagid,value FROM txdata ORDER BY oid"_qs,
                                u"INSERT INTO txdata (oid,tagid,value,frmval) VALUES "
                                u"(?1,?2,?3,?4)"_qs,
                                BindValue);
            copy.Report(89);
            if (rc == SQLITE_OK) {
                rc = CleanUpCopiedTags(target);
                copy.Step(90);
                QStringList indexes = IndexStatements();
                indexes
                    << u"CREATE INDEX IF NOT EXISTS idx_txtag_tagschema ON txtag (tag,schema)"_qs;
                // The ten statements report 91 to 99, the last one held at 99 by the cap. Building
                // the indexes after the rows spares the inserts from maintaining them.
                for (qsizetype i = 0; i < indexes.size(); ++i) {
                    target->Execute(indexes[i]);
                    copy.Step(static_cast<int>(std::min<qsizetype>(91 + i, 99)));
                }
            }
            // Reported after a failed copy too, so the caller has to go by the result and not by
            // the 100.
            copy.Step(100);
            return Logged(rc, __LINE__);
        },
        __LINE__);
}
