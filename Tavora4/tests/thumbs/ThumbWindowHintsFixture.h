/*
 * Sends hints to a thumbnail window by way of CheckShownFolder and records what the window asks of
 * the disk, the user and the main window. SetUp retires the base fixture's window and builds
 * m_hinted on the same engine, then sets the profile values and the message box handler that the
 * checks depend on. The helpers either wrap an event in a CDocHint or change dates on disk and in
 * the records, so that an update has something to find. HintForwarder closes the loop for tests in
 * which the engine itself reports changes. TearDown removes the handler and the profile values
 * again.
 */
#pragma once

// The thumbnail window's database seen through the document's hints: a main window that
// counts the rescan requests, a window whose disk answers and folder state a test can
// force, and helpers that send the hints the document sends.

#include "ThumbWindowContentFixture.h"

#include "PaintCounter.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "shell/DocHint.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

// Counts the one-click rescans it is sent.
class RecordingMainWindow : public QWidget {
public:
    // Window messages end here whether counted or not, and the rest goes to QWidget. The type
    // check is what makes the static_cast below valid.
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CTQGUIMessages::Command() && message->WParam() == CThumbWindow::RescanCommand)
            ++rescans;
        return true;
    }
    int rescans = 0;
};

// Hands the engine's notifications to the window as the document does, as hint 3.
class HintForwarder : public QObject {
public:
    explicit HintForwarder(CThumbWindow& window) : m_window(window) {}
    // The engine's record is translated field by field: Code becomes Class, Value1 becomes Code,
    // Value2 the id and Data the parameter. Both the record and its data are passed by address, so
    // they must stay alive until CheckShownFolder returns.
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CTQWinEngine::TQWinEngineNotifyMessage) {
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            // Counted before the window sees the hint, so a test can tell whether an update wrote
            // a folder record.
            if (record->Code == CTQWinEngine::CBObjectChanged && record->Value1 == CTQWinEngine::CBFolderChanged)
                ++folderWrites;
            CDocHint hint;
            hint.Class = int32_t(record->Code);
            hint.Code = int32_t(record->Value1);
            hint.Id = record->Value2;
            hint.Param = reinterpret_cast<uintptr_t>(record->Data);
            m_window.CheckShownFolder(nullptr, CThumbWindow::HintEngine, &hint);
        }
        message->SetReply(1);
        return true;
    }

    int folderWrites = 0;

private:
    // Not owned: the window has to outlive the forwarder.
    CThumbWindow& m_window;
};

// The window with its disk seams open.
class HintedThumbWindow : public TestThumbWindow {
public:
    using CThumbWindow::SDiskEntry;

    int onlineQuestions = 0;
    int diskQuestions = 0;
    // The question from which on the folder counts as off line; none keeps the disk's answer.
    std::optional<int> offlineFrom;
    // When set, answers in place of the disk.
    std::function<std::optional<SDiskEntry>(const QString&)> disk;

protected:
    // An empty answer from the forced function falls through to the real disk, so a test can
    // falsify one path and leave the others true. The question is counted in either case.
    SDiskEntry AskDiskEntry(const QString& path) override {
        ++diskQuestions;
        if (disk)
            if (std::optional<SDiskEntry> forced = disk(path))
                return *forced;
        return CThumbWindow::AskDiskEntry(path);
    }
    // The count is raised before the comparison: offlineFrom = 1 fails the very first question,
    // while 2 lets one through and fails from the second on. Tests that rely on this set the count
    // to 0 first.
    uint32_t AskFolderOnline(uint32_t folder) override {
        ++onlineQuestions;
        if (offlineFrom && onlineQuestions >= *offlineFrom)
            return TQErr::Error;
        return CThumbWindow::AskFolderOnline(folder);
    }
};

class ThumbWindowHintsTest : public ThumbWindowContentTest {
protected:
    void SetUp() override {
        ThumbWindowContentTest::SetUp();
        if (HasFatalFailure())
            return;
        // The fixture's window is replaced by one with its disk seams open.
        m_window.Clear();
        m_window.hide();
        // The window reads its time from m_now, so tests pass an interval by moving the clock
        // instead of waiting.
        m_hinted.SetClock([this] { return m_now; });
        ASSERT_TRUE(m_hinted.CreateFor(ContentFolder, &m_parent, {0, 0, kWidth, kHeight}));
        m_hinted.SetDocument(&m_document);
        ASSERT_TRUE(m_hinted.AttachEngine(&m_engine));
        m_hinted.show();
        CTQGUIMessages::SetTQMainWindow(&m_mainWindow);
        // The default interval for these tests: stepping 11 s passes it, stepping 5 s does not. A
        // test that needs another one overwrites it.
        CTQProfile::WriteInt(u"Settings"_qs, u"AFCTimerNormal"_qs, 10);
        CTQProfile::WriteInt(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs, 1);
        Settings().FolderAutoRefresh = 1;
        // Questions are kept by their help id and answered with whatever the answer member holds
        // at that moment, so no box ever waits for a user.
        m_previousHandler = TQMessageBox::SetHandler([this](const QString&, uint32_t, uint32_t help) {
            questions.push_back(help);
            return answer;
        });
        // Drops what creating and showing the second window reported to the parent, so tests see
        // their own messages.
        m_parent.messages.clear();
    }
    void TearDown() override {
        // The handler captures this fixture and goes first; m_hinted is cleared before the base
        // fixture is taken down.
        TQMessageBox::SetHandler(m_previousHandler);
        CTQProfile::Remove(u"Settings"_qs, u"AFCTimerNormal"_qs);
        CTQProfile::Remove(u"Settings"_qs, u"AllowDBTreeAutoAdd"_qs);
        m_hinted.Clear();
        ThumbWindowContentTest::TearDown();
    }

