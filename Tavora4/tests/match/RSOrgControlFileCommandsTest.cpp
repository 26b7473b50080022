#include "match/RSOrgCommandsFixture.h"

#include <QFileInfo>

namespace {

class RSOrgControlFileCommandsTest : public RSOrgCommandsFixture {
protected:
    // One original, "same-1.jpg", in a window of its own.
    CResultWnd* OpenOne() {
        CTQResultSet set;
        AddRecord(set, 1, Original(u"same-1.jpg"_qs), {u"same-2.jpg"});
        CResultWnd* window = OpenWith(set, Selector(true, false));
        Settle();
        return window;
    }
    // The run takes the original out of the catalog, as the processor's removals do.
    void RemoveOnRun(uint32_t oid) {
        m_processors.onRun = [this, oid] { Notify(22, oid); };
    }
};

} // namespace

// Quick Copy and Quick Move: the history entry is the target, a folder the user declines
// to add runs with 256, the used folder moves to the front; an entry beyond the history
// does nothing.
TEST_F(RSOrgControlFileCommandsTest, QuickCopyAndMoveRunToTheHistorysFolder) {
    const QStringList history = {m_env.Home() + u"/a"_qs, m_env.Home() + u"/b"_qs, m_env.Home() + u"/c"_qs};
    struct Case {
        uint32_t command;
        bool decline;
        uint32_t flags;
        QString target;
    };
    using C = CRSOrgControlCommands;
    const Case cases[] = {
        {C::QuickCopyFirst, false, 1, history[0]},       {C::QuickCopyFirst + 2, true, 1 + 256, history[2]},
        {C::QuickMoveFirst + 1, false, 2, history[1]},   {C::QuickMoveFirst + 2, true, 2 + 256, history[2]},
        {C::QuickCopyFirst + 3, false, 0, QString()},    {C::QuickMoveFirst + 19, false, 0, QString()},
    };
    Select(Same);
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Settings().Data.CopyHistory = history;
        Settings().Data.MoveHistory = history;
        m_processors.runs.clear();
        m_processors.declineFolder = c.decline;
        ASSERT_TRUE(Run(c.command));
        const bool copy = c.command >= C::QuickCopyFirst;
        const QStringList& after = copy ? Settings().Data.CopyHistory : Settings().Data.MoveHistory;
        if (c.target.isEmpty()) {
            EXPECT_TRUE(m_processors.runs.empty());
            EXPECT_EQ(after, history);
            continue;
        }
        ASSERT_EQ(m_processors.runs.size(), 1u);
        const SProcessorRun& run = m_processors.runs[0];
        EXPECT_TRUE(run.ran);
        EXPECT_EQ(run.runFlags, c.flags);
        EXPECT_EQ(run.target, c.target);
        EXPECT_EQ(run.askedFolders, std::vector<QString>{CTQURI(c.target, true).AsString()});
        ASSERT_EQ(run.files.size(), 1u);
        EXPECT_EQ(run.files[0], SFPFile(same, CTQURI(Path(u"same-1.jpg"_qs), false), QString(), false, 0));
        EXPECT_EQ(run.locksAtRun, 1);
        EXPECT_EQ(after.front(), c.target);
        EXPECT_EQ(after.size(), history.size());
        EXPECT_EQ((copy ? Settings().Data.MoveHistory : Settings().Data.CopyHistory), history);
    }
}

// The file list of an operation: a catalogued original with its medium's serial, an
// outside one with its address only.
TEST_F(RSOrgControlFileCommandsTest, TheFileListCarriesTheOriginalsMedium) {
    Settings().Data.CopyHistory = {m_env.Home() + u"/a"_qs};
    Select(OnCard);
    ASSERT_TRUE(Run(CRSOrgControlCommands::QuickCopyFirst));
    Select(Outside);
    ASSERT_TRUE(Run(CRSOrgControlCommands::Delete));
    ASSERT_EQ(m_processors.runs.size(), 2u);
    const uint32_t card = MoreId(u"more-1.jpg"_qs);
    EXPECT_EQ(m_processors.runs[0].files,
              std::vector<SFPFile>{SFPFile(card, CTQURI(m_more + u"/more-1.jpg"_qs, false), QString(), false, 0)});
    EXPECT_EQ(m_processors.runs[0].files[0].Medium, QString::fromUtf16(CardSerial));
    EXPECT_EQ(m_processors.runs[1].files, std::vector<SFPFile>{SFPFile(0, CTQURI(m_outside, false), QString(), false, 0)});
    EXPECT_TRUE(m_processors.runs[1].files[0].Medium.isEmpty());
}

