/*
 * Gives the preview tests a catalogued folder of generated JPEGs and a pane that records what it
 * asks for. SetUp fixes the settings first, then opens the document, creates the pane and hands it
 * the document through LoadState. A test adds files with AddJpeg or AddFile, which write, scan and
 * look up the id, and passes that id to Show, which selects the file and fires the delay timer by
 * hand. The pane's lists of decodes and requests keep growing until a test clears them.
 */
#pragma once

#include "../document/TavoraDocOfflineFixture.h"
#include "TQCatFileTransform.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQProfile.h"
#include "TQURI.h"
#include "dbwindow/ImgPreview.h"
#include "shell/TQWorkspace.h"

#include <QFile>
#include <QPixmap>
#include <vector>

// A preview pane that notes every decode it asks for and answers the requests of the tab
// control as the test says.
class WatchedPreview : public CImgPreview {
public:
    struct SLoad {
        QString path;
        int resolution = 0;
        QSize size;
        uint32_t colorSpaceFlags = 0;
        bool operator==(const SLoad&) const = default;
    };
    uint32_t LoadFile(const QString& path, CTQImgBitmap& bitmap, STQImgFileInfo& info,
                      const CTQImgEngine::SLoadFileInfo& load, int resolution, int width, int height) override {
        // Noted before the throw, so a decode that fails still counts as one that was asked for.
        loads.push_back({path, resolution, QSize(width, height), load.ColorSpaceFlags});
        if (throwOnLoad)
            throw std::runtime_error("decoder gone");
        return CImgPreview::LoadFile(path, bitmap, info, load, resolution, width, height);
    }
    intptr_t SendRequest(uintptr_t request, intptr_t argument) override {
        requests.emplace_back(request, argument);
        // These three requests are questions, and a test sets the answer to 0 to see the matching
        // command disabled. Other requests get 0.
        return request == 4 || request == 5 || request == 8 ? answer : 0;
    }
    std::vector<SLoad> loads;
    std::vector<std::pair<uintptr_t, intptr_t>> requests;
    intptr_t answer = 1;
    bool throwOnLoad = false;
};

// A database document over one folder of generated JPEGs and the pane shown beside it,
// 400 x 300, in its own window.
class ImgPreviewFixture : public TavoraDocOfflineFixture {
protected:
    static constexpr QRgb Red = qRgb(220, 30, 30);
    static constexpr QRgb Blue = qRgb(30, 40, 220);
    static constexpr QRgb Green = qRgb(30, 200, 60);

    void SetUp() override {
        // Without stored values the pane starts with its histogram shown. A value left in the
        // profile would change the layout the tests measure.
        CTQProfile::Remove(u"Settings\\Preview"_qs, u"KeepScrollPos"_qs);
        CTQProfile::Remove(u"Settings\\Preview"_qs, u"ShowHisto"_qs);
        Settings().Data.HistogramChannels = true;
        Settings().Data.DisplaySharpening = 0;
        // The mark test raises this to 200 to make the shown colours differ from the stored ones.
        // The other tests compare grabbed pixels with the file's colours and need it left here.
        Settings().Data.MonitorGamma = 100;
        Settings().Data.SlideShow.lowResolution = false;
        Settings().Data.CacheAlwaysUse = false;
        Settings().Data.CacheUseThumbnail = false;
        ASSERT_NE(OpenDocument(), nullptr);
        m_host.resize(400, 330);
        ASSERT_TRUE(m_preview.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 330), &m_host, 1203));
        m_host.show();
        m_preview.LoadState(m_document->m_Workspace, m_document);
    }

public:
    // What the pane's update handler says of the command.
    static CCmdUI CommandState(CImgPreview& preview, uint32_t command) {
        CCmdUI ui;
        ui.m_nID = command;
        EXPECT_TRUE(preview.OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &ui));
        return ui;
    }
    static void RunCommand(CImgPreview& preview, uint32_t command) {
        EXPECT_TRUE(preview.OnCmdMsg(command, CN_COMMAND, nullptr));
    }

protected:
    QString Day() const { return Folder(u"day"_qs); }
    // A JPEG of one colour in the folder of the day, catalogued: its id.
    uint32_t AddJpeg(const QString& name, QSize size, QRgb colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return AddFile(name, fixtures::MakeJpeg(image));
    }
    uint32_t AddFile(const QString& name, const QByteArray& bytes) {
        EXPECT_TRUE(QDir().mkpath(Day()));
        WriteFile(Day() + u'/' + name, bytes);
        // The scan must come before the lookup, because FileOf searches the catalogue and not the
        // folder.
        EXPECT_EQ(Scan(Day()), 10001u);
        return FileOf(name);
    }
    uint32_t FileOf(const QString& name) {
        for (const uint32_t file : FilesOf(FolderOid(Day()))) {
            CTQURI address;
            // The slash in front of the name keeps "one.jpg" from matching a file called
            // "someone.jpg".
            if (m_document->m_WinEngine.GetFileURI(file, address) == 10001 &&
                address.WindowsPath().endsWith(u'/' + name))
                return file;
        }
        ADD_FAILURE() << "not catalogued: " << name.toStdString();
        return 0;
    }
    // Shows the file as the thumbnails' focus does and lets the delay pass.
    void Show(uint32_t file) {
        // The file already shown must not be passed here: SetImage then starts no timer and the
        // assertion below fails. Tests that loop over one file check GetFile first.
        m_preview.SetImage(file, true);
        ASSERT_TRUE(m_preview.IsTimerRunning(CImgPreview::ShowTimer));
        m_preview.OnTimer(CImgPreview::ShowTimer);
    }
    QImage Shown() {
        CTQPVovaWnd& window = m_preview.ImageWindow();
        return window.viewport()->grab().toImage();
    }
    // The colour in the middle of the image window.
    QRgb Middle() {
        const QImage image = Shown();
        return image.pixel(image.width() / 2, image.height() / 2);
    }
    // A margin of 40 per channel absorbs JPEG loss and still separates the fixture's colours: Red
    // and Blue lie 190 apart in the red channel.
    static bool Near(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    }
    void WriteCacheImage(uint32_t file, QRgb colour) {
        QImage image(QSize(240, 180), QImage::Format_RGB32);
        image.fill(colour);
        WriteCache(file, fixtures::MakeJpeg(image));
    }
    void WriteCache(uint32_t file, const QByteArray& bytes) {
        const QString path = m_document->GetOfflineCacheImagePath(file, false);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        WriteFile(path, bytes);
    }
    // Deletes the file from disk only. Its catalogue entry and id stay, which makes it a file that
    // is away.
    void Remove(uint32_t file) {
        CTQURI address;
        ASSERT_EQ(m_document->m_WinEngine.GetFileURI(file, address), 10001u);
        ASSERT_TRUE(QFile::remove(address.WindowsPath()));
    }
    void Rotate(uint32_t file, int angle) {
        CTQCatFileTransform transform;
        transform.Rotate(angle);
        ASSERT_EQ(m_document->m_WinEngine.SetFileTransform(file, transform), 10001u);
    }

    // Declared before the pane, so it is destroyed after it. The other way round the parent widget
    // would delete a child that is a member here.
    QWidget m_host;
    WatchedPreview m_preview;
};
