/*
 * Checks the selection templates that a new database receives: their names and order, the records
 * each one carries and the values in those records. Templates reads them through the engine, and
 * Feature and Keys take single selectors apart. For damage, the stored block is read and rewritten
 * beneath the engine, which requires the document to be closed first. The tests also cover a
 * refused template, a wizard that wants none and a block that no longer reads back.
 */
#include "TavoraDocFixture.h"

#include "EngineTestDatabase.h"
#include "SelDimensions.h"
#include "SelFileName.h"
#include "SelFileSize.h"
#include "SelLimits.h"
#include "SelMatch.h"
#include "TQBlobStore.h"
#include "TQSelector.h"

namespace {

class TavoraDocDefaultTemplatesTest : public TavoraDocFixture {};

std::vector<CTQSelector> Templates(CTQWinEngine& engine) {
    std::vector<uint32_t> ids;
    EXPECT_EQ(engine.GetSelectionTemplates(ids), TQErr::Ok);
    // The order the engine hands the ids out in is not relied on: sorted ids make the position in
    // the result follow the ids, and the tests below index by it.
    std::sort(ids.begin(), ids.end());
    std::vector<CTQSelector> templates;
    for (uint32_t id : ids) {
        CTQSelector selector;
        EXPECT_EQ(engine.GetSelectionTemplate(id, selector), TQErr::Ok);
        templates.push_back(selector);
    }
    return templates;
}

// Loads one record type from a selector by the record's own Key. A selector without that record
// gives nullopt, which is different from a record full of defaults.
template <class Record> std::optional<Record> Feature(const CTQSelector& selector) {
    CTQMemFile stream;
    if (!selector.GetFeature(QString::fromUtf16(Record::Key), stream))
        return std::nullopt;
    Record record;
    // Gives every field a defined value before the stored ones are loaded over it.
    record.Reset();
    record.Load(&stream, true);
    return record;
}

QStringList Names(const std::vector<CTQSelector>& templates) {
    QStringList names;
    for (const CTQSelector& selector : templates)
        names << selector.Properties().Name;
    return names;
}

// Tries five known keys in a fixed order, so the result follows this list and not the order of
// storage. A record under another key would go unnoticed.
QStringList Keys(const CTQSelector& selector) {
    QStringList keys;
    for (const QString& key : {u"TQSELLimits"_qs, u"TQSELMatch"_qs, u"TQSELDimensions"_qs,
                               u"TQSELFileSize"_qs, u"TQSELFileName"_qs}) {
        CTQMemFile stream;
        if (selector.GetFeature(key, stream))
            keys << key;
    }
    return keys;
}

// The stored selection-template block of the closed database, read or replaced straight
// through the storage layer, as damage would leave it.
constexpr uint32_t TemplateBlock = 100;

template <class F> void WithSettings(const QString& path, F f) {
    WithStoredTable(path, u"b4tset", f);
}

// Returns a copy of the raw block, since the buffer belongs to the local memory file. If the block
// cannot be read, the result is empty.
QByteArray StoredTemplates(const QString& path) {
    QByteArray bytes;
    WithSettings(path, [&](CTQBlobStore& store) {
        CTQMemFile mem;
        if (store.Get(TemplateBlock, mem) == 0)
            bytes = QByteArray(reinterpret_cast<const char*>(mem.GetBuffer()), int(mem.GetFileSize()));
    });
    return bytes;
}

// The expected names in id order. Other tests pick templates by index from this list, so its order
// matters as much as its text.
const QStringList SevenNames = {
    u"Find images with similar colors"_qs,
    u"Find images with similar shape and color (orientation sensitive)"_qs,
    u"Find duplicate images (using the image content)"_qs,
    u"Find binary duplicate images"_qs,
    u"Find simliar images using fuzzy match (all orientations)"_qs,
    u"Find all files <= 100 KB in the database"_qs,
    u"Find images with a specific file name"_qs,
};

TEST_F(TavoraDocDefaultTemplatesTest, ANewDatabaseHoldsTheSevenTemplatesInTheirOrder) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    const std::vector<CTQSelector> templates = Templates(document->m_WinEngine);
    ASSERT_EQ(Names(templates), SevenNames);
    EXPECT_TRUE(m_boxes.empty());

