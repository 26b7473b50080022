/*
 * Checks what the window remembers about files and folders being on line and writable, and which
 * commands are enabled as a result. The counters fileQuestions and folderQuestions show whether an
 * answer came from memory or had to be asked for, while Advance moves the clock and Unplug takes
 * the away folder off line. The engine has a cache of its own, so a test that changes the disk may
 * have to clear both. The command test walks a table, bringing the window into each state before
 * it compares the commands.
 */
#include "ThumbWindowFixture.h"

#include "TQFilterContainer.h"
#include "shell/IdleLock.h"
#include "thumbs/ThumbWindowServices.h"

#include <QScopeGuard>
#include <optional>

using namespace std::chrono_literals;

TEST_F(ThumbWindowTest, AnUnpluggedFileStaysOnLineForAMinuteThenIsAskedAgain) {
    EXPECT_TRUE(m_window.IsFileOnline(m_away[0]));
    EXPECT_EQ(m_window.fileQuestions, 1);
    Unplug();
    Advance(30s);
    EXPECT_TRUE(m_window.IsFileOnline(m_away[0]));
    EXPECT_TRUE(m_window.IsFileWritable(m_away[0]));
    // On line and writable come from one question, so asking for both leaves the count at 1.
    EXPECT_EQ(m_window.fileQuestions, 1);
    // Twice 30 s makes exactly 60 s, which still counts as fresh; one millisecond more brings a
    // new question.
    Advance(30s);
    EXPECT_TRUE(m_window.IsFileOnline(m_away[0])) << "exactly a minute is still fresh";
    Advance(1ms);
    EXPECT_FALSE(m_window.IsFileOnline(m_away[0]));
    EXPECT_EQ(m_window.fileQuestions, 2);
    EXPECT_FALSE(m_window.IsFileWritable(m_away[0]));
    EXPECT_EQ(m_window.fileQuestions, 2);
}

TEST_F(ThumbWindowTest, FolderStatesAreKeptApartFromFileStates) {
    EXPECT_TRUE(m_window.IsFolderOnline(m_awayFolder));
    EXPECT_TRUE(m_window.IsFolderWritable(m_awayFolder));
    EXPECT_EQ(m_window.folderQuestions, 1);
    EXPECT_EQ(m_window.fileQuestions, 0);
    Unplug();
    Advance(61s);
    EXPECT_FALSE(m_window.IsFolderOnline(m_awayFolder));
    EXPECT_EQ(m_window.folderQuestions, 2);
    // No time passes here, so the third question comes from the reset alone.
    m_window.ResetStateCache();
    EXPECT_FALSE(m_window.IsFolderWritable(m_awayFolder));
    EXPECT_EQ(m_window.folderQuestions, 3);
}

TEST_F(ThumbWindowTest, OidZeroIsNeitherOnLineNorWritableWithoutAsking) {
    EXPECT_FALSE(m_window.IsFileOnline(0));
    EXPECT_FALSE(m_window.IsFileWritable(0));
    EXPECT_FALSE(m_window.IsFolderOnline(0));
    EXPECT_FALSE(m_window.IsFolderWritable(0));
    EXPECT_EQ(m_window.fileQuestions + m_window.folderQuestions, 0);
}

TEST_F(ThumbWindowTest, ClearForgetsWhatTheWindowLearnt) {
    ShowHere();
    EXPECT_TRUE(m_window.IsFileOnline(m_away[1]));
    Unplug();
    m_window.Clear();
    // The engine's own cache could still hold the answer from before the unplugging.
    m_engine.FileSys().ClearCache();
    EXPECT_FALSE(m_window.IsFileOnline(m_away[1]));
    // One question before Clear and one after; showing the files must not add any.
    EXPECT_EQ(m_window.fileQuestions, 2);
}

TEST_F(ThumbWindowTest, CheckingFilesOnLineDropsTheUnreachableOnes) {
    Unplug();
    struct SCase {
        std::vector<uint32_t> Files;
        bool KeepReachable;
        bool Expected;
        std::vector<uint32_t> Left;
    };
    // In a mixed list the unreachable file is dropped whatever the flag says; the flag decides
    // whether the remaining files are enough for a true result. Here, away, here shrinks to two
    // files and gives false without the flag, true with it. When nothing is left the result is
    // false even with the flag, and a list of one unreachable file keeps that file.
    const SCase cases[] = {
        {{m_here[0], m_away[0], m_here[1]}, false, false, {m_here[0], m_here[1]}},
        {{m_here[0], m_away[0], m_here[1]}, true, true, {m_here[0], m_here[1]}},
        {{m_here[0], m_here[1]}, false, true, {m_here[0], m_here[1]}},
        {{m_away[0], m_away[1]}, true, false, {}},
        {{m_away[2]}, true, false, {m_away[2]}},
    };
    for (const SCase& c : cases) {
        std::vector<uint32_t> files = c.Files;
        EXPECT_EQ(m_window.CheckFilesOnline(files, c.KeepReachable), c.Expected) << c.Files.size();
        EXPECT_EQ(files, c.Left) << c.Files.size();
    }
}

