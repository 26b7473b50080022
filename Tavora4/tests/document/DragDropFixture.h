#pragma once

#include "CatalogFile.h"
#include "FileProcessorFixture.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "document/TQOleDataSource.h"
#include "document/TQOleDropTarget.h"

#include <QMimeData>
#include <memory>

// The database of the file processor's tests (three scanned JPEGs with buddies), a second
// database open in an engine of its own, and payload blocks of either.
class DragDropFixture : public FileProcessorFixture {
protected:
    DragDropFixture() {
        Settings().Data.BuddyFlags = 0;
        MakeShots();
        MakeDatabase(Database(u"other.tqd4"_qs));
        CTQEngine::STQCreateInfo info;
        info.Path = Database(u"other.tqd4"_qs);
        EXPECT_EQ(m_other.Open(info), TQErr::Ok);
    }
    ~DragDropFixture() override { m_other.Close(); }

    // The payload's own-format block made by a source of the engine.
    static QByteArray Block(CTQWinEngine& engine, int32_t kind, const std::vector<uint32_t>& oids) {
        CTQOleDataSource source(&engine);
        if (kind == STransferItems::KindCategories)
            source.SetCategories(oids);
        else if (kind == STransferItems::KindFiles)
            source.SetItems(oids);
        source.CacheFormats(CTQOleDataSource::FormatOwn);
        return source.GetData() ? source.GetData()->data(CTQOleDataSource::Format()) : QByteArray();
    }
    static std::unique_ptr<QMimeData> Data(const QByteArray& block) {
        auto data = std::make_unique<QMimeData>();
        data->setData(CTQOleDataSource::Format(), block);
        return data;
    }
    // A file of the database whose address is a web address.
    uint32_t AddWebFile() {
        CTQEngine& core = Engine();
        CTQFolder folder;
        folder.URI() = CTQURI(u"http://example.com/shots/"_qs, true);
        EXPECT_EQ(core.AddFolder(folder), TQErr::Ok);
        CTQCatFile file;
        file.Properties().Name = u"web.jpg"_qs;
        file.Properties().FolderOid = folder.Oid();
        return AddCatalogFile(core, file);
    }

    CTQWinEngine m_other;
};
