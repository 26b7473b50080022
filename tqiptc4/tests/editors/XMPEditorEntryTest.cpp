// The XMP editor's entry: which files of a selection reach the dialog, which data it
// shows, and what the store writes into the files, the catalog and the XMP store.
#include "IPTCSheetFixture.h"

#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQProperty.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQXMPEditor.h"
#include "TQXMPFileStore.h"
#include "TQXMPTestSupport.h"
#include "editors/common/DlgWaitModal.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <QApplication>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <utime.h>

using tqeditors::CDlgXMPEditor;

namespace {

// The kinds of file Add can make. Xmp and ReadOnly have the same content; ReadOnly loses its write
// permission at the end.
enum class EKind { Xmp, Plain, Damaged, ReadOnly, PngSidecar, Unsupported };

// An unknown id gives an empty string, which Matches accepts for an empty box text and nothing
// else.
QString Message(uint32_t id) {
    return TQStringTable::Lookup(u"tqiptc4"_qs, id).value_or(QString());
}

// The text is the message with a path in place of its %s.
bool Matches(const QString& text, const QString& message) {
    // The first %s is the placeholder. For "Cannot read %s now" a text has to start with "Cannot
    // read " and end with " now"; what stands between is not checked. Without a %s the texts must
    // be equal.
    const qsizetype at = message.indexOf(u"%s"_qs);
    if (at < 0)
        return text == message;
    return text.startsWith(message.left(at)) && text.endsWith(message.mid(at + 2));
}

// The subjects are appended in the order given, so the first one becomes dc:subject[1].
std::string Packet(std::initializer_list<const char*> subjects) {
    SXMPMeta meta;
    for (const char* subject : subjects)
        meta.AppendArrayItem(xmpfixtures::DC.c_str(), "subject", kXMP_PropValueIsArray, subject);
    return xmpfixtures::Packet(meta);
}

// A JPEG with an XMP segment holding bytes that do not parse.
QByteArray DamagedJpeg() {
    // Cutting the packet at 120 characters ends it before its elements are closed.
    const std::string packet = Packet({"red"}).substr(0, 120);
    // The length 29 takes in the terminating zero of the literal, which belongs to the segment and
    // separates the name from the packet.
    const QByteArray name("http://ns.adobe.com/xap/1.0/", 29);
    // A JPEG segment length counts its own two bytes but not the marker. With 29 bytes of name and
    // 120 of packet it is 2 + 29 + 120 = 151, stored high byte first as 0 and 151.
    const int length = 2 + int(name.size()) + int(packet.size());
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(name);
    segment.append(packet.data(), qsizetype(packet.size()));
    // Offset 2 lies right behind the two-byte start marker of the JPEG, so this becomes the first
    // segment.
    return exiffixtures::PlainJpeg().insert(2, segment);
}

// The editor with the XMP layer's answers and copies the test can bend: files it calls
// unsupported, a copy that throws, a hook run after each copy.
class CTestXMPEditor : public CTQXMPEditor {
public:
    using CTQXMPEditor::CTQXMPEditor;
    std::set<uint32_t> unsupported;
    // Number of the copy that throws, counted from 1. The counter is raised before it is compared,
    // so 0 means that no copy throws.
    int throwAtCopy = 0;
    std::function<void()> afterCopy;

protected:
    // An answer of 0 makes the editor sort the file out as unsupported, whatever its content.
    uint32_t FileInfo(uint32_t oid) override { return unsupported.count(oid) ? 0 : CTQXMPEditor::FileInfo(oid); }
    // The exception comes before the real copy, so the target of that copy is left untouched. The
    // hook runs after the real copy whatever its result, so it finds the target already handled.
    CTQXMP::EError CopyToFile(uint32_t source, uint32_t target) override {
        if (++m_copies == throwAtCopy)
            throw std::runtime_error("the catalog went away");
        const CTQXMP::EError result = CTQXMPEditor::CopyToFile(source, target);
        if (afterCopy)
            afterCopy();
        return result;
    }

private:
    int m_copies = 0;
};

} // namespace

