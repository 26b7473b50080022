// The questions and messages of the file processor's runs, with their texts, buttons,
// icons and help ids.
#include "FileProcessorFixture.h"

#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQSystemMessages.h"
#include "res/Tavora4Strings.h"

#include <QScopeGuard>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FP = CFileProcessor;

class FileProcessorMessagesTest : public FileProcessorFixture {
protected:
    FileProcessorMessagesTest() { Settings().Data.BuddyFlags = 0; }

    static void MakeReadOnly(const QString& path) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0); }
    static SShownBox Box(uint32_t id, const QString& arg, uint32_t style, uint32_t help) {
        const QString text = LoadTavora4String(id);
        return {arg.isNull() ? text : TQFormat(text, arg), style, help};
    }
};

constexpr uint32_t YesNoCancelQuestion = MB_YESNOCANCEL | MB_ICONQUESTION;
constexpr uint32_t YesNoQuestion = MB_YESNO | MB_ICONQUESTION;

// A read-only target asks 64, then 59 only in runs of two or more; a read-only source of
// a delete asks 66 and 69 alike. Yes to the first and No to "all" asks again for the
// next file; the files are replaced or deleted.
TEST_F(FileProcessorMessagesTest, ReadOnlyFilesAskPerFileAndOnceForAllInLongerRuns) {
    const struct {
        const char* name;
        uint32_t flags;
        size_t files;
        uint32_t perFile;
        uint32_t forAll;
    } cases[] = {
        {"two targets", FP::FP_COPY, 2, 64, 59},
        {"one target", FP::FP_COPY, 1, 64, 0},
        {"two sources", FP::FP_DELETE, 2, 66, 69},
        {"one source", FP::FP_DELETE, 1, 66, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        std::vector<uint32_t> files = Masters();
        files.resize(c.files);
        QStringList paths;
        for (size_t i = 0; i < c.files; ++i) {
            const QString name = u"img%1.jpg"_qs.arg(i);
            paths.push_back(c.flags == FP::FP_COPY ? Dst(name) : Src(name));
            if (c.flags == FP::FP_COPY)
                WriteFile(Dst(name), "old");
            MakeReadOnly(paths.back());
            FakeConflictDialog::answers.push_back({});
        }
        m_boxes.clear();
        m_answers = {IDYES, IDNO, IDYES};
        if (c.forAll == 0)
            m_answers = {IDYES, IDYES};
        auto processor = Processor(c.flags);
        ASSERT_TRUE(c.flags == FP::FP_COPY ? processor->AddFiles(files, Dst()) : processor->AddFiles(files));
        EXPECT_TRUE(processor->Run());
        std::vector<SShownBox> expected = {Box(c.perFile, paths[0], YesNoCancelQuestion, c.perFile)};
        if (c.forAll != 0) {
            expected.push_back(Box(c.forAll, QString(), YesNoQuestion, c.forAll));
            expected.push_back(Box(c.perFile, paths[1], YesNoCancelQuestion, c.perFile));
        }
        EXPECT_EQ(m_boxes, expected);
        for (const QString& path : paths)
            EXPECT_EQ(QFile::exists(path), c.flags == FP::FP_COPY);
        if (c.flags == FP::FP_COPY) {
            EXPECT_EQ(ReadFile(paths[0]), ReadFile(Src(u"img0.jpg"_qs)));
        }
    }
}

// No and Cancel to the per-file question: No skips the file, Cancel skips it and the rest.
TEST_F(FileProcessorMessagesTest, NoSkipsTheReadOnlyFileAndCancelEndsTheRun) {
    MakeShots();
    for (const QString& name : Jpegs())
        MakeReadOnly(Src(name));
    m_answers = {IDNO, IDCANCEL};
    auto processor = Processor(FP::FP_DELETE);
    ASSERT_TRUE(processor->AddFiles(Masters()));
    EXPECT_FALSE(processor->Run());
    EXPECT_TRUE(processor->IsCancelled());
    EXPECT_EQ(States(processor->GetPairs()), (QStringList{u"img0.jpg=2"_qs, u"img1.jpg=2"_qs, u"img2.jpg=2"_qs}));
    EXPECT_EQ(OnDisk(Src()).filter(u".jpg"_qs), Jpegs());
    EXPECT_EQ(m_boxes.size(), 2u);
}

// A failing copy asks 58 while pairs follow (No leaves the rest) and shows 57 for the
// last; both carry the system's text of the error.
TEST_F(FileProcessorMessagesTest, FailingDiskStepAsksWhetherToGoOnOrReportsTheLastPair) {
    MakeShots();
    const QString missing = Folder(u"missing/"_qs);
    const struct {
        const char* name;
        size_t files;
        std::deque<int> answers;
        QStringList states;
        uint32_t id;
    } cases[] = {
        {"No after the first", 3, {IDNO}, {u"img0.jpg=4"_qs, u"img1.jpg=2"_qs, u"img2.jpg=2"_qs}, 58},
        {"the last pair", 1, {}, {u"img0.jpg=4"_qs}, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers = c.answers;
        std::vector<uint32_t> files = Masters();
        files.resize(c.files);
        auto processor = Processor(FP::FP_COPY);
        ASSERT_TRUE(processor->AddFiles(files, missing));
        EXPECT_FALSE(processor->Run());
        EXPECT_EQ(States(processor->GetPairs()), c.states);
        ASSERT_EQ(m_boxes.size(), 1u);
        const QString system = GetSystemErrorText(processor->GetSysError());
        EXPECT_FALSE(system.isEmpty());
        EXPECT_EQ(m_boxes[0], Box(c.id, system, c.id == 58 ? MB_YESNO | MB_ICONERROR : MB_OK | MB_ICONERROR, 58));
    }
}

// A delete the trash refuses shows the system's text alone and leaves the file.
TEST_F(FileProcessorMessagesTest, RefusedDeleteShowsTheSystemsTextAndKeepsTheFile) {
    MakeShots();
    m_trashWorks = false;
    auto processor = Processor(FP::FP_DELETE);
    const uint32_t file = Masters()[0];
    ASSERT_TRUE(processor->AddFiles({file}));
    EXPECT_FALSE(processor->Run());
    EXPECT_EQ(processor->GetPairs()[0].State, SFPFilePair::FPS_FAILED);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], (SShownBox{GetSystemErrorText(processor->GetSysError()), MB_OK | MB_ICONERROR, 0}));
    EXPECT_TRUE(QFile::exists(Src(u"img0.jpg"_qs)));
    EXPECT_EQ(FileOid(Src(), u"img0.jpg"_qs), file);
    EXPECT_TRUE(processor->m_RemovedFiles.empty());
}

