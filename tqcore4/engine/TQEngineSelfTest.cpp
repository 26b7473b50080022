// The database self test: finds and repairs broken links between folder, file and
// category records, removes orphaned XMP rows and writes its report.
#include "TQEngine.h"

#include "QDLLogfile.h"
#include "SQLiteTransaction.h"
#include "TQCoreResultCodes.h"
#include "TQFile.h"
#include "TQFormat.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQSQLite.h"

#include <algorithm>
#include <chrono>

namespace {

// Thumbnails are not expected for files with this flag.
constexpr uint16_t kNoThumbnailFlag = 0x0080;

// Orphans of the XMP tables: rows whose file has no record in the catalog's file table.
constexpr char16_t kCountBlobOrphans[] =
    u"SELECT COUNT(*) FROM tblob WHERE NOT EXISTS (SELECT 1 FROM b4ttqc3 WHERE b4ttqc3.oid = tblob.oid)";
constexpr char16_t kDeleteBlobOrphans[] =
    u"DELETE FROM tblob WHERE NOT EXISTS (SELECT 1 FROM b4ttqc3 WHERE b4ttqc3.oid = tblob.oid)";
constexpr char16_t kCountDataOrphans[] =
    u"SELECT COUNT(*) FROM txdata WHERE NOT EXISTS (SELECT 1 FROM b4ttqc3 WHERE b4ttqc3.oid = txdata.oid)";
constexpr char16_t kDeleteDataOrphans[] =
    u"DELETE FROM txdata WHERE NOT EXISTS (SELECT 1 FROM b4ttqc3 WHERE b4ttqc3.oid = txdata.oid)";
// The inner IS NOT NULL matters: in SQL, NOT IN over a list that holds a NULL is never true, so a
// single row without a tagid would keep every unused tag in place.
constexpr char16_t kDeleteUnusedTags[] =
    u"DELETE FROM txtag WHERE id NOT IN (SELECT tagid FROM txdata WHERE tagid IS NOT NULL)";

} // namespace

// One run of the self test over an open engine, inside the caller's outer transaction.
// Failures of the checks are reported and repaired; exceptions end the run.
class CTQEngineSelfTest {
public:
    // The error count is the caller's own variable, held by reference, so it stays readable after
    // the run ends, even when an exception cuts the run short. SelfTest sets it to zero first.
    CTQEngineSelfTest(CTQEngine& engine, CTQFile* report, uint32_t& errors)
        : m_engine(engine), m_catalog(engine.m_catalog), m_report(report), m_errors(errors) {}

    // Without a report file the text is dropped, but the checks and repairs run just the same.
    template <class... A> void Write(const char16_t* format, const A&... args) const {
        if (m_report)
            m_report->WriteString(TQFormat(format, args...));
    }

    // Steps through the checks inside the outer transaction and commits it. When the
    // transaction rolls back, or a nested level's rollback makes its commit fail, the
    // connection's rollback procedure reads the catalog back from the tables.
    uint32_t RunInside(CSQLiteTransaction& outer) {
        const auto start = std::chrono::steady_clock::now();
        Write(u"Analyzing database %s\r\n", m_engine.m_db->GetFileName());
        try {
            Run(start);
            // Run returns nothing: errors it found and repaired still give Ok, and only a failed
            // commit or an exception makes the run fail. The caller reads the number of errors
            // from the shared count.
            return outer.Commit() ? uint32_t(TQErr::Ok) : uint32_t(TQCoreErr::Sql);
        } catch (...) {
            const uint32_t result = m_engine.CaughtCode(__LINE__);
            outer.Rollback();
            return result;
        }
    }

private:
    // The order of the phases matters. Files whose folder record is missing are removed in
    // CheckFiles, so CheckGroups, coming later, also drops the category links to them. CleanXmp
    // goes last and so measures orphans against the file table as the repairs left it.
    void Run(std::chrono::steady_clock::time_point start) {
        m_engine.Notify(CTQEngine::CBSelfTestStart, 0, 0, nullptr);
        m_engine.Notify(CTQEngine::CBProgress, 0, 0, nullptr);
        CheckFolders();
        CheckFiles();
        CheckGroups();
        CleanXmp();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        Write(u"  Done with %d errors\r\n\r\n", m_errors);
        Write(u"  Completed in %ds.\r\n", int32_t(elapsed.count() / 1000));
        if (m_errors)
            Write(u"  Database had %lu errors which have been corrected.\r\n\r\n", m_errors);
        else
            Write(u"  Database is healthy.\r\n");
        m_engine.Notify(CTQEngine::CBProgress, 100, 0, nullptr);
        m_engine.Notify(CTQEngine::CBWorkDone, 0, 0, nullptr);
    }

