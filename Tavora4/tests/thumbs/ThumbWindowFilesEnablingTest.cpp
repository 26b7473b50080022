/*
 * Checks when the window's file commands are enabled, and that they do nothing without files. The
 * first test takes one window through a table of states, and for each it resets what the last one
 * left, prepares disk, database or lock, fills the window, and compares every command with a
 * string of ones and zeros. The second test arms every dialog answer and then runs the commands on
 * an empty selection.
 */
#include "ThumbWindowFilesFixture.h"

#include "thumbs/RelocateFileDialog.h"
#include "thumbs/SendEmailDialog.h"

namespace {

// Registered is Focus with the creators of the relocate and e-mail dialogs set, which is what
// enables the last two commands.
enum class EState {
    Focus,
    Registered,
    NoSelection,
    OfflineFocus,
    ReadOnlyDatabase,
    ReadOnlyFolder,
    IdleLocked,
    CategoryWritable,
    CategoryReadOnlyFile,
};

// The commands in the order of the expectations below.
constexpr uint32_t Commands[] = {32830, 32829, 32826, 32822, 32820, 32833, 32853,
                                 34122, 34124, 32955, 32874, 35374, 57612};

// Enabled is read with the index of Commands, so a new command needs a new character at the same
// place in every row.
struct SStateCase {
    EState State;
    // One letter per command: 1 enabled, 0 disabled.
    const char* Enabled;
    // Left empty, the check mark of the read-only command is not compared.
    std::optional<int> ToggleCheck = std::nullopt;
};

// The command owns the dialog it gets from the creator, so the count is kept in a variable of the
// test.
class FakeRelocateDialog : public IRelocateFileDialog {
public:
    explicit FakeRelocateDialog(int& shown) : m_shown(shown) {}
    bool DoModal() override {
        ++m_shown;
        return true;
    }

private:
    int& m_shown;
};

// The files are recorded in DoModal and not on creation, so a dialog that is made but never shown
// leaves no entry.
class FakeSendEmailDialog : public ISendEmailDialog {
public:
    FakeSendEmailDialog(std::vector<uint32_t> files, std::vector<std::vector<uint32_t>>& sent)
        : m_files(std::move(files)), m_sent(sent) {}
    void DoModal() override { m_sent.push_back(m_files); }

private:
    std::vector<uint32_t> m_files;
    std::vector<std::vector<uint32_t>>& m_sent;
};

} // namespace

