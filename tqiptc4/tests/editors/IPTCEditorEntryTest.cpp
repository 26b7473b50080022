// The IPTC editor's entry: which files of a selection reach the sheet, which warnings and
// questions come first, the results and the list of written files.
#include "IPTCSheetFixture.h"

#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utime.h>

namespace {

enum class EKind { Jpeg, ReadOnlyJpeg, Tiff, Png, Crw, CrwWithThm, CrwWithReadOnlyThm, Dng };

struct SFile {
    const char16_t* name;
    EKind kind;
};

struct SEntryCase {
    const char* label;
    std::vector<SFile> files;
    int current;              // index of the file asked to show first; -1 an OID not in the list
    std::deque<int> answers;  // message box answers
    int startAnswer;          // answer to the start warning
    uint32_t result;
    std::vector<uint32_t> boxes;  // message boxes, in order
    std::vector<uint32_t> coach;  // coach messages after the start warning, in order
    std::vector<int> sheetFiles;  // indices of the files the sheet got; empty: no sheet
    int sheetCurrent;             // index of the file the sheet opened on
    bool readOnlyCaption;
};

void PrintTo(const SEntryCase& c, std::ostream* os) {
    *os << c.label;
}

QString Message(uint32_t id) {
    return TQStringTable::Lookup(u"tqiptc4"_qs, id).value_or(QString());
}

// A coach message's text as its window shows it, enough of it to tell messages apart.
QString CoachStart(uint32_t id) {
    return Message(id).replace(u"\n"_qs, u"<br>"_qs).left(40);
}

const std::vector<SEntryCase>& Cases() {
    static const std::vector<SEntryCase> cases = {
        {"EmptyList", {}, 0, {}, IDOK, 10010, {202}, {}, {}, 0, false},
        {"AllUnsupported", {{u"a.png", EKind::Png}, {u"b.png", EKind::Png}}, 0, {}, IDOK, 10010, {207}, {}, {}, 0,
         false},
        {"CrwWithoutThmYes", {{u"IMG_2.CRW", EKind::Crw}, {u"a.jpg", EKind::Jpeg}}, 0, {IDYES}, IDOK, 10001, {219},
         {}, {1}, 1, false},
        {"CrwWithoutThmNo", {{u"IMG_2.CRW", EKind::Crw}, {u"a.jpg", EKind::Jpeg}}, 0, {IDNO}, IDOK, 10010, {219},
         {}, {}, 0, false},
        {"OnlyCrwWithoutThm", {{u"IMG_2.CRW", EKind::Crw}}, 0, {}, IDOK, 10010, {218}, {}, {}, 0, false},
        {"CrwWithThmTaken", {{u"IMG_1.CRW", EKind::CrwWithThm}, {u"a.jpg", EKind::Jpeg}}, 0, {}, IDOK, 10001, {},
         {}, {0, 1}, 0, false},
        {"CrwWithReadOnlyThmLeftOut", {{u"IMG_1.CRW", EKind::CrwWithReadOnlyThm}, {u"a.jpg", EKind::Jpeg}}, 0, {},
         IDOK, 10001, {}, {5002}, {1}, 1, false},
        {"ReadOnlyThmAmongSeveral",
         {{u"IMG_1.CRW", EKind::CrwWithReadOnlyThm}, {u"a.jpg", EKind::Jpeg}, {u"b.tif", EKind::Tiff}}, 0, {}, IDOK,
         10001, {}, {5003}, {1, 2}, 1, false},
        {"ReadOnlyJpegKept", {{u"ro.jpg", EKind::ReadOnlyJpeg}}, 0, {}, IDOK, 10001, {}, {5002}, {0}, 0, true},
        {"UnsupportedAmongSupported", {{u"a.png", EKind::Png}, {u"b.jpg", EKind::Jpeg}}, 1, {}, IDOK, 10001, {},
         {5004}, {1}, 1, false},
        {"FirstFileLeftOut", {{u"a.png", EKind::Png}, {u"b.jpg", EKind::Jpeg}, {u"c.jpg", EKind::Jpeg}}, 0, {},
         IDOK, 10001, {}, {5004}, {1, 2}, 1, false},
        {"CurrentNotInList", {{u"b.jpg", EKind::Jpeg}, {u"c.jpg", EKind::Jpeg}}, -1, {}, IDOK, 10001, {}, {},
         {0, 1}, 0, false},
        {"TwoDngsWarnOnce", {{u"a.dng", EKind::Dng}, {u"b.dng", EKind::Dng}}, 1, {}, IDOK, 10001, {}, {5013},
         {0, 1}, 1, false},
        {"CancelOnStartWarning", {{u"a.jpg", EKind::Jpeg}}, 0, {}, IDCANCEL, 10001, {}, {}, {}, 0, false},
    };
    return cases;
}

class IPTCEditorEntryTest : public IPTCSheetTest {
protected:
    void SetUp() override {
        IPTCSheetTest::SetUp();
        m_oldRunner = CTQIPTCEditor::SetSheetRunner([this](CPSIPTC& sheet) {
            m_sheetFiles = sheet.FileList();
            return Run(sheet, [this, &sheet] {
                m_sheetCurrent = sheet.CurrentOid();
                m_caption = sheet.windowTitle();
                if (m_script)
                    m_script(sheet);
            });
        });
        // The start warning comes first; the test answers it, the rest take OK.
        CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            // The text is laid out when the window opens.
            prompt.show();
            m_coach.push_back(prompt.GetText());
            prompt.hide();
            return m_coach.size() == 1 ? m_startAnswer : IDOK;
        });
    }
    void TearDown() override {
        CTQIPTCEditor::SetSheetRunner(m_oldRunner);
        IPTCSheetTest::TearDown();
    }

    uint32_t AddFile(const SFile& file) {
        const QString name = QString::fromUtf16(file.name);
        const QString path = m_cardFolder + u'/' + name;
        switch (file.kind) {
        case EKind::Jpeg:
        case EKind::ReadOnlyJpeg: WriteFile(path, iptcfixtures::SampleJpeg()); break;
        case EKind::Tiff: WriteFile(path, iptcfixtures::SampleTiff()); break;
        case EKind::Png: WriteFile(path, exiffixtures::CameraPng()); break;
        case EKind::Dng: WriteFile(path, iptcfixtures::PlainDng()); break;
        case EKind::Crw:
        case EKind::CrwWithThm:
        case EKind::CrwWithReadOnlyThm: WriteFile(path, QByteArray("HEAPCCDR", 8)); break;
        }
        if (file.kind == EKind::CrwWithThm || file.kind == EKind::CrwWithReadOnlyThm) {
            const QString thm = m_cardFolder + u'/' + QFileInfo(name).completeBaseName() + u".THM"_qs;
            WriteFile(thm, iptcfixtures::SampleJpeg());
            if (file.kind == EKind::CrwWithReadOnlyThm)
                MakeReadOnly(thm);
        }
        if (file.kind == EKind::ReadOnlyJpeg)
            MakeReadOnly(path);
        CTQCatFile cat(0, name, m_folder);
        return AddCatalogFile(Core(), cat);
    }

    uint32_t Show(CTQIPTCEditor& editor, const std::vector<uint32_t>& oids, uint32_t current,
                  std::vector<uint32_t>& written, int flags = 0) {
        return editor.ShowEditor(oids, current, written, flags, nullptr);
    }

    CTQIPTCEditor::SheetRunner m_oldRunner;
    std::function<void(CPSIPTC&)> m_script;
    std::vector<uint32_t> m_sheetFiles;
    uint32_t m_sheetCurrent = 0;
    QString m_caption;
    int m_startAnswer = IDOK;
};

