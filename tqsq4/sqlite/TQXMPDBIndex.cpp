/*
 * Writes and reads the index rows: a txdata row holds one value and points by tagid to its tag in
 * txtag. Writing a value and deleting by tag go through TagID, which looks in the m_tagIDs cache,
 * then in txtag, and inserts the tag last. Ids learned inside a transaction are provisional, and
 * ForgetRolledBackTags, called at the start of TagID, drops them once a rollback is seen.
 * ReplaceValues deletes and inserts within one transaction, while AddValue writes a single value
 * without opening one.
 */
#include "TQXMPDB.h"

#include "KSCharConvert.h"
#include "SQLiteTransaction.h"

#include <sqlite3.h>

// The full-text index: one txdata row per value, tags entered once into txtag.

namespace {

// Tags typed 2: their values are dates.
const char16_t* const DateTags[] = {
    u"http://purl.org/dc/elements/1.1/dc:date",
    u"http://ns.adobe.com/xap/1.0/xap:CreateDate",
    u"http://ns.adobe.com/xap/1.0/xap:ModifyDate",
    u"http://ns.adobe.com/xap/1.0/xap:MetadataDate",
    u"http://ns.adobe.com/photoshop/1.0/photoshop:DateCreated",
    u"http://ns.adobe.com/pdf/1.3/pdf:CreationDate",
    u"http://ns.adobe.com/pdf/1.3/pdf:ModDate",
    u"http://ns.adobe.com/tiff/1.0/tiff:DateTime",
    u"http://ns.adobe.com/exif/1.0/exif:DateTimeOriginal",
    u"http://ns.adobe.com/exif/1.0/exif:DateTimeDigitized",
    u"http://ns.adobe.com/exif/1.0/exif:DateTime",
    u"http://ns.adobe.com/exif/1.0/exif:GPSTimeStamp",
};

int32_t TagType(const QString& tag) {
    for (const char16_t* date : DateTags) {
        if (tag.compare(QStringView(date), Qt::CaseInsensitive) == 0) {
            return 2;
        }
    }
    return 0;
}

// The LIKE pattern that covers every item and qualifier of the tag's property.
QString CollapseTag(const QString& tag) {
    // The form with slash and star is tested first, so its tags collapse even when an xml
    // qualifier follows. A match at position 0 leaves no property name, and the tag is returned
    // unchanged.
    qsizetype d = tag.indexOf(u"/*[");
    if (d >= 0) {
        return d > 0 ? tag.left(d) + u'%' : tag;
    }
    d = tag.indexOf(u'[');
    // 'dc:subject[2]' becomes 'dc:subject%', but 'dc:title[?xml:lang]' keeps its full text.
    if (d <= 0 || tag.indexOf(u"[?xml", 1) > 0 || tag.indexOf(u"[@xml", 1) > 0) {
        return tag;
    }
    return tag.left(d) + u'%';
}

} // namespace

// Looks for the tag in txtag and gives SQLITE_NOTFOUND when there is no row, which TagID takes as
// the signal to insert; other nonzero codes are real errors. The type is written only when a row
// is converted, not when its schema is already 1.
int CTQXMPDB::AdoptExistingTag(const QString& tag, int32_t type, int64_t& id) {
    bool found = false;
    bool current = false;
    int rc = Query(
        u"SELECT id,schema FROM txtag WHERE tag = ?1"_qs,
        [&](CTQSQLite::CStatement& s) { return s.BindString(1, tag); },
        [&](CTQSQLite::CStatement& row) {
            found = true;
            id = row.GetInt(0);
            current = !row.IsNull(1) && row.GetInt(1) == 1;
        });
    if (rc != SQLITE_OK || !found) {
        return rc != SQLITE_OK ? rc : SQLITE_NOTFOUND;
    }
    if (!current) {
        // A row of an older layout with the same text: it becomes a tag of the store.
        CTQSQLite::CStatement update(m_db);
        rc = RunFresh(update, u"UPDATE txtag SET schema=1,type=?2 WHERE id=?1"_qs,
                      [&](CTQSQLite::CStatement& s) {
                          const int bound = s.BindInt(1, id);
                          return bound ? bound : s.BindInt(2, type);
                      });
    }
    if (rc == SQLITE_OK) {
        RememberTag(tag, id);
    }
    return rc;
}

// Caches the id and, while a transaction is open, also lists the tag as provisional, because a
// rollback would undo a change to the txtag row behind it.
void CTQXMPDB::RememberTag(const QString& tag, int64_t id) {
    m_tagIDs[tag] = id;
    if (m_db->GetTransactionLevel() == 0) {
        return;
    }
    if (m_provisionalTags.empty()) {
        m_provisionalThread = std::this_thread::get_id();
        // The count is taken with the first provisional tag, so a later rollback shows up as a
        // difference.
        m_rollbacksSeen = m_db->GetRollbackCount();
    } else if (m_provisionalThread != std::this_thread::get_id()) {
        // A default thread id equals that of no running thread. Once tags from two threads are
        // mixed, the list can therefore only be emptied by a rollback, not by the level check in
        // ForgetRolledBackTags.
        m_provisionalThread = std::thread::id();
    }
    m_provisionalTags.push_back(tag);
}

