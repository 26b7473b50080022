#pragma once

// The thumbnail window of ThumbWindowTest on a desktop of the test's own: its applications,
// defaults and MIME database in temporary folders (the system's MIME types, none of its
// applications), a recording program that desktop entries start, a fake handler of off-line
// media, and message boxes answered by the test. The application's log is the engine's.

#include "TQMessageBox.h"
#include "document/OffLineFileHandler.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <deque>
#include <map>
#include <set>

// Hands every added file to the step: usable unless the test took its medium away, with
// the temporary copy the test gave it.
class FakeOffLineHandler : public IOffLineFileHandler {
public:
    struct SShared {
        std::set<uint32_t> absent;
        std::map<uint32_t, QString> copies;
        std::vector<uint32_t> processed;
        int made = 0;
    };
    FakeOffLineHandler(CTQWinEngine* engine, SShared& shared) : m_engine(engine), m_shared(shared) {}

    void AddOIDs(const std::vector<uint32_t>& oids) override { m_oids.insert(m_oids.end(), oids.begin(), oids.end()); }
    uint32_t Process(const SOptions&, const Functor& functor) override {
        for (const uint32_t oid : m_oids) {
            m_shared.processed.push_back(oid);
            SFileState state;
            state.OID = oid;
            CTQURI uri;
            if (m_engine && m_engine->GetFileURI(oid, uri) == TQErr::Ok)
                state.Path = uri.WindowsPath();
            state.Flags = m_shared.absent.count(oid) ? 0 : SFileState::FlagUsable;
            if (const uint32_t code = functor(state); code != TQErr::Ok)
                return code;
        }
        return TQErr::Ok;
    }
    QString GetTemporaryCopy(uint32_t oid) override {
        const auto found = m_shared.copies.find(oid);
        return found == m_shared.copies.end() ? QString() : found->second;
    }

private:
    CTQWinEngine* m_engine;
    SShared& m_shared;
    std::vector<uint32_t> m_oids;
};

class ThumbWindowShellTest : public ThumbWindowTest {
protected:
    struct SBox {
        QString Text;
        uint32_t Style;
        uint32_t Help;
    };

    void SetUp() override {
        UseDesktop();
        ThumbWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        CTavoraApp::SetLogFile(&m_log);
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            boxes.push_back({text, style, help});
            if (answers.empty())
                return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        IOffLineFileHandler::Creator::Set([this](CTQWinEngine* engine, int) {
            ++m_media.made;
            return std::make_unique<FakeOffLineHandler>(engine, m_media);
        });
    }
    void TearDown() override {
        IOffLineFileHandler::Creator::Set(nullptr);
        TQMessageBox::SetHandler(m_previousBox);
        CTavoraApp::SetLogFile(nullptr);
        ThumbWindowTest::TearDown();
        for (auto saved = m_savedEnv.rbegin(); saved != m_savedEnv.rend(); ++saved) {
            if (saved->second.isNull())
                qunsetenv(saved->first);
            else
                qputenv(saved->first, saved->second);
        }
    }

    // Set before anything asks the MIME database or GIO, which read the folders once.
    void UseDesktop() {
        QDir().mkpath(Applications());
        QDir().mkpath(m_desktop.Path(u"config"));
        QDir().mkpath(m_desktop.Path(u"system"));
        ASSERT_TRUE(QFile::link(u"/usr/share/mime"_qs, m_desktop.Path(u"system/mime")));
        SetEnv("XDG_DATA_HOME", m_desktop.Path(u"data"));
        SetEnv("XDG_DATA_DIRS", m_desktop.Path(u"system"));
        SetEnv("XDG_CONFIG_HOME", m_desktop.Path(u"config"));
        SetEnv("XDG_CONFIG_DIRS", m_desktop.Path(u"config"));
        SetEnv("XDG_CURRENT_DESKTOP", QString());
        QDir().mkpath(Calls());
        WriteFile(Recorder(), "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$(dirname \"$0\")/calls/$$.tmp\" && "
                              "mv \"$(dirname \"$0\")/calls/$$.tmp\" \"$(dirname \"$0\")/calls/$$\"\n");
    }
    void SetEnv(const char* name, const QString& value) {
        m_savedEnv.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    QString Applications() const { return m_desktop.Path(u"data/applications"); }
    QString Recorder() const { return m_desktop.Path(u"record.sh"); }
    QString Calls() const { return m_desktop.Path(u"calls"); }

    // A desktop entry of the recording program for the types; exec replaces its command.
    QString WriteRecorderEntry(const QString& name, const QString& mimeTypes, const QString& exec = QString()) {
        const QString path = Applications() + u'/' + name + u".desktop"_qs;
        const QString command = exec.isEmpty() ? u"/bin/sh "_qs + Recorder() + u" %f"_qs : exec;
        WriteFile(path, (u"[Desktop Entry]\nType=Application\nName="_qs + name + u"\nExec="_qs + command +
                         u"\nMimeType="_qs + mimeTypes + u"\n"_qs)
                            .toUtf8());
        return path;
    }
    void SetDefault(const QString& mimeType, const QString& entryName) {
        WriteFile(m_desktop.Path(u"config/mimeapps.list"),
                  (u"[Default Applications]\n"_qs + mimeType + u'=' + entryName + u".desktop\n"_qs).toUtf8());
    }
    // The argument vectors the recording program was started with, waiting up to ten
    // seconds for the count the test expects.
    std::vector<QStringList> WaitForCalls(size_t expected) {
        QElapsedTimer waited;
        waited.start();
        std::vector<QStringList> calls;
        while (true) {
            calls.clear();
            const QDir folder(Calls());
            for (const QString& name : folder.entryList(QDir::Files)) {
                if (name.endsWith(u".tmp"_qs))
                    continue;
                const QByteArray bytes = ReadFile(folder.filePath(name));
                QStringList args;
                for (const QByteArray& arg : bytes.split('\0'))
                    args << QFile::decodeName(arg);
                args.removeLast();
                calls.push_back(args);
            }
            if (calls.size() >= expected || waited.elapsed() > 10000)
                return calls;
            QThread::msleep(20);
        }
    }
    QString FilePath(uint32_t file) {
        CTQURI uri;
        EXPECT_EQ(m_engine.GetFileURI(file, uri), TQErr::Ok);
        return uri.WindowsPath();
    }
    QString LogText() {
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_dbDir.Path(u"engine.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }
    // A file of a folder at an address of the network, catalogued without reading it.
    uint32_t CatalogueAddress(const QString& folderAddress, const QString& name) {
        CTQFolder folder(CTQURI(folderAddress, true), 0, 0);
        CTQEngine& core = m_engine;
        EXPECT_EQ(core.AddFolder(folder), TQErr::Ok);
        CTQCatFile file(0, name, folder.Oid());
        return AddPicture(file, WriteJpeg(u"thumb-of-"_qs + name, QSize(20, 20), qRgb(9, 9, 9)));
    }
    bool RunCommand(uint32_t id) { return m_window.OnCmdMsg(id, CN_COMMAND, nullptr); }

    TempFolder m_desktop;
    std::vector<SBox> boxes;
    std::deque<int> answers;
    FakeOffLineHandler::SShared m_media;
    TQMessageBox::Handler m_previousBox;
    std::vector<std::pair<const char*, QByteArray>> m_savedEnv;
};