class IPTCEditorEntryCaseTest : public IPTCEditorEntryTest, public testing::WithParamInterface<SEntryCase> {};

// One selection per case: the messages in order, the result and what the sheet got.
TEST_P(IPTCEditorEntryCaseTest, SiftsTheSelectionAndWarnsOnce) {
    const SEntryCase& c = GetParam();
    std::vector<uint32_t> oids;
    for (const SFile& file : c.files)
        oids.push_back(AddFile(file));
    m_answers = c.answers;
    m_startAnswer = c.startAnswer;
    CTQIPTCEditor editor(&m_engine, QStringLiteral(TQIPTC_TAGS_FOLDER), m_profile->Folder());
    const uint32_t current = c.current < 0 || oids.empty() ? 999999u : oids[size_t(c.current)];
    std::vector<uint32_t> written = {77};
    EXPECT_EQ(Show(editor, oids, current, written), c.result);

    std::vector<QString> boxes;
    for (const SBox& box : m_boxes)
        boxes.push_back(box.text);
    std::vector<QString> wantedBoxes;
    for (uint32_t id : c.boxes)
        wantedBoxes.push_back(Message(id));
    EXPECT_EQ(boxes, wantedBoxes);

    ASSERT_FALSE(m_coach.isEmpty());
    EXPECT_TRUE(m_coach[0].startsWith(CoachStart(221))) << m_coach[0].toStdString();
    ASSERT_EQ(size_t(m_coach.size()), c.coach.size() + 1);
    for (size_t i = 0; i < c.coach.size(); ++i)
        EXPECT_TRUE(m_coach[qsizetype(i + 1)].startsWith(CoachStart(c.coach[i]))) << m_coach[qsizetype(i + 1)].toStdString();

    std::vector<uint32_t> wantedFiles;
    for (int i : c.sheetFiles)
        wantedFiles.push_back(oids[size_t(i)]);
    EXPECT_EQ(m_sheetFiles, wantedFiles);
    if (!wantedFiles.empty()) {
        EXPECT_EQ(m_sheetCurrent, oids[size_t(c.sheetCurrent)]);
        EXPECT_EQ(m_caption.contains(u"[Read Only]"_qs), c.readOnlyCaption) << m_caption.toStdString();
        EXPECT_TRUE(written.empty());
    } else if (c.result == TQErr::Ok) {
        // Cancel on the start warning leaves the caller's list alone.
        EXPECT_EQ(written, std::vector<uint32_t>{77});
    }
}