void CTQXMPDB::ForgetRolledBackTags() {
    if (m_provisionalTags.empty()) {
        return;
    }
    // If the count was 3 at the first tag and is now 4, the provisional ids can no longer be
    // relied on and all leave the cache. A tag whose row did survive is simply read from txtag
    // again.
    if (m_db->GetRollbackCount() != m_rollbacksSeen) {
        for (const QString& tag : m_provisionalTags) {
            m_tagIDs.erase(tag);
        }
        m_provisionalTags.clear();
    } else if (m_provisionalThread == std::this_thread::get_id() &&
               m_db->GetTransactionLevel() == 0) {
        // The transaction ended without a rollback, so the ids stay cached and only the list goes.
        m_provisionalTags.clear();
    }
}

int CTQXMPDB::TagID(const QString& tag, int64_t& id) {
    // This has to precede the cache lookup: otherwise a rolled-back id could be returned, and new
    // txdata rows would point to a txtag row that does not exist.
    ForgetRolledBackTags();
    const auto cached = m_tagIDs.find(tag);
    if (cached != m_tagIDs.end()) {
        id = cached->second;
        return SQLITE_OK;
    }
    const int32_t type = TagType(tag);
    int rc = AdoptExistingTag(tag, type, id);
    if (rc == SQLITE_NOTFOUND) {
        CTQSQLite::CStatement insert(m_db);
        rc = RunFresh(insert, u"INSERT INTO txtag (tag,type,schema) VALUES(?1,?2,1)"_qs,
                      [&](CTQSQLite::CStatement& s) {
                          const int bound = s.BindString(1, tag);
                          return bound ? bound : s.BindInt(2, type);
                      });
        if (rc == SQLITE_OK) {
            // The rowid must be read before another insert on this connection replaces it.
            id = m_db->GetLastInsertedRowID();
            RememberTag(tag, id);
        }
    }
    return Logged(rc, __LINE__);
}

// Not a pure lookup: an unknown tag is entered into txtag. A failure comes back as -1.
int64_t CTQXMPDB::GetFTIPathID(const QString& tag) {
    int64_t id = -1;
    return TagID(tag, id) == SQLITE_OK ? id : -1;
}

// One prepared statement serves all records. The first error ends the loop and goes back to
// ReplaceValues, which then skips the commit.
int CTQXMPDB::InsertValues(uint32_t oid, const std::vector<SFTIRecord>& records) {
    CTQSQLite::CStatement insert(m_db);
    int rc = insert.Prepare(u"INSERT INTO txdata (oid,tagid,value,frmval) VALUES(?1,?2,?3,?4)"_qs);
    for (auto record = records.begin(); rc == SQLITE_OK && record != records.end(); ++record) {
        int64_t id = 0;
        rc = TagID(KSCharConvert::UTF8ToUnicode(record->tag), id);
        if (rc != SQLITE_OK) {
            break;
        }
        // A formatted text that is empty or equal to the value is stored as NULL; FTIQuery and
        // FTIGetSorted fall back to the value through IFNULL.
        const bool formatted = !record->frmval.empty() && record->frmval != record->value;
        rc = RunMember(
            insert,
            [&](CTQSQLite::CStatement& s) {
                int bound = s.BindInt(1, oid);
                bound = bound ? bound : s.BindInt(2, id);
                bound = bound ? bound : s.BindString(3, record->value);
                // NULL is bound explicitly, since SQLite keeps earlier bindings when a statement
                // is reset and the previous record's text could otherwise remain.
                return bound ? bound : formatted ? s.BindString(4, record->frmval) : s.BindNull(4);
            },
            true);
    }
    return rc;
}

int CTQXMPDB::DeleteValues(uint32_t oid) {
    return RunMember(*m_statements[StDeleteValues], [&](CTQSQLite::CStatement& s) { return s.BindInt(1, oid); });
}

