#include "CatalogFixture.h"
#include "EngineFileSupport.h"

#include "QDLLogfile.h"
#include "SelProps.h"
#include "TQBitmap.h"
#include "TQCoreResultCodes.h"
#include "TQMemFile.h"
#include "TQPersistantSelection.h"
#include "TQPropDB.h"
#include "TQTable.h"
#include "TQThumb.h"
#include "TQXMPDB.h"

#include <QFile>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Cells = std::vector<STQPropColumnData>;

// Files with image properties (one text column), XMP data with index rows, and stored
// selections that look at properties.
class EngineCopyPropertiesTest : public CatalogFixture {
protected:
    // The base fixture must run first, because Props() needs the engine's property database. The
    // column's OID is not chosen here but given when the table is added, so the table is read
    // again to learn it.
    void SetUp() override {
        CatalogFixture::SetUp();
        CTQTable set(CTQPropDB::ImageSet);
        set.Properties().name = "Images";
        CTQTable::STQColumn note;
        note.name = "Note";
        note.valueType = CTQProperty::eString;
        set.Properties().columns = {note};
        ASSERT_EQ(Props().AddTable(set), TQErr::Ok);
        CTQTable stored(CTQPropDB::ImageSet);
        ASSERT_EQ(Props().GetTable(stored), TQErr::Ok);
        m_column = stored.Columns().front().columnOid;
    }
    CTQPropDB& Props() { return *m_engine.GetPropertyDatabase(); }

    // A file added through the engine, with thumbnail and similarity record.
    uint32_t EngineAdd(uint32_t folder, const QString& name) {
        // The file goes in with OID 0 and gets its real one from AddFile. Shape(7) leaves 7 in the
        // record's Reserved field, which the tests use as a mark to recognise it by.
        CTQCatFile file(0, name, folder);
        CTQThumb thumb = Thumb(160, 120);
        EXPECT_EQ(m_engine.AddFile(file, thumb, Shape(7)), TQErr::Ok);
        return file.Oid();
    }
    Cells Note(const QString& text) const {
        CTQProperty value;
        value.SetString(text);
        return {{m_column, value}};
    }
    // The file's note; "<none>" without a property record.
    QString NoteOf(uint32_t oid) {
        if (!Props().HasRecord(CTQPropDB::ImageSet, oid))
            return "<none>";
        Cells cells;
        EXPECT_EQ(m_engine.GetImageProperties(oid, cells), TQErr::Ok);
        for (const STQPropColumnData& cell : cells)
            if (cell.coid == m_column)
                return cell.value.String();
        return "<no cell>";
    }
    // The XMP record and its index rows are stored by separate calls. Both get the same text, so a
    // copy that took only one of them shows up in XMPOf.
    void GiveXMP(uint32_t oid, const QString& label) {
        SXMPRecord record(oid);
        record.lbl = label;
        ASSERT_EQ(m_engine.SetXMP(&record, false), TQErr::Ok);
        SFTIRecord row;
        row.tag = "xmp:Label";
        row.value = label.toStdString();
        ASSERT_EQ(m_engine.SetXMPFTI(oid, {row}), TQErr::Ok);
    }
    // The file's XMP label and its index value, "<none>" where absent.
    std::pair<QString, std::string> XMPOf(uint32_t oid) {
        SXMPRecord record(oid);
        std::vector<SFTIRecord> rows;
        m_engine.GetXMPFTI(oid, rows);
        return {m_engine.GetXMP(&record, false) == TQErr::Ok ? record.lbl : QString("<none>"),
                rows.empty() ? std::string("<none>") : rows.front().value};
    }
    std::vector<uint32_t> Groups(uint32_t oid) {
        std::vector<uint32_t> groups;
        Catalog().GetFileGroups(oid, groups, false);
        return groups;
    }
    // A stored selection with an active condition on the image properties; its OID.
    uint32_t AddPropertySelection() {
        CTQPersistantSelection selection;
        selection.Properties().Name = "Notes";
        SSelProps props;
        // Reset comes before the assignments so that it cannot undo them. The two names are those
        // of the table and column made in SetUp, and the feature's key is generated from the same
        // pair.
        props.Reset();
        props.SetName = "Images";
        props.ColumnName = "Note";
        props.Active = true;
        CTQMemFile stream(false, 4096, 4096);
        props.Store(&stream, true);
        selection.Properties().Selector.SetFeature(SSelProps::GenerateID("Images", "Note"), stream);
        EXPECT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
        return selection.Oid();
    }
    bool Dirty(uint32_t selection) {
        // Reads the selection from the database by its OID, so it sees what an invalidation has
        // stored.
        CTQPersistantSelection stored(selection);
        EXPECT_EQ(m_engine.GetPersSel(stored), TQErr::Ok);
        return stored.IsDirty();
    }