// The medium's serial is read from the drive that holds the original's folder now: the
// card in the reader gives its own, a drive missing from the mount table, an outside
// original and an OID the catalog does not hold give none.
TEST_F(RSOrgControlFileCommandsTest, TheMediumsSerialIsTheFoldersDriveNow) {
    const uint32_t card = MoreId(u"more-1.jpg"_qs);
    const uint32_t disk = FileId(u"same-1.jpg"_qs);
    EXPECT_EQ(m_org->GetMediaSerial(card), QString::fromUtf16(CardSerial));
    const QString diskSerial = m_org->GetMediaSerial(disk);
    EXPECT_FALSE(diskSerial.isEmpty());
    EXPECT_NE(diskSerial, QString::fromUtf16(CardSerial));
    EXPECT_EQ(m_org->GetMediaSerial(0), QString());
    EXPECT_EQ(m_org->GetMediaSerial(987654), QString());

    SwapCard();
    EXPECT_EQ(m_org->GetMediaSerial(card), u"1584364171"_qs);
    EXPECT_EQ(m_org->GetMediaSerial(disk), diskSerial);

    // Only the card is mounted: the disk's originals have no drive to read.
    const uint64_t big = uint64_t(1) << 40;
    CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(std::vector<FakeVolumeProvider::Volume>{
        FakeVolumeProvider::Make({m_more, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
                                 {u"CARD"_qs, u"1A2B-3C4D"_qs, u"vfat"_qs}, {true, true, false},
                                 {big, big, 255, false}),
    }));
    Engine().FileSys().ClearCache();
    EXPECT_EQ(m_org->GetMediaSerial(disk), QString());
    EXPECT_EQ(m_org->GetMediaSerial(card), QString::fromUtf16(CardSerial));
}

// Copy and Move through the folder dialog: its folder goes to the front of its history,
// 256 when the folder is not to be added; Cancel does nothing.
TEST_F(RSOrgControlFileCommandsTest, CopyAndMoveTakeTheDialogsFolder) {
    struct Case {
        uint32_t command;
        bool add;
        int mode;
        uint32_t flags;
    };
    const Case cases[] = {{CRSOrgControlCommands::Copy, true, 1, 1}, {CRSOrgControlCommands::Copy, false, 1, 1 + 256},
                          {CRSOrgControlCommands::Move, true, 0, 2}, {CRSOrgControlCommands::Move, false, 0, 2 + 256}};
    Select(Wide);
    const QString folder = m_env.Home() + u"/target"_qs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_processors.runs.clear();
        m_folderModes.clear();
        Settings().Data.CopyHistory.clear();
        Settings().Data.MoveHistory.clear();
        m_folderChoice = SRSOrgCommandServices::SFolderChoice{folder, c.add};
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(m_folderModes, std::vector<int>{c.mode});
        ASSERT_EQ(m_processors.runs.size(), 1u);
        EXPECT_EQ(m_processors.runs[0].runFlags, c.flags);
        EXPECT_EQ(m_processors.runs[0].target, folder);
        EXPECT_TRUE(m_processors.runs[0].askedFolders.empty());
        const bool copy = c.command == CRSOrgControlCommands::Copy;
        EXPECT_EQ(copy ? Settings().Data.CopyHistory : Settings().Data.MoveHistory, QStringList{folder});
    }
    m_folderChoice.reset();
    m_processors.runs.clear();
    ASSERT_TRUE(Run(CRSOrgControlCommands::Copy));
    EXPECT_TRUE(m_processors.runs.empty());
}