// Runs the whole path through ShowEditor without a user. The dialog runner and the keyboard query
// are replaced by lambdas that work on the members below: m_script plays the user, m_modifiers the
// held keys, and the runner records what the dialog showed. Tests set these members, call Show,
// and then look at the files, the catalog and m_written.
class XMPEditorEntryTest : public IPTCSheetTest {
protected:
    void SetUp() override {
        IPTCSheetTest::SetUp();
        m_schemaFolder = m_cardFolder + u"/../templates"_qs;
        // The dialog is shown without a modal loop. Caption, status and first keyword are taken
        // before the script runs, so they are what the user would see on opening, not the result
        // of the script's edits. Without a script the dialog is rejected.
        m_oldRunner = CTQXMPEditor::SetDialogRunner([this](CDlgXMPEditor& dialog) {
            dialog.show();
            ++m_dialogs;
            m_caption = dialog.windowTitle();
            m_status = dialog.Status()->text();
            std::string value;
            m_shownKeyword = dialog.Grid()->XMP()->GetField(xmpfixtures::DC, "subject[1]", value) == 0 ? value : "";
            const int answer = m_script ? m_script(dialog) : QDialog::Rejected;
            // Ends the dialog with the same code that is returned, as a modal run would, so the
            // dialog's own result and the runner's answer agree.
            dialog.done(answer);
            return answer;
        });
        // m_modifiers is read at the time of each query, so a test can change it between two runs.
        m_oldModifiers = CTQXMPEditor::SetModifierQuery([this] { return m_modifiers; });
    }
    void TearDown() override {
        // Both lambdas hold a pointer to this fixture. The old functions must be back before it is
        // destroyed, or a later call would reach a dead object.
        CTQXMPEditor::SetDialogRunner(std::move(m_oldRunner));
        CTQXMPEditor::SetModifierQuery(std::move(m_oldModifiers));
        IPTCSheetTest::TearDown();
    }

    QString PathOf(const QString& name) const { return m_cardFolder + u'/' + name; }

