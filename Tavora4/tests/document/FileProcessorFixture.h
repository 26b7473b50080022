/*
 * Gives file processor tests a fixed world to run in and ways to see what a run did. The
 * constructor puts settings and fakes in place, then opens the document; MakeShots fills the
 * folders, and Processor builds a processor wired to the fixture's engine, window and document.
 * During a run the processor's messages land in the recording window, conflicts take queued
 * answers, and deletes go through the trash callback. Queued answers and hooks are static state,
 * so the constructor and destructor reset them between tests.
 */
#pragma once

#include "KSWindowMessageEvent.h"
#include "NotificationTarget.h"
#include "TQCatFile.h"
#include "TQGroup.h"
#include "TavoraDocSyncFixture.h"
#include "document/FileConflictDialog.h"
#include "document/FileProcessor.h"
#include "shell/DlgWaitModal.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <deque>
#include <memory>

// A window that keeps every "TQFPMsg" it receives with the record it carried, and the
// idle-lock count at the start of the run.
class SFPRecordingWindow : public QWidget {
public:
    // Holds copies of the record's fields, so a test can compare them after the run. hasInfo tells
    // a message with a null LParam from one whose record has empty fields.
    struct SCall {
        uintptr_t code = 0;
        bool hasInfo = false;
        QString source;
        uint32_t sourceOid = 0;
        QString target;
        uint32_t targetOid = 0;
        bool operator==(const SCall&) const = default;
    };
    std::vector<SCall> calls;
    // Stays -1 until an FPN_BEGIN arrives while the application object exists.
    int32_t lockAtBegin = -1;

    std::vector<uintptr_t> Codes() const {
        std::vector<uintptr_t> codes;
        for (const SCall& call : calls)
            codes.push_back(call.code);
        return codes;
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        // Other messages of the same event type are taken as handled but not recorded; only
        // foreign event types reach QWidget.
        if (message->Message() != CFileProcessor::Message())
            return true;
        SCall& call = calls.emplace_back();
        call.code = message->WParam();
        if (const auto* info = reinterpret_cast<const SNotifyInfo*>(message->LParam())) {
            call.hasInfo = true;
            call.source = info->SourceURI.NoProtocol();
            call.sourceOid = info->SourceOID;
            call.target = info->TargetURI.NoProtocol();
            call.targetOid = info->TargetOID;
        }
        // Read while the message is being handled, because a count taken after Run could not show
        // a lock held only during it.
        if (call.code == CFileProcessor::FPN_BEGIN && TavoraApp())
            lockAtBegin = TavoraApp()->IdleLockCount();
        return true;
    }
};

// The conflict dialog's answers, given in order; each records the pair it was shown.
struct SFakeConflictAnswer {
    // The defaults let a test queue {} for a plain Proceed that keeps the name.
    SFakeConflictAnswer(IFileConflictDialog::EAnswer a = IFileConflictDialog::Proceed, bool k = false,
                        QString name = QString())
        : answer(a), keep(k), newName(std::move(name)) {}
    IFileConflictDialog::EAnswer answer;
    bool keep;
    // A new target name for the file itself ("" keeps the name).
    QString newName;
};

class FakeConflictDialog : public IFileConflictDialog {
public:
    // Static because the processor gets its dialogs from the Creator, out of the test's reach.
    static inline std::deque<SFakeConflictAnswer> answers;
    static inline std::vector<SFileConflictRequest> shown;

    // An answer is used up per dialog built, not per DoModal. With one answer queued and two
    // dialogs, the second falls back to Proceed without keep.
    explicit FakeConflictDialog(const SFileConflictRequest& request) : m_request(request) {
        shown.push_back(request);
        if (!answers.empty()) {
            m_answer = answers.front();
            answers.pop_front();
        }
    }
    EAnswer DoModal() override { return m_answer.answer; }
    bool GetKeepData() const override { return m_answer.keep; }
    // Reads the pair through the request's Pairs, so that list must still hold Current. A new name
    // is appended straight to the target's path: "x.jpg" for "/dst/img0.jpg" gives "/dst/x.jpg",
    // with the OID cleared because it went with the old name.
    SFPFilePair GetPair() const override {
        SFPFilePair pair = (*m_request.Pairs)[m_request.Current];
        pair.KeepData = m_answer.keep;
        if (!m_answer.newName.isEmpty()) {
            pair.Target.URI = CTQURI(pair.Target.URI.Path() + m_answer.newName, false);
            pair.Target.OID = 0;
            pair.NameChanged = 1;
        }
        return pair;
    }

private:
    SFileConflictRequest m_request;
    SFakeConflictAnswer m_answer;
};

