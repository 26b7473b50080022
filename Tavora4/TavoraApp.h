#pragma once

#include <QString>

class CQDLLogfile;

// The application object: the service point of the program. Its folders are computed
// afresh at every call and end with "/".
class CTavoraApp {
public:
    // The maker and product levels of the application-data folders.
    static constexpr char16_t MakerFolder[] = u"Kestrane";
    static constexpr char16_t ProductFolder[] = u"Tavora4";

    // The folder of the running program file.
    static QString GetAppFolder();
    // The user's own files: $XDG_DATA_HOME/Kestrane/Tavora4/. The call that makes it takes
    // over the user's files from the title folder of the documents folder; when it cannot
    // be had, a folder named like the application title in the documents or program folder.
    static QString GetAppDataFolder();
    // The folder of "Backgrounds", "Presets", "Scripts" and "UserTools". Users cannot
    // write machine-wide folders, so it is the per-user folder; every call logs it.
    static QString GetCommonAppDataFolder();
    // Copies every value of the version-3 profile into this version's profile (values
    // of the same name are replaced), then marks the profile as version 4 ("RSV").
    static void MigrateVersion3Settings();

    // The application title (string 57344), "Tavora" when it is missing.
    static QString GetAppTitle();

    // The log of the application; null (nothing logged) until the application opens one.
    static void SetLogFile(CQDLLogfile* log);
    static CQDLLogfile* GetLogFile();
};