    // Counts one record examined; share is the whole percentage a phase may reach.
    void Step(uint32_t share) {
        // Index and total both run on from phase to phase, each phase adding its records to the
        // total before its first step. With 200 folders and a share of 25, the eighth step gives
        // 25 * 8 / 200 = 1 percent. The product is formed in 64 bits so that large catalogs cannot
        // overflow it, and the maximum with 1 keeps the divisor from being zero.
        ++m_index;
        const uint32_t percent = uint32_t(uint64_t(share) * m_index / std::max<uint64_t>(m_total, 1));
        // The window is told only when the whole percentage changes, not for each record. The
        // starting value of -1 matches no percentage, so the first step always reports, even at 0.
        if (int64_t(percent) != m_lastPercent) {
            m_lastPercent = percent;
            m_engine.Notify(CTQEngine::CBProgress, percent, 0, nullptr);
        }
    }

    QString FolderPath(const CTQFolder& folder) const { return folder.URI().WindowsPath(); }

    // Gives an empty string when the catalog has no address for the file, so a report line about a
    // missing record shows a blank path instead of failing.
    QString FilePath(uint32_t oid) const {
        CTQURI uri;
        return m_catalog.GetFileURI(oid, uri) == TQErr::Ok ? uri.WindowsPath() : QString();
    }

    // The checks work on copies of folder records; a repair reaches the catalog only through this
    // call.
    bool Store(const CTQFolder& folder) { return m_catalog.UpdateFolder(folder) == TQErr::Ok; }

    void CheckFolders() {
        std::vector<uint32_t> oids;
        m_catalog.GetFolders(oids);
        m_total = oids.size();
        Write(u"  Checking %lu folder records\r\n", uint32_t(oids.size()));
        for (uint32_t oid : oids) {
            CheckFolder(oid);
            Step(100 / 4);
        }
        Write(u"  Done with %d errors\r\n\r\n", m_errors);
    }

    void CheckFolder(uint32_t oid) {
        // The record is looked up afresh for each folder, so a child link that an earlier folder's
        // check restored to this one is already seen here.
        const CTQFolder* present = m_catalog.GetFolder(oid);
        if (!present) {
            ++m_errors;
            Write(u"  Error: Loading folder %lu\r\n", oid);
            return;
        }
        // One copy passes through all three checks. Each repair stores the whole record, so a
        // later one carries the earlier ones along; a fresh copy of an old state would undo them.
        CTQFolder folder = *present;
        CheckFolderFiles(folder);
        CheckFolderChildren(folder);
        CheckFolderParent(folder);
    }

    // Keeps the file links that lead to a record and drops the others. For a list of five files of
    // which two are missing, kept holds three, the count rises by two and the folder is stored
    // once.
    void CheckFolderFiles(CTQFolder& folder) {
        std::vector<uint32_t> kept;
        kept.reserve(folder.Files().size());
        for (uint32_t file : folder.Files()) {
            if (m_catalog.GetFile(file)) {
                kept.push_back(file);
                continue;
            }
            ++m_errors;
            Write(u"    Error: GetFile failed for file %lu in folder %s\r\n", file, FolderPath(folder));
        }
        // Equal sizes mean that nothing was dropped, so an intact folder is not written.
        if (kept.size() == folder.Files().size())
            return;
        Write(u"    Problem corrected, updating Folder\r\n");
        folder.Files() = std::move(kept);
        if (!Store(folder))
            Write(u"      Error: Updating Folder\r\n");
    }

    void CheckFolderChildren(CTQFolder& folder) {
        // The broken links are gathered first and removed after the loop, because RemoveChild
        // would change the list while it is being walked.
        std::vector<uint32_t> invalid;
        for (uint32_t child : folder.Children()) {
            if (m_catalog.GetFolder(child))
                continue;
            ++m_errors;
            invalid.push_back(child);
            Write(u"    Error: GetFolder failed for child folder %lu in folder %s\r\n", child,
                  FolderPath(folder));
        }
        if (invalid.empty())
            return;
        Write(u"      Repairing invalid child folder links\r\n");
        for (uint32_t child : invalid)
            folder.RemoveChild(child);
        Write(Store(folder) ? u"      Problem fixed, invalid child folders removed.\r\n"
                            : u"      Error: Updating Folder\r\n");
    }