    // The pictures' card formatted anew: the folder's record learns the card's new ids.
    void UseCard(const QString& fileSystem) {
        InstallCard(fileSystem);
        CTQFolder record;
        ASSERT_EQ(m_engine.GetFolder(m_folder, record), TQErr::Ok);
        // The accessors hand out references, so this fills the record in place; SetFolder then
        // stores it. The cache is cleared afterwards, so that later questions are not answered
        // from before the new card.
        ASSERT_TRUE(m_engine.FileSys().GetFolderMediaInfo(record.URI(), record.MediaID(), record.MediaSerial()));
        ASSERT_EQ(m_engine.SetFolder(record), TQErr::Ok);
        m_engine.FileSys().ClearCache();
        Advance(std::chrono::minutes(2));
    }
    // Found by object name and dereferenced unchecked, so it may be called only once the window
    // has been created.
    CThumbControlEx& Control() { return *m_hinted.findChild<CThumbControlEx*>(u"TQTCTRL"_qs); }
    void Hint(intptr_t hint, const CDocHint* object = nullptr) { m_hinted.CheckShownFolder(nullptr, hint, object); }
    void Idle() { Hint(CThumbWindow::HintIdle); }
    // The data pointer travels as a number, null becoming 0. For a move it points to the file's
    // new id, which must live until the call returns.
    void Engine(int32_t code, uint32_t oid, const uint32_t* data = nullptr) {
        CDocHint hint;
        hint.Class = int32_t(CTQWinEngine::CBObjectChanged);
        hint.Code = code;
        hint.Id = oid;
        hint.Param = reinterpret_cast<uintptr_t>(data);
        Hint(CThumbWindow::HintEngine, &hint);
    }
    void FolderChanged(uint32_t folder) {
        CDocHint hint;
        hint.Id = folder;
        Hint(CThumbWindow::HintFolderChanged, &hint);
    }
    void ShowHereIn(int32_t kind) {
        // The kind is set before the files are shown. The same files and folder id are used for
        // all kinds, so differing results come from the kind alone.
        m_hinted.SetContentKind(kind);
        m_hinted.ShowFiles(m_here, m_folder, 1.0);
    }
    // The folder is dated on disk a minute after its record was last written: another
    // program changed it.
    void MarkStale(uint32_t folder) {
        CTQFolder record;
        ASSERT_EQ(m_engine.GetFolder(folder, record), TQErr::Ok);
        // The two entries are the access and the modification time, in that order.
        const timespec times[2] = {{record.LastUpdate() + 60, 0}, {record.LastUpdate() + 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(record.URI().WindowsPath()).constData(), times, 0), 0);
    }
    int32_t LastUpdateOf(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(m_engine.GetFolder(folder, record), TQErr::Ok);
        return record.LastUpdate();
    }
    int32_t StoredTime(uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(m_engine.GetFile(file, record), TQErr::Ok);
        return record.Properties().Modified;
    }
    bool Known(uint32_t file) {
        CTQCatFile record;
        return m_engine.GetFile(file, record) == TQErr::Ok;
    }
    QString PathOf(uint32_t file) {
        CTQURI address;
        EXPECT_EQ(m_engine.GetFileURI(file, address), TQErr::Ok);
        return address.WindowsPath();
    }
    // Dates the file on disk seconds after its stored time.
    void DateAfterStored(uint32_t file, int seconds) {
        // Counted from the time in the database, not from the clock, so the difference is exact: 3
        // gives a file three seconds newer than its record, and -30 one that is older.
        const timespec times[2] = {{StoredTime(file) + seconds, 0}, {StoredTime(file) + seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(file)).constData(), times, 0), 0);
    }
    std::vector<uint32_t> ShownBy(CThumbWindow& window) {
        std::vector<uint32_t> files;
        window.GetShownFiles(files);
        return files;
    }
    // Reads the window's own file list, while ShownBy asks which files are shown; tests compare
    // both to catch the two drifting apart.
    static std::vector<uint32_t> OidsOf(const std::vector<SThumbFileEntry>& entries) {
        std::vector<uint32_t> oids;
        for (const SThumbFileEntry& entry : entries)
            oids.push_back(entry.Oid);
        return oids;
    }
    // Takes the list by value and keeps the order of what remains, so the result can be compared
    // directly with the order of the grid.
    static std::vector<uint32_t> Without(std::vector<uint32_t> files, std::initializer_list<uint32_t> gone) {
        std::erase_if(files, [&](uint32_t f) { return std::find(gone.begin(), gone.end(), f) != gone.end(); });
        return files;
    }

    RecordingMainWindow m_mainWindow;
    HintedThumbWindow m_hinted;
    std::vector<uint32_t> questions;
    // Missing files are kept unless a test says IDYES.
    int answer = IDNO;
    TQMessageBox::Handler m_previousHandler;
};
