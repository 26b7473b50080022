#pragma once

#include "ImgFixtures.h"
#include "PaneTestApp.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQEngine.h"
#include "TQFolder.h"
#include "TQImageLoader.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TempFolder.h"

#include <cstring>
#include <gtest/gtest.h>

// The application with a database of the test's own: its engine with a log and the image
// engine, and one folder of pictures that the test writes and catalogues.
class PictureDatabaseFixture : public PaneAppFixture {
protected:
    // Thumbnails are made up to thumbSide pixels a side (0: the database's default).
    void CreateDatabase(uint32_t thumbSide = 0) {
        ASSERT_TRUE(m_log.Open(m_dbDir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        m_engine.SetImageEngine(&m_images);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dbDir.Path(u"db.tqd4");
        if (thumbSide > 0)
            info.ThumbInfo.MaxWidth = info.ThumbInfo.MaxHeight = thumbSide;
        ASSERT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        CTQFolder folder;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(m_pictures.Folder(), true), folder), TQErr::Ok);
        m_folder = folder.Oid();
    }
    void TearDown() override { m_engine.Close(); }

    // Catalogues the file (in the folder of pictures unless it says otherwise) with the
    // thumbnail and a similarity record; gives its new id.
    uint32_t AddPicture(CTQCatFile& file, const CTQThumb& thumb) {
        STQDBRec_3 shape;
        std::memset(static_cast<void*>(&shape), 7, sizeof shape);
        CTQThumb stored = thumb;
        CTQEngine& core = m_engine;
        EXPECT_EQ(core.AddFile(file, stored, shape), TQErr::Ok);
        return file.Oid();
    }

    // A JPEG of one colour in the folder of pictures and a thumbnail of its own size, as
    // if the thumbnail settings had that size when it was added.
    CTQThumb WriteJpeg(const QString& name, QSize size, QRgb colour) {
        const QString path = m_pictures.Folder() + u'/' + name;
        WriteFile(path, fixtures::MakeJpeg(Solid(size.width(), size.height(), colour)));
        CTQImageLoader loader(&m_images);
        EXPECT_EQ(loader.LoadImageForProcessing(path, nullptr, 1000, false), TQErr::Ok);
        STQThumbInfoNew settings = m_engine.GetThumbInfo();
        settings.MaxWidth = uint32_t(size.width());
        settings.MaxHeight = uint32_t(size.height());
        CTQThumb thumb;
        EXPECT_EQ(loader.Thumbnail(thumb, settings, m_engine.GetThumbOptions()), TQErr::Ok);
        EXPECT_EQ(QSize(int(thumb.Width()), int(thumb.Height())), size);
        return thumb;
    }

    TempFolder m_dbDir;
    TempFolder m_pictures;
    CQDLLogfile m_log;
    CTQImgEngine m_images;
    CTQWinEngine m_engine;
    uint32_t m_folder = 0;
};
