#include "ThumbWindowShellFixture.h"

#include "DlgPrompt.h"
#include "TQFormat.h"
#include "TQIPTC.h"
#include "res/Tavora4Strings.h"

#include <QApplication>
#include <functional>
#include <new>
#include <sys/stat.h>

namespace {

// One call the window made of the document: what it set, the number and the files.
struct SDocCall {
    QString Kind;
    int32_t Number;
    std::vector<uint32_t> Files;
    bool operator==(const SDocCall&) const = default;
};

// The document as the transformation, rating and label commands see it: every call in
// order; an image file's turn answers as the test says (a success by default).
class TransformThumbDocument : public RecordingThumbDocument {
public:
    using RecordingThumbDocument::RecordingThumbDocument;

    void SetFileTransform(int32_t code, int32_t, const std::vector<uint32_t>& files) override {
        recorded.push_back({u"thumbnails"_qs, code, files});
    }
    void SetRating(const std::vector<uint32_t>& files, int32_t rating, bool toggle) override {
        recorded.push_back({toggle ? u"rating"_qs : u"rating set"_qs, rating, files});
    }
    void SetLabelByIndex(const std::vector<uint32_t>& files, int32_t number, bool toggle) override {
        recorded.push_back({toggle ? u"label"_qs : u"label set"_qs, number, files});
        lockedDuringLabel = TavoraApp()->IsIdleLocked();
    }
    SFileTransformResult TransformImageFile(uint32_t file, int32_t code, uint32_t, CIPTC&) override {
        recorded.push_back({u"file"_qs, code, {file}});
        SFileTransformResult result;
        result.Code = 10001;
        result.Skipped = false;
        result.Path = u"/photos/"_qs + QString::number(file);
        if (onFile)
            onFile(file, result);
        return result;
    }

    std::vector<SDocCall> recorded;
    std::function<void(uint32_t, SFileTransformResult&)> onFile;
    bool lockedDuringLabel = false;
};

// Plays the paste of copied attributes: the mask chosen, whether the paste succeeds, and the
// files each paste was given.
struct SFakePaste {
    bool canPaste = true;
    bool chosen = true;
    uint32_t mask = 0x01;
    bool succeeds = true;
    std::vector<std::vector<uint32_t>> pastes;

    class CPaster : public CThumbAttributePaster {
    public:
        explicit CPaster(SFakePaste& owner) : m_owner(owner) {}
        bool CanPaste() override { return m_owner.canPaste; }
        bool ChooseMask(uint32_t& mask) override {
            mask = m_owner.mask;
            return m_owner.chosen;
        }
        bool Paste(const std::vector<uint32_t>& files, uint32_t, TQDatabaseDocument*) override {
            m_owner.pastes.push_back(files);
            return m_owner.succeeds;
        }

    private:
        SFakePaste& m_owner;
    };
};

class ThumbWindowTransformTest : public ThumbWindowShellTest {
protected:
    void SetUp() override {
        ThumbWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
        m_window.SetDocument(&m_transforms);
        m_window.format = [](uint32_t, uint32_t& flags) {
            flags = 0x08;
            return 10001u;
        };
        m_window.makePaster = [this] { return std::make_unique<SFakePaste::CPaster>(m_paste); };
        m_previousPrompt = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            prompts.push_back(prompt.GetTemplateId());
            return promptAnswer;
        });
        ShowHere();
    }
    void TearDown() override {
        CDlgPrompt::SetRunner(m_previousPrompt);
        for (const uint32_t file : m_here)
            ::chmod(QFile::encodeName(FilePath(file)).constData(), 0644);
        ThumbWindowShellTest::TearDown();
    }
    void Select(const std::vector<uint32_t>& files) { m_window.SelectFiles(files); }
    void MakeReadOnly(uint32_t file) {
        ASSERT_EQ(::chmod(QFile::encodeName(FilePath(file)).constData(), 0444), 0);
        m_window.ResetStateCache();
    }
    std::vector<SDocCall> FileCalls(int32_t code, const std::vector<uint32_t>& files) {
        std::vector<SDocCall> calls;
        for (const uint32_t file : files)
            calls.push_back({u"file"_qs, code, {file}});
        return calls;
    }
    std::vector<uint32_t> BoxHelps() const {
        std::vector<uint32_t> helps;
        for (const SBox& box : boxes)
            helps.push_back(box.Help);
        return helps;
    }
    int Actions(int action) const {
        return int(m_transforms.calls.count(u"DispatchAction "_qs + QString::number(action)));
    }

    TransformThumbDocument m_transforms{&m_engine};
    SFakePaste m_paste;
    std::vector<uint32_t> prompts;
    int promptAnswer = IDOK;
    CDlgPrompt::Runner m_previousPrompt;
};

} // namespace

