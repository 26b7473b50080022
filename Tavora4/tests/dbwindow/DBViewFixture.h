#pragma once

#include "DBWindowFixture.h"
#include "SpyDBView.h"
#include "ImgFixtures.h"
#include "TempFolder.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQGroup.h"
#include "TQProfile.h"
#include "dbwindow/DBSelTemplWnd.h"
#include "foundation/TQResources.h"
#include "thumbs/ThumbControlEx.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <functional>
#include <map>
#include <optional>

// A new database in the program's window with the spying view on the right, and pictures
// of known colours that the test writes and catalogues through a folder scan.
class DBViewTest : public DBWindowFixture {
protected:
    DBViewTest() {
        m_previousMaker = CDBChildFrame::SetRightViewMaker([] { return std::make_unique<SpyDBView>(); });
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t) {
            m_boxes.push_back(text);
            return IDOK;
        });
        m_document = New();
        EXPECT_NE(m_document, nullptr);
        if (m_document)
            FrameOf(m_document)->showMaximized();
        QApplication::processEvents();
    }
    ~DBViewTest() override {
        CloseDocuments();
        CDBChildFrame::SetRightViewMaker(m_previousMaker);
        TQMessageBox::SetHandler(m_previousBox);
    }

    SpyDBView& View() { return *dynamic_cast<SpyDBView*>(RightOf(m_document)); }
    CTQWinEngine& Engine() { return m_document->m_WinEngine; }
    CThumbControlEx& Grid(CThumbWindow& window) { return *window.GetThumbControl(); }

    static QImage Solid(int width, int height, QRgb colour) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    // The colour of the picture number i.
    static QRgb ColourOf(int i) { return qRgb((i * 97) % 256, (i * 53 + 80) % 256, (255 - i * 31) % 256); }

    // count pictures "pic00.jpg" on, of the colours from first on, in the folder below home.
    QString WritePictures(const QString& relative, int count, int first = 0) {
        const QString folder = m_env.Home() + u"/"_qs + relative;
        EXPECT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < count; ++i) {
            const int colour = first + i;
            WriteFile(folder + u"/pic%1.jpg"_qs.arg(colour, 2, 10, QChar(u'0')),
                      fixtures::MakeJpeg(Solid(48 + i % 5 * 4, 36, ColourOf(colour))));
        }
        return folder;
    }
    // The nested pictures of the tests catalogued: 12 in "Photos/Trip", 3 in
    // "Photos/Trip/Day 2" and 2 in "Photos/Home".
    void CatalogPictures() {
        m_trip = WritePictures(u"Photos/Trip"_qs, 12);
        m_day = WritePictures(u"Photos/Trip/Day 2"_qs, 3, 12);
        m_home = WritePictures(u"Photos/Home"_qs, 2, 15);
        ASSERT_EQ(Engine().ScanFolder(m_env.Home() + u"/Photos"_qs, {u"*.jpg"_qs}, {},
                                      CTQWinEngine::ScanSubFolders, nullptr, 1),
                  TQErr::Ok);
    }
    uint32_t FolderOf(const QString& path) { return FolderOfPath(Engine(), path); }
    std::vector<uint32_t> FilesOf(uint32_t folder) {
        CTQFolder record;
        EXPECT_EQ(Engine().GetFolder(folder, record), TQErr::Ok);
        return record.Files();
    }
    QString NameOf(uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(Engine().GetFile(file, record), TQErr::Ok);
        return record.Properties().Name;
    }
    uint32_t SizeOf(uint32_t file) {
        CTQCatFile record;
        EXPECT_EQ(Engine().GetFile(file, record), TQErr::Ok);
        return record.Properties().FileSize;
    }
    // A click on the item, with the modifiers.
    void Click(CThumbWindow& window, int index, Qt::KeyboardModifiers modifiers = {}) {
        CThumbControlEx& grid = Grid(window);
        grid.EnsureVisible(index);
        const QRect cell = grid.GetItemRect(index).ToQRect();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // Every item selected, as the select-all of the grid leaves it, and the window's report.
    void SelectAll(CThumbWindow& window) {
        CThumbControlEx& grid = Grid(window);
        for (int i = 0; i < grid.GetItemCount(); ++i)
            grid.SetItemSelected(i, true);
        Click(window, 0, Qt::ControlModifier);
        Click(window, 0, Qt::ControlModifier);
    }
    int PreviewRequests(uint32_t file) const {
        return int(PaneCalls().filter(u"preview SetImage %1 "_qs.arg(file)).size());
    }
    // A category of the files.
    uint32_t AddCategory(const QString& name, const std::vector<uint32_t>& files) {
        CTQGroup group(Engine().Catalog().GenerateGroupOID());
        group.Name() = name;
        for (const uint32_t file : files)
            group.Images().Set(file);
        EXPECT_EQ(Engine().AddGroup(group), TQErr::Ok);
        return group.Oid();
    }
    // The database changed.
    void Change() { ++View().stamp; }
    // An engine change as the document hands it to its views.
    void EngineHint(uint32_t code, uint32_t oid) {
        CDocHint hint;
        hint.Class = int32_t(CTQWinEngine::CBObjectChanged);
        hint.Code = int32_t(code);
        hint.Id = oid;
        hint.Document = m_document;
        View().OnUpdate(nullptr, 3, &hint);
    }

    NotifiedDoc* m_document = nullptr;
    QString m_trip;
    QString m_day;
    QString m_home;
    std::vector<QString> m_boxes;
    CDBChildFrame::RightViewMaker m_previousMaker;
    TQMessageBox::Handler m_previousBox;
};
