#pragma once

#include "ImgFixtures.h"
#include "NotificationTarget.h"
#include "TQFolder.h"
#include "TavoraDocNotifyFixture.h"
#include "foundation/ShellNotifyHandler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <functional>

// A new database over folders of generated JPEGs, the documents' clock in the test's hand
// (it starts where the 30-second gate of an earlier test has passed), the XMP and
// off-line cache steps recorded, and the automatic folder check on.
class TavoraDocSyncFixture : public TavoraDocNotifyFixture {
protected:
    TavoraDocSyncFixture() {
        s_tick += 100000;
        CTavoraDoc::Services().TickCount = [] { return s_tick; };
        Settings().Data.FolderAutoRefresh = 1;
    }

    QString Folder(const QString& name) const { return m_env.Home() + u"/shots/"_qs + name; }
    static QByteArray Jpeg(int seed) {
        // Widths a JPEG block apart, so that a rewritten file differs in size.
        QImage image = fixtures::Pattern(40 + seed % 7 * 16, 30);
        image.setPixel(seed % 40, 0, qRgb(seed * 40 % 256, seed % 256, 0));
        return fixtures::MakeJpeg(image);
    }
    void WriteJpegs(const QString& folder, int count, int first = 0) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = first; i < first + count; ++i)
            WriteFile(folder + u"/img%1.jpg"_qs.arg(i), Jpeg(i));
    }
    // Writes the file anew, dated later than any write before, as the catalog tells
    // changes by time.
    static void Rewrite(const QString& path, int seed) {
        static int later = 0;
        WriteFile(path, Jpeg(seed));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60 * ++later), QFileDevice::FileModificationTime));
    }
    uint32_t Scan(const QString& folder, bool subFolders = false) {
        CNotificationTarget progress;
        return m_document->m_WinEngine.ScanFolder(folder, {u"*.jpg"_qs}, {},
                                                  subFolders ? uint32_t(CTQWinEngine::ScanSubFolders) : 0u,
                                                  &progress, 1);
    }
    uint32_t FolderOid(const QString& path) {
        CTQWinEngine& engine = m_document->m_WinEngine;
        CTQFolder folder;
        engine.GetFolderProperties(path, folder);
        return engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    }
    uint32_t FileOid(const QString& folder, const QString& name) {
        const uint32_t oid = FolderOid(folder);
        return oid ? m_document->m_WinEngine.LookupFile(name, oid) : 0;
    }
    // The names of the folder's files in the database, sorted.
    QStringList Names(const QString& folder, bool recursive = false) {
        std::vector<uint32_t> files;
        QStringList names;
        const uint32_t oid = FolderOid(folder);
        if (oid == 0 || m_document->m_WinEngine.GetFolderFiles(oid, files, recursive) != 10001)
            return names;
        for (const uint32_t file : files) {
            CTQCatFile record;
            m_document->m_WinEngine.GetFile(file, record);
            names.push_back(record.Properties().Name);
        }
        names.sort();
        return names;
    }
    // The receiver, started on the database's folders as they are now.
    CShellNotifyHandler* StartReceiver() {
        m_document->CreateShellNotifyHandler();
        CShellNotifyHandler* handler = m_document->GetShellNotifyHandler();
        if (handler)
            handler->Start(nullptr, &m_document->m_WinEngine, 0);
        return handler;
    }
    // Lets the receiver read the kernel's events until the condition holds (at most 15 s).
    static bool PumpUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(15000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        return done();
    }
    size_t Queued() {
        std::vector<SShellNotifyEvent> events;
        m_document->GetShellNotifyHandler()->GetPendingEvents(events);
        return events.size();
    }
    // Past the 30-second gate, then the queue is applied.
    void Process() {
        s_tick += 30001;
        m_document->ProcessShellEvents();
    }
    size_t IdleHints() const { return size_t(std::count(m_view->hints.begin(), m_view->hints.end(), 1)); }

    static inline uint32_t s_tick = 0x10000000;
};