// Every command hands its code, rating or label number to the document for the selection;
// the virtual turns after their question, the reset without one, the image files one by one
// after theirs. A question is shown once a session, so a later command may go on without it.
TEST_F(ThumbWindowTransformTest, EachCommandGivesItsCodeToTheDocument) {
    struct Case {
        uint32_t Command;
        const char16_t* Kind;
        int32_t Number;
        std::vector<uint32_t> Prompts;
    };
    std::vector<Case> cases;
    for (int32_t c = 0; c < 8; ++c) {
        cases.push_back({34177u + uint32_t(c), u"thumbnails", c, {12986}});
        cases.push_back({34191u + uint32_t(c), u"file", c, {12951}});
    }
    cases.push_back({34242, u"thumbnails", 8, {}});
    for (int32_t r = 0; r <= 5; ++r)
        cases.push_back({34335u + uint32_t(r), u"rating", r, {}});
    for (const auto& [command, label] : std::vector<std::pair<uint32_t, int32_t>>{
             {34346, 0}, {34341, 1}, {34343, 2}, {34342, 3}, {34344, 4}, {34345, 5}})
        cases.push_back({command, u"label", label, {}});
    ASSERT_EQ(cases.size(), 29u);
    const std::vector<uint32_t> selection{m_here[2], m_here[5]};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        Select(selection);
        m_transforms.recorded.clear();
        prompts.clear();
        ASSERT_TRUE(RunCommand(c.Command));
        const QString kind = QString::fromUtf16(c.Kind);
        const std::vector<SDocCall> expected =
            kind == u"file" ? FileCalls(c.Number, selection) : std::vector<SDocCall>{{kind, c.Number, selection}};
        EXPECT_EQ(m_transforms.recorded, expected);
        EXPECT_LE(prompts.size(), 1u);
        for (const uint32_t prompt : prompts)
            EXPECT_EQ(std::vector<uint32_t>{prompt}, c.Prompts);
    }
    EXPECT_TRUE(m_transforms.lockedDuringLabel);
    EXPECT_TRUE(boxes.empty());
}

// Nothing selected and nothing focused: no command asks or changes anything.
TEST_F(ThumbWindowTransformTest, AnEmptySelectionDoesNothing) {
    m_window.ShowFiles({}, m_folder, 1.0);
    for (const uint32_t command : {34177u, 34191u, 34242u, 34185u, 34338u, 34341u}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(RunCommand(command));
    }
    EXPECT_TRUE(m_transforms.recorded.empty());
    EXPECT_TRUE(m_paste.pastes.empty());
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(boxes.empty());
}

// Two read-only files among four ask once; Yes turns the others, any other answer none.
TEST_F(ThumbWindowTransformTest, UnusableFilesAskOnceAndYesTurnsTheOthers) {
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        MakeReadOnly(m_here[1]);
        MakeReadOnly(m_here[3]);
        Select({m_here[0], m_here[1], m_here[2], m_here[3]});
        m_transforms.recorded.clear();
        boxes.clear();
        answers = {answer};
        RunCommand(34191);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, LoadTavora4String(14520));
        EXPECT_EQ(boxes[0].Style, uint32_t(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(boxes[0].Help, 14520u);
        EXPECT_EQ(m_transforms.recorded, answer == IDYES ? FileCalls(0, {m_here[0], m_here[2]}) : std::vector<SDocCall>{});
        EXPECT_EQ(Actions(13), Actions(14));
    }
}

// A file of a format that cannot be turned stops the command before any file is turned, even
// when it comes last.
TEST_F(ThumbWindowTransformTest, AFormatWithoutTransformsStopsBeforeAnyFile) {
    m_window.format = [this](uint32_t file, uint32_t& flags) {
        flags = file == m_here[2] ? 0x01 : 0x09;
        return 10001u;
    };
    Select({m_here[0], m_here[1], m_here[2]});
    RunCommand(34197);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, LoadTavora4String(12964));
    EXPECT_EQ(boxes[0].Style, uint32_t(MB_OK | MB_ICONERROR));
    EXPECT_EQ(boxes[0].Help, 12964u);
    EXPECT_TRUE(m_transforms.recorded.empty());
}

// The second of three files fails: the engine's text is asked about; No leaves the third
// alone, Yes turns it. The failure is in the log.
TEST_F(ThumbWindowTransformTest, AFailedFileAsksWhetherToGoOn) {
    const uint32_t failure = 10085;
    m_transforms.onFile = [&](uint32_t file, CThumbDocHost::SFileTransformResult& result) {
        if (file == m_here[1])
            result.Code = failure;
    };
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Select({m_here[0], m_here[1], m_here[2]});
        m_transforms.recorded.clear();
        boxes.clear();
        answers = {answer};
        RunCommand(34192);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Text, TQFormat(LoadTavora4String(13952), CTQWinEngine::GetErrorMessage(failure)));
        EXPECT_EQ(boxes[0].Style, uint32_t(MB_YESNO | MB_ICONERROR));
        EXPECT_EQ(boxes[0].Help, 19u);
        EXPECT_EQ(m_transforms.recorded, FileCalls(1, answer == IDYES ? std::vector<uint32_t>{m_here[0], m_here[1], m_here[2]}
                                                                       : std::vector<uint32_t>{m_here[0], m_here[1]}));
    }
    EXPECT_TRUE(LogText().contains(u"/photos/"_qs + QString::number(m_here[1])));
}