    // Which records each template carries and whether it compares with originals.
    const std::vector<std::pair<QStringList, bool>> shapes = {
        {{u"TQSELLimits"_qs, u"TQSELMatch"_qs}, true},
        {{u"TQSELLimits"_qs, u"TQSELMatch"_qs, u"TQSELDimensions"_qs}, true},
        {{u"TQSELLimits"_qs, u"TQSELMatch"_qs, u"TQSELDimensions"_qs}, true},
        {{u"TQSELLimits"_qs}, true},
        {{u"TQSELLimits"_qs, u"TQSELMatch"_qs}, true},
        {{u"TQSELLimits"_qs, u"TQSELFileSize"_qs}, false},
        {{u"TQSELLimits"_qs, u"TQSELFileName"_qs}, false},
    };
    // A row pairs with the template at the same index: the fourth one carries only its limits, yet
    // needs originals. The trace adds 1 so that a failure names the template as the comments count
    // them.
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Keys(templates[i]), shapes[i].first);
        EXPECT_EQ(templates[i].Properties().NeedsOriginals, shapes[i].second);
    }

    // The limits of every template: active, interactive, mode, checksum, score, min, max,
    // hide, OR.
    const std::vector<std::array<int32_t, 9>> limits = {
        {1, 0, 1, 0, 75, 50, 1000, 1, 0},  {1, 0, 1, 0, 75, 50, 1000, 1, 0},
        {1, 0, 1, 0, 95, 50, 50, 1, 0},    {1, 0, 1, 1, 100, 50, 32000, 1, 0},
        {0, 0, 1, 0, 75, 50, 200, 1, 0},   {0, 0, 1, 0, 100, 10, 32000, 1, 0},
        {1, 1, 1, 0, 75, 50, 32000, 1, 0},
    };
    for (size_t i = 0; i < limits.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto l = Feature<SSelLimits>(templates[i]);
        // Stops the test if the record is missing, because the fields are read through the
        // optional right after.
        ASSERT_TRUE(l);
        EXPECT_EQ((std::array<int32_t, 9>{l->Active, l->InterActive, l->LimitMode, l->IdenticalOnly,
                                          l->MinScore, l->MinResults, l->MaxResults,
                                          l->OnlyWithMatches, l->PropertyMatchAny}),
                  limits[i]);
    }

    // The match of templates 1, 2, 3 and 5: active, originals, method, fuzzy, centre,
    // shape, colour, mirrored, shortcut.
    const std::vector<std::pair<size_t, std::array<int32_t, 9>>> matches = {
        {0, {1, 1, 1, 0, 0, 30, 25, 0, 0}},
        {1, {1, 1, 2, 0, 0, 45, 40, 0, 0}},
        {2, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {4, {1, 1, 2, 1, 0, 45, 35, 0, 0}},
    };
    // Only four templates have a match record, so each row brings its own zero-based index: 4
    // stands for template 5.
    for (const auto& [index, expected] : matches) {
        SCOPED_TRACE(index + 1);
        const auto m = Feature<SSelMatch>(templates[index]);
        ASSERT_TRUE(m);
        EXPECT_EQ((std::array<int32_t, 9>{m->Active, m->NeedsOriginals, m->Algorithm, m->ShapeMode,
                                          m->Weighting, m->IntensityWeight, m->ColorWeight,
                                          m->FindMirrored, m->HalfSampling}),
                  expected);
    }

    // Templates 2 and 3 share the same dimension values, so one expected row serves both.
    for (size_t index : {1u, 2u}) {
        SCOPED_TRACE(index + 1);
        const auto d = Feature<SSelDimensions>(templates[index]);
        ASSERT_TRUE(d);
        EXPECT_EQ((std::array<int32_t, 10>{d->Active, d->NeedsOriginals, d->Mode, d->Sides,
                                           d->Tolerance, d->MinHeight, d->MaxHeight, d->MinWidth,
                                           d->MaxWidth, d->Orientation}),
                  (std::array<int32_t, 10>{1, 1, 0, 0, 1000, 0, 32767, 0, 32767, 1}));
    }

    const auto size = Feature<SSelFileSize>(templates[5]);
    ASSERT_TRUE(size);
    EXPECT_EQ((std::array<int32_t, 6>{size->Active, size->InterActive, size->Mode, size->MinSizeKB,
                                      size->MaxSizeKB, size->Tolerance}),
              (std::array<int32_t, 6>{1, 0, 1, 0, 100, 10}));

    const auto name = Feature<SSelFileName>(templates[6]);
    ASSERT_TRUE(name);
    EXPECT_EQ((std::array<int32_t, 5>{name->Active, name->InterActive, name->NeedsOriginals,
                                      name->Mode, name->Negate}),
              (std::array<int32_t, 5>{1, 1, 0, 2, 0}));
    EXPECT_TRUE(name->Pattern.isEmpty());
}