TEST_F(ThumbWindowTest, AReadOnlyShownFolderMakesEvenWritableFilesUnwritable) {
    ShowHere();
    std::vector<uint32_t> files{m_here[0], m_here[1]};
    EXPECT_TRUE(m_window.CheckFilesWritable(files, false));
    ASSERT_TRUE(QFile::setPermissions(m_pictures.Folder(), QFile::ReadOwner | QFile::ExeOwner));
    // The engine keeps a folder's answers for a minute of its own.
    m_engine.FileSys().ClearCache();
    files = {m_here[0], m_here[1]};
    // False in spite of the flag, because a read-only shown folder rules out its files as a whole.
    EXPECT_FALSE(m_window.CheckFilesWritable(files, true));
    EXPECT_TRUE(m_window.IsFileWritable(m_here[0])) << "the file itself can be written";
    // A category window asks about the files' own folders only.
    ShowCategory();
    files = {m_here[0], m_away[0]};
    // The first file is dropped because its own folder is still read-only, though the file itself
    // can be written; the away file is enough for a true result.
    EXPECT_TRUE(m_window.CheckFilesWritable(files, true));
    EXPECT_EQ(files, std::vector<uint32_t>{m_away[0]});
}

namespace {

enum class EState {
    Focus,
    NoFocus,
    IdleLocked,
    OfflineFocus,
    OfflineWithCopy,
    ReadOnlyFile,
    PanelAndFilters,
    ReadOnlyDatabase,
};

struct SCommandCase {
    EState State;
    uint32_t Command;
    bool Enabled;
    // Empty means the row says nothing about the check mark, which is different from expecting 0.
    std::optional<int> Check = std::nullopt;
};

} // namespace