    // Creates the file, enters it in the catalog and keeps its path under the new oid. The packet
    // is used for the Xmp, ReadOnly and PngSidecar kinds; the others have fixed content and ignore
    // it.
    uint32_t Add(EKind kind, const std::string& packet = Packet({"red", "blue"})) {
        // The running number goes into the file name, so files added in several rounds of one test
        // do not overwrite each other.
        const int i = m_next++;
        if (kind == EKind::Plain) {
            // This file has IPTC and EXIF values but no XMP. The value harbour comes back as a
            // keyword in the data set the editor builds for it.
            const uint32_t oid = AddImage(i, {{25, {u"harbour"_qs}}}, {{306, "2005:12:31 23:30:00"}});
            m_paths[oid] = FilePath(i);
            return oid;
        }
        const QString name = kind == EKind::PngSidecar    ? QStringLiteral("pic%1.png").arg(i)
                             : kind == EKind::Unsupported ? QStringLiteral("odd%1.bin").arg(i)
                                                          : QStringLiteral("xmp%1.jpg").arg(i);
        const QString path = PathOf(name);
        switch (kind) {
        case EKind::Damaged: WriteFile(path, DamagedJpeg()); break;
        case EKind::PngSidecar:
            WriteFile(path, QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
            WriteFile(CTQXMPFileStore::SidecarPath(path), QByteArray::fromStdString(packet));
            break;
        case EKind::Unsupported: WriteFile(path, "raw bytes"); break;
        default: WriteFile(path, xmpfixtures::WithXmp(exiffixtures::PlainJpeg(), packet)); break;
        }
        CTQCatFile cat(0, name, m_folder);
        const uint32_t oid = AddCatalogFile(Core(), cat);
        m_paths[oid] = path;
        // Done last, so that writing the content and entering the file in the catalog do not meet
        // a read-only file.
        if (kind == EKind::ReadOnly)
            MakeReadOnly(path);
        if (kind == EKind::Unsupported)
            m_unsupported.insert(oid);
        return oid;
    }
    // JPEGs whose XMP holds the keyword "old".
    std::vector<uint32_t> AddOld(int count) {
        std::vector<uint32_t> oids;
        for (int i = 0; i < count; ++i)
            oids.push_back(Add(EKind::Xmp, Packet({"old"})));
        return oids;
    }
    // Write mode 0 stores into the files, 1 into the database's copy with the files left pending.
    // Making an editor also puts the schema packet into m_schemaFolder when it has none.
    std::unique_ptr<CTestXMPEditor> Editor(int writeMode = 0) {
        auto editor = std::make_unique<CTestXMPEditor>(&m_engine, QStringLiteral(TQIPTC_TAGS_FOLDER), m_cardFolder,
                                                       m_schemaFolder, writeMode);
        // The set is copied, so an unsupported file added after this call is unknown to the
        // editor.
        editor->unsupported = m_unsupported;
        return editor;
    }
    uint32_t Show(CTestXMPEditor& editor, const std::vector<uint32_t>& oids, uint32_t current, int flags = 0) {
        return editor.ShowEditor(oids, current, m_written, flags, 0, 0, nullptr);
    }
    // For tests that need no hooks: the editor is made for this one run. Tests that set
    // throwAtCopy or afterCopy get theirs from Editor first.
    uint32_t Show(const std::vector<uint32_t>& oids, uint32_t current, int writeMode = 0, int flags = 0) {
        const auto editor = Editor(writeMode);
        return Show(*editor, oids, current, flags);
    }
    // A dialog run that adds a keyword as the grid does and saves.
    void AddKeyword(const char* keyword) {
        // Nothing happens here yet; the script runs when Show opens the dialog. It keeps the
        // pointer and not a copy, so the keyword must live until then, as a literal does.
        m_script = [keyword](CDlgXMPEditor& dialog) {
            dialog.Grid()->XMP()->XMPMeta().AppendArrayItem(xmpfixtures::DC.c_str(), "subject", kXMP_PropValueIsArray,
                                                            keyword);
            // The data is changed past the grid, which cannot notice it, so the change flag is set
            // by hand.
            dialog.Grid()->ModifiedFlag() = true;
            return int(QDialog::Accepted);
        };
    }
    std::vector<std::string> FileKeywords(uint32_t oid) {
        CTQXMP file;
        bool loaded = false;
        if (file.LoadFile(m_paths[oid], QString(), false, &loaded, 0) != CTQXMP::eOK || !loaded)
            return {"<none>"};
        std::vector<std::string> words;
        std::string word;
        // Array items count from 1, and the first index that cannot be read ends the list.
        for (int i = 1; file.GetField(xmpfixtures::DC, "subject[" + std::to_string(i) + "]", word) == 0; ++i)
            words.push_back(word);
        return words;
    }
    // Boxes that match none of these ids are left out, so an equal list does not rule out that
    // another box was shown.
    std::vector<uint32_t> BoxIds() const {
        std::vector<uint32_t> ids;
        for (const SBox& box : m_boxes)
            for (const uint32_t id : {222u, 224u, 225u, 226u, 227u, 304u, 305u})
                if (Matches(box.text, Message(id)))
                    ids.push_back(id);
        return ids;
    }
    // Covers the paths in m_paths. For a PNG that is the picture itself, so a change to its
    // sidecar does not show here.
    std::map<uint32_t, QByteArray> Snapshot() {
        std::map<uint32_t, QByteArray> bytes;
        for (const auto& [oid, path] : m_paths)
            bytes[oid] = ReadFile(path);
        return bytes;
    }
    // A plain search in the bytes of the stored packet: a keyword is also found inside longer
    // text, so tests pick words that appear nowhere else. A failed read and a record without data
    // count as not found.
    bool CachedHas(uint32_t oid, const char* keyword) {
        SXMPRecord record(oid);
        if (m_engine.GetXMP(&record, true) != TQErr::Ok || !record.data.IsOpen())
            return false;
        const std::string packet(reinterpret_cast<const char*>(record.data.GetBuffer()),
                                 size_t(record.data.GetFileSize()));
        return packet.find(keyword) != std::string::npos;
    }
    std::vector<uint32_t> Pending() {
        std::vector<uint32_t> oids;
        m_engine.GetXMPPendingUpdates(oids);
        std::sort(oids.begin(), oids.end());
        return oids;
    }
    // Whole seconds, or -1 when the file cannot be examined.
    static int64_t MTime(const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int64_t(info.st_mtim.tv_sec) : -1;
    }

    CTQXMPEditor::DialogRunner m_oldRunner;
    CTQXMPEditor::ModifierQuery m_oldModifiers;
    Qt::KeyboardModifiers m_modifiers;
    std::function<int(CDlgXMPEditor&)> m_script;
    std::map<uint32_t, QString> m_paths;
    std::set<uint32_t> m_unsupported;
    // The editor appends to this list and Show does not clear it, so a test with several runs has
    // to clear it in between.
    std::vector<uint32_t> m_written;
    QString m_schemaFolder;
    QString m_caption;
    QString m_status;
    std::string m_shownKeyword;
    int m_dialogs = 0;
    int m_next = 0;
};

// Unsupported and read-only files lead to a message or a question before the dialog. In these
// cases 10010 is the result when no dialog opened, and 10001 when it did, although it is then
// rejected for want of a script.
TEST_F(XMPEditorEntryTest, TheSelectionIsSortedBeforeTheDialogOpens) {
    struct Case {
        const char* label;
        std::vector<EKind> kinds;
        std::deque<int> answers;
        uint32_t result;
        std::vector<uint32_t> boxes;
        bool dialog;
    } const cases[] = {
        {"empty", {}, {}, 10010, {227}, false},
        {"only unsupported", {EKind::Unsupported, EKind::Unsupported}, {}, 10010, {222}, false},
        {"some unsupported, no", {EKind::Unsupported, EKind::Xmp}, {IDNO}, 10010, {226}, false},
        {"some unsupported, yes", {EKind::Unsupported, EKind::Xmp}, {IDYES}, 10001, {226}, true},
        {"one read-only file is shown", {EKind::ReadOnly}, {}, 10001, {224}, true},
        {"several with read-only, no", {EKind::Xmp, EKind::ReadOnly}, {IDNO}, 10010, {225}, false},
        {"several with read-only, yes", {EKind::Xmp, EKind::ReadOnly}, {IDYES}, 10001, {225}, true},
        {"a PNG with its sidecar", {EKind::PngSidecar}, {}, 10001, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_boxes.clear();
        m_dialogs = 0;
        m_answers = c.answers;
        std::vector<uint32_t> oids;
        for (const EKind kind : c.kinds)
            oids.push_back(Add(kind));
        const auto before = Snapshot();
        // The last file is the current one; an empty selection passes 0.
        EXPECT_EQ(Show(oids, oids.empty() ? 0 : oids.back()), c.result);
        EXPECT_EQ(BoxIds(), c.boxes);
        EXPECT_EQ(m_dialogs, c.dialog ? 1 : 0);
        EXPECT_TRUE(m_written.empty());
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(XMPEditorEntryTest, AFileWithoutAnAddressEndsWithTheCatalogsCode) {
    const uint32_t oid = Add(EKind::Xmp);
    CTQURI uri;
    // The engine is asked for the code of an unknown oid, so the test does not depend on its
    // number.
    const uint32_t missing = m_engine.GetFileURI(987654, uri);
    ASSERT_NE(missing, TQErr::Ok);
    // One oid without an address ends the whole run, although the other file is good.
    EXPECT_EQ(Show({oid, 987654}, oid), missing);
    EXPECT_EQ(m_dialogs, 0);
}

// 123456 is not in the selection and the unsupported file is sorted out of it, so with either as
// the current file the dialog falls back to the first valid one.
TEST_F(XMPEditorEntryTest, TheDialogShowsTheCurrentFilesDataOrTheFirstValidFile) {
    const uint32_t unsupported = Add(EKind::Unsupported);
    const uint32_t first = Add(EKind::Xmp, Packet({"first"}));
    const uint32_t second = Add(EKind::Xmp, Packet({"second"}));
    const uint32_t sidecar = Add(EKind::PngSidecar, Packet({"beside"}));
    struct Case {
        uint32_t current;
        std::string keyword;
        QString file;
    } const cases[] = {
        {second, "second", QFileInfo(m_paths[second]).fileName()},
        {123456, "first", QFileInfo(m_paths[first]).fileName()},
        {unsupported, "first", QFileInfo(m_paths[first]).fileName()},
        {sidecar, "beside", QFileInfo(CTQXMPFileStore::SidecarPath(m_paths[sidecar])).fileName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // Yes to going on without the unsupported file.
        m_answers = {IDYES};
        EXPECT_EQ(Show({unsupported, first, second, sidecar}, c.current), 10001u);
        EXPECT_EQ(m_shownKeyword, c.keyword);
        EXPECT_EQ(m_caption, u"XMP™ Editor - "_qs + c.file);
        // Four files are passed in, but the unsupported one is not counted.
        EXPECT_EQ(m_status, u"3 files selected.");
    }
}

TEST_F(XMPEditorEntryTest, AFileWithoutXMPGetsABuiltDataSetStoredWithoutEdits) {
    const uint32_t plain = Add(EKind::Plain);
    ASSERT_EQ(FileKeywords(plain), std::vector<std::string>{"<none>"});
    // The script accepts and leaves the change flag alone. The data is stored all the same,
    // because it was built for a file that had none.
    m_script = [](CDlgXMPEditor&) { return int(QDialog::Accepted); };
    EXPECT_EQ(Show({plain}, plain), 10001u);
    EXPECT_EQ(m_written, std::vector<uint32_t>{plain});
    EXPECT_EQ(FileKeywords(plain), std::vector<std::string>{"harbour"});
}

TEST_F(XMPEditorEntryTest, ADamagedPacketIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        int answer;
        uint32_t result;
        bool dialog;
    } const cases[] = {{IDNO, 15750, false}, {IDYES, 10001, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A new damaged file for each case, since answering Yes replaces the packet.
        const uint32_t damaged = Add(EKind::Damaged);
        const QByteArray before = ReadFile(m_paths[damaged]);
        m_dialogs = 0;
        m_written.clear();
        m_answers = {c.answer};
        m_script = [](CDlgXMPEditor&) { return int(QDialog::Accepted); };
        EXPECT_EQ(Show({damaged}, damaged), c.result);
        EXPECT_EQ(m_dialogs, c.dialog ? 1 : 0);
        if (c.answer == IDNO) {
            EXPECT_EQ(ReadFile(m_paths[damaged]), before);
            EXPECT_TRUE(m_written.empty());
        } else {
            EXPECT_EQ(m_written, std::vector<uint32_t>{damaged});
            EXPECT_NE(FileKeywords(damaged), std::vector<std::string>{"<none>"});
        }
    }
}

TEST_F(XMPEditorEntryTest, SavingWritesEveryWritableFileAndAppendsTheirOIDs) {
    const uint32_t a = Add(EKind::Xmp, Packet({"a"}));
    const uint32_t readOnly = Add(EKind::ReadOnly, Packet({"ro"}));
    const uint32_t c = Add(EKind::PngSidecar, Packet({"c"}));
    const QByteArray kept = ReadFile(m_paths[readOnly]);
    // An oid already in the list has to stay in front, which shows that the editor appends and
    // does not start anew.
    m_written = {999};
    m_answers = {IDYES};
    AddKeyword("harbour");
    EXPECT_EQ(Show({a, readOnly, c}, a), 10001u);
    EXPECT_EQ(BoxIds(), std::vector<uint32_t>{225});
    // The read-only file counts in the status although it is not written.
    EXPECT_EQ(m_status, u"3 files selected.");
    EXPECT_EQ(m_written, (std::vector<uint32_t>{999, a, c}));
    EXPECT_EQ(FileKeywords(a), (std::vector<std::string>{"a", "harbour"}));
    // The current file's data goes to the others as a whole: c loses its own keyword and ends with
    // "a" and "harbour". For this PNG the words are read from the sidecar.
    EXPECT_EQ(FileKeywords(c), (std::vector<std::string>{"a", "harbour"}));
    EXPECT_EQ(ReadFile(m_paths[readOnly]), kept);
}

TEST_F(XMPEditorEntryTest, CtrlReadsTheFileInsteadOfTheDatabasesCopy) {
    const uint32_t oid = Add(EKind::Xmp, Packet({"cached"}));
    {
        CTQXMP reader;
        reader.SetEngine(&m_engine);
        // Loading by oid through the engine leaves a copy of the packet in the database, which the
        // cases below read.
        ASSERT_EQ(reader.LoadFile(oid, nullptr, nullptr), CTQXMP::eOK);
    }
    // The file changes behind the catalog's back: its record, and so the copy, look current.
    WriteFile(m_paths[oid], xmpfixtures::WithXmp(exiffixtures::PlainJpeg(), Packet({"on disk"})));
    struct Case {
        Qt::KeyboardModifiers held;
        std::string shown;
    } const cases[] = {{Qt::NoModifier, "cached"}, {Qt::ShiftModifier, "cached"}, {Qt::ControlModifier, "on disk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_modifiers = c.held;
        // There is no script, so each run is rejected and leaves the file and the keyword in it as
        // they are.
        EXPECT_EQ(Show({oid}, oid), 10001u);
        EXPECT_EQ(m_shownKeyword, c.shown);
    }
}

TEST_F(XMPEditorEntryTest, CancelInTheProgressWindowKeepsWhatWasWritten) {
    const std::vector<uint32_t> oids = AddOld(4);
    const auto editor = Editor();
    // Presses Cancel in the progress window after the first copy. The current file is stored
    // without CopyToFile, so by then two files are written: oids[0] itself and oids[1] from the
    // copy. The other two must keep their old keyword.
    editor->afterCopy = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = dynamic_cast<tqeditors::CDlgWaitModal*>(window))
                progress->CancelButton()->click();
    };
    AddKeyword("new");
    // Cancelling the progress does not make the run a failure; m_written tells how far it got.
    EXPECT_EQ(Show(*editor, oids, oids[0]), 10001u);
    EXPECT_EQ(m_written, (std::vector<uint32_t>{oids[0], oids[1]}));
    EXPECT_EQ(FileKeywords(oids[1]), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(FileKeywords(oids[2]), std::vector<std::string>{"old"});
}

TEST_F(XMPEditorEntryTest, TheWriteModeDecidesBetweenFilesAndTheDatabasesCopy) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Forgets the files of the round before, so that Snapshot covers just the two of this
        // mode.
        m_paths.clear();
        m_written.clear();
        const uint32_t a = Add(EKind::Xmp, Packet({"a"}));
        const uint32_t b = Add(EKind::Xmp, Packet({"b"}));
        const auto before = Snapshot();
        CTQCatFile record;
        ASSERT_EQ(m_engine.GetFile(b, record), TQErr::Ok);
        const uint32_t sizeBefore = record.Properties().FileSize;
        AddKeyword("harbour");
        EXPECT_EQ(Show({a, b}, a, mode), 10001u);
        EXPECT_EQ(m_written, (std::vector<uint32_t>{a, b}));
        // The record is read anew, since the first reading holds the size from before the run.
        ASSERT_EQ(m_engine.GetFile(b, record), TQErr::Ok);
        // The database's copy is brought up to date in both modes; they differ in whether the
        // files are written now or stay pending.
        EXPECT_TRUE(CachedHas(a, "harbour"));
        EXPECT_TRUE(CachedHas(b, "harbour"));
        if (mode == 0) {
            EXPECT_NE(Snapshot(), before);
            // Writing the packet alters the file's size, and the catalog record has to follow it.
            EXPECT_EQ(int64_t(record.Properties().FileSize), QFileInfo(m_paths[b]).size());
            EXPECT_TRUE(Pending().empty());
        } else {
            EXPECT_EQ(Snapshot(), before);
            EXPECT_EQ(record.Properties().FileSize, sizeBefore);
            const std::vector<uint32_t> pending = Pending();
            EXPECT_TRUE(std::count(pending.begin(), pending.end(), a) && std::count(pending.begin(), pending.end(), b));
        }
    }
}

// An exception part way leaves the files written before it with their database rows.
TEST_F(XMPEditorEntryTest, AnExceptionKeepsTheRowsOfTheFilesWrittenBeforeIt) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        m_written.clear();
        const std::vector<uint32_t> oids = AddOld(3);
        const auto editor = Editor(mode);
        // With three files, copy 1 writes oids[1] and copy 2 throws before oids[2] is touched. The
        // current file, oids[0], is not counted among the copies.
        editor->throwAtCopy = 2;
        AddKeyword("kept");
        // The exception does not leave ShowEditor; it comes back as a result code.
        EXPECT_EQ(Show(*editor, oids, oids[0]), TQErr::Framework);
        EXPECT_EQ(m_written, (std::vector<uint32_t>{oids[0], oids[1]}));
        // The engine is closed and opened again, so the checks below see rows that were really
        // stored and not something still held in memory.
        ASSERT_EQ(m_engine.Close(), TQErr::Ok);
        ASSERT_EQ(m_engine.Open(Info()), TQErr::Ok);
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        EXPECT_TRUE(CachedHas(oids[0], "kept"));
        EXPECT_TRUE(CachedHas(oids[1], "kept"));
        EXPECT_FALSE(CachedHas(oids[2], "kept"));
    }
}

// The current file is stored by another route than the copies, so the times of both files are
// checked.
TEST_F(XMPEditorEntryTest, KeepingFileTimesCoversTheCurrentFile) {
    for (const int flags : {0, CTQXMPEditor::KeepFileTime}) {
        SCOPED_TRACE(flags);
        const uint32_t current = Add(EKind::Xmp, Packet({"a"}));
        const uint32_t other = Add(EKind::Xmp, Packet({"b"}));
        for (const uint32_t oid : {current, other}) {
            // A fixed time far in the past: a write that does not restore it shows as a different
            // second.
            const utimbuf old{1200000000, 1200000000};
            ASSERT_EQ(::utime(QFile::encodeName(m_paths[oid]).constData(), &old), 0);
        }
        AddKeyword("timed");
        EXPECT_EQ(Show({current, other}, current, 0, flags), 10001u);
        for (const uint32_t oid : {current, other}) {
            // Proves that the file was written; an unchanged time would otherwise mean nothing.
            EXPECT_EQ(FileKeywords(oid).back(), "timed");
            EXPECT_EQ(MTime(m_paths[oid]) == 1200000000, flags != 0) << oid;
        }
    }
}

TEST_F(XMPEditorEntryTest, TheTemplateFolderGetsTheSchemaPacketWhenItHasNone) {
    const QString name = CDlgXMPEditor::SchemaFileName();
    const QByteArray shipped = ReadFile(QStringLiteral(TQIPTC_TAGS_FOLDER "/") + name);
    // Nothing in the fixture makes an editor on its own, so the folder must still lack the packet
    // here.
    ASSERT_FALSE(QFileInfo::exists(m_schemaFolder + u'/' + name));
    // Constructing the editor is enough to copy the packet; the object itself is dropped at once.
    Editor();
    EXPECT_EQ(ReadFile(m_schemaFolder + u'/' + name), shipped);
    // A packet of the user's own stays as it is.
    WriteFile(m_schemaFolder + u'/' + name, "mine");
    Editor();
    EXPECT_EQ(ReadFile(m_schemaFolder + u'/' + name), "mine");
}

namespace {

// Lets the test call the inherited static function without making an editor.
class CDateReader : public CTQXMPEditor {
public:
    using CTQXMPEditor::GetDateTime;
};

} // namespace

// The refused texts are one without seconds, 30 February, the year 0, a negative hour and an empty
// string. A text of the right shape is therefore not enough; the date has to exist.
TEST(XMPEditorDates, OnlyTextsOfAValidDateAndTimeRead) {
    struct Case {
        const char* text;
        bool read;
    } const cases[] = {
        {"2005:12:31 23:30:00", true}, {"2005:12:31 23:30", false}, {"2005:02:30 10:00:00", false},
        {"0000:01:01 00:00:00", false}, {"2005:01:01 -1:00:00", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTQProperty value;
        value.SetString(QString::fromLatin1(c.text));
        COleDateTime date;
        EXPECT_EQ(CDateReader::GetDateTime(value, date), c.read);
    }
    // A property that was given no value must be refused just like an empty text.
    COleDateTime date;
    EXPECT_FALSE(CDateReader::GetDateTime(CTQProperty(), date));
}

// Damaged packets in the current file: every run ends with a result, the file is written
// only after the user accepted a replacement.
TEST_F(XMPEditorEntryTest, DamagedPacketsEndInAResult) {
    const QByteArray valid = xmpfixtures::WithXmp(exiffixtures::PlainJpeg(), Packet({"red", "blue"}));
    // Half of the JPEG, its first 40 bytes, and a whole JPEG with a cut packet.
    std::vector<QByteArray> inputs = {valid.left(valid.size() / 2), valid.left(40), DamagedJpeg()};
    QRandomGenerator random(1451);
    for (int i = 0; i < 16; ++i) {
        QByteArray bytes = valid;
        // Overwrites one to three bytes anywhere in the JPEG, so the picture's own structure can
        // be hit as well as the packet. The fixed seed repeats the same inputs on each run.
        for (int flip = 0; flip < 1 + i % 3; ++flip)
            bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        inputs.push_back(bytes);
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        const QString name = QStringLiteral("mut%1.jpg").arg(i);
        WriteFile(PathOf(name), inputs[i]);
        CTQCatFile cat(0, name, m_folder);
        const uint32_t oid = AddCatalogFile(Core(), cat);
        // No to replacing a damaged packet, if the run asks; an input that still reads goes
        // straight to the dialog, which the script rejects.
        m_answers = {IDNO};
        m_written.clear();
        m_script = [](CDlgXMPEditor&) { return int(QDialog::Rejected); };
        const uint32_t result = Show({oid}, oid);
        // Which result an input ends in is left open: 10001 means that the dialog ran, and 15750
        // is also the result when a replacement is refused.
        EXPECT_TRUE(result == 10001 || result == 15750 || result == 15755) << result;
        EXPECT_TRUE(m_written.empty());
        EXPECT_EQ(ReadFile(PathOf(name)), inputs[i]);
    }
}

// The storage warning shows once a run: ctest runs each test in a process of its own.
TEST_F(XMPEditorEntryTest, CancelOnTheStorageWarningWritesNothing) {
    const uint32_t a = Add(EKind::Xmp, Packet({"a"}));
    const uint32_t b = Add(EKind::Xmp, Packet({"b"}));
    const auto before = Snapshot();
    m_coachAnswer = IDCANCEL;
    AddKeyword("never");
    // The dialog was accepted, so the result is 10001 even though the cancelled warning stops the
    // store.
    EXPECT_EQ(Show({a, b}, a), 10001u);
    // The window holds its line breaks as <br>, so the message is converted the same way, and its
    // first 30 characters are enough to recognise it.
    const QString start = Message(5016).replace(u"\n"_qs, u"<br>"_qs).left(30);
    // If the warning came earlier in the process, it was not there to be cancelled and the keyword
    // was written, so the checks below cannot hold and the test is skipped.
    if (std::none_of(m_coach.begin(), m_coach.end(), [&](const QString& text) { return text.startsWith(start); }))
        GTEST_SKIP() << "the warning was shown earlier in this process";
    EXPECT_TRUE(m_written.empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(CachedHas(a, "never"));
}

TEST_F(XMPEditorEntryTest, AWrittenKeywordIsInEveryFilesFullTextRows) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        m_written.clear();
        const std::vector<uint32_t> oids = AddOld(3);
        AddKeyword("lighthouse");
        // The middle file is the current one, so the copies go to a file before it and to one
        // after it in the selection.
        ASSERT_EQ(Show(oids, oids[1], mode), 10001u);
        for (const uint32_t oid : oids) {
            std::vector<SFTIRecord> rows;
            ASSERT_EQ(m_engine.GetXMPFTI(oid, rows), TQErr::Ok);
            EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const SFTIRecord& row) {
                // The whole value of a row is compared, so the keyword must have a row to itself
                // and not just occur inside another text.
                return row.value == "lighthouse";
            })) << oid;
        }
    }
}
