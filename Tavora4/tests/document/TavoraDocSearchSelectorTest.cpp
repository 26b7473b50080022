#include "BitVector.h"
#include "SelCoreData.h"
#include "TQMemFile.h"
#include "TQSelector.h"
#include "document/TavoraDoc.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// One stored feature as its words come off the stream: the common part's three flags,
// then the own part's 32-bit words (a format set first, when the feature has one).
struct SStored {
    bool active = false;
    bool needsOriginals = false;
    bool interActive = false;
    std::vector<int32_t> words;
    bool operator==(const SStored&) const = default;
};

void PrintTo(const SStored& s, std::ostream* os) {
    *os << "{" << s.active << s.needsOriginals << s.interActive << " :";
    for (int32_t w : s.words)
        *os << " " << w;
    *os << "}";
}

SStored Read(const CTQSelector& selector, const QString& key, size_t words, bool formatSet) {
    CTQMemFile stream;
    EXPECT_TRUE(selector.GetFeature(key, stream)) << key.toStdString();
    SStored stored;
    SSelCoreData common;
    common.Load(&stream, true);
    stored.active = common.Active;
    stored.needsOriginals = common.NeedsOriginals;
    stored.interActive = common.InterActive;
    uint16_t version = 0;
    QString tag;
    stream >> version >> tag;
    if (formatSet) {
        CBitVector formats;
        stream >> formats;
        EXPECT_EQ(formats.Count(), 0u);
    }
    for (size_t i = 0; i < words; ++i) {
        int32_t word = 0;
        stream >> word;
        stored.words.push_back(word);
    }
    return stored;
}

TEST(TavoraDocSearchSelectorTest, EachSearchStoresTheValuesOfItsTableInTheRecordsStoredOrder) {
    // Limits in their stored order: same CRC, mode, threshold, minimum, maximum, hide, OR.
    const SStored broad = {true, false, false, {0, 1, 75, 100, 32000, 1, 1}};
    const SStored dimensionsOfOriginal = {true, true, false, {1000, 32767, 0, 32767, 0, 0, 1, 0}};
    const struct {
        uint32_t command;
        SStored limits;
        std::map<QString, SStored> further;
        bool needsOriginals;
    } cases[] = {
        {34214, broad, {{u"TQSELFileFormat"_qs, {true, false, true, {1, 2}}}}, false},
        {34215, broad, {{u"TQSELFileDateTime"_qs, {true, false, true, {0, 1}}}}, false},
        {34216, broad, {{u"TQSELDimensions"_qs, {true, false, true, {1000, 32767, 0, 32767, 0, 1, 0, 0}}}}, false},
        {34217, broad, {{u"TQSELFileSize"_qs, {true, false, true, {104857600, 0, 10, 1}}}}, false},
        {34218, {true, false, false, {1, 1, 100, 0, 5000, 1, 0}}, {}, true},
        {34219,
         {true, false, false, {0, 1, 95, 100, 1000, 1, 1}},
         {{u"TQSELMatch"_qs, {true, false, false, {0, 0, 0, 30, 25, 0, 0}}},
          {u"TQSELDimensions"_qs, dimensionsOfOriginal}},
         true},
        {34220,
         {true, false, false, {0, 1, 75, 100, 1000, 1, 1}},
         {{u"TQSELMatch"_qs, {true, true, false, {1, 0, 0, 30, 25, 0, 0}}}},
         true},
        {34221,
         {true, false, false, {0, 1, 85, 100, 1000, 1, 1}},
         {{u"TQSELMatch"_qs, {true, false, true, {2, 0, 0, 30, 25, 0, 0}}},
          {u"TQSELDimensions"_qs, dimensionsOfOriginal}},
         true},
        {34222,
         {true, false, false, {0, 1, 75, 100, 1000, 1, 1}},
         {{u"TQSELColor"_qs, {true, false, true, {0, 50, 1600}}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const CTQSelector selector = CTavoraDoc::BuildSearchSelector(c.command);
        EXPECT_EQ(Read(selector, u"TQSELLimits"_qs, 7, false), c.limits);
        EXPECT_EQ(selector.Properties().Features.size(), c.further.size() + 1);
        for (const auto& [key, expected] : c.further) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(Read(selector, key, expected.words.size(), key == u"TQSELFileFormat"_qs), expected);
        }
        EXPECT_EQ(selector.Properties().NeedsOriginals, c.needsOriginals);
    }
}

} // namespace