// Sets or clears the file's immutable attribute, which keeps even root from changing
// its mode; false where the file system has none.
bool SetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// A read-only attribute that cannot be cleared shows 65 and fails the pair, for a target
// to replace and for a source to delete alike.
TEST_F(FileProcessorMessagesTest, ReadOnlyAttributeThatCannotBeClearedFailsThePair) {
    const struct {
        const char* name;
        uint32_t flags;
        bool target;
    } cases[] = {{"target", FP::FP_COPY | FP::FP_NOPROMPT, true}, {"source", FP::FP_DELETE | FP::FP_NOPROMPT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Src()).removeRecursively();
        QDir(Dst()).removeRecursively();
        MakeShots();
        const QString locked = c.target ? Dst(u"img0.jpg"_qs) : Src(u"img0.jpg"_qs);
        if (c.target)
            WriteFile(locked, "old");
        MakeReadOnly(locked);
        if (!SetImmutable(locked, true))
            GTEST_SKIP() << "no immutable attribute here";
        const auto unlock = qScopeGuard([&] { SetImmutable(locked, false); });
        m_boxes.clear();
        auto processor = Processor(c.flags);
        ASSERT_TRUE(c.target ? processor->AddFiles({Masters()[0]}, Dst()) : processor->AddFiles({Masters()[0]}));
        EXPECT_FALSE(processor->Run());
        EXPECT_EQ(processor->GetPairs()[0].State, SFPFilePair::FPS_FAILED);
        EXPECT_EQ(m_boxes, std::vector<SShownBox>{Box(65, QString(), MB_OK | MB_ICONWARNING, 65)});
        EXPECT_TRUE(QFile::exists(locked));
    }
}

} // namespace
