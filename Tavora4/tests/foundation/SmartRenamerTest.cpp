#include "foundation/SmartRenamer.h"
#include "GuiTestApplication.h"
#include "QStringPrinter.h"
#include "ShellTestEnvironment.h"
#include "VarTestSupport.h"
#include "shell/GlobalVarSources.h"
#include "shell/TavoraApp.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The application with its variable parser, its "User" table and a user of its own; the
// renamers work without a document, so their image tables read nothing.
class SmartRenamerTest : public testing::Test {
protected:
    SmartRenamerTest() {
        GuiTestApplication();
        m_app = std::make_unique<CTavoraApp>();
        SGlobalVarSources sources;
        sources.programFile = m_env.Home() + u"/Tavora4"_qs;
        EXPECT_TRUE(m_app->LoadGlobalVariables(sources));
    }

    void SetUserText(const QString& text) {
        m_app->GetUserVarTable()->SetVar(TextVar(u"User.T"_qs, text));
    }
    // The names of one run over files of the given names.
    std::vector<QString> Names(const QString& mask, const std::vector<QString>& files,
                               int32_t start, int32_t step, int32_t mode, bool caseSensitive,
                               bool wholeName, int32_t* next = nullptr) {
        CSmartRenamer renamer(nullptr);
        std::vector<SRenameEntry> entries;
        uint32_t oid = 100;
        for (const QString& file : files)
            entries.push_back({file, oid++, 7, file, 0, !caseSensitive});
        EXPECT_TRUE(renamer.SetItems(entries));
        renamer.SetMask(mask);
        const int32_t after = renamer.BuildNewNames(start, step, mode, caseSensitive, wholeName);
        if (next)
            *next = after;
        std::vector<QString> names;
        m_flags.clear();
        for (const SRenameEntry& entry : renamer.GetItems()) {
            names.push_back(entry.NewName);
            m_flags.push_back(entry.CaseSensitive);
        }
        return names;
    }
    size_t ImageTables() const {
        size_t count = 0;
        for (const CTQVarTable* table : m_app->GetVarParser()->GetTables())
            count += table->GetName() == u"Image"_qs;
        return count;
    }

    ShellTestEnvironment m_env;
    std::unique_ptr<CTavoraApp> m_app;
    // The entries' case flags after the last run, which starts each at the opposite.
    std::vector<bool> m_flags;
};