// Delete asks string 4000 when the option says so and Ctrl is not held; No ends it. The
// processor runs with flags 4, also on a read-only file.
TEST_F(RSOrgControlFileCommandsTest, DeleteAsksUnlessCtrlIsHeldOrTheOptionIsOff) {
    struct Case {
        bool confirm;
        bool ctrl;
        int reply;
        bool asked;
        bool ran;
    };
    const Case cases[] = {{true, false, IDYES, true, true}, {true, false, IDNO, true, false},
                          {true, true, IDNO, false, true},  {false, false, IDNO, false, true}};
    SetReadOnly(Path(u"wide.jpg"_qs), true);
    Engine().FileSys().ClearCache();
    Select(Wide);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(&c - cases));
        m_processors.runs.clear();
        m_shown.clear();
        m_replies = {c.reply};
        Settings().Data.ConfirmDelete = c.confirm ? 1 : 0;
        CTavoraApp::SetModifierQuery([&c] { return c.ctrl ? Qt::ControlModifier : Qt::NoModifier; });
        ASSERT_TRUE(Run(CRSOrgControlCommands::Delete));
        const std::vector<SShownBox> asked = {{Text(4000), MB_YESNO | MB_ICONQUESTION, 4000}};
        EXPECT_EQ(m_shown, c.asked ? asked : std::vector<SShownBox>{});
        ASSERT_EQ(m_processors.runs.size(), c.ran ? 1u : 0u);
        if (c.ran) {
            EXPECT_EQ(m_processors.runs[0].runFlags, 4u);
            EXPECT_TRUE(m_processors.runs[0].deletes);
        }
    }
    SetReadOnly(Path(u"wide.jpg"_qs), false);
}

// A delete the processor could not do shows its last error with help 18 once more, when it
// has one; a delete that leaves lines closes nothing.
TEST_F(RSOrgControlFileCommandsTest, AFailedDeleteShowsTheProcessorsError) {
    Settings().Data.ConfirmDelete = 0;
    m_processors.fail = true;
    Select(Same);
    m_processors.error = u"Permission denied"_qs;
    ASSERT_TRUE(Run(CRSOrgControlCommands::Delete));
    EXPECT_EQ(m_shown, (std::vector<SShownBox>{{u"Permission denied"_qs, MB_OK | MB_ICONERROR, 18}}));
    m_shown.clear();
    m_processors.error.clear();
    ASSERT_TRUE(Run(CRSOrgControlCommands::Delete));
    EXPECT_TRUE(m_shown.empty());
    m_processors.fail = false;
    RemoveOnRun(FileId(u"same-1.jpg"_qs));
    ASSERT_TRUE(Run(CRSOrgControlCommands::Delete));
    EXPECT_TRUE(m_shown.empty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->isVisible());
}

// Deleting or replacing the last original tells 6051 and closes the result window.
TEST_F(RSOrgControlFileCommandsTest, EmptyingTheListClosesTheWindow) {
    Settings().Data.ConfirmDelete = 0;
    for (const uint32_t command : {CRSOrgControlCommands::Delete, CRSOrgControlCommands::ReplaceMatch}) {
        SCOPED_TRACE(command);
        QPointer<CResultWnd> window = OpenOne();
        ASSERT_TRUE(window);
        m_org->SetCurSel(0);
        m_container->focused = FileId(u"same-2.jpg"_qs);
        m_shown.clear();
        m_replies = {IDYES};
        RemoveOnRun(FileId(u"same-1.jpg"_qs));
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(m_org->GetCount(), 0);
        ASSERT_FALSE(m_shown.empty());
        EXPECT_EQ(m_shown.back(), (SShownBox{Text(6051), MB_OK | MB_ICONINFORMATION, 6051}));
        Settle();
        EXPECT_TRUE(!window || !window->isVisible());
    }
}

