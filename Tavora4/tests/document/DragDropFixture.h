#pragma once

#include "CatalogFile.h"
#include "FileProcessorFixture.h"
#include "OwnFormatPayload.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "document/TQOleDataSource.h"
#include "document/TQOleDropTarget.h"

// The database of the file processor's tests (three scanned JPEGs with buddies), a second
// database open in an engine of its own, and payload blocks of either.
class DragDropFixture : public FileProcessorFixture, protected OwnFormatPayload {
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