TEST_F(SmartRenamerTest, MasksGiveTheNamesOfThePartsEdgeCases) {
    const QString manyA = QString(600, u'a') + u".jpg"_qs;
    struct Case {
        const char* what;
        QString mask;
        std::vector<QString> files;
        int32_t start, mode;
        bool caseSensitive, wholeName;
        std::vector<QString> names;
    };
    const Case cases[] = {
        {"number marks pad",
         u"img_###"_qs,
         {u"a.jpg"_qs, u"b.png"_qs, u"c.tif"_qs},
         1,
         3,
         false,
         false,
         {u"img_001.jpg"_qs, u"img_002.png"_qs, u"img_003.tif"_qs}},
        {"one mark pads to one digit",
         u"*_#"_qs,
         {u"a.jpg"_qs, u"b.jpg"_qs},
         9,
         3,
         false,
         false,
         {u"a_9.jpg"_qs, u"b_10.jpg"_qs}},
        {"numbers are unsigned 32-bit",
         u"#"_qs,
         {u"a.jpg"_qs, u"b.jpg"_qs},
         -1,
         3,
         false,
         false,
         {u"4294967295.jpg"_qs, u"0.jpg"_qs}},
        {"? takes the next character",
         u"?"_qs,
         {u"photo.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"p.jpg"_qs}},
        {"* does not move ?",
         u"??*"_qs,
         {u"photo.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"phphoto.jpg"_qs}},
        {"? past the end yields nothing",
         u"???*"_qs,
         {u"ab.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"abab.jpg"_qs}},
        {"replacement",
         u"/DSC/pic/*"_qs,
         {u"DSC_0042.jpg"_qs, u"dsc_0042.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"pic_0042.jpg"_qs, u"pic_0042.jpg"_qs}},
        {"case-sensitive replacement",
         u"/DSC/pic/*"_qs,
         {u"dsc_0042.jpg"_qs},
         1,
         3,
         true,
         false,
         {u"dsc_0042.jpg"_qs}},
        {"case kept outside the replaced part",
         u"/dsc/X/*"_qs,
         {u"aDsCb.JPG"_qs},
         1,
         3,
         false,
         false,
         {u"aXb.JPG"_qs}},
        {"search goes on behind the replacement",
         u"/a/aa/*"_qs,
         {u"aba.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"aabaa.jpg"_qs}},
        {"empty search does nothing",
         u"//x/*"_qs,
         {u"ab.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"ab.jpg"_qs}},
        {"group left open",
         u"/DSC/pic*"_qs,
         {u"DSC_0042.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"DSC_0042.jpg"_qs}},
        {"mode 0", u"*"_qs, {u"DSC_0042.jpg"_qs}, 1, 0, false, false, {u"DSC_.jpg"_qs}},
        {"mode 1", u"*"_qs, {u"0042_DSC.jpg"_qs}, 1, 1, false, false, {u"_DSC.jpg"_qs}},
        {"mode 2", u"*"_qs, {u"DSC_0042_x9.jpg"_qs}, 1, 2, false, false, {u"DSC_.jpg"_qs}},
        {"mode 2 with leading digits",
         u"*"_qs,
         {u"0042.jpg"_qs},
         1,
         2,
         false,
         false,
         {u"0042.jpg"_qs}},
        {"numbering after replacements",
         u"/x/1/*"_qs,
         {u"ax.jpg"_qs},
         1,
         0,
         false,
         false,
         {u"a.jpg"_qs}},
        {"forbidden characters dropped",
         u"x:y\\z<>|\"*"_qs,
         {u"photo.jpg"_qs},
         1,
         3,
         false,
         false,
         {u"xyzphoto.jpg"_qs}},
        {"whole name", u"/jpg/png/*_?"_qs, {u"a.jpg"_qs}, 1, 3, false, true, {u"a.png_a"_qs}},
        {"no extension", u"*_#"_qs, {u"README"_qs}, 1, 3, false, false, {u"README_1"_qs}},
        {"extension from the last point",
         u"x"_qs,
         {u"a.tar.gz"_qs},
         1,
         3,
         false,
         false,
         {u"x.gz"_qs}},
        {"empty mask",
         QString(),
         {u"a.jpg"_qs, u"B.PNG"_qs},
         1,
         0,
         false,
         false,
         {u"a.jpg"_qs, u"B.PNG"_qs}},
        {"an empty name keeps the old one", u"<>"_qs, {u"a"_qs}, 1, 3, false, true, {u"a"_qs}},
        {"500 steps",
         QString(500, u'x'),
         {u"a.jpg"_qs},
         1,
         3,
         false,
         false,
         {QString(500, u'x') + u".jpg"_qs}},
        {"past 500 steps", QString(501, u'x'), {u"a.jpg"_qs}, 1, 3, false, false, {u"a.jpg"_qs}},
        {"past 500 replacements", u"/a/b/*"_qs, {manyA}, 1, 3, false, false, {manyA}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(c.mask, c.files, c.start, 1, c.mode, c.caseSensitive, c.wholeName), c.names)
            << c.what;
    }
}

TEST_F(SmartRenamerTest, TheNextNumberFollowsTheLastEntry) {
    int32_t next = 0;
    const std::vector<QString> files{u"a.jpg"_qs, u"b.jpg"_qs, u"c.jpg"_qs, u"d.jpg"_qs};
    EXPECT_EQ(Names(u"n#"_qs, files, 10, 5, 3, false, false, &next),
              (std::vector<QString>{u"n10.jpg"_qs, u"n15.jpg"_qs, u"n20.jpg"_qs, u"n25.jpg"_qs}));
    EXPECT_EQ(next, 30);
    EXPECT_EQ(m_flags, std::vector<bool>(4, false));
    EXPECT_EQ(Names(u"*"_qs, files, 1, 1, 3, true, false), files);
    EXPECT_EQ(m_flags, std::vector<bool>(4, true));
    // Entries whose name comes out empty keep name and flag, and are counted too.
    EXPECT_EQ(Names(u"|"_qs, files, 1, 2, 3, false, true, &next), files);
    EXPECT_EQ(m_flags, std::vector<bool>(4, true));
    EXPECT_EQ(next, 9);

    CSmartRenamer renamer(nullptr);
    EXPECT_EQ(renamer.BuildNewNames(4, 3, 3, false, false), 4);
}

TEST_F(SmartRenamerTest, VariablesOfTheMaskAreExpandedForTheFile) {
    CSmartRenamer renamer(nullptr);
    struct Case {
        QString value, mask, name;
    };
    const Case cases[] = {
        {u"Shot"_qs, u"{User.T}_#"_qs, u"Shot_7.jpg"_qs},
        // A text value ends at its first zero character.
        {QString::fromUtf16(u"a\0b", 3), u"{User.T}_#"_qs, u"a_7.jpg"_qs},
        {QString::fromUtf16(u"x\0y", 3), u"/a/{User.T}/*"_qs, u"x.jpg"_qs},
        // Variable values take part in the mask: a group they close, characters dropped.
        {u"a/b/"_qs, u"/{User.T}*"_qs, u"b.jpg"_qs},
        {u"c:d"_qs, u"{User.T}"_qs, u"cd.jpg"_qs},
        {u"x"_qs, u"{User.Unknown}"_qs, u"{User.Unknown}.jpg"_qs},
    };
    for (const Case& c : cases) {
        SetUserText(c.value);
        EXPECT_EQ(renamer.BuildName(5, u"a.jpg"_qs, c.mask, 7, 3, false, false), c.name)
            << c.mask.toStdString();
    }
}

TEST_F(SmartRenamerTest, ZeroCharactersNeverReachAName) {
    // The system call would cut the path at one while the database kept the whole name.
    CSmartRenamer renamer(nullptr);
    const QString zero = QString::fromUtf16(u"\0", 1);
    EXPECT_EQ(renamer.BuildName(5, u"a.jpg"_qs, u"a"_qs + zero + u"b_#"_qs, 7, 3, false, false),
              u"ab_7.jpg"_qs);
    EXPECT_EQ(renamer.BuildName(5, u"a.jpg"_qs, u"/a/x"_qs + zero + u"y/?*"_qs, 7, 3, false, false),
              u"xxy.jpg"_qs);
}

TEST_F(SmartRenamerTest, EachRenamerTakesOnlyItsOwnTableOutOfTheParser) {
    SetUserText(u"T"_qs);
    auto first = std::make_unique<CSmartRenamer>(nullptr);
    auto second = std::make_unique<CSmartRenamer>(nullptr);
    EXPECT_EQ(ImageTables(), 2u);
    // The second renamer's table now stands before the first's.
    EXPECT_EQ(second->BuildName(1, u"a.jpg"_qs, u"{User.T}"_qs, 1, 3, false, false), u"T.jpg"_qs);
    EXPECT_EQ(first->BuildName(1, u"a.jpg"_qs, u"{User.T}"_qs, 1, 3, false, false), u"T.jpg"_qs);
    second.reset();
    EXPECT_EQ(ImageTables(), 1u);
    EXPECT_EQ(first->BuildName(1, u"a.jpg"_qs, u"{Image.Name}{User.T}"_qs, 1, 3, false, false),
              u"T.jpg"_qs);
    first.reset();
    EXPECT_EQ(ImageTables(), 0u);
}

TEST(SmartRenamerAloneTest, WithoutTheApplicationMasksWorkAndVariablesStay) {
    CSmartRenamer renamer(nullptr);
    EXPECT_EQ(renamer.BuildName(1, u"a.jpg"_qs, u"{User.T}_#"_qs, 2, 3, false, false),
              u"{User.T}_2.jpg"_qs);
}

} // namespace
