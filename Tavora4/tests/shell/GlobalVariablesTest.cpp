/*
 * Takes the global variables through their life: defaults at a first start, storing, loading
 * again, and falling back when the file is damaged or cannot be read. The fixture lays out a
 * program folder and a data folder and names the settings' folders; each test builds a
 * CGlobalVariables on them and inspects its two tables, its parser, the stored bytes and the log.
 * Load must come before any access to the tables, and Store releases them, so a test that goes on
 * with the same object loads again.
 */
#include "VarTestSupport.h"

#include "TQVersionInfo.h"
#include "shell/GlobalVarSources.h"
#include "shell/GlobalVariables.h"
#include "variables/TQVarParser.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class GlobalVariablesTest : public testing::Test {
protected:
    // The folders mix endings on purpose: presets and scripts come without a final slash and
    // backgrounds with one, while the variables are expected to end in exactly one. The cache
    // folder is expected unchanged.
    GlobalVariablesTest() {
        m_appData = m_folder.Folder() + u"/data/"_qs;
        QDir().mkpath(m_appData);
        QDir().mkpath(m_folder.Folder() + u"/bin"_qs);
        m_sources.programFile = m_folder.Folder() + u"/bin/Tavora4"_qs;
        WriteFile(m_sources.programFile, "program");
        m_sources.presetFolder = u"/home/u/Presets"_qs;
        m_sources.bitmapsFolder = u"/home/u/Backgrounds/"_qs;
        m_sources.scriptFolder = u"/home/u/Scripts"_qs;
        m_sources.cacheFolder = u"/home/u/cache"_qs;
    }

    QString FilePath() const { return m_appData + u"Tavora4.tqv"_qs; }

    // A missing variable becomes a visible marker, so a comparison fails with a readable text
    // instead of reading through a null pointer.
    QString Text(CGlobalVariables& globals, const QString& name) {
        CTQVar* var = globals.GetGlobalVarTable()->GetVar(name);
        return var ? var->GetText() : u"<missing>"_qs;
    }

    TempFolder m_folder;
    TestLog m_log;
    QString m_appData;
    SGlobalVarSources m_sources;
};

TEST_F(GlobalVariablesTest, FirstStartGivesTheApplicationVariables) {
    CGlobalVariables globals(m_appData, m_log.Get());
    ASSERT_TRUE(globals.Load(m_sources));
    EXPECT_EQ(globals.GetGlobalVarTable()->GetCount(), 17u);
    EXPECT_EQ(globals.GetUserVarTable()->GetCount(), 0u);
    const struct {
        const char16_t* name;
        QString text;
    } expected[] = {
        {u"Application.OutputFolder", m_appData + u"Output"_qs},
        {u"Application.Templates", u"/home/u/Presets/"_qs},
        {u"Application.Bitmaps", u"/home/u/Backgrounds/"_qs},
        {u"Application.ScriptFolder", u"/home/u/Scripts/"_qs},
        {u"Application.Name", u"kestrane.com Tavora"_qs},
        {u"Application.Version", u"4.0.0.0"_qs},
        {u"Application.Folder", m_folder.Folder() + u"/bin/"_qs},
        {u"Application.OfflineCacheFolderRoot", u"/home/u/cache"_qs},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Text(globals, QString::fromUtf16(e.name)), e.text);
    // Loading does more than name the output folder: it must also create it, as the fixture makes
    // just the data folder above.
    EXPECT_TRUE(QDir(m_appData + u"Output"_qs).exists());
    CTQVar* year = globals.GetGlobalVarTable()->GetVar(u"Application.Year"_qs);
    ASSERT_TRUE(year);
    EXPECT_EQ(year->GetType(), vtYear);
    EXPECT_TRUE(year->GetFlag());
    EXPECT_EQ(year->GetDescription(), u"The current yYear represented by full four digits"_qs);
    EXPECT_FALSE(globals.GetGlobalVarTable()->GetVar(u"Application.Name"_qs)->GetFlag());
    // The order of the tables is part of the result: global first, user second. The parser must
    // point at the very tables the object hands out.
    EXPECT_EQ(globals.GetVarParser()->GetTables(),
              (std::vector<CTQVarTable*>{globals.GetGlobalVarTable(), globals.GetUserVarTable()}));
    const QString log = m_log.Text();
    EXPECT_TRUE(log.contains(u"Setting default values for global variables!")) << log.toStdString();
    EXPECT_FALSE(log.contains(u"*E>")) << log.toStdString();
}