TEST_F(ThumbWindowFilesTest, FileCommandsAreEnabledBySelectionDiskMutabilityFolderAndIdleLock) {
    using enum EState;
    // Example: "1100101001000" enables 32830, 32829, 32820, 32853 and 32955. The read-only folder
    // differs from the read-only database by 34124 alone. CategoryReadOnlyFile has to follow
    // CategoryWritable, because both focus m_here[1] and the loop does not give that file its
    // write permission back.
    const SStateCase cases[] = {
        {Focus, "1111111111100"},
        {Registered, "1111111111111"},
        {NoSelection, "0000000000000"},
        {OfflineFocus, "0101111111000"},
        {ReadOnlyDatabase, "1100101001000"},
        {ReadOnlyFolder, "1100101011000"},
        {IdleLocked, "0000101001000"},
        {CategoryWritable, "1111111111100", 0},
        {CategoryReadOnlyFile, "1111111111100", 1},
    };
    std::optional<CIdleLock> idle;
    int relocations = 0;
    std::vector<std::vector<uint32_t>> mailed;
    for (const SStateCase& c : cases) {
        SCOPED_TRACE(int(c.State));
        // All rows share one window and one engine, so the lock, the creators and the caches of
        // the previous row go first.
        idle.reset();
        IRelocateFileDialog::Creator::Set(nullptr);
        ISendEmailDialog::Creator::Set(nullptr);
        m_window.ResetStateCache();
        m_engine.FileSys().ClearCache();
        m_window.SetContentKind(ContentFolder);
        uint32_t focus = m_here[3];
        switch (c.State) {
        case Registered:
            IRelocateFileDialog::Creator::Set([&](CTQWinEngine*, const std::vector<uint32_t>&, QWidget*) {
                return std::make_unique<FakeRelocateDialog>(relocations);
            });
            ISendEmailDialog::Creator::Set([&](TQDatabaseDocument*, const std::vector<uint32_t>& files, QWidget*) {
                return std::make_unique<FakeSendEmailDialog>(files, mailed);
            });
            break;
        case ReadOnlyFolder:
            ASSERT_TRUE(QFile::setPermissions(m_pictures.Folder(), QFile::ReadOwner | QFile::ExeOwner));
            break;
        // Reopen clears the window, so the state is prepared before the files are shown.
        case ReadOnlyDatabase: Reopen(true); break;
        case IdleLocked: idle.emplace(); break;
        default: break;
        }
        if (c.State == NoSelection) {
            m_window.ShowFiles({}, m_folder, 1.0);
        } else if (c.State == OfflineFocus || c.State == CategoryWritable || c.State == CategoryReadOnlyFile) {
            ShowCategory();
            if (c.State == OfflineFocus) {
                Unplug();
                focus = m_away[0];
            } else {
                focus = m_here[1];
                if (c.State == CategoryReadOnlyFile) {
                    ASSERT_TRUE(QFile::setPermissions(FilePath(m_here[1]), QFile::ReadOwner));
                }
            }
            m_window.FocusFile(focus, true);
        } else {
            ShowHere();
            m_window.FocusFile(focus, true);
        }
        for (size_t i = 0; i < std::size(Commands); ++i) {
            const CCmdUI ui = Update(Commands[i]);
            EXPECT_EQ(ui.IsEnabled(), c.Enabled[i] == '1') << Commands[i];
            if (Commands[i] == CThumbWindow::ReadOnlyCommand && c.ToggleCheck) {
                EXPECT_EQ(ui.Check(), *c.ToggleCheck);
            }
        }
        if (c.State == Registered) {
            // The dialogs are run as well, to show that the focused file alone reaches the e-mail
            // dialog and that each dialog opens once.
            EXPECT_TRUE(Run(CThumbWindow::SendEmailCommand));
            EXPECT_EQ(mailed, std::vector<std::vector<uint32_t>>{{focus}});
            EXPECT_TRUE(Run(CThumbWindow::RelocateCommand));
            EXPECT_EQ(relocations, 1);
        }
        // Done after every row, changed or not, so the next one finds a writable folder.
        QFile::setPermissions(m_pictures.Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (c.State == ReadOnlyDatabase)
            Reopen(false);
    }
    // The creators set in the loop refer to local variables of this test and must not outlive it.
    IRelocateFileDialog::Creator::Set(nullptr);
    ISendEmailDialog::Creator::Set(nullptr);
}

TEST_F(ThumbWindowFilesTest, EveryCommandDoesNothingWithAnEmptySelection) {
    IRelocateFileDialog::Creator::Set([](CTQWinEngine*, const std::vector<uint32_t>&, QWidget*) {
        ADD_FAILURE() << "no relocation without files";
        return std::unique_ptr<IRelocateFileDialog>();
    });
    m_window.ShowFiles({}, m_folder, 1.0);
    // History, folder answer, read-only choice and the Ctrl key are all set, so a command that
    // went ahead without files would leave a trace in the checks below.
    Settings().MoveHistory = {TargetPath()};
    Settings().CopyHistory = {TargetPath()};
    folderAnswer = {true, TargetPath(), true, {}};
    toggleChoice = CDlgReadOnlyToggle::ChoiceReadOnly;
    modifiers = Qt::ControlModifier;
    const QStringList before = OnDisk(m_pictures.Folder());
    for (const uint32_t command : Commands)
        EXPECT_TRUE(Run(command)) << command;
    // 32833 and 32853 lie twenty apart, so adding 19 gives 32852 and 32872, the far ends of two
    // runs of twenty ids.
    for (const uint32_t command : {32833u + 19u, 32853u + 19u})
        EXPECT_TRUE(Run(command)) << command;
    EXPECT_EQ(OnDisk(m_pictures.Folder()), before);
    EXPECT_TRUE(OnDisk(TargetPath()).isEmpty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(m_media.processed.empty());
    EXPECT_TRUE(OwnerWritable(FilePath(m_here[0])));
    // The names on disk serve as the expectation for the database too, so both must be unchanged
    // and agree.
    EXPECT_EQ(InDatabase(m_folder), before);
    EXPECT_TRUE(folderAnswer.Modes.empty()) << "no target is asked for without files";
    IRelocateFileDialog::Creator::Set(nullptr);
}
