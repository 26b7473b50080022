/*
 * Gives tests a document over a new database, real JPEG folders to scan, and a record of what the
 * wait dialogs were told. The constructor sets up the cache folder and the dialog creator before
 * any document exists. OpenDocument must come before the helpers that scan, look up or send,
 * because they go through m_document. Each faked dialog writes into m_waits, so creation, range,
 * progress and status text stand there in the order they happened.
 */
#pragma once

#include "ImgFixtures.h"
#include "NotificationTarget.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "TavoraDocFixture.h"
#include "shell/DlgWaitModal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// A wait dialog that notes what it was told and cancels at the progress the test names.
struct SOfflineWaitDialog : CDlgWaitModal {
    // The list belongs to the fixture, so the notes outlive the dialog.
    explicit SOfflineWaitDialog(QStringList& calls) : calls(calls) {}
    bool SetRange(int32_t low, int32_t high) override {
        calls << u"range %1 %2"_qs.arg(low).arg(high);
        return true;
    }
    void SetProgress(int32_t position) override {
        calls << u"progress %1"_qs.arg(position);
        // Only the exact position cancels: with cancelAt 3, a caller that reports 2 and then 4 is
        // not stopped. Once set, the mark stays.
        if (position == cancelAt)
            cancelled = true;
    }
    void SetStatusText(const QString& text) override { calls << u"status "_qs + text; }
    bool IsCancelled() const override { return cancelled; }
    // Static because the document's code makes the dialog, so a test has no instance to set
    // beforehand. At -1, no position from 0 up cancels.
    static inline int32_t cancelAt = -1;
    bool cancelled = false;
    QStringList& calls;
};

// A new database document over folders of generated JPEGs that its engine scanned, with
// the off-line cache in a folder of the test's home and the wait dialogs faked.
class TavoraDocOfflineFixture : public TavoraDocFixture {
protected:
    TavoraDocOfflineFixture() {
        Settings().Data.CacheFolder = m_env.Home() + u"/cache"_qs;
        // EXPECT, because a fatal ASSERT returns from its function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QDir().mkpath(Settings().Data.CacheFolder));
        Settings().Data.CacheImageSize = 64;
        Settings().Data.CacheSizeRelative = false;
        // The static value would otherwise carry over from an earlier test in the same process.
        SOfflineWaitDialog::cancelAt = -1;
        CDlgWaitModal::Creator::Set([this](const QString& text, int32_t low, int32_t high, QWidget*, bool cancel) {
            m_waits << u"made %1 %2 %3 %4"_qs.arg(text).arg(low).arg(high).arg(cancel);
            return std::make_unique<SOfflineWaitDialog>(m_waits);
        });
    }
    // The creator captured this fixture, so it must not stay set after it.
    ~TavoraDocOfflineFixture() override { CDlgWaitModal::Creator::Set(nullptr); }

    CTavoraDoc* OpenDocument() {
        m_document = New();
        return m_document;
    }
    QString Folder(const QString& name) const { return m_env.Home() + u"/shots/"_qs + name; }
    // Image i gets its own pixel i in the top row, so count must not exceed width. The red value
    // wraps: i = 7 gives 280 % 256 = 24.
    void WriteJpegs(const QString& folder, int count, int width = 120, int height = 90) {
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i) {
            QImage image = fixtures::Pattern(width, height);
            image.setPixel(i, 0, qRgb(i * 40 % 256, 0, 0));
            WriteFile(folder + u"/img%1.jpg"_qs.arg(i), fixtures::MakeJpeg(image));
        }
    }
    uint32_t Scan(const QString& folder, bool subFolders = false, const std::vector<QString>& masks = {u"*.jpg"_qs}) {
        CNotificationTarget progress;
        return m_document->m_WinEngine.ScanFolder(folder, masks, {},
                                                  subFolders ? uint32_t(CTQWinEngine::ScanSubFolders) : 0u,
                                                  &progress, 1);
    }
    uint32_t FolderOid(const QString& path) {
        CTQWinEngine& engine = m_document->m_WinEngine;
        CTQFolder folder;
        engine.GetFolderProperties(path, folder);
        return engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    }
    std::vector<uint32_t> FilesOf(uint32_t folder, bool recursive = false) {
        std::vector<uint32_t> files;
        EXPECT_EQ(m_document->m_WinEngine.GetFolderFiles(folder, files, recursive), 10001u);
        // Sorted so that tests can compare whole lists whatever order the engine returns.
        std::sort(files.begin(), files.end());
        return files;
    }
    QString ImageOf(uint32_t file) { return m_document->GetOfflineCacheImagePath(file, true); }
    bool HasImage(uint32_t file) { return m_document->HasOfflineCacheImage(file); }
    // A file that does not load gives an invalid QSize, which differs from the size of any real
    // picture.
    QSize SizeOf(const QString& path) {
        CTQImgEngine engine;
        LBitmap bitmap;
        STQImgFileInfo info;
        if (engine.LoadImageW(path, bitmap, info, {}, 24, 1, 0, 0) != 10001)
            return {};
        return bitmap.Image().size();
    }
    QString ListFile() { return m_document->GetOfflineCacheFolder() + u"tqfolders.olc"_qs; }
    // A file that cannot be opened reads the same as an empty one.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Sends a file change as the engine does.
    void Send(uint32_t code, uint32_t file, void* data = nullptr) {
        m_document->m_WinEngine.Notify(CTQWinEngine::CBObjectChanged, code, file, {}, data);
    }

    CTavoraDoc* m_document = nullptr;
    QStringList m_waits;
};