int CTQXMPDB::ReplaceValues(uint32_t oid, const std::vector<SFTIRecord>& records) {
    return Guarded(
        [&] {
            ResetAll();
            CSQLiteTransaction transaction(m_db, false);
            if (!transaction.BeginTrans()) {
                return BeginFailure(m_db);
            }
            // The delete must come before the inserts, or it would take the new rows too. Each
            // step runs only while rc is 0, so after an error the commit is not attempted. With
            // empty records only the delete takes effect.
            int rc = DeleteValues(oid);
            rc = rc ? rc : InsertValues(oid, records);
            rc = rc ? rc : CommitResult(transaction);
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTISetU(uint32_t oid, const std::vector<SFTIRecord>& records) {
    return ReplaceValues(oid, records);
}

int CTQXMPDB::FTISet(uint32_t oid, const std::vector<SFTIRecord>& records) {
    return ReplaceValues(oid, records);
}

int CTQXMPDB::AddValue(uint32_t oid, const QString& tag, const QString& value,
                       const QString& formattedValue) {
    return Guarded(
        [&] {
            ResetAll();
            int64_t id = 0;
            int rc = TagID(tag, id);
            if (rc != SQLITE_OK) {
                // TagID has already logged the error.
                return rc;
            }
            const bool formatted = !formattedValue.isEmpty() && formattedValue != value;
            CTQSQLite::CStatement insert(m_db);
            rc = RunFresh(
                insert,
                u"INSERT OR REPLACE INTO txdata (oid,tagid,value,frmval) VALUES(?1,?2,?3,?4)"_qs,
                [&](CTQSQLite::CStatement& s) {
                    int bound = s.BindInt(1, oid);
                    bound = bound ? bound : s.BindInt(2, id);
                    // A null value is stored as SQL NULL, while an empty but non-null text goes in
                    // through BindString.
                    bound = bound ? bound : value.isNull() ? s.BindNull(3) : s.BindString(3, value);
                    return bound       ? bound
                           : formatted ? s.BindString(4, formattedValue)
                                       : s.BindNull(4);
                });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTISet(uint32_t oid, const QString& tag, const QString& value,
                     const QString& formattedValue) {
    return AddValue(oid, tag, value, formattedValue);
}

int CTQXMPDB::FTISetU(uint32_t oid, const QString& tag, const QString& value,
                      const QString& formattedValue) {
    return AddValue(oid, tag, value, formattedValue);
}

int CTQXMPDB::FTIDelete(uint32_t oid) {
    return Guarded(
        [&] {
            ResetAll();
            return Logged(DeleteValues(oid), __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTIDelete(uint32_t oid, const QString& tag) {
    return Guarded(
        [&] {
            ResetAll();
            int64_t id = 0;
            // TagID enters unknown tags, so deleting by a new tag adds its txtag row and then
            // finds nothing to remove.
            int rc = TagID(tag, id);
            if (rc != SQLITE_OK) {
                return rc;
            }
            CTQSQLite::CStatement remove(m_db);
            // The file's few rows are found by its OID: the tag's index would visit the
            // rows of every file with the tag, which makes a rating of many files quadratic.
            rc = RunFresh(remove, u"DELETE FROM txdata WHERE oid=?1 AND +tagid=?2"_qs,
                          [&](CTQSQLite::CStatement& s) {
                              const int bound = s.BindInt(1, oid);
                              return bound ? bound : s.BindInt(2, id);
                          });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTIGet(uint32_t oid, std::vector<SFTIRecord>& records) {
    return Guarded(
        [&] {
            ResetAll();
            records.clear();
            const int rc = Query(
                u"SELECT t.tag,d.value,d.frmval,t.type,t.schema FROM txdata d INNER JOIN "
                u"txtag t ON (d.tagid = t.id) AND (t.schema = 1) WHERE oid=?1 ORDER BY t.tag"_qs,
                [&](CTQSQLite::CStatement& s) { return s.BindInt(1, oid); },
                [&](CTQSQLite::CStatement& row) {
                    SFTIRecord& record = records.emplace_back();
                    row.GetString(0, record.tag);
                    row.GetString(1, record.value);
                    row.GetString(2, record.frmval);
                    record.type = static_cast<int32_t>(row.GetInt(3));
                    record.schema = static_cast<int32_t>(row.GetInt(4));
                });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}

int CTQXMPDB::FTIGetTags(std::vector<SFTITag>& tags, bool collapse) {
    return Guarded(
        [&] {
            ResetAll();
            tags.clear();
            const int rc =
                Query(u"SELECT id,tag,type FROM txtag WHERE schema = 1 ORDER BY tag ASC"_qs,
                      nullptr, [&](CTQSQLite::CStatement& row) {
                          SFTITag& tag = tags.emplace_back();
                          tag.id = row.GetInt(0);
                          tag.tag = row.GetString(1);
                          tag.type = static_cast<int32_t>(row.GetInt(2));
                          if (collapse) {
                              // Collapsing does not merge entries: 'dc:subject[1]' and
                              // 'dc:subject[2]' give two items with the text 'dc:subject%' and
                              // different ids.
                              tag.tag = CollapseTag(tag.tag);
                          }
                      });
            return Logged(rc, __LINE__);
        },
        __LINE__);
}
