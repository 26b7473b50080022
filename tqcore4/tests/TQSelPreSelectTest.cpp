/*
 * Runs the pre-selection of the selector's features over a small catalog and checks which files
 * are left. Each test fills a feature record, stores it in the selector through Add and calls
 * PreSelected, which builds an engine from the selector, starts from all files of the catalog and
 * lets the engine's first check strike out the rest. The selector lives for a whole test: adding a
 * record of the same type again replaces the earlier one, while records of different types work
 * together. Expected results are indexes into the four files made in SetUp, in rising order.
 */
#include "CatalogFixture.h"

#include "QStringPrinter.h"
#include "SelCategories.h"
#include "SelDimensions.h"
#include "SelFileFormat.h"
#include "SelFolders.h"
#include "SelXMP.h"
#include "TQCatFileTransform.h"
#include "TQException.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "TQSelEngine.h"
#include "TQSelection.h"
#include "TQXMPDB.h"

namespace {

const QString ColorTag = u"http://ns.example.com/x/1.0/:color"_qs;

// Four files over three folders, two categories and XMP colours:
//   f0  /pics/      format 1  400 x 300               category A      red
//   f1  /pics/      format 2  300 x 400               categories A B
//   f2  /pics/sub/  format 1  400 x 300 turned 90°   category B      red
//   f3  /other/     format 3  300 x 300                               blue
class SelPreSelectTest : public CatalogFixture {
protected:
    void SetUp() override {
        // The fixture has to be set up first, because everything below writes to its catalog and
        // engine.
        CatalogFixture::SetUp();
        m_pics = AddFolder("file:///pics/");
        m_sub = AddFolder("file:///pics/sub/", "disk", m_pics);
        m_other = AddFolder("file:///other/");
        // A braced list is evaluated from left to right, so the names f0 to f3 agree with the
        // indexes. Group and Color look files up in m_f, so it must be filled before they are
        // called.
        m_f = {File(m_pics, 1, 400, 300), File(m_pics, 2, 300, 400), File(m_sub, 1, 400, 300),
               File(m_other, 3, 300, 300)};
        CTQCatFileTransform turn;
        turn.Rotate(90);
        // The stored size stays 400 x 300; only the transform makes this file upright, which the
        // orientation test relies on.
        ASSERT_EQ(m_engine.SetFileTransform(m_f[2], turn), TQErr::Ok);
        m_a = Group(u"A"_qs, {0, 1});
        m_b = Group(u"B"_qs, {1, 2});
        Color(0, "red");
        Color(2, "red");
        Color(3, "blue");
    }
    uint32_t File(uint32_t folder, uint32_t format, int32_t width, int32_t height) {
        CTQCatFile file(Catalog().GenerateFileOID(), QString("f%1.jpg").arg(m_files++), folder);
        file.Properties().FormatId = format;
        file.Properties().Width = width;
        file.Properties().Height = height;
        // EXPECT instead of ASSERT, as ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(Catalog().AddFile(folder, file), TQErr::Ok);
        return file.Oid();
    }
    uint32_t Group(const QString& name, std::initializer_list<int> files) {
        CTQGroup group(Catalog().GenerateGroupOID());
        group.Name() = name;
        for (int i : files)
            group.Images().Set(m_f[size_t(i)]);
        EXPECT_EQ(Catalog().AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    void Color(int file, const char* value) {
        SFTIRecord record;
        record.tag = ColorTag.toStdString();
        record.value = value;
        // A failure here leaves only this helper; SetUp goes on with its next step.
        ASSERT_EQ(m_engine.SetXMPFTI(m_f[size_t(file)], {record}), TQErr::Ok);
    }
    // Takes the record by value, so switching it on and storing it leaves the caller's copy free
    // for further changes. Such changes have no effect until Add is called again.
    template <class Record> void Add(Record record) {
        record.Active = true;
        CTQMemFile stream(false, 4096, 4096);
        record.Store(&stream, true);
        // The record type supplies the key, so a second record of the same type takes the place of
        // the first.
        m_selector.SetFeature(QString::fromUtf16(Record::Key), stream);
    }
    // The files left of the whole catalog, by their index.
    std::vector<int> PreSelected(std::initializer_list<int> originals = {}) {
        m_selector.Properties().NeedsOriginals = true;
        std::vector<STQFileDescriptor> descriptors;
        for (int i : originals)
            descriptors.push_back({m_f[size_t(i)], 0, CTQURI()});
        CTQSelEngine engine(&m_engine);
        EXPECT_EQ(engine.InitSelection(m_selector, descriptors), TQErr::Ok);
        CBitVector candidates;
        // The check only narrows a given set, so it is handed every file of the catalog.
        EXPECT_EQ(m_engine.GetFiles(candidates), TQErr::Ok);
        // Needs at least one check in the engine; only the first one is run.
        engine.Checks().front()->PreSelect(candidates);
        std::vector<int> left;
        // Walks the indexes upwards, so the result can be compared with a sorted list.
        for (size_t i = 0; i < m_f.size(); ++i)
            if (candidates.Test(m_f[i]))
                left.push_back(int(i));
        return left;
    }
    using Left = std::vector<int>;

    uint32_t m_pics = 0, m_sub = 0, m_other = 0, m_a = 0, m_b = 0;
    std::vector<uint32_t> m_f;
    int m_files = 0;
    CTQSelector m_selector;
};

} // namespace

TEST_F(SelPreSelectTest, FormatsListedOrOfTheOriginals) {
    SSelFileFormat format;
    format.Reset();
    format.Mode = 1;
    format.Formats.Set(1);
    format.Formats.Set(3);
    Add(format);
    EXPECT_EQ(PreSelected(), (Left{0, 2, 3}));
    format.Mode = 0;
    Add(format);
    // Mode 0 goes by the formats of the originals and ignores the list still in the record: f1 has
    // format 2, which is not listed, and is the only file left.
    EXPECT_EQ(PreSelected({1}), (Left{1}));
    EXPECT_EQ(PreSelected({1, 3}), (Left{1, 3}));
    format.Mode = 1;
    // An empty list does not narrow the set, rather than removing every file.
    format.Formats = CBitVector();
    Add(format);
    EXPECT_EQ(PreSelected(), (Left{0, 1, 2, 3}));
}

TEST_F(SelPreSelectTest, CategoriesByOperatorOrOfTheOriginals) {
    SSelCategories categories;
    categories.Reset();
    categories.Mode = 1;
    categories.Categories = {m_a, m_b};
    // Operator 1 asks for all listed categories, which only f1 has; operator 0 is content with one
    // of them.
    categories.Operator = 1;
    Add(categories);
    EXPECT_EQ(PreSelected(), (Left{1}));
    categories.Operator = 0;
    Add(categories);
    EXPECT_EQ(PreSelected(), (Left{0, 1, 2}));
    categories.Mode = 0;
    Add(categories);
    // f0 is in A only, so the files of A are left; f2 is in B only and leaves those of B.
    EXPECT_EQ(PreSelected({0}), (Left{0, 1}));
    EXPECT_EQ(PreSelected({2}), (Left{1, 2}));
    // A file in no category leaves the set as it is.
    EXPECT_EQ(PreSelected({3}), (Left{0, 1, 2, 3}));
    categories.Mode = 2;
    Add(categories);
    // Mode 2 takes the category from the selector, not from the list in the record.
    m_selector.Properties().ActiveCategory = m_b;
    EXPECT_EQ(PreSelected(), (Left{1, 2}));
}

TEST_F(SelPreSelectTest, FoldersWithOrWithoutSubFoldersAndTheActiveOne) {
    SSelFolders folders;
    folders.Reset();
    folders.Mode = 1;
    folders.Folders = {m_pics};
    folders.IncludeSubFolders = true;
    Add(folders);
    EXPECT_EQ(PreSelected(), (Left{0, 1, 2}));
    folders.IncludeSubFolders = false;
    Add(folders);
    EXPECT_EQ(PreSelected(), (Left{0, 1}));
    folders.Folders = {m_pics, m_other};
    // A file lies in one folder only, so asking for both leaves nothing.
    folders.Operator = 1;
    Add(folders);
    EXPECT_EQ(PreSelected(), Left{});
    folders.Operator = 0;
    Add(folders);
    EXPECT_EQ(PreSelected(), (Left{0, 1, 3}));
    // For folders, mode 0 means the active folder of the selector, while for formats and
    // categories it means the originals.
    folders.Mode = 0;
    Add(folders);
    m_selector.Properties().ActiveFolder = m_other;
    EXPECT_EQ(PreSelected(), (Left{3}));
}

// The turned file counts by its turned sides; a square file is both.
TEST_F(SelPreSelectTest, OrientationCountsTurnsAndFollowsTheOriginals) {
    SSelDimensions dimensions;
    dimensions.Reset();
    // 3 keeps upright files and 2 wide ones. The turned f2 counts as 300 x 400 and so appears only
    // in the first result; the square f3 is in both.
    dimensions.Orientation = 3;
    Add(dimensions);
    EXPECT_EQ(PreSelected(), (Left{1, 2, 3}));
    dimensions.Orientation = 2;
    Add(dimensions);
    EXPECT_EQ(PreSelected(), (Left{0, 3}));
    dimensions.Orientation = 1;
    dimensions.Mode = 0;
    Add(dimensions);
    EXPECT_EQ(PreSelected({0}), (Left{0, 3}));
    EXPECT_EQ(PreSelected({1}), (Left{1, 2, 3}));
    // One wide and one upright original allow both orientations, so nothing is removed.
    EXPECT_EQ(PreSelected({0, 1}), (Left{0, 1, 2, 3}));
}

TEST_F(SelPreSelectTest, XMPHitsKeptOrRemoved) {
    SSelXMP xmp;
    xmp.Reset();
    xmp.UseTag = 1;
    xmp.Tag = ColorTag;
    xmp.Query = u"red"_qs;
    Add(xmp);
    EXPECT_EQ(PreSelected(), (Left{0, 2}));
    // Inverting removes the hits from the set, so f1, which has no colour at all, stays along with
    // the blue f3.
    xmp.Invert = 1;
    Add(xmp);
    EXPECT_EQ(PreSelected(), (Left{1, 3}));
    xmp.Invert = 0;
    xmp.UseTag = 0;
    xmp.Query = u"blue"_qs;
    Add(xmp);
    EXPECT_EQ(PreSelected(), (Left{3}));
    // A query without hits empties the set.
    xmp.Query = u"green"_qs;
    Add(xmp);
    EXPECT_EQ(PreSelected(), Left{});
}

TEST_F(SelPreSelectTest, FeaturesNarrowTogether) {
    SSelFolders folders;
    folders.Reset();
    folders.Mode = 1;
    folders.Folders = {m_pics};
    folders.IncludeSubFolders = true;
    Add(folders);
    SSelDimensions dimensions;
    dimensions.Reset();
    dimensions.Orientation = 3;
    Add(dimensions);
    SSelXMP xmp;
    xmp.Reset();
    xmp.Query = u"red"_qs;
    Add(xmp);
    // The folders leave f0, f1 and f2, the orientation takes away f0, and the colour takes away
    // f1.
    EXPECT_EQ(PreSelected(), (Left{2}));
}

// A failing engine query ends the pre-selection with the engine's code.
TEST_F(SelPreSelectTest, UnknownFolderOrCategoryThrowsTheEnginesCode) {
    // Returns Ok when nothing is thrown, so a missing exception fails the checks below.
    const auto thrown = [this]() -> uint32_t {
        try {
            PreSelected();
        } catch (const CTQException& e) {
            return e.GetCode();
        }
        return TQErr::Ok;
    };
    SSelFolders folders;
    folders.Reset();
    folders.Mode = 1;
    // A known folder stands first, so the error must come through even after a lookup that
    // succeeds.
    folders.Folders = {m_pics, 999999};
    Add(folders);
    const uint32_t code = thrown();
    EXPECT_NE(code, TQErr::Ok);
    EXPECT_NE(code, TQErr::Unknown);
    // Starts with an empty selector; otherwise the folder feature would still be in it and could
    // throw before the categories are looked at.
    m_selector = CTQSelector();
    SSelCategories categories;
    categories.Reset();
    categories.Mode = 1;
    categories.Categories = {m_a, 999999};
    Add(categories);
    EXPECT_EQ(thrown(), TQErr::NotFound);
}