    uint32_t m_column = 0;
};

// What the copy takes, by take-over flag and whether the target name is taken: the
// properties and categories of the source or of the replaced file, always the source's
// XMP data; the replaced file's own property record and XMP data go.
TEST_F(EngineCopyPropertiesTest, CopyTakesPropertiesCategoriesAndXMPByTheFlag) {
    const uint32_t from = AddFolder("/from");
    const uint32_t source = EngineAdd(from, "s.jpg");
    ASSERT_EQ(m_engine.AddImageProperties(source, Note("source")), TQErr::Ok);
    GiveXMP(source, "source xmp");
    const uint32_t interactive = Catalog().GetInteractiveGroup();
    ASSERT_EQ(Catalog().SetFileGroups(source, {interactive}, true), TQErr::Ok);
    const std::vector<uint32_t> sourceGroups = Groups(source);
    // With an empty list the cases that expect the source's categories could not be told from the
    // one that expects none.
    ASSERT_FALSE(sourceGroups.empty());

    // The flag matters in two ways. With a file to replace, the copy takes that file's note and
    // its empty category list. Without one there is nothing to take over, so the copy has no
    // property record, yet it gets the source's categories.
    struct Case {
        bool takeOver;
        bool replace;
        const char* note;
        bool sourceGroups;
    } cases[] = {{false, false, "source", true},
                 {false, true, "source", true},
                 {true, true, "replaced", false},
                 {true, false, "<none>", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case has its own target folder, /to0 to /to3, so "c.jpg" is taken only where the
        // case puts it there. SCOPED_TRACE comes before n++ and therefore shows the number of the
        // current case.
        const uint32_t to = AddFolder(QString("/to%1").arg(n++));
        uint32_t replaced = 0;
        if (c.replace) {
            replaced = EngineAdd(to, "c.jpg");
            ASSERT_EQ(m_engine.AddImageProperties(replaced, Note("replaced")), TQErr::Ok);
            GiveXMP(replaced, "replaced xmp");
        }
        uint32_t copy = 0;
        ASSERT_EQ(m_engine.CopyFileW(source, to, copy, "c.jpg", c.takeOver), TQErr::Ok);
        ASSERT_NE(copy, 0u);
        // A replaced file does not pass on its OID: the copy gets a new one, and the name then
        // leads to it.
        EXPECT_NE(copy, replaced);
        EXPECT_EQ(m_engine.LookupFile("c.jpg", to), copy);
        EXPECT_EQ(NoteOf(copy), QString(c.note));
        EXPECT_EQ(Groups(copy), c.sourceGroups ? sourceGroups : std::vector<uint32_t>{});
        EXPECT_EQ(XMPOf(copy), std::pair(QString("source xmp"), std::string("source xmp")));
        STQDBRec_3 record;
        EXPECT_EQ(m_engine.GetShapeData(copy, record), TQErr::Ok);
        // Source and replaced file both carry the mark 7, so this shows that the copy has a
        // similarity record, not which file it came from.
        EXPECT_EQ(record.Reserved, 7);
        if (replaced) {
            // Looked up under the old OID, which would still find properties or XMP rows left
            // behind by the replacement.
            EXPECT_EQ(NoteOf(replaced), "<none>");
            EXPECT_EQ(XMPOf(replaced), std::pair(QString("<none>"), std::string("<none>")));
        }
        // The source keeps all it had.
        EXPECT_EQ(NoteOf(source), "source");
        EXPECT_EQ(XMPOf(source), std::pair(QString("source xmp"), std::string("source xmp")));
        EXPECT_EQ(Groups(source), sourceGroups);
    }
}

// A copy that fails after the catalog step takes its catalog record back out; the out
// OID keeps the number it was given.
TEST_F(EngineCopyPropertiesTest, AFailedCopyRemovesItsRecordAgain) {
    const uint32_t from = AddFolder("/from");
    const uint32_t to = AddFolder("/to");
    // Unlike EngineAdd, AddFile leaves a file that the engine cannot copy: the call gets as far as
    // assigning an OID and then fails.
    const uint32_t bare = AddFile(from, "bare.jpg");
    uint32_t copy = 0;
    EXPECT_EQ(m_engine.CopyFileW(bare, to, copy, "c.jpg", false), TQCoreErr::Sql);
    // The OID is set although the copy failed, so a caller must go by the result code and not by a
    // nonzero OID.
    EXPECT_NE(copy, 0u);
    EXPECT_EQ(Catalog().GetFile(copy), nullptr);
    EXPECT_EQ(m_engine.LookupFile("c.jpg", to), 0u);

    // The property record cannot be written for the new OID.
    const uint32_t source = EngineAdd(from, "s.jpg");
    ASSERT_EQ(m_engine.AddImageProperties(source, Note("source")), TQErr::Ok);
    // The source has to get its properties before the trigger exists, since from here on each
    // insert into tqtpd is refused. A TEMP trigger belongs to this connection and does not become
    // part of the database file.
    ASSERT_EQ(m_engine.DB()->Execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.tqtpd "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_NE(m_engine.CopyFileW(source, to, copy, "d.jpg", false), TQErr::Ok);
    EXPECT_NE(copy, 0u);
    EXPECT_EQ(Catalog().GetFile(copy), nullptr);
    // Neither a catalog record nor a property record may remain under the new OID, and the source
    // must keep its own.
    EXPECT_EQ(NoteOf(copy), "<none>");
    EXPECT_EQ(NoteOf(source), "source");
    ExpectConsistent();
}

// Adding invalidates property-based stored selections only when it wrote; removing a
// record that is not there succeeds and still invalidates them.
TEST_F(EngineCopyPropertiesTest, PropertyWritesInvalidateStoredSelectionsOnSuccess) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "x.jpg");
    const uint32_t selection = AddPropertySelection();
    ASSERT_FALSE(Dirty(selection));

    const Cells cells = Note("x");
    // With the property table gone the add has nowhere to write and returns NotFound. Nothing
    // changed, so the selection must stay clean.
    ASSERT_EQ(Props().RemoveTable(CTQPropDB::ImageSet), TQErr::Ok);
    EXPECT_EQ(m_engine.AddImageProperties(file, cells), TQErr::NotFound);
    EXPECT_FALSE(Dirty(selection));

    // The table is still missing, yet removing succeeds, because the file ends up without
    // properties either way. The selection is marked dirty even though no row was deleted.
    EXPECT_EQ(m_engine.RemoveImageProperties(file), TQErr::Ok);
    EXPECT_TRUE(Dirty(selection));
}