TEST_F(TavoraDocDefaultTemplatesTest, TheFirstRefusedTemplateEndsTheListWithTheEnginesText) {
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    CTQWinEngine& engine = document->m_WinEngine;
    // Only the third template stays, so adding it again is refused as a duplicate name.
    for (const CTQSelector& selector : Templates(engine)) {
        // The loop walks the copied list that Templates returned, so removing from the engine does
        // not disturb it.
        if (selector.Properties().Name != SevenNames[2]) {
            ASSERT_EQ(engine.RemoveSelectionTemplate(selector.Oid()), TQErr::Ok);
        }
    }
    m_boxes.clear();

    // Templates 1 and 2 are added, the third is refused as a duplicate, and 4 to 7 are not tried.
    // The call still returns true, so a refusal does not count as a failed creation.
    EXPECT_TRUE(document->CreateDefaultSelectionTemplates());

    // The kept template comes first because its id is older and lower than the ids of the two
    // added after it.
    EXPECT_EQ(Names(Templates(engine)), (QStringList{SevenNames[2], SevenNames[0], SevenNames[1]}));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(11004));
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_TRUE(engine.IsOpen());
}

TEST_F(TavoraDocDefaultTemplatesTest, AWizardThatLeavesTheTemplatesOutGetsNone) {
    m_choice.DefaultTemplates = false;
    CTavoraDoc* document = New();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(Templates(document->m_WinEngine).empty());
}

// Templates that no longer read back: the database opens without them, the log says so,
// and the close writes nothing over the stored block, so nothing more is lost.
TEST_F(TavoraDocDefaultTemplatesTest, TemplatesThatDoNotReadBackOpenNoneAndStayAsStored) {
    CTavoraDoc* made = New();
    ASSERT_NE(made, nullptr);
    // Closes the database so that its templates are on disk and its file is free for the direct
    // access below.
    made->OnCloseDocument();
    const QString path = m_choice.Info.Path;
    QByteArray damaged = StoredTemplates(path);
    // Makes sure a real block was read before its middle byte is changed; an empty one would have
    // no byte to damage.
    ASSERT_GT(damaged.size(), 280);
    // A byte inside the third template: the selectors' checksum no longer matches.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5A);
    // Writes the damaged bytes back in the same length, so that only the content is wrong and not
    // the size of the block.
    WithSettings(path, [&](CTQBlobStore& store) {
        EXPECT_EQ(store.Set(TemplateBlock, damaged.constData(), uint32_t(damaged.size()), true), 0);
    });

    CTavoraDoc* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(Templates(document->m_WinEngine).empty());
    EXPECT_TRUE(document->m_WinEngine.IsOpen());
    EXPECT_GE(m_env.CountInLog(u"Clearing templates due to error"_qs), 1);
    document->OnCloseDocument();
    // The whole block is compared with the damaged bytes: had the close stored the now empty list,
    // they would be gone.
    EXPECT_EQ(StoredTemplates(path), damaged);
}

} // namespace