// A turned file whose IPTC record could not be written back is logged with its path and
// code and asked about as a failed turn.
TEST_F(ThumbWindowTransformTest, AFailedIPTCWriteBackIsLoggedAndAsked) {
    m_transforms.onFile = [&](uint32_t file, CThumbDocHost::SFileTransformResult& result) {
        if (file == m_here[0])
            result.IPTCCode = CIPTC::eReadOnly;
    };
    Select({m_here[0], m_here[1]});
    answers = {IDYES};
    RunCommand(34191);
    const QString path = u"/photos/"_qs + QString::number(m_here[0]);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text,
              TQFormat(LoadTavora4String(13952), CIPTC::GetErrorMessage(CIPTC::eReadOnly, path)));
    EXPECT_EQ(m_transforms.recorded, FileCalls(0, {m_here[0], m_here[1]}));
    EXPECT_TRUE(LogText().contains(u"IPTC write-back "_qs + path));
}

// An exception inside the loop ends the batch, the progress and the wait cursor.
TEST_F(ThumbWindowTransformTest, AnExceptionInTheLoopEndsBatchProgressAndWaitCursor) {
    m_transforms.onFile = [&](uint32_t file, CThumbDocHost::SFileTransformResult&) {
        if (file == m_here[1])
            throw std::bad_alloc();
    };
    Select({m_here[0], m_here[1], m_here[2]});
    RunCommand(34191);
    EXPECT_EQ(m_transforms.recorded, FileCalls(0, {m_here[0], m_here[1]}));
    EXPECT_EQ(Actions(13), 1);
    EXPECT_EQ(Actions(14), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_mainFrame.GetProgressBar().value(), 0);
    EXPECT_FALSE(m_mainFrame.GetProgressBar().isVisible());
}

// A file deleted while the first files are turned is passed over without a question.
TEST_F(ThumbWindowTransformTest, AFileDeletedDuringTheLoopIsSkipped) {
    m_transforms.onFile = [&](uint32_t file, CThumbDocHost::SFileTransformResult&) {
        if (file == m_here[0])
            QFile::remove(FilePath(m_here[2]));
    };
    Select({m_here[0], m_here[1], m_here[2]});
    RunCommand(34191);
    EXPECT_EQ(m_transforms.recorded, FileCalls(0, {m_here[0], m_here[1]}));
    EXPECT_TRUE(boxes.empty());
}

// Attributes written into the files ask once about unwritable targets: Cancel ends, OK
// pastes onto the whole selection; attributes of the database alone do not ask.
TEST_F(ThumbWindowTransformTest, PastingIntoReadOnlyFilesAsksOnce) {
    struct Case {
        uint32_t Mask;
        int Answer;
        size_t Boxes;
        size_t Pastes;
    };
    const Case cases[] = {{0x08, IDCANCEL, 1, 0}, {0x08, IDOK, 1, 1}, {0x10, IDOK, 1, 1}, {0x01, IDCANCEL, 0, 1}};
    MakeReadOnly(m_here[1]);
    MakeReadOnly(m_here[2]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mask);
        Select({m_here[0], m_here[1], m_here[2]});
        boxes.clear();
        m_paste.pastes.clear();
        m_paste.mask = c.Mask;
        answers = {c.Answer};
        RunCommand(34185);
        ASSERT_EQ(boxes.size(), c.Boxes);
        if (c.Boxes) {
            EXPECT_EQ(boxes[0].Text, LoadTavora4String(13950));
            EXPECT_EQ(boxes[0].Style, uint32_t(MB_OKCANCEL | MB_ICONINFORMATION));
            EXPECT_EQ(boxes[0].Help, 13950u);
        }
        ASSERT_EQ(m_paste.pastes.size(), c.Pastes);
        if (c.Pastes) {
            EXPECT_EQ(m_paste.pastes[0], (std::vector<uint32_t>{m_here[0], m_here[1], m_here[2]}));
        }
    }
}

// A paste that fails on any file tells it once; a cancelled dialog pastes nothing.
TEST_F(ThumbWindowTransformTest, AFailedPasteIsToldOnce) {
    Select({m_here[0], m_here[1]});
    m_paste.chosen = false;
    RunCommand(34185);
    EXPECT_TRUE(m_paste.pastes.empty());
    m_paste.chosen = true;
    m_paste.succeeds = false;
    RunCommand(34185);
    EXPECT_EQ(BoxHelps(), std::vector<uint32_t>{13951});
    EXPECT_EQ(boxes[0].Style, uint32_t(MB_OK | MB_ICONERROR));
    EXPECT_EQ(m_paste.pastes.size(), 1u);
}

// The paste is offered only where the program has one and the clipboard holds attributes.
TEST_F(ThumbWindowTransformTest, PasteIsEnabledOnlyWithAPasteAndAttributesToPaste) {
    m_window.FocusFile(m_here[0], true);
    EXPECT_TRUE(Update(34185).IsEnabled());
    m_paste.canPaste = false;
    EXPECT_FALSE(Update(34185).IsEnabled());
    m_window.makePaster = nullptr;
    EXPECT_FALSE(Update(34185).IsEnabled());
}