TEST_F(EngineCopyPropertiesTest, AddOverwritesAndSetAddsUnderTheFilesOID) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t a = AddFile(folder, "a.jpg");
    const uint32_t b = AddFile(folder, "b.jpg");
    ASSERT_EQ(m_engine.AddImageProperties(a, Note("one")), TQErr::Ok);
    EXPECT_EQ(m_engine.AddImageProperties(a, Note("two")), TQErr::Ok);
    EXPECT_EQ(NoteOf(a), "two");
    // A record of no stored cells writes no row.
    EXPECT_EQ(m_engine.AddImageProperties(b, {}), TQErr::Ok);
    EXPECT_EQ(NoteOf(b), "<none>");
    // b has no record at this point, so this shows that setting creates one and does not need an
    // earlier add.
    EXPECT_EQ(m_engine.SetImageProperties(b, Note("set")), TQErr::Ok);
    EXPECT_EQ(NoteOf(b), "set");
    EXPECT_EQ(m_engine.RemoveImageProperties(b), TQErr::Ok);
    // The second removal finds nothing and must succeed like the first.
    EXPECT_EQ(m_engine.RemoveImageProperties(b), TQErr::Ok);
    EXPECT_EQ(NoteOf(b), "<none>");
    EXPECT_EQ(NoteOf(a), "two");
}

