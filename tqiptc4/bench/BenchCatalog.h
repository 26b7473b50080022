/*
 * Sets up in its constructor everything the file benches read: a profile, a database, a folder
 * record and count catalogued copies of the JPEG, in that order, as each step uses what the one
 * before left. paths and oids grow together, so one index names the same file in both. If the
 * database cannot be created the constructor returns early and both stay empty; callers notice by
 * comparing oids.size() with the number they asked for. The destructor closes the engine and then
 * resets the profile, both while the temporary folder still exists.
 */
#pragma once

// A database of the benchmark's own over copies of one JPEG, catalogued with a small
// thumbnail each in a temporary folder, with a profile of its own for the run.
#include "SQLiteTransaction.h"
#include "TQCatFile.h"
#include "TQDBRec_3.h"
#include "TQFolder.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

class CBenchCatalog {
public:
    CBenchCatalog(const QByteArray& jpeg, int count) {
        CTQProfile::SetFile(dir.filePath(QStringLiteral("Tavora4.conf")));
        CTQEngine::STQCreateInfo info;
        info.Path = dir.filePath(QStringLiteral("bench.tqd4"));
        if (engine.Create(info, {}, QString()) != TQErr::Ok)
            return;
        CTQFolder folder(CTQURI(dir.path(), true), 0, 0);
        engine.FileSys().GetFolderMediaInfo(folder.URI(), folder.MediaID(), folder.MediaSerial());
        CTQEngine& core = engine;
        core.AddFolder(folder);
        CSQLiteTransaction transaction(engine.DB(), true);
        transaction.BeginTrans();
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("f%1.jpg").arg(i);
            paths.push_back(dir.filePath(name));
            QFile file(paths.back());
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            file.close();
            CTQCatFile catalogued(0, name, folder.Oid());
            CTQThumb thumb;
            const unsigned char pixels[] = {1, 2, 3, 4};
            thumb.Create(160, 120, 1, sizeof pixels, pixels);
            STQDBRec_3 shape{};
            core.AddFile(catalogued, thumb, shape);
            // The record is built with 0 as its first argument; its OID is read here, after
            // AddFile.
            oids.push_back(catalogued.Oid());
        }
    }
    ~CBenchCatalog() {
        engine.Close();
        CTQProfile::SetFile(QString());
    }
    CBenchCatalog(const CBenchCatalog&) = delete;
    CBenchCatalog& operator=(const CBenchCatalog&) = delete;

    // Declared first and so destroyed last: the folder with the database, the profile and the
    // JPEGs is removed after the engine member has gone.
    QTemporaryDir dir;
    CTQWinEngine engine;
    std::vector<QString> paths;
    std::vector<uint32_t> oids;
};