// The file is the "Globals" record, then the "User" record; a user variable comes back at
// the next start and hides an application variable of the same name.
TEST_F(GlobalVariablesTest, StoredVariablesComeBack) {
    {
        CGlobalVariables globals(m_appData, m_log.Get());
        ASSERT_TRUE(globals.Load(m_sources));
        globals.GetUserVarTable()->SetVar(TextVar(u"User.Film"_qs, u"Velvia"_qs));
        globals.GetUserVarTable()->SetVar(TextVar(u"Application.Name"_qs, u"Mine"_qs));
        ASSERT_TRUE(globals.WriteFile());
        // Compared byte for byte while the tables still exist, because Store below writes the file
        // and then drops the tables and the parser.
        EXPECT_EQ(ReadFile(FilePath()), StoredTable(*globals.GetGlobalVarTable()) +
                                            StoredTable(*globals.GetUserVarTable()));
        globals.Store();
        EXPECT_EQ(globals.GetVarParser(), nullptr);
        EXPECT_EQ(globals.GetGlobalVarTable(), nullptr);
        EXPECT_EQ(globals.GetUserVarTable(), nullptr);
    }
    CGlobalVariables globals(m_appData, m_log.Get());
    // Changed between the two starts, so the text read afterwards tells whether it came from the
    // file or from the settings.
    m_sources.presetFolder = u"/elsewhere"_qs;
    ASSERT_TRUE(globals.Load(m_sources));
    QString text;
    // Both tables now hold Application.Name; "Mine" in the result shows that the user's entry is
    // taken.
    EXPECT_TRUE(globals.GetVarParser()->Parse(u"{Application.Name} {User.Film}", text, false));
    EXPECT_EQ(text, u"Mine Velvia"_qs);
    // The stored folder wins over the settings' until the options write theirs.
    EXPECT_EQ(Text(globals, u"Application.Templates"_qs), u"/home/u/Presets/"_qs);
    globals.SetSettingsFolders(m_sources);
    EXPECT_EQ(Text(globals, u"Application.Templates"_qs), u"/elsewhere/"_qs);
    EXPECT_FALSE(m_log.Text().contains(u"*E>"));
}

TEST_F(GlobalVariablesTest, BadGlobalsChecksumEmptiesUser) {
    {
        CGlobalVariables globals(m_appData, m_log.Get());
        ASSERT_TRUE(globals.Load(m_sources));
        globals.GetUserVarTable()->SetVar(TextVar(u"User.Film"_qs, u"Velvia"_qs));
        // Measured before writing: the file starts with the Globals record, so this size is also
        // the offset at which the User record begins.
        const qsizetype globalsSize = StoredTable(*globals.GetGlobalVarTable()).size();
        ASSERT_TRUE(globals.WriteFile());
        QByteArray bytes = ReadFile(FilePath());
        // The last byte of the Globals record is changed. An exclusive or with a non-zero value
        // always gives a different byte, and the User record behind it stays intact, yet its
        // variable must not come back.
        bytes[globalsSize - 1] = char(bytes[globalsSize - 1] ^ 0x40);
        WriteFile(FilePath(), bytes);
        // Takes the table down to 16 entries, so that 17 after the reload proves the defaults were
        // really filled in again.
        globals.GetGlobalVarTable()->RemoveVar(u"Application.Time"_qs);
        // A reload refills the tables and keeps the parser.
        CTQVarParser* parser = globals.GetVarParser();
        ASSERT_TRUE(globals.Load(m_sources));
        EXPECT_EQ(globals.GetVarParser(), parser);
        EXPECT_EQ(parser->GetTables().size(), 2u);
        EXPECT_EQ(globals.GetUserVarTable()->GetCount(), 0u);
        EXPECT_EQ(globals.GetGlobalVarTable()->GetCount(), 17u);
        EXPECT_EQ(globals.GetGlobalVarTable()->GetVar(u"Application.Time"_qs)->GetType(), vtTime);
    }
    const QString log = m_log.Text();
    EXPECT_TRUE(log.contains(u"Failed to load global variables!")) << log.toStdString();
    // The failure has to be logged before the last use of the defaults. The first start logged the
    // defaults too, hence the search from the end.
    EXPECT_LT(log.indexOf(u"Failed to load global variables!"),
              log.lastIndexOf(u"Setting default values for global variables!"));
}