    // Checks the link between folder and parent from the child's side: the folder names its
    // parent, and the parent must list the folder. If folder 12 names parent 5 and the parent
    // lists only 7 and 9, 12 is added to the parent. If the parent has no record, the folder moves
    // to the top level instead.
    void CheckFolderParent(CTQFolder& folder) {
        const uint32_t parentOid = folder.ParentFolder();
        // Zero marks a top-level folder, which has no parent to check.
        if (parentOid == 0)
            return;
        if (const CTQFolder* present = m_catalog.GetFolder(parentOid)) {
            const auto& children = present->Children();
            if (std::find(children.begin(), children.end(), folder.Oid()) != children.end())
                return;
            ++m_errors;
            Write(u"    Error: Parent folder %lu has no child link to folder %s\r\n", parentOid,
                  FolderPath(folder));
            // Here the parent is the record to repair, so it is the parent that is copied, changed
            // and stored; the folder stays as it is.
            CTQFolder parent = *present;
            parent.AddChild(folder.Oid());
            Write(Store(parent) ? u"      Problem fixed, child link restored.\r\n"
                                : u"      Error: Updating Folder\r\n");
            return;
        }
        ++m_errors;
        Write(u"    Error: GetFolder failed for parent folder %lu in folder %s. Promoting folder "
              u"to top-level folder.\r\n",
              parentOid, FolderPath(folder));
        // ParentFolder gives access to the field itself, so this changes the copy, and Store then
        // writes it.
        folder.ParentFolder() = 0;
        if (!Store(folder))
            Write(u"      Error: Updating Folder\r\n");
    }

    void CheckFiles() {
        // The set is turned into a list of its own before the checks, and removals wait until the
        // loop is over, so the walk does not depend on records that vanish.
        CBitVector set;
        m_catalog.GetFiles(set);
        std::vector<uint32_t> oids;
        set.Convert(oids);
        m_total += oids.size();
        Write(u"  Checking %lu file records\r\n", uint32_t(oids.size()));
        CTQBlobStore& thumbs = m_engine.m_stores[CTQEngine::StoreThumbs];
        std::vector<uint32_t> failed;
        for (uint32_t oid : oids) {
            // The tests build on each other: the file must exist before its properties are read,
            // and its folder is looked up before the thumbnail counts. A file is therefore counted
            // once at most, for the first test it fails.
            if (const CTQCatFile* file = m_catalog.GetFile(oid); !file) {
                ++m_errors;
                failed.push_back(oid);
                Write(u"  GetFile failed for file %lu\r\n", oid);
            } else if (const uint32_t folder = file->Properties().FolderOid;
                       !m_catalog.GetFolder(folder)) {
                ++m_errors;
                failed.push_back(oid);
                Write(u"  GetFolder failed for file %lu, folder %lu\r\n", oid, folder);
            } else if (!(file->Properties().Flags & kNoThumbnailFlag) && !thumbs.HasOid(oid)) {
                ++m_errors;
                Write(u"  No thumbnail for file '%s' (%lu). Rescan the containing folder.\r\n",
                      FilePath(oid), oid);
            }
            Step(100 / 4);
        }
        Write(u"  Done with %d errors\r\n\r\n", m_errors);
        if (failed.empty())
            return;
        Write(u"  Removing %lu failed file records\r\n", uint32_t(failed.size()));
        for (uint32_t oid : failed) {
            // The path goes into the report before the removal, since it is looked up through the
            // record that is about to go. For a file whose record could not be read it may be
            // blank.
            Write(u"    %s\r\n", FilePath(oid));
            // The engine's removal takes the thumbnail, similarity record, image
            // properties and XMP data with the record.
            m_engine.RemoveFile(oid);
        }
    }

