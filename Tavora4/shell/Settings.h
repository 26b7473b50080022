#pragma once

#include "shell/SettingsData.h"
#include "shell/SharpenParams.h"

#include <QString>
#include <cstdint>
#include <exception>

// The program's one record of persistent options, stored as the raw-bytes profile value
// "User" of section "Settings": a CRC-32 of the rest, then the record's archive. Parts of
// the program read and write Data directly; nothing is stored until the next Save.
class CSettings {
public:
    // The place of the record among the registry keys, below HKEY_CURRENT_USER.
    static constexpr char16_t KeyPath[] = u"SOFTWARE\\Kestrane\\Tavora\\4\\Settings";
    static constexpr char16_t ValueName[] = u"User";
    static constexpr int MaxHistory = 50;

    CSettings();
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // Every field at its default, except the folders the user chose (presets, bitmaps,
    // image opening, scripts), the save presets and the reserved words. The user's picture
    // folder is offered for adding folders when it exists.
    void SetDefaults();
    // The defaults, then the stored record over them; a missing record or one with a
    // wrong CRC keeps the defaults. Then the preset folder and the panel templates are
    // completed. False, with every field at its default, when reading failed.
    bool Load();
    // False when the record could not be built or the profile not written.
    bool Save();

    // A target folder of a copy or move goes to the front of its history.
    void AddCopyHistory(const QString& folder);
    void AddMoveHistory(const QString& folder);

    bool FindLabelByName(const QString& name, SLabel& label) const;
    // Callers take number 0 for "no label"; the default labels are 1 to 5.
    bool FindLabelById(int32_t id, SLabel& label) const;
    // The display sharpening for an image width pixels wide; false when it is off.
    bool GetSharpenParams(SSharpenParams& params, int32_t width) const;
    // The XMP component's load and store option words.
    uint32_t GetXMPLoadOptions() const;
    uint32_t GetXMPStoreOptions() const;

    // The folder the external match started from last, ending in a separator; a profile
    // value of its own beside the record, whose layout has no room for it. Empty when
    // none was stored. Setting it writes the profile value at once.
    const QString& GetExternalMatchFolder() const { return m_strExternalMatchFolder; }
    void SetExternalMatchFolder(const QString& folder);

    SSettingsData Data;

private:
    QByteArray BuildRecord() const;
    void ReadRecord(const QByteArray& record);
    void CompleteFolders();
    void ConvertTemplatesOnce();
    void LoadPanelTemplates();
    void LoadPanelTemplate(QString& target, const QString& file, const QString& warning,
                           const QString& builtIn);
    void LogError(const QString& text) const;
    // The exception's error entry and box.
    void ReportException(const std::exception& e) const;

    QString m_strExternalMatchFolder;
};
