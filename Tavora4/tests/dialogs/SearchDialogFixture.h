/*
 * Creates files, image properties and XMP entries through engine calls, runs a selector over them
 * and gives back the names of the files found. AddNamed remembers the name of a file by its id,
 * and Run uses that map to turn matches into names. MakeImageSet does the same for columns, and
 * SetTexts depends on the ids it stores. The static helpers read the features of a selector, so a
 * test can check both what a dialog built and what it selects.
 */
#pragma once

#include "FakeDatabaseDocument.h"
#include "GroupDialogFixture.h"
#include "SelLimits.h"
#include "TQMemFile.h"
#include "TQPropDB.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "TQWnd.h"
#include "TQXMPDB.h"

#include <algorithm>
#include <map>
#include <set>

// The database document of the XMP search: only its engine.
class EngineDocument : public FakeDatabaseDocument {
public:
    // Keeps a reference, so the engine must outlive the document.
    explicit EngineDocument(CTQWinEngine& engine) : m_engine(engine) {}
    CTQWinEngine* GetWinEngine() override { return &m_engine; }

private:
    CTQWinEngine& m_engine;
};

// A database whose files are made through engine calls, and the runs of a dialog's
// selector as the document's search commands start them: over no reference images.
class SearchDialogTest : public GroupDialogTest {
protected:
    uint32_t AddNamed(const QString& name) {
        const uint32_t oid = AddFile(name);
        m_names[oid] = name;
        return oid;
    }
    // The names of the files the selector selects, sorted; code gets the run's result.
    std::vector<QString> Run(const CTQSelector& selector, uint32_t* code = nullptr) {
        CTQResultSet result;
        bool aborted = false;
        // A caller that passes code judges the result itself; for the others a result other than
        // Ok fails the test. The names are collected either way.
        const uint32_t ran = m_engine.RunSelection({}, selector, result, aborted);
        if (code)
            *code = ran;
        else
            EXPECT_EQ(ran, TQErr::Ok);
        std::vector<QString> names;
        for (const STQResultSetEntry& entry : result.Properties().Entries)
            for (const STQResultSetEntry::SMatch& match : entry.Matches)
                names.push_back(m_names[match.Oid]);
        // The order of the matches doesn't matter to a test, but a file matched in two entries is
        // listed twice.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns false and leaves the record untouched when the selector lacks the feature.
    template <class Record> static bool Feature(const CTQSelector& selector, const QString& key, Record& record) {
        CTQMemFile stream;
        if (!selector.GetFeature(key, stream))
            return false;
        record.Load(&stream, true);
        return true;
    }
    static std::set<QString> Keys(const CTQSelector& selector) {
        std::set<QString> keys;
        for (const auto& [key, stream] : selector.Properties().Features)
            keys.insert(key);
        return keys;
    }
    template <class T> static T& Control(QWidget& dialog, uint32_t id) {
        T* control = qobject_cast<T*>(CTQWnd::GetDlgItem(&dialog, id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    // The image property set (which a new database has) named "Images" with just these columns,
    // and their ids by name.
    void MakeImageSet(std::vector<std::pair<QString, CTQProperty::EType>> columns) {
        // The ASSERT macros leave only this helper, so the calling test goes on after a fatal
        // failure unless it checks for one.
        CTQPropDB& props = *Core().GetPropertyDatabase();
        CTQTable existing(CTQPropDB::ImageSet);
        ASSERT_EQ(props.GetTable(existing), TQErr::Ok);
        // The loop runs over the table read before, so removing columns from the database doesn't
        // disturb it.
        for (const auto& column : existing.Columns())
            ASSERT_EQ(props.TableRemoveColumn(CTQPropDB::ImageSet, column.columnOid), TQErr::Ok);
        if (existing.Properties().name != u"Images"_qs) {
            ASSERT_EQ(props.RenameTable(CTQPropDB::ImageSet, u"Images"_qs), TQErr::Ok);
        }
        for (const auto& [name, type] : columns) {
            CTQTable::STQColumn column;
            column.name = name;
            column.valueType = type;
            ASSERT_EQ(props.TableAddColumn(CTQPropDB::ImageSet, column), TQErr::Ok);
        }
        // The table is read again to learn the ids of the new columns, and clearing the map drops
        // those of an earlier call.
        CTQTable stored(CTQPropDB::ImageSet);
        ASSERT_EQ(props.GetTable(stored), TQErr::Ok);
        m_columns.clear();
        for (const auto& column : stored.Columns())
            m_columns[column.name] = column.columnOid;
    }
    void SetTexts(uint32_t file, std::vector<std::pair<QString, QString>> texts) {
        std::vector<STQPropColumnData> cells;
        for (const auto& [column, text] : texts) {
            CTQProperty value;
            value.SetString(reinterpret_cast<const char16_t*>(text.utf16()));
            // at() throws for a column that the last MakeImageSet didn't make, so that call has to
            // come first.
            cells.push_back({m_columns.at(column), value});
        }
        ASSERT_EQ(Core().SetImageProperties(file, cells), TQErr::Ok);
    }
    void SetXmp(uint32_t file, const char* tag, const char* value) {
        SFTIRecord record;
        record.tag = tag;
        record.value = value;
        ASSERT_EQ(Core().SetXMPFTI(file, {record}), TQErr::Ok);
    }
    static SSelLimits Limits(const CTQSelector& selector) {
        SSelLimits limits;
        // A missing feature fails the test, and the caller then gets default limits.
        EXPECT_TRUE(Feature(selector, QString::fromUtf16(SSelLimits::Key), limits));
        return limits;
    }

    std::map<uint32_t, QString> m_names;
    std::map<QString, uint32_t> m_columns;
};