    void CheckGroups() {
        // The numbers are copied out of the map first, because the checks below update groups and
        // the removal at the end takes them out.
        std::vector<uint32_t> oids;
        oids.reserve(m_catalog.Groups().size());
        for (const auto& [oid, group] : m_catalog.Groups())
            oids.push_back(oid);
        m_total += oids.size();
        Write(u"  Checking %lu category records\r\n", uint32_t(oids.size()));
        std::vector<uint32_t> invalid;
        for (uint32_t oid : oids) {
            QString name;
            m_catalog.GetFullGroupName(oid, name);
            Write(u"  [%06lu] %s\r\n", oid, name);
            CTQGroup group;
            if (m_catalog.LookupGroup(oid, group) != TQErr::Ok) {
                ++m_errors;
                Write(u"    GetCat failed for category %lu\r\n", oid);
                invalid.push_back(oid);
            } else {
                // The three checks share one copy of the group, so the update after the image
                // check keeps the child links already removed. The formula comes last and is thus
                // calculated for the repaired group.
                CheckGroupChildren(group);
                CheckGroupImages(group);
                CheckGroupCalculates(group);
            }
            Step(100 / 3);
        }
        // Categories that cannot be read are removed only after all of them were visited. Links to
        // them are judged by the group map, where they are still present during the loop.
        if (!invalid.empty()) {
            Write(u"    Deleting %lu invalid categories\r\n", uint32_t(invalid.size()));
            for (uint32_t oid : invalid)
                m_catalog.RemoveGroup(oid);
            Write(u"    Done");
        }
        Write(u"  Done with %d errors\r\n\r\n", m_errors);
    }

    void CheckGroupChildren(CTQGroup& group) {
        std::vector<uint32_t> dropped;
        for (uint32_t child : group.Children()) {
            // A zero link is dropped without counting as an error, yet it is enough to have the
            // group stored. For the children 0, 8 and 9, with 9 missing, the count rises by one
            // while the report names two links removed.
            if (child == 0) {
                dropped.push_back(child);
            } else if (!m_catalog.Groups().contains(child)) {
                ++m_errors;
                Write(u"    GetChildCat failed for category %lu, parent %lu\r\n", child, group.Oid());
                dropped.push_back(child);
            }
        }
        if (dropped.empty())
            return;
        for (uint32_t child : dropped)
            group.RemoveChild(child);
        m_catalog.UpdateGroup(group);
        Write(u"    Category updated, links to %lu child categories removed.\r\n",
              uint32_t(dropped.size()));
    }

    void CheckGroupImages(CTQGroup& group) {
        std::vector<uint32_t> dropped;
        const CBitVector& images = group.Images();
        // NextSet gives the first set bit at or after its argument and uint32_t(-1) when there is
        // none. The loop stops at that value before adding 1, so the start position cannot wrap
        // around to 0.
        for (uint32_t file = images.NextSet(0); file != uint32_t(-1); file = images.NextSet(file + 1)) {
            if (m_catalog.GetFile(file))
                continue;
            ++m_errors;
            Write(u"    GetImage failed for category %lu, file %lu: %lu\r\n", group.Oid(), file,
                  TQErr::NotFound);
            dropped.push_back(file);
        }
        if (dropped.empty())
            return;
        group.RemoveImage(dropped);
        m_catalog.UpdateGroup(group);
        Write(u"    Category updated, links to %lu images removed.\r\n", uint32_t(dropped.size()));
    }

    // A formula that names a removed category or reaches itself cannot be calculated; the
    // failed calculation marks the category in error, which the report counts.
    void CheckGroupCalculates(const CTQGroup& group) {
        // The calculated files are thrown away; only the code matters here.
        CBitVector files;
        if (const uint32_t code = group.Calculate(&m_catalog, files); code != TQErr::Ok) {
            ++m_errors;
            Write(u"    Failed to calculate categroy: %lu\r\n", code);
        }
    }

    // A statement that cannot be prepared, or whose step gives anything but 100, counts as 0.
    // CleanOrphans then deletes nothing and reports success.
    int64_t Count(const char16_t* sql) {
        CTQSQLite::CStatement statement(m_engine.m_db.get());
        if (statement.Prepare(QString::fromUtf16(sql)) != 0 || statement.Step() != 100)
            return 0;
        return statement.GetInt(0);
    }

    // False when the deletion failed.
    bool CleanOrphans(const char16_t* count, const char16_t* remove, const char16_t* line) {
        // The number of orphans goes into the report but is not added to the error count, so a
        // database with orphans alone can still be called healthy.
        const int64_t n = Count(count);
        Write(line, int32_t(n));
        // With nothing to delete the statement is not run, and the result is true so that the
        // nested transaction commits.
        if (n <= 0)
            return true;
        const int result = m_engine.m_db->Execute(QString::fromUtf16(remove));
        Write(u"    problem corrected\r\n");
        return result == 0;
    }

    // A nested transaction whose failed statement rolls it back, and with it the outer one.
    static void End(CSQLiteTransaction& nested, bool ok) {
        if (ok)
            nested.Commit();
        else
            nested.Rollback();
    }