INSTANTIATE_TEST_SUITE_P(Selections, IPTCEditorEntryCaseTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SEntryCase>& info) { return std::string(info.param.label); });

// An OID the catalog does not know ends the call with the catalog's code, logged, before
// any sheet; the files behind it are not looked at.
TEST_F(IPTCEditorEntryTest, UnknownFileGivesTheCatalogCode) {
    const uint32_t jpeg = AddFile({u"a.jpg", EKind::Jpeg});
    CTQIPTCEditor editor(&m_engine, QStringLiteral(TQIPTC_TAGS_FOLDER), m_profile->Folder());
    CTQURI uri;
    const uint32_t expected = m_engine.GetFileURI(999999, uri);
    ASSERT_NE(expected, TQErr::Ok);
    std::vector<uint32_t> written;
    EXPECT_EQ(Show(editor, {jpeg, 999999, AddFile({u"b.png", EKind::Png})}, jpeg, written), expected);
    EXPECT_TRUE(m_sheetFiles.empty());
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_TRUE(LogText().contains(u"TQIPTCEditor"_qs));
}

// A record whose descriptors cannot be loaded gives 15605 without a message.
TEST_F(IPTCEditorEntryTest, UninitialisableRecordGives15605) {
    const uint32_t jpeg = AddFile({u"a.jpg", EKind::Jpeg});
    CTQIPTCEditor editor(&m_engine, Path(u"no-such-folder"), m_profile->Folder());
    EXPECT_FALSE(editor.IsInitialised());
    std::vector<uint32_t> written;
    EXPECT_EQ(Show(editor, {jpeg}, jpeg, written), CTQIPTCEditor::NotInitialised);
    EXPECT_TRUE(m_coach.isEmpty());
    EXPECT_TRUE(m_sheetFiles.empty());
}

// A sheet that throws: a framework exception gives 10003, any other 10002; both logged.
TEST_F(IPTCEditorEntryTest, ThrowingSheetIsLoggedAndReported) {
    const uint32_t jpeg = AddFile({u"a.jpg", EKind::Jpeg});
    CTQIPTCEditor editor(&m_engine, QStringLiteral(TQIPTC_TAGS_FOLDER), m_profile->Folder());
    std::vector<uint32_t> written;
    CTQIPTCEditor::SetSheetRunner([](CPSIPTC&) -> int { throw 42; });
    EXPECT_EQ(Show(editor, {jpeg}, jpeg, written), TQErr::Unknown);
    EXPECT_TRUE(m_log.HadErrors());
    CTQIPTCEditor::SetSheetRunner([](CPSIPTC&) -> int { throw std::runtime_error("broken"); });
    EXPECT_EQ(Show(editor, {jpeg}, jpeg, written), TQErr::Framework);
    EXPECT_TRUE(LogText().contains(u"broken"_qs));
}

// A multi-image save over three files hands back their OIDs ascending, whatever order
// the selection had; the keep-file-time flag reaches the sheet.
TEST_F(IPTCEditorEntryTest, WrittenFilesComeBackAscending) {
    std::vector<uint32_t> oids;
    for (const char16_t* name : {u"a.jpg", u"b.jpg", u"c.jpg"})
        oids.push_back(AddFile({name, EKind::Jpeg}));
    const std::vector<uint32_t> ascending = oids;
    std::reverse(oids.begin(), oids.end());
    const QString path = m_cardFolder + u"/b.jpg"_qs;
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), nullptr), 0);
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    struct utimbuf old {before.st_atime - 100000, before.st_mtime - 100000};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &old), 0);
    CTQProfile::WriteInt(u"Settings\\IPTCEdit"_qs, u"AllMode"_qs, 1);
    m_script = [](CPSIPTC& sheet) {
        sheet.SetFieldText(120, u"Shared caption"_qs);
        sheet.SetModified(true);
        EXPECT_EQ(sheet.SaveFiles(), 0);
    };
    CTQIPTCEditor editor(&m_engine, QStringLiteral(TQIPTC_TAGS_FOLDER), m_profile->Folder());
    std::vector<uint32_t> written;
    EXPECT_EQ(Show(editor, oids, oids[0], written, CTQIPTCEditor::KeepFileTime), TQErr::Ok);
    EXPECT_EQ(written, ascending);
    for (const char16_t* name : {u"a.jpg", u"b.jpg", u"c.jpg"})
        EXPECT_EQ(FileTexts(m_cardFolder + u'/' + QString::fromUtf16(name), 120), QStringList{u"Shared caption"_qs});
    struct stat after {};
    ::stat(QFile::encodeName(path).constData(), &after);
    EXPECT_EQ(after.st_mtime, old.modtime);
}

} // namespace
