#pragma once

#include "TavoraDocFixture.h"

#include "ImgFixtures.h"
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQURI.h"
#include "TQXMP.h"
#include "TQXMPDB.h"
#include "TempFolder.h"
#include "shell/DlgWaitModal.h"

#include <QDir>
#include <QScopedValueRollback>
#include <fcntl.h>
#include <functional>
#include <png.h>
#include <sqlite3.h>
#include <sys/stat.h>

// The wait dialog as the document drives it: every position and text it was given, and a
// Cancel pressed once the given number of positions were set.
struct SFakeWaitDialog {
    struct SShown {
        QString message;
        int32_t high = 0;
        std::vector<int32_t> positions;
        QStringList texts;
    };
    std::vector<SShown> shown;
    int cancelAfter = -1;
    // Called at each position with it.
    std::function<void(int32_t)> onProgress;

    class CDialog : public CDlgWaitModal {
    public:
        CDialog(SFakeWaitDialog& owner, size_t index) : m_owner(owner), m_index(index) {}
        bool SetRange(int32_t, int32_t) override { return true; }
        void SetProgress(int32_t position) override {
            m_owner.shown[m_index].positions.push_back(position);
            if (m_owner.onProgress)
                m_owner.onProgress(position);
        }
        void SetStatusText(const QString& text) override { m_owner.shown[m_index].texts.push_back(text); }
        bool IsCancelled() const override {
            return m_owner.cancelAfter >= 0 &&
                   int(m_owner.shown[m_index].positions.size()) > m_owner.cancelAfter;
        }

    private:
        SFakeWaitDialog& m_owner;
        size_t m_index;
    };

    SFakeWaitDialog() {
        CDlgWaitModal::Creator::Set([this](const QString& message, int32_t, int32_t high, QWidget*, bool) {
            shown.push_back({message, high, {}, {}});
            return std::make_unique<CDialog>(*this, shown.size() - 1);
        });
    }
    ~SFakeWaitDialog() { CDlgWaitModal::Creator::Set(nullptr); }
};

// A document on a new database with one catalogued folder of pictures: JPEGs carrying
// EXIF, IPTC (a headline) and XMP (a title), and PNGs, written and added by the test.
class TavoraDocXMPFixture : public TavoraDocFixture {
protected:
    static constexpr char Headline[] = "Harbour at dawn";
    static constexpr char XMPBasic[] = "http://ns.adobe.com/xap/1.0/";

    TavoraDocXMPFixture() {
        m_document = New();
        EXPECT_NE(m_document, nullptr);
        m_folderPath = m_env.Home() + u"/photos"_qs;
        QDir().mkpath(m_folderPath);
        if (m_document)
            m_folder = AddFolder(m_folderPath);
        Settings().Data.AsyncXMPUpdates = 0;
        // Into the image itself, where the tests read it back.
        if (m_document)
            XMP().StoreOptions &= ~uint32_t(CTQXMP::eStoreSidecar);
    }

    CTQWinEngine& Engine() { return m_document->m_WinEngine; }
    CTQXMP& XMP() { return *m_document->GetXMP(); }

    uint32_t AddFolder(const QString& path) {
        CTQFolder folder;
        EXPECT_EQ(Engine().AddFolder(CTQURI(path + u'/', true), folder), 10001u);
        return folder.Oid();
    }

    static QByteArray IPTCBlock() {
        QByteArray iptc("\x1c\x02\x69", 3);
        iptc.append(char(0)).append(char(sizeof Headline - 1)).append(Headline);
        return iptc;
    }
    // A title, and the rating when not 0.
    static QByteArray XMPPacket(int rating = 0) {
        const QByteArray rated = rating ? " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"" +
                                              QByteArray::number(rating) + '"'
                                        : QByteArray();
        return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
               "rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"" + rated + "><dc:title><rdf:Alt>"
               "<rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>"
               "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    }
    static QByteArray Jpeg(int width = 64, int height = 48, int rating = 0) {
        fixtures::SJpegOptions options;
        options.exif = fixtures::MakeExif(1);
        options.iptc = IPTCBlock();
        options.xmp = XMPPacket(rating);
        return fixtures::MakeJpeg(fixtures::Pattern(width, height), options);
    }
    static QByteArray Png() { return fixtures::MakePng(13, 7, PNG_COLOR_TYPE_RGB, 8); }

    // Writes the file into the folder (or the one given) and catalogues it.
    uint32_t AddPicture(const QString& name, const QByteArray& bytes, const QString& folder = {}) {
        const QString path = (folder.isEmpty() ? m_folderPath : folder) + u'/' + name;
        WriteFile(path, bytes);
        // An old time, so that any later write shows.
        SetModified(path, 1'000'000'000);
        CTQWinEngine::EFileAddAction action = CTQWinEngine::FileNotAdded;
        uint32_t oid = 0;
        EXPECT_EQ(Engine().AddFile(path, 0, 0, action, oid), 10001u);
        EXPECT_EQ(action, CTQWinEngine::FileAdded) << name.toStdString();
        return oid;
    }
    QString PathOf(uint32_t oid) {
        CTQURI uri;
        EXPECT_EQ(Engine().GetFileURI(oid, uri), 10001u);
        return uri.WindowsPath();
    }
    std::optional<SXMPRecord> Record(uint32_t oid) {
        SXMPRecord record(oid);
        if (Engine().GetXMP(&record, true) != 10001u)
            return std::nullopt;
        return record;
    }
    // Stores a rating in the database's copy alone, pending for the file.
    void RateInCacheOnly(uint32_t oid, int32_t rating) {
        const QScopedValueRollback mode(XMP().WriteMode, CTQXMP::eWriteToCache);
        ASSERT_EQ(XMP().SetRank(oid, rating), CTQXMP::eOK);
    }
    // The XMP basic property in the file itself, read past the database's copy.
    static std::string FileProperty(const QString& path, const char* name) {
        CTQXMP reader;
        bool loaded = false;
        if (reader.LoadFile(path, path, false, &loaded, 0) != CTQXMP::eOK)
            return "<no XMP>";
        std::string value;
        return reader.GetField(XMPBasic, name, value) == 0 ? value : std::string();
    }
    static int64_t ModifiedNs(const QString& path) {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    }
    static void SetModified(const QString& path, time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    CTavoraDoc* m_document = nullptr;
    QString m_folderPath;
    uint32_t m_folder = 0;
};