// Read-only: adding logs "Engine not mutable", removing is refused quietly.
TEST_F(EngineCopyPropertiesTest, ReadOnlyPropertyWritesAreRefused) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t file = AddFile(folder, "x.jpg");
    ASSERT_EQ(m_engine.AddImageProperties(file, Note("kept")), TQErr::Ok);
    m_engine.Close();
    CQDLLogfile log;
    // The log is opened after the engine was closed, and it is handed over before the read-only
    // open.
    ASSERT_TRUE(log.Open(m_dir.Path(u"engine.log"), 9));
    m_engine.SetLogFile(&log);
    CTQEngine::STQCreateInfo info = m_info;
    info.ReadOnly = true;
    ASSERT_EQ(m_engine.Open(info, nullptr, 0), TQErr::Ok);
    const auto logged = [&] {
        // Flushing first brings lines that are still buffered into the file. The first two bytes
        // are skipped and the rest is read as UTF-16, two bytes to a unit, hence the halved size.
        log.Flush();
        QFile file(log.GetFilename());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll().mid(2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            .count("Engine not mutable");
    };
    // Counting from here keeps messages of the open itself out of the comparison. The refused
    // removal must add none and the refused add exactly one.
    const qsizetype before = logged();
    EXPECT_EQ(m_engine.RemoveImageProperties(file), TQCoreErr::ReadOnly);
    EXPECT_EQ(logged(), before);
    EXPECT_EQ(m_engine.AddImageProperties(file, Note("new")), TQCoreErr::ReadOnly);
    EXPECT_EQ(logged(), before + 1);
    EXPECT_EQ(m_engine.SetImageProperties(file, Note("new")), TQCoreErr::ReadOnly);
    EXPECT_EQ(NoteOf(file), "kept");
    m_engine.Close();
    // log is a local object and is destroyed before the fixture's engine, so the engine must let
    // go of the pointer first. Closing comes before that and can still write to the log.
    m_engine.SetLogFile(nullptr);
}

// Killed at each write of a reprocessing SetFile, the file keeps its old record and
// similarity record or has both new ones.
TEST_F(EngineCopyPropertiesTest, AKilledSetFileLeavesAllOrNothing) {
    const uint32_t folder = AddFolder("/a");
    const uint32_t oid = EngineAdd(folder, "x.jpg");
    // Copied as a number, because the record it comes from belongs to a catalog that is closed
    // below.
    const uint32_t oldCrc = File(oid).Properties().CRC;
    constexpr uint32_t NewCrc = 0x5eed;
    ASSERT_NE(oldCrc, NewCrc);
    m_engine.Close();
    const QString pristine = m_dir.Path(u"pristine");
    // Copied while the engine is closed, so that the file holds the finished starting state.
    ASSERT_TRUE(QFile::copy(m_info.Path, pristine));
    bool finished = false;
    // at moves the kill one write further each round until a run gets through. The limit of 50
    // ends the loop if that never happens.
    for (int at = 0; !finished && at < 50; ++at) {
        SCOPED_TRACE(at);
        // The callback works on the engine it is given; m_engine is closed while it runs.
        finished = RunKilledAt(m_info, pristine, at, [&](CTQEngine& engine) {
            CTQCatFile file;
            if (const uint32_t code = engine.GetFile(oid, file); code != TQErr::Ok)
                return code;
            CTQBitmap gray;
            gray.SetGrayScale(true);
            return engine.SetFile(file, &gray, NewCrc);
        });
        // Opening again here reads what the run left on disk, not what an engine had in memory.
        ASSERT_EQ(Reopen(), TQErr::Ok);
        const CTQCatFile& stored = File(oid);
        const bool isNew = stored.Properties().CRC == NewCrc;
        // The CRC, bit 0 of the flags and the similarity record must change together. A killed run
        // leaves the old CRC, a clear bit and the mark 7; a finished one leaves NewCrc, a set bit
        // and 0. A mixture of the two fails one of these checks.
        EXPECT_EQ(finished, isNew);
        EXPECT_EQ(stored.Properties().Flags & 1, isNew ? 1 : 0);
        STQDBRec_3 record;
        ASSERT_EQ(m_engine.GetShapeData(oid, record), TQErr::Ok);
        EXPECT_EQ(record.Reserved, isNew ? 0 : 7);
        m_engine.Close();
    }
    // Without this the test would also pass if the limit were reached and the new state had never
    // been seen.
    EXPECT_TRUE(finished);
}

} // namespace
