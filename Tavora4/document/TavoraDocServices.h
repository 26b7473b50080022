#pragma once

#include "TQEngine.h"
#include "TQWinEngine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class CTavoraDoc;
class ITavoraResultWindow;

// What the new-database wizard hands the document: the creation record, the thumbnail
// options and password, and the further steps the user chose.
struct SNewDatabaseChoice {
    CTQEngine::STQCreateInfo Info;
    CTQWinEngine::SThumbOptions ThumbOptions;
    QString Password;
    bool UseMatchPlugIns = false;
    // Schema files to import into the new database; empty: none.
    QString PropertySchema;
    QString CategorySchema;
    bool DefaultTemplates = true;
    bool StartGuide = false;
};

// The helpers of other parts of the program that the database document calls. Each is
// filled by its owner when it is there (tests fill their fakes); an empty one is skipped
// as the document says for it.
struct STavoraDocServices {
    // The new-database wizard: true for Finish. Empty: the file dialog asks for the path
    // and the wizard's defaults are taken.
    std::function<bool(SNewDatabaseChoice& choice)> RunCreateWizard;
    // The password dialog for the database at path: true with an entry, false for Cancel.
    // Empty: a password input box.
    std::function<bool(const QString& path, QString& password)> AskPassword;
    // The schema imports: a result code, 10001 on success; error lines are collected.
    std::function<uint32_t(CTQWinEngine& engine, const QString& file, QStringList& errors)>
        ImportPropertySchema;
    std::function<uint32_t(CTQWinEngine& engine, const QString& file)> ImportCategorySchema;
    // The result window of the document's result history; empty: no result windows.
    std::function<std::unique_ptr<ITavoraResultWindow>(CTavoraDoc& document)> CreateResultWindow;

    // The Basic engine's share of a database event script: register the script file under
    // a name, attach the registered script (true when its object was had), remove it, and
    // fire one of the database's events into it. All four or none.
    struct SScriptHost {
        std::function<bool(const QString& path, const QString& name)> Add;
        std::function<bool(const QString& name)> Attach;
        std::function<void(const QString& name)> Remove;
        std::function<void(const QString& name, const QString& event)> Fire;
        explicit operator bool() const { return Add && Attach && Remove && Fire; }
    } ScriptHost;
};