    // Works in two nested transactions, one after the other. The first counts orphans and deletes
    // them if there are any; the second runs the deletions without counting first and then clears
    // unused tags, so it also covers tables whose count could not be taken.
    void CleanXmp() {
        CTQSQLite* db = m_engine.m_db.get();
        Write(u"  Checking for delete cascade consistency\r\n");
        {
            // The braces end the first transaction before the second begins.
            CSQLiteTransaction nested(db, false);
            nested.BeginTrans();
            bool ok = CleanOrphans(kCountBlobOrphans, kDeleteBlobOrphans,
                                   u"    %ld unassigned records found in tb\r\n");
            // The call stands before the && so that the second table is cleaned even if the first
            // deletion failed; ok still remembers that failure.
            ok = CleanOrphans(kCountDataOrphans, kDeleteDataOrphans,
                              u"    %ld unassigned records found in txd\r\n") && ok;
            End(nested, ok);
        }
        Write(u"    Cleaning up XMP cache\r\n");
        CSQLiteTransaction nested(db, false);
        nested.BeginTrans();
        bool ok = true;
        int step = 0;
        // Tags come last because a tag is unused only once the orphaned rows naming it are gone.
        // The loop does not stop at a failure, so the report shows a result for each step, and one
        // failure is enough to roll all three back.
        for (const char16_t* sql : {kDeleteDataOrphans, kDeleteBlobOrphans, kDeleteUnusedTags}) {
            const int result = db->Execute(QString::fromUtf16(sql));
            Write(u"      Step %d: %d\r\n", ++step, result);
            ok = ok && result == 0;
        }
        End(nested, ok);
    }

    CTQEngine& m_engine;
    CTQCatalog& m_catalog;
    CTQFile* m_report;
    uint32_t& m_errors;
    uint64_t m_index = 0;
    // Grows with each phase; it never holds the total of the whole run in advance.
    uint64_t m_total = 0;
    int64_t m_lastPercent = -1;
};

namespace {

// Sets the callback for the run and clears it on every way out.
struct SCallbackScope {
    // References to the engine's own members, so the scope must not outlive the engine or its
    // lock.
    CTQEngine::Callback& callback;
    uintptr_t& data;
    SCallbackScope(CTQEngine::Callback& c, uintptr_t& d, CTQEngine::Callback value, uintptr_t v)
        : callback(c), data(d) {
        callback = value;
        data = v;
    }
    ~SCallbackScope() {
        callback = nullptr;
        data = 0;
    }
};

} // namespace

uint32_t CTQEngine::SelfTest(CTQFile* report, uint32_t& errors, Callback callback, uintptr_t data) {
    Lock lock(m_lock);
    Info(u"+ TQEngine::SelfTest");
    errors = 0;
    // Built before the transaction, so that the report can be written for a closed engine too.
    CTQEngineSelfTest run(*this, report, errors);
    uint32_t result = TQErr::Ok;
    try {
        CSQLiteTransaction outer(m_db.get(), false);
        // The transaction must begin before any check, because the checks repair as they go. A
        // closed engine leaves right here, before the callback is set, and sends no CBFinished; an
        // open engine that cannot begin goes on with Unknown and does send it, with 0.
        if (!outer.BeginTrans() || !IsOpen()) {
            // A closed engine cannot begin; one that is open but cannot begin (the thread's
            // connection is in a transaction of its own) is reported, never taken as checked.
            if (IsOpen()) {
                result = TQErr::Unknown;
            } else {
                run.Write(u"Analyzing database %s\r\n", m_db->GetFileName());
                Error(TQCoreErr::NotOpen, u"", __LINE__);
                return TQCoreErr::NotOpen;
            }
        }
        // Declared after the transaction and so destroyed before it: the callback is already
        // cleared when the transaction guard goes.
        SCallbackScope scope(m_callback, m_callbackData, callback, data);
        if (result == TQErr::Ok)
            result = run.RunInside(outer);
        Notify(CBFinished, result == TQErr::Ok ? 1 : 0, 0, nullptr);
        run.Write(u"Analysis completed\r\n");
    } catch (...) {
        // RunInside deals with exceptions from the checks itself; this catches those thrown around
        // it, such as while beginning the transaction or notifying.
        result = CaughtCode(__LINE__);
    }
    Info(u"- TQEngine::SelfTest");
    if (result != TQErr::Ok)
        Error(result, u"TQEngine::SelfTest", __LINE__);
    return result;
}