TEST_F(GlobalVariablesTest, FolderVariableMissingFromTheFileStaysMissing) {
    CGlobalVariables globals(m_appData, m_log.Get());
    ASSERT_TRUE(globals.Load(m_sources));
    // Unlike the damaged file above, this one loads well, so its contents count: 17 less the
    // removed one gives 16, and the defaults do not bring the folder variable back.
    globals.GetGlobalVarTable()->RemoveVar(u"Application.Bitmaps"_qs);
    globals.Store();
    ASSERT_TRUE(globals.Load(m_sources));
    EXPECT_FALSE(globals.GetGlobalVarTable()->HasVar(u"Application.Bitmaps"_qs));
    EXPECT_EQ(globals.GetGlobalVarTable()->GetCount(), 16u);
}

// Refused as on Windows, also for root: the previous file stays byte for byte and the
// tables are still released.
TEST_F(GlobalVariablesTest, StoreOverAReadOnlyFileKeepsIt) {
    CGlobalVariables globals(m_appData, m_log.Get());
    ASSERT_TRUE(globals.Load(m_sources));
    ASSERT_TRUE(globals.WriteFile());
    const QByteArray before = ReadFile(FilePath());
    // The bytes are read before the file is made read-only and the new variable is added, so any
    // partial write would show in the later comparison.
    Chmod(FilePath(), 0444);
    globals.GetUserVarTable()->SetVar(TextVar(u"User.New"_qs, u"n"_qs));
    EXPECT_FALSE(globals.WriteFile());
    globals.Store();
    EXPECT_EQ(globals.GetVarParser(), nullptr);
    EXPECT_EQ(ReadFile(FilePath()), before);
    const QString log = m_log.Text();
    EXPECT_TRUE(log.contains(u"Failed to store global variables!")) << log.toStdString();
    EXPECT_TRUE(log.contains(u"Storing global variables to "_qs + FilePath()));
    // Write permission comes back at the end, so that the temporary folder can be cleaned up on
    // platforms that refuse to delete read-only files.
    Chmod(FilePath(), 0644);
}

TEST_F(GlobalVariablesTest, UnreadableFileFallsBackToDefaults) {
    // A folder of that name exists but cannot be read as a file, which reaches the failure path
    // without relying on permissions that root would bypass.
    QDir().mkpath(FilePath()); // a folder where the file should be
    CGlobalVariables globals(m_appData, m_log.Get());
    ASSERT_TRUE(globals.Load(m_sources));
    EXPECT_EQ(globals.GetGlobalVarTable()->GetCount(), 17u);
    EXPECT_TRUE(m_log.Text().contains(u"Failed to load global variables!"));
}

// Each 32-bit half carries two 16-bit numbers, high part first: (12 << 16) | 3 reads as 12.3. All
// bits set must give 65535.65535, which a signed shift would turn into negative numbers.
TEST(GlobalVariables, VersionText) {
    STQFixedFileInfo info;
    info.fileVersionMS = (4u << 16) | 0;
    info.fileVersionLS = (12u << 16) | 3;
    EXPECT_EQ(CGlobalVariables::FormatFileVersion(info), u"4.0.12.3"_qs);
    info.fileVersionMS = 0xFFFFFFFF;
    info.fileVersionLS = 0;
    EXPECT_EQ(CGlobalVariables::FormatFileVersion(info), u"65535.65535.0.0"_qs);
}

} // namespace