TEST_F(ThumbWindowTest, CommandsAreEnabledByFocusIdleLockMutabilityAndTheFocusedFilesDisk) {
    using enum EState;
    // Rows of one state stand together, since a state is entered only when it differs from the row
    // before. The order of states matters too: nothing plugs the away folder back in or reopens
    // the database for writing, so a Focus row after ReadOnlyDatabase would meet a database that
    // cannot change. Command 35380 shows the finer rules: on with a reachable file, off when it is
    // off line, on again with an off-line copy, whereas 34120 stays off even with the copy.
    const SCommandCase cases[] = {
        {Focus, 32817, true},  {Focus, 32955, true},   {Focus, 35380, true},
        {Focus, 32821, true},  {Focus, 32884, false},  {Focus, 32903, true},
        {Focus, 32936, true, 0}, {Focus, 34120, true}, {Focus, 34165, true},
        {Focus, 34173, true},  {Focus, 34178, true},   {Focus, 34340, true},
        {Focus, 35351, true, 0}, {Focus, 35474, false}, {Focus, 35352, true, 0},
        {Focus, 35475, true, 0}, {Focus, 35050, true}, {Focus, 35350, true},
        {Focus, 1750, true},
        {Focus, 32830, true}, {Focus, 32826, true},
        // Commands whose work is not built yet have no handler and stay off.
        {Focus, 34114, false}, {Focus, 34185, false},
        {NoFocus, 32817, false}, {NoFocus, 32955, false}, {NoFocus, 35380, false},
        {NoFocus, 32821, false}, {NoFocus, 32903, true}, {NoFocus, 32936, true},
        {NoFocus, 35050, false}, {NoFocus, 35351, true}, {NoFocus, 34204, false},
        {IdleLocked, 32817, false}, {IdleLocked, 32955, true}, {IdleLocked, 35380, false},
        {IdleLocked, 32821, false}, {IdleLocked, 32903, false}, {IdleLocked, 35351, false},
        {IdleLocked, 32936, true}, {IdleLocked, 35050, true}, {IdleLocked, 34120, false},
        {IdleLocked, 34204, false},
        {OfflineFocus, 32817, true}, {OfflineFocus, 32955, true}, {OfflineFocus, 35380, false},
        {OfflineFocus, 32821, false}, {OfflineFocus, 32884, true}, {OfflineFocus, 34120, false},
        {OfflineFocus, 34165, false}, {OfflineFocus, 34333, false}, {OfflineFocus, 34301, false},
        {OfflineFocus, 35050, true},
        {OfflineWithCopy, 35380, true}, {OfflineWithCopy, 34120, false},
        {ReadOnlyFile, 32821, false}, {ReadOnlyFile, 32979, false}, {ReadOnlyFile, 34120, true},
        {ReadOnlyFile, 32817, true},
        {PanelAndFilters, 32936, true, 1}, {PanelAndFilters, 35351, true, 1},
        {PanelAndFilters, 35474, true}, {PanelAndFilters, 35475, true, 1},
        {PanelAndFilters, 35352, true, 0},
        {ReadOnlyDatabase, 32817, false}, {ReadOnlyDatabase, 32821, false},
        {ReadOnlyDatabase, 34120, false}, {ReadOnlyDatabase, 34333, false},
        {ReadOnlyDatabase, 34335, false}, {ReadOnlyDatabase, 32955, true},
        {ReadOnlyDatabase, 32903, true},
    };
    // The tool and reviewer commands follow their rules once their parts are there.
    struct SQuietTools : CTQToolMenu {
        void RunTool(uint32_t, CTQWinEngine*, const std::vector<uint32_t>&) override {}
        void OnToolCommand(CTQWinEngine*, const std::vector<uint32_t>&) override {}
    } tools;
    const SThumbWindowServices given = SThumbWindowServices::Get();
    // Declared after tools, so it runs before tools is destroyed and no service keeps pointing at
    // it, even when the test ends early.
    const auto restore = qScopeGuard([&given] { SThumbWindowServices::Get() = given; });
    SThumbWindowServices::Get().MainFrameToolMenu = [&tools](SThumbWindowServices::EToolMenu) -> CTQToolMenu* {
        return &tools;
    };
    SThumbWindowServices::Get().RunReviewer = [](TQDatabaseDocument*, const std::vector<uint32_t>&, int32_t, QWidget*) {};
    std::optional<CIdleLock> idle;
    // Starts each state from common ground: lock released, both caches emptied, no off-line copy.
    // Cases that return have shown their own files; those that break go on to the reachable file
    // focused at the end.
    const auto enter = [&](EState state) {
        idle.reset();
        m_window.ResetStateCache();
        m_engine.FileSys().ClearCache();
        m_document.offlineCopy = 0;
        m_window.SetContentKind(ContentFolder);
        switch (state) {
        case NoFocus: m_window.ShowFiles({}, m_folder, 1.0); return;
        case OfflineFocus:
        case OfflineWithCopy:
            ShowCategory();
            // Both off-line states come through here, and the second finds the folder already
            // gone.
            if (QFileInfo::exists(AwayPath()))
                Unplug();
            m_window.FocusFile(m_away[0], true);
            if (state == OfflineWithCopy)
                m_document.offlineCopy = m_away[0];
            return;
        case ReadOnlyFile:
            ASSERT_TRUE(QFile::setPermissions(m_pictures.Folder() + u"/pic03.jpg"_qs, QFile::ReadOwner));
            break;
        case PanelAndFilters:
            m_window.SetPanelOptions(150, 1, 0);
            m_window.GetFilters()->EnableInteractive(true);
            break;
        case ReadOnlyDatabase: {
            // The window lets go of its files before the engine closes; the same database is then
            // opened again read-only.
            m_window.Clear();
            ASSERT_EQ(m_engine.Close(), TQErr::Ok);
            CTQEngine::STQCreateInfo info;
            info.Path = m_dbDir.Path(u"db.tqd4");
            info.ReadOnly = true;
            ASSERT_EQ(m_engine.Open(info), TQErr::Ok);
            ASSERT_FALSE(m_engine.IsMutable());
            break;
        }
        // The lock is held until the next state resets idle, so it covers all rows of this one.
        case IdleLocked: idle.emplace(); break;
        default: break;
        }
        ShowHere();
        m_window.FocusFile(m_here[3], true);
    };
    std::optional<EState> current;
    for (const SCommandCase& c : cases) {
        if (current != c.State) {
            enter(c.State);
            current = c.State;
        }
        const CCmdUI ui = Update(c.Command);
        EXPECT_EQ(ui.IsEnabled(), c.Enabled) << int(c.State) << " " << c.Command;
        if (c.Check) {
            EXPECT_EQ(ui.Check(), *c.Check) << int(c.State) << " " << c.Command;
        }
    }
}

TEST_F(ThumbWindowTest, AMenuWithoutAFocusedFileNeverAsksTheDisks) {
    m_window.ShowFiles({}, m_folder, 1.0);
    // The table above has these five off for an off-line focus, so they depend on the disk;
    // without a focus they must be off before the disk is asked.
    for (const uint32_t command : {32821u, 34120u, 34165u, 34301u, 35380u})
        EXPECT_FALSE(Update(command).IsEnabled()) << command;
    EXPECT_EQ(m_window.fileQuestions, 0);
}
