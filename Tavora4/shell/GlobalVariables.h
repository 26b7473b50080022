#pragma once

#include <QString>
#include <memory>

class CQDLLogfile;
class CTQVarParser;
class CTQVarTable;
struct SGlobalVarSources;
struct STQFixedFileInfo;

// The application's two process-wide variable tables, "Globals" (the application
// variables) and "User" (the variables the user defines), the parser in which both are
// registered, and the file "Tavora4.tqv" that carries them from one run to the next. The
// application object owns one and calls it at start-up, at shut-down and when the options
// or the user variables change.
class CGlobalVariables {
public:
    static constexpr char16_t FileName[] = u"Tavora4.tqv";

    // appDataFolder: the per-user application data folder, ending with "/".
    CGlobalVariables(const QString& appDataFolder, CQDLLogfile* log);
    ~CGlobalVariables();
    CGlobalVariables(const CGlobalVariables&) = delete;
    CGlobalVariables& operator=(const CGlobalVariables&) = delete;

    // Creates the tables and the parser when they are absent, else refills the tables and
    // keeps the parser. A missing or damaged file gives the defaults and an empty "User"
    // table and is no failure; false only when an exception ended the work.
    bool Load(const SGlobalVarSources& sources);
    // Writes both tables into the file, replacing it whole; on failure the previous file
    // stays and the failure is logged.
    bool WriteFile();
    // WriteFile, then Release, also after a failed write.
    void Store();
    // Takes the tables out of the parser and frees the parser and both tables.
    void Release();
    // The settings' folders into their variables, so that the next store keeps them.
    void SetSettingsFolders(const SGlobalVarSources& sources);

    CTQVarParser* GetVarParser() const { return m_parser.get(); }
    CTQVarTable* GetGlobalVarTable() const { return m_globals.get(); }
    CTQVarTable* GetUserVarTable() const { return m_user.get(); }
    QString GetFilePath() const;

    // "major.minor.build.revision" of a version record.
    static QString FormatFileVersion(const STQFixedFileInfo& info);

private:
    void AddFolderVariables(const QString& outputFolder, const SGlobalVarSources& sources);
    QString OutputFolder() const;
    void LoadFileOrDefaults();
    void AddApplicationVariables(const SGlobalVarSources& sources);
    void LogCurrentException() const;

    QString m_appDataFolder;
    CQDLLogfile* m_log;
    std::unique_ptr<CTQVarTable> m_globals;
    std::unique_ptr<CTQVarTable> m_user;
    std::unique_ptr<CTQVarParser> m_parser;
};