// The target of a replace: the match's folder and name, the original's extension.
TEST_F(RSOrgControlFileCommandsTest, ReplaceTargetKeepsTheMatchsFolderAndName) {
    struct Case {
        QString match;
        QString original;
        QString target;
    };
    const Case cases[] = {
        {u"/a/photo.jpg"_qs, u"/b/b.tif"_qs, u"/a/photo.tif"_qs},
        {u"/a/photo.jpg"_qs, u"/b/b.jpg"_qs, u"/a/photo.jpg"_qs},
        {u"/a/photo.jpg"_qs, u"/b/plain"_qs, u"/a/photo"_qs},
        {u"/a/x.y/photo"_qs, u"/b/b.png"_qs, u"/a/x.y/photo.png"_qs},
        {u"D:\\a\\photo.jpg"_qs, u"/b/b.tif"_qs, u"D:\\a\\photo.tif"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRSOrgControlCommands::ReplaceTarget(CTQURI(c.match, false), CTQURI(c.original, false)),
                  CTQURI(c.target, false))
            << c.match.toStdString();
}

// Replace: the focused match's file is the target; 6050 decides whether the match keeps
// its properties, Cancel ends it; an original outside the database cannot replace; without
// a focused match the command is disabled.
TEST_F(RSOrgControlFileCommandsTest, ReplaceAsksWhetherTheMatchKeepsItsProperties) {
    const uint32_t match = FileId(u"own-7.jpg"_qs);
    m_container->focused = match;
    struct Case {
        int row;
        int reply;
        bool asked;
        bool ran;
        uint8_t keep;
    };
    const Case cases[] = {{Same, IDYES, true, true, 1}, {Same, IDNO, true, true, 0}, {Same, IDCANCEL, true, false, 0},
                          {Outside, IDYES, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        SCOPED_TRACE(c.row);
        m_processors.runs.clear();
        m_shown.clear();
        m_replies = {c.reply};
        Select(c.row);
        ASSERT_TRUE(Run(CRSOrgControlCommands::ReplaceMatch));
        EXPECT_EQ(BoxTexts(), c.asked ? std::vector<QString>{Text(6050)} : std::vector<QString>{});
        ASSERT_EQ(m_processors.runs.size(), c.ran ? 1u : 0u);
        if (!c.ran)
            continue;
        const SProcessorRun& run = m_processors.runs[0];
        EXPECT_EQ(run.runFlags, 194u);
        ASSERT_EQ(run.pairs.size(), 1u);
        EXPECT_EQ(run.pairs[0].Source.OID, m_org->GetItem(c.row)->Oid);
        EXPECT_EQ(run.pairs[0].Target, SFPFile(match, CTQURI(Path(u"own-7.jpg"_qs), false), QString(), false, 0));
        EXPECT_EQ(run.pairs[0].KeepData, c.keep);
    }
    m_container->focused = 0;
    Select(Same);
    EXPECT_FALSE(Update(CRSOrgControlCommands::ReplaceMatch).first);
}

// An original same-1.jpg replacing the match pic.jpeg writes pic.jpg beside it: when another
// pic.jpg is there, the command asks first and No leaves both files as they are; without
// one only 6050 is asked.
TEST_F(RSOrgControlFileCommandsTest, ReplaceAsksBeforeOverwritingAnotherFileOfTheNewName) {
    WriteFile(Path(u"pic.jpeg"_qs), fixtures::MakeJpeg(Picture(77)));
    ASSERT_EQ(Engine().ScanFolder(m_photos, {u"*.jpeg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    m_container->focused = FileId(u"pic.jpeg"_qs);
    ASSERT_NE(m_container->focused, 0u);
    const QString other = Path(u"pic.jpg"_qs);
    WriteFile(other, "another picture");
    const QByteArray original = ReadFile(Path(u"same-1.jpg"_qs));
    Select(Same);
    m_replies = {IDNO};
    ASSERT_TRUE(Run(CRSOrgControlCommands::ReplaceMatch));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_TRUE(m_shown[0].text.contains(other));
    EXPECT_EQ(m_shown[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_TRUE(m_processors.runs.empty());
    EXPECT_EQ(ReadFile(other), QByteArray("another picture"));
    EXPECT_EQ(ReadFile(Path(u"same-1.jpg"_qs)), original);

    ASSERT_TRUE(QFile::remove(other));
    m_shown.clear();
    ASSERT_TRUE(Run(CRSOrgControlCommands::ReplaceMatch));
    EXPECT_EQ(BoxTexts(), std::vector<QString>{Text(6050)});
    ASSERT_EQ(m_processors.runs.size(), 1u);
    ASSERT_EQ(m_processors.runs[0].pairs.size(), 1u);
    EXPECT_EQ(m_processors.runs[0].pairs[0].Target.URI, CTQURI(other, false));
    EXPECT_EQ(m_processors.runs[0].pairs[0].Target.OID, m_container->focused);
}

// The document's processor: a quick copy into a folder outside the database asks whether
// to add it, and with No copies the file there.
TEST_F(RSOrgControlFileCommandsTest, QuickCopyCopiesTheFileThroughTheDocumentsProcessor) {
    SRSOrgCommandServices::Get().MakeFileProcessor = ProgramServices().MakeFileProcessor;
    const QString target = m_env.Home() + u"/copies"_qs;
    ASSERT_TRUE(QDir().mkpath(target));
    Settings().Data.CopyHistory = {target};
    m_replies = {IDNO};
    Select(Wide);
    ASSERT_TRUE(Run(CRSOrgControlCommands::QuickCopyFirst));
    EXPECT_EQ(ReadFile(target + u"/wide.jpg"_qs), ReadFile(Path(u"wide.jpg"_qs)));
    ASSERT_FALSE(m_shown.empty());
    EXPECT_TRUE(m_shown[0].text.contains(target));
    EXPECT_EQ(Settings().Data.CopyHistory, QStringList{target});
}