// A database over a scanned folder "src" of three JPEG masters, each with a ".xmp" and a
// ".thm" buddy (the default rules and ".JPG;.THM"), an empty scanned folder "dst", a
// trash that moves files into a folder of the test's own, the conflict dialog faked and
// a recording window for the processor's messages. Target folders are not added
// without asking.
class FileProcessorFixture : public TavoraDocSyncFixture {
protected:
    // Order matters: the extra buddy rule goes in before LoadFileLinks, and Engine() needs the
    // document that OpenDocument provides.
    FileProcessorFixture() {
        Settings().Data.AddTargetToDatabase = 0;
        Settings().Data.UseRecycleBin = 1;
        Settings().Data.BuddyRules.push_back(u".JPG;.THM"_qs);
        m_app->LoadFileLinks();
        FakeConflictDialog::answers.clear();
        FakeConflictDialog::shown.clear();
        IFileConflictDialog::Creator::Set(
            [](const SFileConflictRequest& request) { return std::make_unique<FakeConflictDialog>(request); });
        EXPECT_TRUE(OpenDocument());
        m_trashFolder = m_env.Home() + u"/trash"_qs;
        QDir().mkpath(m_trashFolder);
        Engine().FileSys().SetTrash([this](const QString& path) {
            // Noted before the move, so refused files are listed too. The list's size then names
            // the moved file: the first becomes "1", the second "2", and equal names from
            // different folders cannot collide.
            m_trashed.push_back(QFileInfo(path).fileName());
            return m_trashWorks &&
                   QFile::rename(path, m_trashFolder + u'/' + QString::number(m_trashed.size()));
        });
    }
    // Hooks set by a test may refer to its local variables, so none may outlive it.
    ~FileProcessorFixture() override {
        IFileConflictDialog::Creator::Set(nullptr);
        CFileProcessor::SetRecordFault(nullptr);
        CFileProcessor::SetPairHook(nullptr);
    }

    CTQWinEngine& Engine() { return m_document->m_WinEngine; }
    QString Src(const QString& name = QString()) const { return Folder(u"src/"_qs + name); }
    QString Dst(const QString& name = QString()) const { return Folder(u"dst/"_qs + name); }
    // The three masters with their buddies, scanned into the given categories.
    void MakeShots(const std::vector<uint32_t>& categories = {}) {
        WriteJpegs(Src(), 3);
        for (int i = 0; i < 3; ++i) {
            WriteFile(Src(u"img%1.xmp"_qs.arg(i)), "<x:xmpmeta/>" + QByteArray::number(i));
            WriteFile(Src(u"img%1.thm"_qs.arg(i)), "thumb" + QByteArray::number(i));
        }
        CNotificationTarget progress;
        // Only "*.jpg" is scanned, which leaves the .xmp and .thm files on disk without records of
        // their own.
        ASSERT_EQ(Engine().ScanFolder(Src(), {u"*.jpg"_qs}, categories, 0, &progress, 1), 10001u);
        ASSERT_TRUE(QDir().mkpath(Dst()));
        ASSERT_EQ(Scan(Dst()), 10001u);
    }
    // Looks the OIDs up by name at each call, so take them before a run that renames or moves the
    // files.
    std::vector<uint32_t> Masters() {
        return {FileOid(Src(), u"img0.jpg"_qs), FileOid(Src(), u"img1.jpg"_qs), FileOid(Src(), u"img2.jpg"_qs)};
    }
    static QStringList AllNineNames() {
        return {u"img0.jpg"_qs, u"img0.thm"_qs, u"img0.xmp"_qs, u"img1.jpg"_qs, u"img1.thm"_qs,
                u"img1.xmp"_qs, u"img2.jpg"_qs, u"img2.thm"_qs, u"img2.xmp"_qs};
    }
    static QStringList Jpegs() { return {u"img0.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}; }
    std::unique_ptr<CFileProcessor> Processor(uint32_t flags) {
        return std::make_unique<CFileProcessor>(flags, &Engine(), &m_window, m_document);
    }
    // Sorted by case, so "IMG0.jpg" comes before "img1.jpg". A folder that does not exist gives an
    // empty list, just as an empty one does.
    static QStringList OnDisk(const QString& folder) {
        QStringList names = QDir(folder).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // Uses the source name, which a changed target name leaves alone; a pair in state 4 reads
    // "img0.jpg=4".
    static QStringList States(const std::vector<SFPFilePair>& pairs) {
        QStringList out;
        for (const SFPFilePair& pair : pairs)
            out.push_back(pair.Source.URI.FileName() + u'=' + QString::number(pair.State));
        return out;
    }
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    uint32_t AddCategory(const QString& name) {
        CTQGroup group(Engine().Catalog().GenerateGroupOID());
        group.Name() = name;
        EXPECT_EQ(Engine().AddGroup(group), 10001u);
        return group.Oid();
    }
    std::vector<uint32_t> Categories(uint32_t file) {
        std::vector<uint32_t> groups;
        Engine().GetFileGroups(file, groups, false);
        return groups;
    }

    SFPRecordingWindow m_window;
    QString m_trashFolder;
    QStringList m_trashed;
    // Set to false, the callback reports failure without touching the file.
    bool m_trashWorks = true;
};
